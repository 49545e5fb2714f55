// The program on screen: its message boxes, its eight forms and one window for each.
#pragma once

#include <QIcon>
#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "form_window.h"
#include "shell/program.h"

namespace kestrune::qt {

// A modal box over every window: title "Veltrana", the text, one OK button, no icon.
class MessageBoxPresenter : public toolkit::MessagePresenter {
 public:
  void Present(std::string_view text) override;
};

// A form's window, built when the form first shows (or a test asks for it), so a form that
// stays hidden costs no window. Built late, the window starts as the model is then.
class LazyWindow final : public toolkit::FormObserver {
 public:
  LazyWindow(toolkit::Form& form, std::function<std::unique_ptr<FormWindow>()> build);
  LazyWindow(const LazyWindow&) = delete;
  LazyWindow& operator=(const LazyWindow&) = delete;
  ~LazyWindow() override;

  toolkit::Form& Model() const { return form_; }
  FormWindow& Window();
  FormWindow* Built() const { return window_.get(); }

  void Created() override;
  void Shown() override;
  void Hidden() override;
  void Unloaded() override;

 private:
  toolkit::Form& form_;
  std::function<std::unique_ptr<FormWindow>()> build_;
  std::unique_ptr<FormWindow> window_;
};

class Desktop {
 public:
  // Needs a QApplication. The program's end leaves the Qt event loop with its exit status.
  Desktop(char decimalSeparator, std::filesystem::path workingFolder);
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  ~Desktop();

  // Starts the program: the setup form, or the main interface when a folder is configured.
  // When start-up fails the program has ended (Ended()) before any window showed.
  void Start() { program_.Start(); }
  bool Ended() { return program_.App().Ended(); }
  int ExitStatus() { return program_.App().ExitStatus(); }

  shell::Program& Program() { return program_; }
  // A form's window, built now if it was not yet.
  FormWindow& Window(std::string_view form);
  // The windows built so far, in the forms' order.
  std::vector<FormWindow*> Windows() const;

 private:
  void LeaveEventLoop(int status);
  std::unique_ptr<FormWindow> BuildWindow(toolkit::Form& form);

  MessageBoxPresenter presenter_;
  QObject endContext_;
  shell::Program program_;
  Twips twips_;
  QIcon icon_;  // drawn for the first window that shows it
  std::vector<std::unique_ptr<LazyWindow>> windows_;
};

// The user's decimal separator, from the system's number format.
char SystemDecimalSeparator();

}  // namespace kestrune::qt
