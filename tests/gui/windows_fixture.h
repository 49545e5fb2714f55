// The fixture of the window tests: the real program's windows in a working folder whose saved
// flight, an A320 flight of plan PLAN7, has its plan beside it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui_testing.h"
#include "shell/designs.h"
#include "shell/qt/desktop.h"
#include "testing/program_driver.h"

namespace kestrune::qt {

using testing::MessageBoxCloser;
using Messages = std::vector<std::string>;

constexpr std::string_view kA320 = "Airbus A320-200 Veltrana";

class Windows : public ::testing::Test {
 protected:
  Windows() {
    work.WriteLines("lib/veltrana.abl", {"// adventure head"});
    work.WriteLines("lib/veltrana2.abl", {"// adventure tail"});
    std::filesystem::create_directories(work / "Flight Simulator Files");
    work.WriteLines("veltrana.ini", {(work / "Flight Simulator Files").string() + "\\"});
    work.WriteLines("Flight Simulator Files/veltrana.FLT", testing::SavedFlight("PLAN7", kA320, "50", "50", "50"));
    work.WriteLines("Flight Simulator Files/PLAN7.pln", testing::FlightPlan());
  }

  void Start() {
    desktop = std::make_unique<Desktop>('.', work.Path());
    desktop->Start();
  }
  void StartAndLoad() {
    Start();
    Click("Form2", "Command3");
    ASSERT_EQ(messages.TakeTexts(), Messages{"Flight Plan PLAN7 Loaded"});
  }

  FormWindow& Window(std::string_view form) { return desktop->Window(form); }
  toolkit::Form& Model(std::string_view form) { return desktop->Program().FormNamed(form); }
  template <class W = QWidget>
  W* Widget(std::string_view form, const std::string& control) {
    auto* widget = dynamic_cast<W*>(Window(form).Control(control));
    if (!widget) ADD_FAILURE() << form << " has no widget " << control;
    return widget;
  }
  QString Shown(std::string_view form, const std::string& box) { return Widget<QLineEdit>(form, box)->text(); }
  void Click(std::string_view form, const std::string& button) {
    QTest::mouseClick(Widget(form, button), Qt::LeftButton);
  }
  void Type(std::string_view form, const std::string& box, const char* keys) {
    auto* edit = Widget<QLineEdit>(form, box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, keys);
  }
  std::vector<std::string> VisibleWindows() {
    std::vector<std::string> names;
    for (const auto& window : desktop->Windows())
      if (window->isVisible()) names.push_back(window->Model().Name());
    return names;
  }
  // Runs the event loop until the program ends it, or gives up after a while.
  int RunUntilEnd(const std::function<void()>& pilot) {
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(5000);
    QTimer::singleShot(0, pilot);
    return QApplication::exec();
  }

  testing::TempFolder work;
  MessageBoxCloser messages;
  std::unique_ptr<Desktop> desktop;
};

// The box the program shows for every message: its text under the title "Veltrana", one OK
// button, and no icon on the box or the button.
inline void ExpectPlainMessage(const MessageBoxCloser::Seen& seen, std::string_view text) {
  EXPECT_EQ(seen.text, text);
  EXPECT_EQ(seen.title, "Veltrana");
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(seen.okButton);
  EXPECT_FALSE(seen.icon);
  EXPECT_FALSE(seen.buttonIcon);
}

// Every window loaded and shown, on a screen at 96 DPI, where the designs' twips are whole pixels.
class WindowsAt96Dpi : public Windows {
 protected:
  void SetUp() override {
    if (QGuiApplication::primaryScreen()->logicalDotsPerInch() != 96)
      GTEST_SKIP() << "the screen is not at 96 DPI";
    Start();
    for (std::string_view form : shell::kAircraftForms) Model(form).Show();
    Model("Form1").Show();
    messages.Take();
  }
};

}  // namespace kestrune::qt
