/*
 * Drives the real windows with mouse, key and clipboard input, then compares what the widgets
 * show, what the form models hold and what is written to the working folder. A test that needs
 * other files rewrites them before Start(), and StartAndLoad() goes on to load the fixture's A320
 * flight. Message boxes are closed while the click that raised them is still running, so their
 * texts are taken from the fixture's messages afterwards. The last tests need a 96 DPI screen and
 * compare sizes, places, stacking and colours with the designs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <new>

#include "shell/qt/widgets.h"
#include "windows_fixture.h"

namespace kestrune::qt {
namespace {

// A double click as the window system delivers it: a click, then the double click; the folder
// opens once the event has been handled.
void DoubleClick(QTreeWidget& folders, QTreeWidgetItem& item) {
  // The item's rectangle is in viewport coordinates, so the mouse events go to the viewport and
  // not to the tree itself.
  const QPoint centre = folders.visualItemRect(&item).center();
  QTest::mouseClick(folders.viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseRelease(folders.viewport(), Qt::LeftButton, {}, centre);
  // Opening the folder is deferred until after the event; without this call the caller would still
  // see the old folder.
  QCoreApplication::processEvents();
}

TEST_F(Windows, StartUpShowsTheSetupFormOnlyWhileNoFolderIsConfigured) {
  // The word "none" in place of a path means that no folder is configured.
  work.WriteLines("veltrana.ini", {"none"});
  Start();
  EXPECT_EQ(VisibleWindows(), Messages{"Form1"});
  auto* folders = Widget<QTreeWidget>("Form1", "Dir1");
  ASSERT_EQ(folders->topLevelItemCount(), 1);
  EXPECT_EQ(folders->topLevelItem(0)->text(0), "C:\\");
  EXPECT_EQ(folders->currentItem(), folders->topLevelItem(0));
  EXPECT_EQ(Window("Form1").windowTitle(), "Kestrune Setup");
}

TEST_F(Windows, AConfiguredFolderGoesStraightToTheMainInterface) {
  Start();
  EXPECT_EQ(VisibleWindows(), Messages{"Form2"});
  EXPECT_EQ(Window("Form2").windowTitle(), "Veltrana - Main Interface");
  EXPECT_TRUE(messages.Take().empty());
}

TEST_F(Windows, AFailedStartUpReportsInAMessageAndEndsWithoutAWindow) {
  // Start() itself must return normally here: the failure shows only in the message, the ended
  // state and the exit status.
  std::filesystem::remove(work / "lib/veltrana.abl");
  Start();
  const auto seen = messages.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "Veltrana");
  EXPECT_NE(seen[0].text.find("veltrana.abl"), std::string::npos) << seen[0].text;
  EXPECT_TRUE(desktop->Ended());
  EXPECT_NE(desktop->ExitStatus(), 0);
  EXPECT_TRUE(VisibleWindows().empty());

  // The ended start-up leaves the next run's message boxes working.
  desktop.reset();
  // Puts back the file removed above, so that the second start can succeed.
  work.WriteLines("lib/veltrana.abl", {"// adventure head"});
  Start();
  Click("Form2", "Command4");
  EXPECT_EQ(messages.TakeTexts(), Messages{"Please, load the Flight Plan first!"});
}

TEST_F(Windows, ThePilotChoosesTheFolderInTheFolderList) {
  work.WriteLines("veltrana.ini", {"none"});
  Start();
  // Set through the model, as a shortcut for clicking down from the root; the tree has to follow.
  Model("Form1").Folders("Dir1").SetFolder(testing::WindowsStyle(work.Path()));
  auto* folders = Widget<QTreeWidget>("Form1", "Dir1");
  QTreeWidgetItem* open = folders->currentItem();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text(0).toStdString(), work.Path().filename().string());
  // The working folder also holds veltrana.ini, but files are not listed, which leaves the two
  // folders.
  ASSERT_EQ(open->childCount(), 2);
  QTreeWidgetItem* target = open->child(0);
  ASSERT_EQ(target->text(0), "Flight Simulator Files");
  EXPECT_EQ(open->child(1)->text(0), "lib");

  DoubleClick(*folders, *target);
  const std::string chosen = testing::WindowsStyle(work / "Flight Simulator Files");
  EXPECT_EQ(Model("Form1").Folders("Dir1").Folder(), chosen);
  EXPECT_EQ(folders->currentItem()->text(0), "Flight Simulator Files");
  // The chosen folder is now the open one and holds only files, so nothing hangs below it.
  EXPECT_EQ(folders->currentItem()->childCount(), 0);

  Click("Form1", "Command1");
  EXPECT_TRUE(messages.Take().empty());
  EXPECT_EQ(VisibleWindows(), Messages{"Form2"});
  // The file gets the folder with a closing backslash and a CR LF line end, the same form the
  // fixture writes for a configured start.
  EXPECT_EQ(work.Read("veltrana.ini"), chosen + "\\\r\n");
}

// The pilot's choice in the folder list is an event like a click: what fails in it becomes a
// message, and the program goes on.
TEST_F(Windows, AFailingFolderChoiceShowsAMessageAndTheProgramGoesOn) {
  work.WriteLines("veltrana.ini", {"none"});
  Start();
  toolkit::FolderList& model = Model("Form1").Folders("Dir1");
  model.SetFolder(testing::WindowsStyle(work.Path()));
  auto* folders = Widget<QTreeWidget>("Form1", "Dir1");
  QTreeWidgetItem* target = folders->currentItem()->child(0);
  ASSERT_EQ(target->text(0), "Flight Simulator Files");
  // Installed after SetFolder(), so that only the pilot's double click meets the throwing
  // observer.
  model.SetObserver([] { throw std::bad_alloc(); });

  DoubleClick(*folders, *target);
  EXPECT_EQ(messages.TakeTexts(), Messages{"The operation failed: there is not enough memory."});

  Click("Form1", "Command1");
  EXPECT_TRUE(messages.Take().empty());
  EXPECT_EQ(VisibleWindows(), Messages{"Form2"});
  // The model had taken the new folder before its observer threw, so the setup still saves the
  // pilot's choice.
  EXPECT_EQ(work.Read("veltrana.ini"), testing::WindowsStyle(work / "Flight Simulator Files") + "\\\r\n");
}

// A window is built when its form first shows: a configured start builds the main interface's
// alone, and the setup form it hid at once costs nothing.
TEST_F(Windows, OnlyTheFormsShownHaveWindows) {
  Start();
  std::vector<std::string> built;
  for (const FormWindow* window : desktop->Windows()) built.push_back(window->Model().Name());
  EXPECT_EQ(built, Messages{"Form2"});
}

TEST_F(Windows, AFolderListOffScreenListsNothingUntilItIsShown) {
  Start();  // configured: the setup form hides itself at once
  // The model accepts a folder while its window is hidden; the tree stays empty because listing
  // waits for the window to show.
  Model("Form1").Folders("Dir1").SetFolder(testing::WindowsStyle(work.Path()));
  auto* folders = Widget<QTreeWidget>("Form1", "Dir1");
  EXPECT_EQ(folders->topLevelItemCount(), 0);

  Window("Form1").show();
  // No events are processed in between, so the list must be filled by the time show() returns.
  ASSERT_NE(folders->currentItem(), nullptr);
  EXPECT_EQ(folders->currentItem()->text(0).toStdString(), work.Path().filename().string());
  EXPECT_EQ(folders->currentItem()->childCount(), 2);
  EXPECT_FALSE(folders->currentItem()->icon(0).isNull());
  EXPECT_FALSE(folders->currentItem()->child(0)->icon(0).isNull());
}

TEST_F(Windows, LoadFlightPlanShowsTheLoadedAircraftFormAndHidesTheMainInterface) {
  StartAndLoad();
  EXPECT_EQ(VisibleWindows(), Messages{"A320"});
  EXPECT_EQ(Window("A320").windowTitle(), "Veltrana - Kestrune");
  EXPECT_EQ(Shown("A320", "Text1"), "PLAN7");
  EXPECT_EQ(Shown("A320", "Text8"), "50");
  EXPECT_EQ(Shown("A320", "FuelOnBoard"), "3150");
  EXPECT_EQ(Shown("A320", "V1"), "131");
  EXPECT_EQ(Shown("A320", "Text6"), "Frankfurt Main");
  EXPECT_EQ(Widget<QComboBox>("A320", "Combo1")->currentText().toStdString(), kA320);
}

TEST_F(Windows, TypingATankFillUpdatesFuelAndSpeedsOnScreen) {
  StartAndLoad();
  // The keys arrive one at a time, so the box holds 8 before it holds 80. Although 8 lies below
  // the allowed 10, it must pass without a message, which the last check confirms.
  Type("A320", "Text8", "80");
  toolkit::Form& a320 = Model("A320");
  EXPECT_EQ(a320.Text("Text8").Text(), "80");
  for (const std::string box : {"FuelOnBoard", "V1", "Vr", "V2"})
    EXPECT_EQ(Shown("A320", box).toStdString(), a320.Text(box).Text()) << box;
  // The values of the 50 percent fill must be gone; agreement with the model alone would also hold
  // if nothing had been recalculated.
  EXPECT_NE(Shown("A320", "FuelOnBoard"), "3150");
  EXPECT_NE(Shown("A320", "V1"), "131");
  EXPECT_TRUE(messages.Take().empty());
}

TEST_F(Windows, ARefusedFillShowsTheRangeMessageAndThenReadsOneHundred) {
  StartAndLoad();
  // The box passes through 1 and 15 before 150 is refused, and only that last value may raise a
  // message.
  Type("A320", "Text8", "150");
  const auto seen = messages.Take();
  ASSERT_EQ(seen.size(), 1u);
  // The trailing space belongs to the message text.
  ExpectPlainMessage(seen[0], "Range allowed: 10 to 100 ");
  EXPECT_EQ(Shown("A320", "Text8"), "100");
  EXPECT_EQ(Model("A320").Text("Text8").Text(), "100");
  EXPECT_EQ(Shown("A320", "FuelOnBoard").toStdString(), Model("A320").Text("FuelOnBoard").Text());
}

TEST_F(Windows, LockedBoxesAreReadOnly) {
  StartAndLoad();
  for (const std::string box : {"FuelOnBoard", "Text1", "Text3", "Text5", "Text6", "Text7"})
    EXPECT_TRUE(Widget<QLineEdit>("A320", box)->isReadOnly()) << box;
  for (const std::string box : {"Text8", "Text9", "Text14", "Text4", "V1", "Vr", "V2", "Text2"})
    EXPECT_FALSE(Widget<QLineEdit>("A320", box)->isReadOnly()) << box;
  auto* combo = Widget<QComboBox>("A320", "Combo1");
  EXPECT_TRUE(combo->lineEdit()->isReadOnly());
  // The combo box has no entries to choose from; the aircraft title stands only in its line edit.
  EXPECT_EQ(combo->count(), 0);

  // Type() sends real key events, which a read-only line edit ignores, so the loaded value
  // remains.
  Type("A320", "FuelOnBoard", "9");
  EXPECT_EQ(Shown("A320", "FuelOnBoard"), "3150");
}

TEST_F(Windows, CheckBoxesFollowThePilotAndTheProgram) {
  StartAndLoad();
  toolkit::CheckBox& engineOff = Model("A320").Check("Check4");
  auto* box = Widget<QCheckBox>("A320", "Check4");
  EXPECT_EQ(box->checkState(), Qt::Checked);
  Click("A320", "Check4");
  EXPECT_EQ(engineOff.State(), toolkit::CheckState::Unticked);
  EXPECT_EQ(box->checkState(), Qt::Unchecked);
  Click("A320", "Check4");
  EXPECT_EQ(engineOff.State(), toolkit::CheckState::Ticked);
  // Only the program can set the grey state; it shows as Qt's partial check, and the next click
  // leaves it for unticked.
  engineOff.SetState(toolkit::CheckState::Greyed);
  EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
  // The pilot's click toggles between ticked and unticked only.
  Click("A320", "Check4");
  EXPECT_EQ(engineOff.State(), toolkit::CheckState::Unticked);
  EXPECT_EQ(box->checkState(), Qt::Unchecked);
}

TEST_F(Windows, ClosingAWindowUnloadsItsFormAndTheNextShowingBuildsItAfresh) {
  StartAndLoad();
  Click("A320", "Check2");
  // Another window has to be visible before the A320 closes, because closing the only visible one
  // ends the program.
  Model("Form2").Show();
  Window("A320").close();
  EXPECT_FALSE(Model("A320").IsLoaded());
  // Unloading drops the form's widgets, so pointers fetched before the close must not be used
  // after it.
  EXPECT_EQ(Window("A320").Control("Text8"), nullptr);
  EXPECT_FALSE(desktop->Ended());
  EXPECT_EQ(VisibleWindows(), Messages{"Form2"});

  Click("Form2", "Command3");
  EXPECT_EQ(messages.TakeTexts(), Messages{"Flight Plan PLAN7 Loaded"});
  EXPECT_EQ(VisibleWindows(), Messages{"A320"});
  // The tick and the tank fill come from the flight loaded again, not from what was on screen
  // before the close.
  EXPECT_EQ(Widget<QCheckBox>("A320", "Check2")->checkState(), Qt::Checked);
  EXPECT_EQ(Shown("A320", "Text8"), "50");
}

TEST_F(Windows, ExitEndsTheProgram) {
  StartAndLoad();
  // RunUntilEnd() returns 99 when it gives up after five seconds, so 0 shows that the program
  // ended the loop itself.
  EXPECT_EQ(RunUntilEnd([this] { Click("A320", "Command5"); }), 0);
  EXPECT_TRUE(desktop->Ended());
  EXPECT_TRUE(VisibleWindows().empty());
}

TEST_F(Windows, ClosingTheOnlyVisibleWindowEndsTheProgram) {
  Start();
  EXPECT_EQ(RunUntilEnd([this] { Window("Form2").close(); }), 0);
  EXPECT_TRUE(desktop->Ended());
  EXPECT_TRUE(VisibleWindows().empty());
}

// A spreadsheet cell copies as "35000\r\n"; QLineEdit's paste keeps both line-end bytes.
TEST_F(Windows, APastedLineBreakIsCutAndTheCompiledFilesKeepTheirLines) {
  // The plan starts at another altitude, so 35000 in the compiled file can only come from the
  // paste.
  work.WriteLines("Flight Simulator Files/PLAN7.pln", testing::FlightPlan("10000"));
  StartAndLoad();
  auto* altitude = Widget<QLineEdit>("A320", "Text4");
  QGuiApplication::clipboard()->setText("35000\r\n");
  altitude->setFocus();
  altitude->selectAll();
  altitude->paste();
  EXPECT_EQ(Model("A320").Text("Text4").Text(), "35000");
  EXPECT_EQ(altitude->text(), "35000");  // the widget shows what the box holds

  Click("A320", "Command2");
  EXPECT_EQ(messages.TakeTexts(), Messages{"Adventure compiled successfully!"});
  std::string plan;
  // The whole file is compared: a line break that slipped through with the altitude would split a
  // line and show up here.
  for (const std::string& line : testing::FlightPlan("35000")) plan += line + "\r\n";
  EXPECT_EQ(work.Read("Flight Simulator Files/PLAN7.pln"), plan);
}

// An event that fails shows what failed, and the event loop goes on to the pilot's next click.
TEST_F(Windows, AFailingEventShowsAMessageAndTheProgramGoesOn) {
  Start();
  // Replaces the program's own handler for this button with one that fails.
  Model("Form2").Command("Command4").SetClickHandler([] { throw std::bad_alloc(); });
  // Three clicks in one run: the first fails, the second loads the flight and the third exits. A
  // loop that stopped at the failure would never reach the exit with status 0.
  const int status = RunUntilEnd([this] {
    Click("Form2", "Command4");
    Click("Form2", "Command3");
    Click("A320", "Command5");
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(messages.TakeTexts(), (Messages{"The operation failed: there is not enough memory.",
                                            "Flight Plan PLAN7 Loaded"}));
}

TEST_F(Windows, TheMainInterfaceRemindsToLoadFirst) {
  Start();
  Click("Form2", "Command4");
  const auto seen = messages.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Please, load the Flight Plan first!");
  EXPECT_EQ(VisibleWindows(), Messages{"Form2"});
}

// Places at 96 DPI, 15 twips a pixel, relative to the control's container.
struct Placed {
  std::string_view form;
  std::string control;
  QRect place;
};

TEST_F(WindowsAt96Dpi, WindowInsidesAreTheDesignsLessAClassicFrame) {
  EXPECT_EQ(Window("Form1").size(), QSize(452, 282));
  EXPECT_EQ(Window("Form2").size(), QSize(784, 547));
  // The aircraft forms share one inside size, seven pixels lower than the main interface.
  for (std::string_view form : {"A320", "B747", "MD80", "md11", "B777", "B767"})
    EXPECT_EQ(Window(form).size(), QSize(784, 540)) << form;
}

TEST_F(WindowsAt96Dpi, ControlsStandWhereTheDesignsPutThem) {
  // Command1 on Form1 is 59 pixels wide, which is 885 twips. Picture1 starts at -1 and measures
  // 790 by 570, so it covers the whole 784 by 547 inside of Form2.
  const std::vector<Placed> table{
      {"Form1", "Command1", {352, 255, 59, 27}},  {"Form1", "Dir1", {71, 47, 297, 186}},
      {"Form1", "Label23", {118, 14, 221, 26}},   {"Form2", "Command3", {6, 325, 134, 27}},
      {"Form2", "Picture1", {-1, -1, 790, 570}},  {"Form2", "Picture2", {195, 147, 448, 230}},
      {"Form2", "Command5", {7, 382, 134, 27}},   {"A320", "Text8", {337, 304, 28, 17}},
      {"A320", "Combo1", {331, 253, 318, 24}},    {"A320", "Check1", {634, 465, 15, 15}},
      {"A320", "Command7", {5, 317, 134, 27}},    {"A320", "Shape2", {164, 235, 601, 279}},
      {"A320", "Line2", {666, 194, 40, 1}},       {"A320", "Line3", {665, 163, 1, 9}},
      {"B747", "FuelOnBoard", {585, 361, 66, 16}}, {"B747", "Command7", {8, 318, 134, 27}},
      {"B747", "Label24", {223, 331, 106, 18}},   {"B777", "Picture3", {7, 56, 149, 114}},
      {"MD80", "Shape1", {164, 30, 601, 192}},    {"md11", "Picture3", {4, 55, 149, 114}},
  };
  for (const Placed& p : table) {
    const QWidget* widget = Widget(p.form, p.control);
    // Widget() has already recorded a failure for a missing control; skipping it lets the rest of
    // the table be checked.
    if (widget) {
      EXPECT_EQ(widget->geometry(), p.place) << p.form << " " << p.control;
    }
  }
  // Asked of the window directly, since Widget() would count the expected absence as a failure.
  EXPECT_EQ(Window("B747").Control("Text8"), nullptr);
  EXPECT_EQ(Window("B747").Control("Label13"), nullptr);
}

TEST_F(WindowsAt96Dpi, EveryControlOfEveryWindowFollowsItsDesign) {
  // An inch has 1440 twips, so at 96 DPI one pixel is 15 twips.
  const Twips twips(96);
  for (const auto& window : desktop->Windows()) {
    for (const toolkit::ControlDesign& control : window->Model().Design().controls) {
      const QWidget* widget = window->Control(control.name);
      ASSERT_NE(widget, nullptr) << window->Model().Name() << " " << control.name;
      // Lines and rectangles only have to exist here; the table in the test above gives places for
      // some of them.
      const bool shape = control.kind == toolkit::ControlKind::Line || control.kind == toolkit::ControlKind::Rectangle;
      if (!shape) {
        EXPECT_EQ(widget->geometry(), twips.Place(control)) << window->Model().Name() << " " << control.name;
      }
      const auto* label = dynamic_cast<const QLabel*>(widget);
      if (control.kind == toolkit::ControlKind::Label) {
        ASSERT_NE(label, nullptr) << control.name;
        EXPECT_EQ(label->text().toStdString(), control.caption) << control.name;
      }
    }
  }
}

TEST_F(WindowsAt96Dpi, EarlierControlsStandInFront) {
  // Qt paints sibling widgets in the order of their parent's child list, so a higher index lies in
  // front. Both controls must have the same parent for their indexes to be comparable.
  auto inFront = [this](std::string_view form, const std::string& front, const std::string& back) {
    const QWidget* a = Widget(form, front);
    const QWidget* b = Widget(form, back);
    const QObjectList& stack = a->parentWidget()->children();  // bottom to top
    return stack.indexOf(a) > stack.indexOf(b);
  };
  // The main interface's "Load Flight Plan" lies on the picture box that fills the window.
  EXPECT_TRUE(inFront("Form2", "Command3", "Picture1"));
  // Panel titles hide the frame line they interrupt.
  EXPECT_TRUE(inFront("A320", "Label17", "Shape2"));
  EXPECT_TRUE(inFront("A320", "Label16", "Shape1"));
  EXPECT_TRUE(inFront("A320", "Check3", "Label20"));
}

TEST_F(WindowsAt96Dpi, TheSixFormsDifferAsDesigned) {
  auto colourOf = [this](std::string_view form, const char* shape) {
    // The cast is unchecked, so callers may name only lines and shapes.
    return static_cast<ShapeWidget*>(Widget(form, shape))->Colour();
  };
  const QColor green(0, 128, 0), teal(0, 128, 128), red(255, 0, 0);
  EXPECT_EQ(colourOf("A320", "Shape2"), green);
  EXPECT_EQ(colourOf("B747", "Shape2"), red);
  EXPECT_EQ(colourOf("B777", "Shape1"), teal);
  EXPECT_EQ(colourOf("B777", "Line1"), teal);
  EXPECT_EQ(colourOf("B777", "Line3"), green);
  // The leading spaces are part of the caption and must survive into the label.
  EXPECT_EQ(Widget<QLabel>("B747", "Label24")->text(), "   Total Fuel (%)");
  EXPECT_EQ(Widget<QLabel>("MD80", "Label17")->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(Widget<QLabel>("A320", "Label20")->text(), "           Speed Calls");
  EXPECT_EQ(Widget<QLineEdit>("A320", "Text8")->palette().color(QPalette::Base), green);
  // The mask drops the vertical alignment, which is not under test.
  EXPECT_EQ(Widget<QLineEdit>("A320", "Text8")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(Widget<QLineEdit>("A320", "Text1")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  // An exact comparison works because 8.25 has an exact binary form; rounding to whole points
  // would give 8.
  EXPECT_EQ(Widget<QLabel>("A320", "Label15")->font().pointSizeF(), 8.25);
  EXPECT_EQ(Widget<QLabel>("A320", "Label14")->font().family(), Window("A320").font().family());
}

}  // namespace
}  // namespace kestrune::qt
