/*
 * Runs the load step through a scripted program: each test writes a saved flight and usually a
 * plan, lets the main interface or an aircraft form load them, then compares messages and box
 * texts. Data goes from the saved flight's lines into the title, plan name and tank boxes, and
 * from the plan into the route boxes. A failure in between leaves what was already written, so
 * many tests check which boxes changed and which did not. Files must be on disk before the form is
 * first shown or Command7 is clicked, since those are the moments they are read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_driver.h"

namespace kestrune::testing {
namespace {

using Messages = std::vector<std::string>;

// The blank at the end belongs to the expected text, because messages are compared whole.
constexpr const char* kRange = "Range allowed: 10 to 100 ";
constexpr const char* kNoSavedFlight = "The required file veltrana.flt does not exist";
constexpr const char* kNoPlan = "The required flight plan does not exist";

// Gives all six tank lines of the B747 the same fill. One test replaces the Center line by its
// index 6, so the order of this list matters.
std::vector<std::string> SixTanks(std::string_view fill) {
  const std::string f(fill);
  return {"[GPS]",          "FILENAME=JUMBO",  "Aircraft=Boeing 747-400 Veltrana",
          "LeftMain=" + f,  "RightMain=" + f,  "LeftAux=" + f,
          "Center=" + f,    "RightAux=" + f,   "Center 2=" + f};
}

TEST(LoadStep, ThreeTankFormShowsFillsFuelSpeedsAndRoute) {
  ProgramDriver driver;
  driver.WriteFlightAndPlan("PLAN7", "Airbus A320-200 Veltrana", "50", "50", "50");
  EXPECT_EQ(driver.StartAndLoad(), Messages{"Flight Plan PLAN7 Loaded"});
  // The fuel is 800 + 800 + 1550, half of tanks holding 1600, 1600 and 3100 gallons. The speeds
  // equal those obtained by editing the left or centre box last; editing the right box last gives
  // 132, 136 and 154 for the same fuel.
  EXPECT_EQ(FuelAndSpeeds(driver, "A320"), (Shown{"3150", "131", "142", "157"}));
  const std::pair<const char*, const char*> boxes[] = {
      {"Text1", "PLAN7"},          {"Combo1", "Airbus A320-200 Veltrana"},
      {"Text8", "50"},             {"Text9", "50"},
      {"Text14", "50"},            {"Text3", "IFR"},
      {"Text4", "35000"},          {"Text5", "25R"},
      {"Text6", "Frankfurt Main"}, {"Text7", "Wien Schwechat"},
      {"Text2", "EDDF"},           {"Text12", "364"},
      {"Text10", "LOWW"},          {"Text11", "600"},
  };
  for (const auto& [box, text] : boxes) EXPECT_EQ(driver.Text("A320", box), text) << box;
  for (const char* check : {"Check1", "Check2", "Check3", "Check4"})
    EXPECT_TRUE(driver.Form("A320").Check(check).IsOn());
}

TEST(LoadStep, AFillAboveAHundredIsRefusedInTheBoxButCountsAsRead) {
  ProgramDriver driver;
  driver.WriteFlightAndPlan("P", "Airbus A320-200 Veltrana", "150", "50", "50");
  EXPECT_EQ(driver.StartAndLoad(), (Messages{kRange, "Flight Plan P Loaded"}));
  EXPECT_EQ(driver.Text("A320", "Text8"), "100");
  // The box was put back to 100, yet the fuel uses the 150 from the file: 2400 + 800 + 1550 =
  // 4750. With 100 it would be 3950.
  EXPECT_EQ(FuelAndSpeeds(driver, "A320"), (Shown{"4750", "134", "145", "160"}));
}

TEST(LoadStep, AFillOfThirtyDigitsIsRefusedLikeAnyFillAboveAHundred) {
  ProgramDriver driver;
  const std::string huge = "1" + std::string(29, '0');
  driver.WriteFlightAndPlan("P", "Airbus A320-200 Veltrana", huge, "50", "50");
  EXPECT_EQ(driver.StartAndLoad(), (Messages{kRange, "Flight Plan P Loaded"}));
  EXPECT_EQ(driver.Text("A320", "Text8"), "100");
  // One percent of the left tank is 16 gallons, so the fill read from the file gives 16 followed
  // by 29 zeros. The 2350 gallons of the other two tanks are too small to show in a number of this
  // size.
  EXPECT_EQ(driver.Text("A320", "FuelOnBoard"), "16" + std::string(29, '0'));
}

// The form has a single percentage box, Text14, which receives the Center line and then the total
// over all six tanks. That is why a fill of 120 is refused twice. The total is a whole percentage
// and the fuel is worked out again from it: 49 percent of 57275 is 28064.75, shown as 28064.
TEST(LoadStep, B747ShowsTheWholeTotalPercentage) {
  const struct {
    const char* fill;
    Messages messages;
    const char* total;
    Shown shown;
  } cases[] = {
      {"50", {"Flight Plan JUMBO Loaded"}, "49", {"28064", "142", "150", "156"}},
      {"120", {kRange, kRange, "Flight Plan JUMBO Loaded"}, "100", {"57275", "159", "167", "174"}},
      {"100", {"Flight Plan JUMBO Loaded"}, "100", {"57275", "159", "167", "174"}},
      {"0", {"Flight Plan JUMBO Loaded"}, "0", {"0", "130", "138", "142"}},
  };
  for (const auto& c : cases) {
    ProgramDriver driver;
    driver.WriteSavedFlight(SixTanks(c.fill));
    driver.WritePlan("JUMBO", FlightPlan());
    EXPECT_EQ(driver.StartAndLoad(), c.messages) << c.fill;
    EXPECT_EQ(driver.Text("B747", "Text14"), c.total) << c.fill;
    EXPECT_EQ(FuelAndSpeeds(driver, "B747"), c.shown) << c.fill;
  }
}

TEST(LoadStep, B747RunsTheTotalRuleEvenWhenThePercentageIsAlreadyShown) {
  // The centre line shows 49 and the total comes out at 49 again: the rule still runs.
  ProgramDriver driver;
  std::vector<std::string> lines = SixTanks("50");
  lines[6] = "Center=49";
  driver.WriteSavedFlight(lines);
  driver.WritePlan("JUMBO", FlightPlan());
  driver.StartAndLoad();
  EXPECT_EQ(driver.Text("B747", "Text14"), "49");
  EXPECT_EQ(FuelAndSpeeds(driver, "B747"), (Shown{"28064", "142", "150", "156"}));
}

// The key must match to the blank. If "Center2=" counted as well, the percentage would come out
// above 5.
TEST(LoadStep, B747CountsCenter2ButNotCenter2WithoutTheBlank) {
  ProgramDriver driver;
  driver.WriteSavedFlight({"[GPS]", "FILENAME=JUMBO", "Aircraft=Boeing 747-400 Veltrana",
                           "Center 2=100", "Center2=100"});
  driver.WritePlan("JUMBO", FlightPlan());
  driver.StartAndLoad();
  // 3300 gallons alone: 5 percent of the whole, which shows as 2863 gallons.
  EXPECT_EQ(driver.Text("B747", "Text14"), "5");
  EXPECT_EQ(driver.Text("B747", "FuelOnBoard"), "2863");
}

// Showing a form for the first time runs its load, here without any saved flight on disk. The
// boxes stay empty and the four checks keep their ticked starting state.
TEST(LoadStep, AMissingSavedFlightAtTheFirstLoadLeavesTheFormAsCreated) {
  ProgramDriver driver;
  driver.Start();
  driver.Form("B777").Show();
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kNoSavedFlight});
  EXPECT_TRUE(driver.Form("B777").IsVisible());
  for (const char* box : {"Text1", "Combo1", "Text8", "Text9", "Text14", "FuelOnBoard", "V1", "Text4"})
    EXPECT_EQ(driver.Text("B777", box), "") << box;
  for (const char* check : {"Check1", "Check2", "Check3", "Check4"})
    EXPECT_EQ(driver.Form("B777").Check(check).State(), toolkit::CheckState::Ticked);
}

// The same empty file ends differently by form: the B747 reports the saved flight as missing,
// while the MD80 goes on to the plan stage with an empty plan name. Its fuel box stays blank, not
// "0" as in a file that has lines but no tank keys.
TEST(LoadStep, AnEmptySavedFlightFailsOnB747AndWritesNothingElsewhere) {
  ProgramDriver driver;
  driver.WriteSavedFlight({});
  driver.Start();
  driver.Form("B747").Show();
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kNoSavedFlight});
  driver.Form("MD80").Show();
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kNoPlan});  // ".pln" does not exist
  EXPECT_EQ(driver.Text("MD80", "FuelOnBoard"), "");
}

// Tank boxes, title and plan name are written before the plan is opened, so they change although
// the plan P2 is absent. The route boxes are filled from the plan and keep the values of P1.
TEST(LoadStep, AMissingPlanKeepsTheRouteOfTheLastRunAndThisRunsTankWork) {
  ProgramDriver driver;
  driver.WriteFlightAndPlan("P1", "Boeing 777-300 Veltrana", "50", "50", "50");
  driver.StartAndLoad();
  driver.WriteSavedFlight(SavedFlight("P2", "MD-80 Veltrana", "10", "20", "30"));
  driver.Click("B777", "Command7");
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kNoPlan});
  EXPECT_EQ(driver.Text("B777", "Text1"), "P2");
  EXPECT_EQ(driver.Text("B777", "Combo1"), "MD-80 Veltrana");
  EXPECT_EQ(driver.Text("B777", "Text6"), "Frankfurt Main");
  EXPECT_EQ(driver.Text("B777", "Text14"), "30");
  // The B777 row computes, whatever the title: 1640 + 3280 + 3720.
  EXPECT_EQ(driver.Text("B777", "FuelOnBoard"), "8640");
  // The speeds are those the last tank rule wrote (the right tank at 20, fuel 8640 then).
  EXPECT_EQ(driver.Text("B777", "V1"), "141");
}

// Nothing follows the [GPS] line, so the load stops there with the message for a missing file. The
// title and the left tank, 20 percent or 320 gallons, were written before that and remain.
TEST(LoadStep, AGpsLineAtTheEndFailsAfterTheEarlierLinesAndFailsAgainOnReload) {
  ProgramDriver driver;
  driver.WriteSavedFlight({"Aircraft=Airbus A320-200 Veltrana", "LeftMain=20", "[GPS]"});
  EXPECT_EQ(driver.StartAndLoad(), Messages{kNoSavedFlight});
  EXPECT_EQ(driver.Text("A320", "Combo1"), "Airbus A320-200 Veltrana");
  EXPECT_EQ(driver.Text("A320", "Text8"), "20");
  EXPECT_EQ(driver.Text("A320", "FuelOnBoard"), "320");
  EXPECT_EQ(driver.Text("A320", "Text1"), "");
  driver.Click("A320", "Command7");
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kNoSavedFlight});
}

TEST(LoadStep, WithoutAGpsLineThePlanIsDotPlnAndTheOldPlanNameStays) {
  ProgramDriver driver;
  driver.WriteFlightAndPlan("P1", "MD-11 Veltrana", "50", "50", "50");
  driver.StartAndLoad();
  driver.WriteSavedFlight({"Aircraft=MD-11 Veltrana", "Center=10"});
  driver.Click("md11", "Command7");
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kNoPlan});
  EXPECT_EQ(driver.Text("md11", "Text1"), "P1");
  driver.WritePlan("", FlightPlan("9000"));
  driver.Click("md11", "Command7");
  // The two blanks are intended: the empty plan name stands between them.
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{"Flight Plan  Loaded"});
  EXPECT_EQ(driver.Text("md11", "Text4"), "9000");
}

TEST(LoadStep, AReloadOverwritesOnlyTheBoxesWhoseKeysTheFileHolds) {
  ProgramDriver driver;
  driver.WriteFlightAndPlan("P1", "Airbus A320-200 Veltrana", "50", "50", "50");
  driver.StartAndLoad();
  driver.Type("A320", "Text8", "70");
  driver.Type("A320", "Text9", "80");
  driver.WriteSavedFlight({"[GPS]", "FILENAME=P1", "RightMain=50", "Center=50"});
  driver.Click("A320", "Command7");
  EXPECT_EQ(driver.Text("A320", "Text8"), "70");  // no "LeftMain=" line
  EXPECT_EQ(driver.Text("A320", "Text9"), "50");
  // Only the fills in the file count: 0 + 800 + 1550 = 2350. The 70 still showing in the left box
  // would have added 1120 gallons.
  EXPECT_EQ(driver.Text("A320", "FuelOnBoard"), "2350");  // the left tank counts as empty
}

// "Centre=" is not the tank key "Center=", so the fuel is 0 and each speed is its value at zero
// fuel.
TEST(LoadStep, NoTankKeysGiveNoFuelAndTheIntercepts) {
  ProgramDriver driver;
  driver.WriteSavedFlight({"[GPS]", "FILENAME=P1", "Aircraft=MD-80 Veltrana", "Centre=50"});
  driver.WritePlan("P1", FlightPlan());
  driver.StartAndLoad();
  EXPECT_EQ(FuelAndSpeeds(driver, "MD80"), (Shown{"0", "115", "124", "135"}));
  EXPECT_EQ(driver.Text("MD80", "Text14"), "");
}

TEST(LoadStep, B777AndB767LoadedFromOneFileShowTheSameNumbers) {
  ProgramDriver driver;
  driver.WriteFlightAndPlan("P1", "Boeing 767-300 Veltrana", "50.5", "37", "81");
  driver.StartAndLoad();
  // Showing the form directly loads the same file, although its title names the 767.
  driver.Form("B777").Show();
  EXPECT_EQ(FuelAndSpeeds(driver, "B777"), FuelAndSpeeds(driver, "B767"));
  EXPECT_EQ(driver.Text("B767", "Text8"), "50");  // the whole part of the fill
}

// The name is shown in Text1, cut to 100 characters, before the plan is looked for. The refusal
// uses the same message as a missing plan, and an empty Text3 shows that no plan type was taken
// over.
TEST(LoadStep, APlanNameThatLeavesTheFolderIsRefusedAtThePlanStage) {
  for (const char* plan : {"..\\..\\secret", "C:\\Windows\\win", "\\etc\\passwd"}) {
    ProgramDriver driver;
    driver.Work().WriteLines("secret.pln", {"type=VFR"});
    driver.WriteSavedFlight({"[GPS]", std::string("FILENAME=") + plan, "Aircraft=MD-80 Veltrana"});
    EXPECT_EQ(driver.StartAndLoad(), Messages{kNoPlan}) << plan;
    EXPECT_EQ(driver.Text("MD80", "Text3"), "") << plan;
    EXPECT_EQ(driver.Text("MD80", "Text1"), std::string(plan).substr(0, 100)) << plan;
  }
}

// The plan file writes its fraction with a point whatever the regional format; the separator
// matters when the number is shown.
TEST(LoadStep, ACommaNumberFormatShowsFractionsWithAComma) {
  ProgramDriver driver(',');
  driver.WriteSavedFlight(SavedFlight("P1", "Airbus A320-200 Veltrana", "50", "50", "50"));
  driver.WritePlan("P1", FlightPlan("350.5"));
  driver.StartAndLoad();
  EXPECT_EQ(driver.Text("A320", "Text4"), "350,5");
  EXPECT_EQ(driver.Text("A320", "FuelOnBoard"), "3150");
}

}  // namespace
}  // namespace kestrune::testing
