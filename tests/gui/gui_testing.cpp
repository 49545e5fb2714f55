/*
 * Converts paths to the program's drive style and answers message boxes for the tests. A
 * zero-interval timer fires whenever an event loop is idle, so a box that blocks its caller is
 * answered from inside its own loop. What each box showed stays in a list until a test takes it,
 * which also empties the list.
 */
#include "gui_testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <utility>

namespace kestrune::testing {

std::string WindowsStyle(const std::filesystem::path& path) {
  std::string text = "C:" + path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

MessageBoxCloser::MessageBoxCloser() {
  // Timers run only while an event loop does: the box's own, or a test's exec().
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] { CloseOpenBox(); });
  timer_.start();
}

void MessageBoxCloser::CloseOpenBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  QAbstractButton* ok = box->buttons().value(0);
  // Read before the click, because the click ends the box.
  seen_.push_back({box->windowTitle().toStdString(), box->text().toStdString(),
                   static_cast<int>(box->buttons().size()), ok && ok->text() == "OK",
                   box->icon() != QMessageBox::NoIcon, ok && !ok->icon().isNull(), box->width()});
  if (ok) ok->click();
}

std::vector<MessageBoxCloser::Seen> MessageBoxCloser::Take() { return std::exchange(seen_, {}); }

std::vector<std::string> MessageBoxCloser::TakeTexts() {
  std::vector<std::string> texts;
  for (const Seen& seen : Take()) texts.push_back(seen.text);
  return texts;
}

}  // namespace kestrune::testing
