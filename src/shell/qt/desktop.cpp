#include "desktop.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <stdexcept>
#include <string>

#include "cp1252.h"
#include "shell/designs.h"

namespace kestrune::qt {
namespace {

std::vector<std::string_view> FormNames() {
  std::vector<std::string_view> names{"Form1", "Form2"};
  names.insert(names.end(), shell::kAircraftForms.begin(), shell::kAircraftForms.end());
  return names;
}

}  // namespace

void MessageBoxPresenter::Present(std::string_view text) {
  QMessageBox box;
  box.setWindowTitle(QString::fromUtf8(toolkit::kApplicationTitle.data(),
                                       static_cast<qsizetype>(toolkit::kApplicationTitle.size())));
  box.setTextFormat(Qt::PlainText);
  box.setText(BytesToText(text));
  box.setIcon(QMessageBox::NoIcon);
  // A button of our own: the standard OK button carries the style's icon on some desktops.
  box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
  // The box sizes itself to its text; a row of the title's width keeps a short message's box
  // wide enough for the title bar to show the title whole.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(MessageBoxMinimumWidth(box.windowTitle()), 0, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

Desktop::Desktop(char decimalSeparator, std::filesystem::path workingFolder)
    : program_(presenter_, [this](int status) { LeaveEventLoop(status); }, decimalSeparator,
               std::move(workingFolder)) {
  // The program ends itself when its last window leaves the screen; Qt must not do it first,
  // when the closed window is one the program keeps hidden.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  const Twips twips(LogicalDpi());
  for (std::string_view name : FormNames())
    windows_.push_back(std::make_unique<FormWindow>(program_.FormNamed(name), twips));
}

Desktop::~Desktop() = default;

void Desktop::LeaveEventLoop(int status) {
  // Posted rather than at once: an exit asked for before the event loop runs would make every
  // later loop, a message box's included, return at once. The post dies with the desktop.
  QMetaObject::invokeMethod(&endContext_, [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
}

FormWindow& Desktop::Window(std::string_view form) const {
  for (const auto& window : windows_)
    if (window->Model().Name() == form) return *window;
  throw std::logic_error("no window " + std::string(form));
}

char SystemDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() < 0x80) return static_cast<char>(point.at(0).unicode());
  return '.';
}

}  // namespace kestrune::qt
