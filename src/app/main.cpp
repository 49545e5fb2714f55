// Kestrune: the program starts in the folder it is run from and takes no command line.
#include <QApplication>
#include <filesystem>
#include <system_error>

#include "shell/qt/appearance.h"
#include "shell/qt/desktop.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kestrune::qt::LoadBundledFonts();

  std::error_code ec;
  std::filesystem::path workingFolder = std::filesystem::current_path(ec);
  if (ec) workingFolder = ".";

  kestrune::qt::Desktop desktop(kestrune::qt::SystemDecimalSeparator(), workingFolder);
  desktop.Start();
  // A failed start-up has shown its report and ended before any window appeared.
  if (desktop.Ended()) return desktop.ExitStatus();
  return QApplication::exec();
}
