/*
 * Checks the rules that run when a tank box changes on an open aircraft form. An edit above 100 is
 * announced and replaced by 100; then the fuel is summed over the tanks and the three speeds are
 * written. The speeds can depend on which box changed last, so the order of edits is part of each
 * expectation. The forms are opened without a saved flight, which leaves the boxes empty, and an
 * empty box counts as no fuel.
 */
#include <gtest/gtest.h>

#include "testing/program_driver.h"

namespace kestrune::testing {
namespace {

using Messages = std::vector<std::string>;

constexpr const char* kRange = "Range allowed: 10 to 100 ";

// An aircraft form as created: its first load finds no saved flight.
class TankRules : public ::testing::Test {
 protected:
  // The default lets the test framework build the fixture without arguments, while a derived
  // fixture can pass another separator before the program starts.
  explicit TankRules(char separator = '.') : driver(separator) {}
  toolkit::Form& Open(std::string_view form) {
    driver.Start();
    driver.Form(form).Show();
    // Drops the report of the missing saved flight, so that later checks see only messages from
    // the rules.
    driver.presenter.TakeMessages();
    return driver.Form(form);
  }
  // This member hides the free function of the same name, hence the qualified call here and in
  // tests that use a driver of their own.
  Shown FuelAndSpeeds(std::string_view form) { return testing::FuelAndSpeeds(driver, form); }
  ProgramDriver driver;
};

TEST_F(TankRules, TypingFollowsEveryKeystrokeAndRefusesAboveAHundred) {
  Open("A320");
  std::vector<Shown> duringMessage;
  std::vector<std::string> boxDuringMessage;
  // Runs while a message is on display, which is the only way to see the state between the refusal
  // and the correction. The program must not have touched the box or the results yet.
  driver.presenter.whileShown = [&](std::string_view) {
    duringMessage.push_back(FuelAndSpeeds("A320"));
    boxDuringMessage.push_back(driver.Text("A320", "Text8"));
  };
  toolkit::TextBox& left = driver.Form("A320").Text("Text8");
  left.Edit("1");
  EXPECT_EQ(FuelAndSpeeds("A320"), (Shown{"16", "125", "138", "153"}));
  left.Edit("15");
  EXPECT_EQ(FuelAndSpeeds("A320"), (Shown{"240", "125", "138", "153"}));
  left.Edit("150");
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kRange});
  // While the box is up the refused text and the old results still show.
  EXPECT_EQ(boxDuringMessage, std::vector<std::string>{"150"});
  EXPECT_EQ(duringMessage, (std::vector<Shown>{{"240", "125", "138", "153"}}));
  EXPECT_EQ(left.Text(), "100");
  // The corrected value goes through the rule as well: 100 percent of 1600 gallons, not the 240 of
  // the last accepted text.
  EXPECT_EQ(FuelAndSpeeds("A320"), (Shown{"1600", "127", "139", "154"}));
}

TEST_F(TankRules, TheLimitIsAHundredInclusiveOnEveryBoxOfEveryThreeTankForm) {
  for (const char* form : {"A320", "MD80", "md11", "B777", "B767"}) {
    ProgramDriver fresh;
    fresh.Start();
    fresh.Form(form).Show();
    fresh.presenter.TakeMessages();
    for (const char* box : {"Text8", "Text9", "Text14"}) {
      // Only the upper limit is enforced, although the message names 10 as well: 5, 0 and -20
      // pass. "100,5" passes because the number ends at the comma and reads as 100, whereas
      // "100.5" is above the limit.
      const struct {
        const char* typed;
        bool refused;
        const char* shown;
      } cases[] = {{"100", false, "100"}, {"100.5", true, "100"}, {"101", true, "100"},
                   {"100,5", false, "100,5"}, {"5", false, "5"}, {"0", false, "0"},
                   {"-20", false, "-20"}, {"abc", false, "abc"}, {"", false, ""}};
      for (const auto& c : cases) {
        fresh.Form(form).Text(box).Edit(c.typed);
        EXPECT_EQ(fresh.presenter.TakeMessages(), c.refused ? Messages{kRange} : Messages{})
            << form << " " << box << " " << c.typed;
        EXPECT_EQ(fresh.Text(form, box), c.shown) << form << " " << box;
      }
    }
  }
}

// Capacities follow from the rows: the A320 has 1600, 1600 and 3100 gallons, so -20, 50 and 50
// give -320 + 800 + 1550 = 2030. For equal fuel of 3150 the A320 shows other speeds when Text9
// changed last, while the md11 shows the same ones.
TEST_F(TankRules, FuelCountsEveryTankWithItsOwnCapacityWhicheverBoxChanged) {
  const struct {
    const char* form;
    const char* left;
    const char* right;
    const char* centre;
    const char* lastBox;
    Shown shown;
  } cases[] = {
      {"A320", "50", "50", "50", "Text14", {"3150", "131", "142", "157"}},
      {"A320", "50", "50", "50", "Text8", {"3150", "131", "142", "157"}},
      {"A320", "50", "50", "50", "Text9", {"3150", "132", "136", "154"}},
      {"A320", "100", "100", "100", "Text8", {"6300", "138", "148", "163"}},
      {"A320", "100", "100", "100", "Text9", {"6300", "139", "142", "160"}},
      {"A320", "-20", "50", "50", "Text14", {"2030", "128", "140", "155"}},
      {"A320", "", "33.3", "", "Text9", {"532.8", "126", "132", "150"}},
      {"A320", "10", "10", "10", "Text14", {"630", "125", "138", "153"}},
      {"md11", "50", "50", "50", "Text8", {"20500", "138", "163", "176"}},
      {"md11", "50", "50", "50", "Text9", {"20500", "138", "163", "176"}},
      {"B777", "50.5", "50", "50", "Text14", {"22682", "146", "158", "173"}},
      {"B767", "50", "", "50", "Text8", {"14400", "143", "154", "169"}},
      {"B777", "10", "10", "10", "Text9", {"4520", "140", "150", "165"}},
  };
  for (const auto& c : cases) {
    ProgramDriver fresh;
    fresh.Start();
    toolkit::Form& form = fresh.Form(c.form);
    form.Show();
    const std::pair<const char*, const char*> boxes[] = {
        {"Text8", c.left}, {"Text9", c.right}, {"Text14", c.centre}};
    // Two passes keep the box under test for last, whatever its place in the list; its rule then
    // writes the speeds that are compared.
    for (const auto& [box, text] : boxes)
      if (box != std::string_view(c.lastBox)) form.Text(box).Edit(text);
    for (const auto& [box, text] : boxes)
      if (box == std::string_view(c.lastBox)) form.Text(box).Edit(text);
    EXPECT_EQ(testing::FuelAndSpeeds(fresh, c.form), c.shown) << c.form << " last " << c.lastBox;
  }
}

TEST_F(TankRules, B747HasOneTotalFuelBox) {
  toolkit::Form& form = Open("B747");
  EXPECT_FALSE(form.Has("Text8"));
  EXPECT_FALSE(form.Has("Text9"));
  const struct {
    const char* typed;
    Shown shown;
  } cases[] = {
      {"50", {"28637", "143", "151", "156"}},
      {"10", {"5727", "130", "138", "142"}},
      {"100", {"57275", "159", "167", "174"}},
      {"49.9", {"28580", "143", "151", "156"}},
      {"49", {"28064", "142", "150", "156"}},
  };
  for (const auto& c : cases) {
    form.Text("Text14").Edit(c.typed);
    EXPECT_EQ(FuelAndSpeeds("B747"), c.shown) << c.typed;
  }
  form.Text("Text14").Edit("120");
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kRange});
  EXPECT_EQ(driver.Text("B747", "Text14"), "100");
  EXPECT_EQ(FuelAndSpeeds("B747"), (Shown{"57275", "159", "167", "174"}));
}

// The text stands for a number too large for a double. The positive one is refused like other
// values above 100. The negative one passes the upper limit, shows as "-overflow" and still yields
// speeds; the next normal fill gives 1600 + 800 = 2400, so nothing of it lingers.
TEST_F(TankRules, NumbersBeyondDoubleRangeKeepTheRulesWorking) {
  toolkit::Form& form = Open("A320");
  const std::string huge = "1" + std::string(400, '0');
  form.Text("Text8").Edit(huge);
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kRange});
  EXPECT_EQ(driver.Text("A320", "Text8"), "100");
  form.Text("Text9").Edit("-" + huge);
  EXPECT_TRUE(driver.presenter.TakeMessages().empty());
  EXPECT_EQ(FuelAndSpeeds("A320"), (Shown{"-overflow", "126", "132", "150"}));
  form.Text("Text9").Edit("50");
  EXPECT_EQ(FuelAndSpeeds("A320"), (Shown{"2400", "130", "135", "153"}));
}

TEST_F(TankRules, OtherBoxesRunNoRuleAndLockedBoxesRefuseThePilot) {
  toolkit::Form& form = Open("A320");
  form.Text("Text8").Edit("50");
  const Shown before = FuelAndSpeeds("A320");
  for (const char* box : {"V1", "Vr", "V2", "Text4", "Text2", "Text10", "Text11", "Text12"}) {
    EXPECT_TRUE(form.Text(box).Edit("7")) << box;
    EXPECT_EQ(driver.Text("A320", box), "7");
  }
  // Only the fuel is compared, since the loop itself has overwritten the speed boxes with 7.
  EXPECT_EQ(driver.Text("A320", "FuelOnBoard"), before.fuel);
  for (const char* box : {"Combo1", "FuelOnBoard", "Text1", "Text3", "Text5", "Text6", "Text7"}) {
    const std::string was = driver.Text("A320", box);
    EXPECT_FALSE(form.Text(box).Edit("typed")) << box;
    EXPECT_EQ(driver.Text("A320", box), was) << box;
    // The lock stops the pilot's edits, not the program's own writes, which the load step depends
    // on.
    form.Text(box).SetText("written");
    EXPECT_EQ(driver.Text("A320", box), "written") << box;
  }
  EXPECT_TRUE(driver.presenter.messages.empty());
}

class CommaTankRules : public TankRules {
 protected:
  CommaTankRules() : TankRules(',') {}
};

TEST_F(CommaTankRules, FuelShowsTheRegionalSeparatorAndReadsBack) {
  toolkit::Form& form = Open("A320");
  // Input uses the point even in this format; only the display changes to a comma. The later 904,8
  // is 532.8 plus 12 percent of the 3100 gallon centre tank, 372.
  form.Text("Text8").Edit("33.3");
  EXPECT_EQ(FuelAndSpeeds("A320"), (Shown{"532,8", "125", "138", "153"}));
  form.Text("Text14").Edit("12,5");  // the comma ends the number: 12
  EXPECT_EQ(driver.Text("A320", "FuelOnBoard"), "904,8");
}

}  // namespace
}  // namespace kestrune::testing
