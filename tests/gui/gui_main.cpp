// The GUI tests run the real windows; without a display they use Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "shell/qt/appearance.h"

int main(int argc, char* argv[]) {
  // Before the QApplication: the platform is chosen when it is made.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  kestrune::qt::LoadBundledFonts();
  return RUN_ALL_TESTS();
}
