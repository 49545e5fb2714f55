/*
 * Checks how the main interface, Form2, chooses an aircraft form from the saved flight and how
 * forms are hidden, closed and ended. Command3 reads the title and shows the matching form; a form
 * that is not loaded yet then runs its own load, which produces the plan messages. Hiding keeps a
 * form and its contents, while closing unloads it, so the next showing loads the files afresh. The
 * tests tell these paths apart by visible forms, loaded state and messages.
 */
#include <gtest/gtest.h>

#include "testing/program_driver.h"

namespace kestrune::testing {
namespace {

using Messages = std::vector<std::string>;

const std::vector<std::string> kAircraftForms{"A320", "B747", "MD80", "md11", "B777", "B767"};

// Reports names in the fixed order of this list, not the order of showing, so tests can compare
// whole lists. Asking the driver for a form does not load it, which the IsLoaded checks below rely
// on.
std::vector<std::string> VisibleForms(ProgramDriver& driver) {
  std::vector<std::string> visible;
  for (const char* name : {"Form1", "Form2", "A320", "B747", "MD80", "md11", "B777", "B767"})
    if (driver.Form(name).IsVisible()) visible.emplace_back(name);
  return visible;
}

TEST(MainInterface, TheTitleOfTheLastAircraftLinePicksTheForm) {
  const struct {
    const char* title;
    const char* form;
  } cases[] = {
      {"Boeing 777-300 Veltrana", "B777"}, {"MD-80 Veltrana", "MD80"},
      {"Airbus A320-200 Veltrana", "A320"}, {"Boeing 747-400 Veltrana", "B747"},
      {"Boeing 767-300 Veltrana", "B767"}, {"MD-11 Veltrana", "md11"},
  };
  for (const auto& c : cases) {
    ProgramDriver driver;
    // The first line names the 777 and the last one is in lower case, so a form other than the
    // B777 proves that the later "Aircraft=" line wins, and a form other than the MD80 proves that
    // the lower-case key is ignored.
    driver.WriteSavedFlight({"Aircraft=Boeing 777-300 Veltrana", "[GPS]", "FILENAME=P1",
                             std::string("Aircraft=") + c.title, "aircraft=MD-80 Veltrana"});
    driver.WritePlan("P1", FlightPlan());
    const Messages messages = driver.StartAndLoad();
    EXPECT_EQ(VisibleForms(driver), (std::vector<std::string>{c.form})) << c.title;
    EXPECT_EQ(messages, Messages{"Flight Plan P1 Loaded"}) << c.title;
    EXPECT_EQ(driver.Text(c.form, "Combo1"), c.title);
  }
}

// The title must match in full, including case and the absence of a trailing blank. "Aircraft ="
// with a blank before the sign is no key either, otherwise the MD80 would open.
TEST(MainInterface, ATitleOfNoProfileOpensNothingAndSaysNothing) {
  for (const char* title : {"boeing 777-300 Veltrana", "Boeing 777-300 Veltrana ", "Cessna", ""}) {
    ProgramDriver driver;
    driver.WriteSavedFlight({std::string("Aircraft=") + title, "Aircraft =MD-80 Veltrana"});
    EXPECT_TRUE(driver.StartAndLoad().empty()) << title;
    EXPECT_EQ(VisibleForms(driver), (std::vector<std::string>{"Form2"})) << title;
    for (const auto& form : kAircraftForms) EXPECT_FALSE(driver.Form(form).IsLoaded());
  }
}

TEST(MainInterface, AMissingSavedFlightIsReportedAndTheMainInterfaceStays) {
  ProgramDriver driver;
  EXPECT_EQ(driver.StartAndLoad(), Messages{"The required file veltrana.flt does not exist"});
  EXPECT_EQ(VisibleForms(driver), (std::vector<std::string>{"Form2"}));
}

// Choosing the form needs only the title. The plan fails later, inside the form's own load, and
// the form stays visible.
TEST(MainInterface, AFleetTitleWithoutItsPlanStillShowsTheForm) {
  ProgramDriver driver;
  driver.WriteSavedFlight(SavedFlight("GONE", "MD-11 Veltrana", "40", "40", "40"));
  EXPECT_EQ(driver.StartAndLoad(), Messages{"The required flight plan does not exist"});
  EXPECT_EQ(VisibleForms(driver), (std::vector<std::string>{"md11"}));
}

TEST(MainInterface, CompileAdventureOnlyReminds) {
  ProgramDriver driver;
  driver.Start();
  // The second click shows that the reminder leaves no state behind.
  for (int i = 0; i < 2; ++i) {
    driver.Click("Form2", "Command4");
    EXPECT_EQ(driver.presenter.TakeMessages(), Messages{"Please, load the Flight Plan first!"});
    EXPECT_EQ(VisibleForms(driver), (std::vector<std::string>{"Form2"}));
  }
}

TEST(MainInterface, AHiddenFormComesBackAsItWasWithoutALoad) {
  ProgramDriver driver;
  driver.WriteFlightAndPlan("P1", "Boeing 777-300 Veltrana", "50", "50", "50");
  driver.StartAndLoad();
  driver.Type("B777", "Text4", "12000");
  driver.Form("B777").Check("Check2").Click();
  // The way back after a refused compile: hide the form, show the main interface.
  driver.Form("B777").Hide();
  driver.Form("Form2").Show();
  // The files now name P2 and have no plan for it, so a new load would change Text1 and leave a
  // message. Neither happens, because the form was only hidden.
  driver.WriteSavedFlight(SavedFlight("P2", "Boeing 777-300 Veltrana", "10", "10", "10"));
  driver.Click("Form2", "Command3");
  EXPECT_TRUE(driver.presenter.messages.empty());
  EXPECT_EQ(VisibleForms(driver), (std::vector<std::string>{"B777"}));
  EXPECT_EQ(driver.Text("B777", "Text4"), "12000");
  EXPECT_EQ(driver.Text("B777", "Text1"), "P1");
  EXPECT_FALSE(driver.Form("B777").Check("Check2").IsOn());
}

TEST(MainInterface, ClosingAnAircraftFormUnloadsIt) {
  ProgramDriver driver;
  driver.WriteFlightAndPlan("P1", "MD-80 Veltrana", "50", "50", "50");
  driver.StartAndLoad();
  driver.Form("MD80").Check("Check1").Click();
  driver.Form("Form2").Show();  // another window stays, so the program goes on
  driver.Form("MD80").Close();
  EXPECT_FALSE(driver.Form("MD80").IsLoaded());
  EXPECT_FALSE(driver.Ended());
  driver.Click("Form2", "Command3");
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{"Flight Plan P1 Loaded"});
  // Check1 was switched off before closing; being ticked again proves that the form was created
  // anew.
  EXPECT_TRUE(driver.Form("MD80").Check("Check1").IsOn());
}

TEST(MainInterface, ClosingTheLastVisibleWindowEndsTheProgram) {
  ProgramDriver driver;
  driver.WriteFlightAndPlan("P1", "MD-80 Veltrana", "50", "50", "50");
  driver.StartAndLoad();
  driver.Form("MD80").Close();  // Form1 and Form2 are loaded but hidden
  EXPECT_TRUE(driver.Ended());
  EXPECT_EQ(driver.ExitStatus(), 0);
}

// Each form gets its own driver because Exit ends the program. Form2 is still visible behind the
// aircraft form, so Exit has to take down both.
TEST(MainInterface, ExitEndsTheProgramFromEveryForm) {
  {
    ProgramDriver driver;
    driver.Start();
    driver.Click("Form2", "Command5");
    EXPECT_TRUE(driver.Ended());
    EXPECT_EQ(driver.ExitStatus(), 0);
    EXPECT_FALSE(driver.Program().App().AnyFormVisible());
  }
  for (const auto& form : kAircraftForms) {
    ProgramDriver driver;
    driver.Start();
    driver.Form(form).Show();
    // No saved flight exists here, so showing the form leaves a message that is dropped before the
    // click.
    driver.presenter.TakeMessages();
    driver.Click(form, "Command5");
    EXPECT_TRUE(driver.Ended()) << form;
    EXPECT_FALSE(driver.Program().App().AnyFormVisible()) << form;
  }
}

}  // namespace
}  // namespace kestrune::testing
