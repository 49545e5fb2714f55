#include <gtest/gtest.h>

#include "testing/program_driver.h"

namespace kestrune::testing {
namespace {

using Messages = std::vector<std::string>;

TEST(LoadStep, A320AtFiftyEverywhere) {
  ProgramDriver driver;
  driver.WriteSavedFlight(SavedFlight("PLAN7", "Airbus A320-200 Veltrana", "50", "50", "50"));
  driver.WritePlan("PLAN7", FlightPlan());
  EXPECT_EQ(driver.StartAndLoad(), (Messages{"Flight Plan PLAN7 Loaded"}));
  EXPECT_TRUE(driver.Form("A320").IsVisible());
  EXPECT_FALSE(driver.Form("Form2").IsVisible());
  EXPECT_EQ(driver.Text("A320", "Text8"), "50");
  EXPECT_EQ(driver.Text("A320", "FuelOnBoard"), "3150");
  EXPECT_EQ(driver.Text("A320", "V1"), "131");
  EXPECT_EQ(driver.Text("A320", "Vr"), "142");
  EXPECT_EQ(driver.Text("A320", "V2"), "157");
  EXPECT_EQ(driver.Text("A320", "Text1"), "PLAN7");
  EXPECT_EQ(driver.Text("A320", "Text12"), "364");
  EXPECT_EQ(driver.Text("A320", "Text2"), "EDDF");
}

}  // namespace
}  // namespace kestrune::testing
