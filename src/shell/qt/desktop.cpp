#include "desktop.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <stdexcept>
#include <string>

#include "cp1252.h"
#include "pictures.h"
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
               std::move(workingFolder)),
      twips_(LogicalDpi()) {
  // The program ends itself when its last window leaves the screen; Qt must not do it first,
  // when the closed window is one the program keeps hidden.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  for (std::string_view name : FormNames()) {
    toolkit::Form& form = program_.FormNamed(name);
    windows_.push_back(std::make_unique<LazyWindow>(form, [this, &form] { return BuildWindow(form); }));
  }
}

Desktop::~Desktop() = default;

void Desktop::LeaveEventLoop(int status) {
  // Posted rather than at once: an exit asked for before the event loop runs would make every
  // later loop, a message box's included, return at once. The post dies with the desktop.
  QMetaObject::invokeMethod(&endContext_, [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
}

std::unique_ptr<FormWindow> Desktop::BuildWindow(toolkit::Form& form) {
  if (form.Design().icon && icon_.isNull()) icon_ = ApplicationIcon();
  return std::make_unique<FormWindow>(form, twips_, form.Design().icon ? icon_ : QIcon());
}

FormWindow& Desktop::Window(std::string_view form) {
  for (const auto& window : windows_)
    if (window->Model().Name() == form) return window->Window();
  throw std::logic_error("no window " + std::string(form));
}

std::vector<FormWindow*> Desktop::Windows() const {
  std::vector<FormWindow*> built;
  for (const auto& window : windows_)
    if (window->Built()) built.push_back(window->Built());
  return built;
}

LazyWindow::LazyWindow(toolkit::Form& form, std::function<std::unique_ptr<FormWindow>()> build)
    : form_(form), build_(std::move(build)) {
  form_.SetObserver(this);
}

LazyWindow::~LazyWindow() { form_.SetObserver(nullptr); }

FormWindow& LazyWindow::Window() {
  if (!window_) {
    window_ = build_();
    if (form_.IsLoaded()) window_->Created();
  }
  return *window_;
}

void LazyWindow::Created() {
  if (window_) window_->Created();
}

void LazyWindow::Shown() { Window().Shown(); }

void LazyWindow::Hidden() {
  if (window_) window_->Hidden();
}

void LazyWindow::Unloaded() {
  if (window_) window_->Unloaded();
}

char SystemDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() < 0x80) return static_cast<char>(point.at(0).unicode());
  return '.';
}

}  // namespace kestrune::qt
