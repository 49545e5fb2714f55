// What the GUI tests share: a working folder with a saved flight, and the message boxes they
// close as the pilot would.
#pragma once

#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace kestrune::testing {

// The path as the program writes folders: "C:\" is the root.
std::string WindowsStyle(const std::filesystem::path& path);

// Closes every modal message box as soon as it is up, by its first button, and records it.
class MessageBoxCloser {
 public:
  struct Seen {
    std::string title;
    std::string text;
    int buttons = 0;
    bool okButton = false;  // a button captioned "OK"
    bool icon = false;      // on the box
    bool buttonIcon = false;
    int width = 0;
  };
  MessageBoxCloser();
  std::vector<Seen> Take();
  std::vector<std::string> TakeTexts();

 private:
  void CloseOpenBox();
  QTimer timer_;
  std::vector<Seen> seen_;
};

}  // namespace kestrune::testing
