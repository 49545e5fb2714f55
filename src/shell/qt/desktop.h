// The program on screen: its message boxes, its eight forms and one window for each.
#pragma once

#include <QObject>
#include <filesystem>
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
  FormWindow& Window(std::string_view form) const;
  const std::vector<std::unique_ptr<FormWindow>>& Windows() const { return windows_; }

 private:
  void LeaveEventLoop(int status);

  MessageBoxPresenter presenter_;
  QObject endContext_;
  shell::Program program_;
  std::vector<std::unique_ptr<FormWindow>> windows_;
};

// The user's decimal separator, from the system's number format.
char SystemDecimalSeparator();

}  // namespace kestrune::qt
