/*
 * Runs the whole program through ProgramDriver: each test loads a saved flight, clicks Command2 on
 * an aircraft form, then compares the messages shown and the bytes in the working folder. Edits
 * are made between the load and the click, because the compile takes its values from the form.
 * Tests of a stopped compile take a Snapshot before the click and expect the same tree afterwards,
 * which also catches added files. TakeMessages hands over what was shown since its last call.
 */
#include "builder/compile.h"

#include <gtest/gtest.h>

#include "program_support.h"
#include "table_support.h"

namespace kestrune::builder {
namespace {

using testing::CrLf;
using testing::FlightPlan;
using testing::ProgramDriver;
using Messages = std::vector<std::string>;

constexpr std::string_view kB777 = "Boeing 777-300 Veltrana";

TEST(Compile, WritesTheAdventureAndReportsOnceTheScriptIsClosed) {
  ProgramDriver driver;
  LoadPlan(driver, kB777);
  // The speeds are read from the form instead of being written out here, so the expected script
  // follows whatever the load put into the boxes.
  const std::string v1 = driver.Text("B777", "V1");
  const std::string vr = driver.Text("B777", "Vr");
  const std::string v2 = driver.Text("B777", "V2");
  const auto boxes = Boxes(driver.Form("B777"));
  // Written after the load, so the form still holds 35000 while the plan on disk says 20000; the
  // form's altitude has to win in both plan files.
  driver.WritePlan("PLAN", FlightPlan("20000"));  // the simulator's plan says otherwise
  bool scriptCompleteAtSuccess = false;
  // Runs while the message is on screen. If the compile reported before the script was in place,
  // or with a temporary file still about, the flag would stay false although the files are right
  // once the click returns.
  driver.presenter.whileShown = [&](std::string_view text) {
    scriptCompleteAtSuccess = text == kCompiled && driver.Work().Read("lib/PLAN.abl") == CrLf(Script(v1, vr, v2)) &&
                              TemporaryFiles(driver.Work().Path()).empty();
  };

  driver.Click("B777", "Command2");

  EXPECT_EQ(driver.presenter.TakeMessages(), (Messages{std::string(kCompiled)}));
  EXPECT_TRUE(scriptCompleteAtSuccess);
  EXPECT_EQ(driver.Work().Read("PLAN.flt"), CrLf(CompiledFlight(kB777)));
  EXPECT_EQ(driver.Work().Read("PLAN.pln"), CrLf(FlightPlan("35000")));
  EXPECT_EQ(driver.Work().Read("Flight Simulator Files/PLAN.pln"), CrLf(FlightPlan("35000")));
  EXPECT_EQ(driver.Work().Read("lib/PLAN.abl"), CrLf(Script(v1, vr, v2)));
  EXPECT_EQ(driver.Work().Read("Flight Simulator Files/veltrana.FLT"),
            CrLf(testing::SavedFlight("PLAN", kB777, "50", "60", "70")));
  EXPECT_EQ(Boxes(driver.Form("B777")), boxes);
  EXPECT_TRUE(driver.Form("B777").IsVisible());
}

TEST(Compile, SecondRunWritesTheSameFiles) {
  ProgramDriver driver;
  LoadPlan(driver, kB777);
  driver.Click("B777", "Command2");
  // The tree holds inputs and outputs by path and bytes, so the second compile may neither alter
  // the saved flight it reads nor append to its earlier output.
  const FileTree first = Snapshot(driver.Work().Path());
  driver.Click("B777", "Command2");
  EXPECT_EQ(Snapshot(driver.Work().Path()), first);
  EXPECT_EQ(driver.presenter.TakeMessages(), (Messages{std::string(kCompiled), std::string(kCompiled)}));
}

TEST(Compile, EditsAfterTheLoadReachTheFiles) {
  ProgramDriver driver;
  LoadPlan(driver, kB777);
  driver.Type("B777", "Text8", "37.5");
  driver.Type("B777", "Text4", "12000");
  driver.Type("B777", "V1", "140");
  driver.Form("B777").Check("Check1").Click();                           // rate the flight: off
  driver.Form("B777").Check("Check3").SetState(toolkit::CheckState::Greyed);  // greyed counts as on
  driver.Form("B777").Check("Check4").Click();                           // engine off: off
  const std::string vr = driver.Text("B777", "Vr");
  const std::string v2 = driver.Text("B777", "V2");
  // Drops anything shown so far, so that the next call returns the compile's messages alone.
  driver.presenter.TakeMessages();

  driver.Click("B777", "Command2");

  EXPECT_EQ(driver.presenter.TakeMessages(), (Messages{std::string(kCompiled)}));
  // The expected flight is patched by position: 3 is the description, 10 the left tank, and 13, 15
  // and 16 the engine and switch lines. With Check4 off those three keep the saved flight's
  // 0.654321 and TRUE instead of 0.000000 and FALSE.
  Lines flight = CompiledFlight(kB777);
  flight[3] = "Description=IFR Flight from Frankfurt Main To Wien Schwechat at 12000 feet. "
              "Aircraft used: Boeing 777-300 Veltrana Created with TORVIK Ver. 1.0";
  flight[10] = "LeftMain=37.5";
  flight[13] = "Pct Engine RPM=0.654321";
  flight[15] = "BatterySwitch=TRUE";
  flight[16] = "AvionicsSwitch=TRUE";
  EXPECT_EQ(driver.Work().Read("PLAN.flt"), CrLf(flight));
  EXPECT_EQ(driver.Work().Read("Flight Simulator Files/PLAN.pln"), CrLf(FlightPlan("12000")));
  EXPECT_EQ(driver.Work().Read("lib/PLAN.abl"),
            CrLf(Script("140", vr, v2, {"CallSpeed = 1;", "CallList = 1;", "RateFlight = 0;"})));
}

TEST(Compile, GreyedEngineOffStopsTheEngine) {
  ProgramDriver driver;
  LoadPlan(driver, kB777);
  driver.Form("B777").Check("Check4").SetState(toolkit::CheckState::Greyed);
  driver.Click("B777", "Command2");
  EXPECT_EQ(driver.Work().Read("PLAN.flt"), CrLf(CompiledFlight(kB777)));
}

// Any fleet title is accepted on any form; the form's own tank block is written.
TEST(Compile, OtherFleetTitleOnTheB777FormKeepsItsTankBlock) {
  ProgramDriver driver;
  LoadPlan(driver, kB777);
  // The new title must reach two lines, Aircraft and Description, while the tank lines stay
  // Center=70, LeftMain=50 and RightMain=60.
  driver.Form("B777").Text("Combo1").SetText("MD-80 Veltrana");
  driver.Click("B777", "Command2");
  EXPECT_EQ(driver.presenter.TakeMessages(), (Messages{std::string(kCompiled)}));
  EXPECT_EQ(driver.Work().Read("PLAN.flt"), CrLf(CompiledFlight("MD-80 Veltrana")));
}

struct FormCase {
  std::string name;
  std::string title;
  std::string form;
  // The compiled lines from "Center=" on, with P for the centre box's text.
  Lines tail;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure; without it the parameter would show as raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class TankBlockOfForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(TankBlockOfForm, ReachesTheCompiledFlight) {
  const FormCase& c = GetParam();
  ProgramDriver driver;
  LoadPlan(driver, c.title);
  const std::string centre = driver.Text(c.form, "Text14");
  driver.Click(c.form, "Command2");
  Lines expected = CompiledFlight(c.title);
  // Keeps positions 0 to 8, up to [Fuel]; the tail supplies the rest. With 70 in the centre box,
  // its "Center 2=P" turns into "Center 2=70".
  expected.resize(9);
  for (std::string line : c.tail) {
    if (line.ends_with("=P")) line.replace(line.size() - 1, 1, centre);
    expected.push_back(line);
  }
  EXPECT_EQ(driver.Work().Read("PLAN.flt"), CrLf(expected));
}

// The MD-11 block is four lines long, so its Center 2 takes the place of the [Engine
// Parameters.1.0] line. The B747 block replaces five lines, drops the sixth, which here is
// [Avionics], copies the two switch lines and then adds Center2. The switches therefore stay TRUE
// although the engine is to be off.
INSTANTIATE_TEST_SUITE_P(
    Forms, TankBlockOfForm,
    ::testing::Values(
        FormCase{"Md11", "MD-11 Veltrana", "md11",
                 {"Center=P", "LeftMain=50", "RightMain=60", "Center 2=P", "Pct Engine RPM=0.000000",
                  "[Avionics]", "BatterySwitch=FALSE", "AvionicsSwitch=FALSE"}},
        // The block takes the engine and switch lines by position: they are copied as they are.
        FormCase{"B747", "Boeing 747-400 Veltrana", "B747",
                 {"Center=P", "LeftMain=P", "RightMain=P", "LeftAux=P", "RightAux=P",
                  "BatterySwitch=TRUE", "AvionicsSwitch=TRUE", "Center2=P"}}),
    CaseName());

struct RefusedTitle {
  std::string name;
  std::string title;
};

void PrintTo(const RefusedTitle& c, std::ostream* os) { *os << c.name; }

class RefusedTitles : public ::testing::TestWithParam<RefusedTitle> {};

TEST_P(RefusedTitles, ReturnToTheMainInterfaceWithoutWriting) {
  ProgramDriver driver;
  LoadPlan(driver, kB777);
  driver.Form("B777").Text("Combo1").SetText(GetParam().title);
  // Boxes and files are recorded after the title has been changed, so that edit does not count as
  // a difference.
  const auto boxes = Boxes(driver.Form("B777"));
  const FileTree before = Snapshot(driver.Work().Path());
  bool formShownDuringMessage = false;
  // While the message is up the B777 form must still be visible and Form2 hidden: the change of
  // forms follows the message.
  driver.presenter.whileShown = [&](std::string_view) {
    formShownDuringMessage = driver.Form("B777").IsVisible() && !driver.Form("Form2").IsVisible();
  };
  driver.Click("B777", "Command2");
  EXPECT_EQ(driver.presenter.TakeMessages(), (Messages{std::string(kNotFleetAircraft)}));
  EXPECT_TRUE(formShownDuringMessage);
  EXPECT_FALSE(driver.Form("B777").IsVisible());
  // The form is hidden and not unloaded, so its boxes can still be compared below.
  EXPECT_TRUE(driver.Form("B777").IsLoaded());
  EXPECT_TRUE(driver.Form("Form2").IsVisible());
  EXPECT_EQ(Boxes(driver.Form("B777")), boxes);
  EXPECT_EQ(Snapshot(driver.Work().Path()), before);
}

// The title must match to the character, without case folding or trimming: one blank at either end
// is enough for a refusal.
INSTANTIATE_TEST_SUITE_P(Titles, RefusedTitles,
                         ::testing::Values(RefusedTitle{"Empty", ""},
                                           RefusedTitle{"OtherCase", "boeing 777-300 veltrana"},
                                           RefusedTitle{"BlankAdded", "Boeing 777-300 Veltrana "},
                                           RefusedTitle{"BlankBefore", " MD-80 Veltrana"}),
                         CaseName());

TEST(Compile, WithoutAPlanNameOnlyReminds) {
  ProgramDriver driver;
  Lines savedFlight = testing::SavedFlight("PLAN", kB777, "50", "60", "70");
  // Erases positions 3 and 4, the end being exclusive. With the pair gone the load finds no plan
  // name, which the assertion on Text1 confirms before the click.
  savedFlight.erase(savedFlight.begin() + 3, savedFlight.begin() + 5);  // no "[GPS" pair
  driver.WriteSavedFlight(savedFlight);
  driver.StartAndLoad();
  ASSERT_EQ(driver.Text("B777", "Text1"), "");
  // This title would be refused too. That the load reminder alone appears shows that the plan name
  // is checked before the title.
  driver.Form("B777").Text("Combo1").SetText("not a fleet title");
  const FileTree before = Snapshot(driver.Work().Path());
  driver.Click("B777", "Command2");
  EXPECT_EQ(driver.presenter.TakeMessages(), (Messages{std::string(kLoadFirst)}));
  EXPECT_TRUE(driver.Form("B777").IsVisible());
  EXPECT_FALSE(driver.Form("Form2").IsVisible());
  EXPECT_EQ(Snapshot(driver.Work().Path()), before);
}

// The working folder is the saved-flight folder: the working copy is the plan itself.
class SameFolder : public ::testing::Test {
 protected:
  // The config has to stand before Load starts the program. Its one line is the working folder
  // itself, with a closing backslash.
  void SetUp() override {
    driver.WriteConfig(CrLf({driver.Work().Path().string() + "\\"}));
  }
  void Load(std::string_view planName) {
    driver.Work().WriteLines("veltrana.FLT", testing::SavedFlight(planName, kB777, "50", "60", "70"));
    driver.Work().WriteLines(std::string(planName) + ".pln", FlightPlan("20000"));
    driver.StartAndLoad();
  }
  ProgramDriver driver;
};

TEST_F(SameFolder, PlanKeepsItsLinesWithTheNewAltitude) {
  Load("PLAN");
  driver.Type("B777", "Text4", "12000");
  driver.Click("B777", "Command2");
  EXPECT_EQ(driver.presenter.TakeMessages(), (Messages{std::string(kCompiled)}));
  // The plan is input and output at once here, so its lines can survive only if they are read
  // before the file is replaced.
  EXPECT_EQ(driver.Work().Read("PLAN.pln"), CrLf(FlightPlan("12000")));
  EXPECT_TRUE(driver.Work().Exists("PLAN.flt"));
  EXPECT_EQ(driver.Work().Read("veltrana.FLT"), CrLf(testing::SavedFlight("PLAN", kB777, "50", "60", "70")));
  EXPECT_TRUE(TemporaryFiles(driver.Work().Path()).empty());
}

TEST_F(SameFolder, CompiledFlightThatIsTheSavedFlightIsRefused) {
  // Outputs are named after the plan, so this name gives veltrana.flt, on Windows the same file as
  // veltrana.FLT. The script would fall on its own template as well; the message shows that the
  // clash of the flights is reported first.
  Load("veltrana");
  const FileTree before = Snapshot(driver.Work().Path());
  driver.Click("B777", "Command2");
  EXPECT_EQ(driver.presenter.TakeMessages(),
            (Messages{std::string(kNotCompiled) + "veltrana.flt would overwrite " +
                      driver.Work().Path().string() + "\\veltrana.FLT"}));
  EXPECT_EQ(Snapshot(driver.Work().Path()), before);
  EXPECT_TRUE(driver.Form("B777").IsVisible());
}

struct RefusedPlan {
  std::string name;
  std::string planName;
  std::string message;
};

void PrintTo(const RefusedPlan& c, std::ostream* os) { *os << c.name; }

class RefusedPlanNames : public ::testing::TestWithParam<RefusedPlan> {};

TEST_P(RefusedPlanNames, WriteNothing) {
  const RefusedPlan& c = GetParam();
  ProgramDriver driver;
  driver.WriteSavedFlight(testing::SavedFlight(c.planName, kB777, "50", "60", "70"));
  driver.WritePlan("PLAN", FlightPlan());
  driver.StartAndLoad();
  // Makes sure the load passes the name on unchanged, or the refusal below would be about another
  // name.
  ASSERT_EQ(driver.Text("B777", "Text1"), c.planName);
  const FileTree before = Snapshot(driver.Work().Path());
  driver.Click("B777", "Command2");
  EXPECT_EQ(driver.presenter.TakeMessages(), (Messages{std::string(kNotCompiled) + c.message}));
  EXPECT_EQ(Snapshot(driver.Work().Path()), before);
  EXPECT_TRUE(driver.Form("B777").IsVisible());
}

// The first two names put the script on one of its own template halves, the second in spite of its
// other case. The last two lead out of the folders: one climbs with "..", the other has no
// backslash but names a drive, which on Windows means that drive's current folder.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedPlanNames,
    ::testing::Values(
        RefusedPlan{"ScriptOverTemplateHead", "veltrana",
                    "lib\\veltrana.abl would overwrite lib\\veltrana.abl"},
        RefusedPlan{"ScriptOverTemplateTail", "VELTRANA2",
                    "lib\\VELTRANA2.abl would overwrite lib\\veltrana2.abl"},
        RefusedPlan{"StepsUp", "..\\PLAN",
                    "the plan name ..\\PLAN would name a file outside the working and saved-flight "
                    "folders"},
        RefusedPlan{"Drive", "C:PLAN",
                    "the plan name C:PLAN would name a file outside the working and saved-flight "
                    "folders"}),
    CaseName());

TEST(Compile, OutputInAMissingFolderStopsWithTheFileNamed) {
  ProgramDriver driver;
  // The name stays below the working folder, so it passes the check on names and fails later, when
  // the output is to be created in a folder that does not exist.
  driver.WriteSavedFlight(testing::SavedFlight("nosuch\\PLAN", kB777, "50", "60", "70"));
  driver.StartAndLoad();
  const FileTree before = Snapshot(driver.Work().Path());
  driver.Click("B777", "Command2");
  const Messages messages = driver.presenter.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with(std::string(kNotCompiled) + "nosuch\\PLAN.flt: cannot be created"))
      << messages[0];
  EXPECT_EQ(Snapshot(driver.Work().Path()), before);
  EXPECT_FALSE(driver.Ended());
}

// The script is prepared after the compiled flight and the plans: its failure must leave those
// as they were too.
TEST(Compile, MissingTemplateTailChangesNoFile) {
  ProgramDriver driver;
  LoadPlan(driver, kB777);
  // A first compile leaves a full set of outputs, and the edits make the next one differ from it.
  // Without them a file replaced before the failure would get the same bytes and go unnoticed in
  // the snapshot.
  driver.Click("B777", "Command2");
  driver.Type("B777", "Text4", "12000");
  driver.Type("B777", "Text8", "37.5");
  driver.presenter.TakeMessages();
  std::filesystem::remove(driver.Work() / "lib/veltrana2.abl");
  const FileTree before = Snapshot(driver.Work().Path());
  driver.Click("B777", "Command2");
  const Messages messages = driver.presenter.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with(std::string(kNotCompiled) + "lib\\veltrana2.abl: cannot be opened"))
      << messages[0];
  EXPECT_EQ(Snapshot(driver.Work().Path()), before);
  EXPECT_EQ(driver.Work().Read("PLAN.flt"), CrLf(CompiledFlight(kB777)));
  EXPECT_TRUE(driver.Form("B777").IsVisible());
}

}  // namespace
}  // namespace kestrune::builder
