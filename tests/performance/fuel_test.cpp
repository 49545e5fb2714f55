/*
 * Checks the aircraft table and the arithmetic built on it: tank fills in percent become fuel on
 * board, and that fuel becomes a set of three takeoff speeds. The speed and fuel tests use literal
 * results worked out from the capacities, fuel bases and intercepts of the table, so a changed row
 * there needs new numbers here. Fuel is computed by two rules, one fed with a fill for each tank
 * read and one with three edited fills, and they differ in which fills count and in rounding.
 */
#include "performance/fuel.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "performance/profiles.h"

namespace kestrune::performance {
namespace {

const AircraftProfile& Profile(std::string_view form) {
  const AircraftProfile* profile = ProfileByForm(form);
  EXPECT_NE(profile, nullptr) << form;
  return *profile;
}

// The length follows tanksRead because the load rule pairs each fill with the tank at the same
// index.
std::vector<double> AllFills(const AircraftProfile& profile, double fill) {
  return std::vector<double>(profile.tanksRead.size(), fill);
}

TEST(Profiles, RowsKeepTheirInvariants) {
  ASSERT_EQ(AllProfiles().size(), 6u);
  for (const AircraftProfile& p : AllProfiles()) {
    double sum = 0;
    for (const Tank& t : p.tanksRead) sum += t.capacity;
    // Compared without tolerance: filling each tank to 100 must later give totalCapacity itself.
    EXPECT_EQ(sum, p.totalCapacity) << p.form;
    // For the B747, 57275 / 10 = 5727.5 gives a base of 5727.
    EXPECT_EQ(p.fuelBase, std::floor(p.totalCapacity / 10)) << p.form;
    EXPECT_EQ(p.sumOrder.size(), p.tanksRead.size()) << p.form;
    // Addresses are compared, so a lookup must return the table's own row, and two rows that
    // shared a title or a form would fail here.
    EXPECT_EQ(ProfileByTitle(p.title), &p);
    EXPECT_EQ(ProfileByForm(p.form), &p);
  }
}

TEST(Profiles, TitlesMatchOnlyExactly) {
  EXPECT_EQ(ProfileByTitle("Boeing 777-300 Veltrana")->form, "B777");
  EXPECT_EQ(ProfileByTitle("MD-11 Veltrana")->form, "md11");
  // Another case, a space after, a space before and no text at all: nothing is trimmed or folded
  // before the match.
  for (const char* title : {"boeing 777-300 Veltrana", "Boeing 777-300 Veltrana ", " MD-80 Veltrana", ""})
    EXPECT_EQ(ProfileByTitle(title), nullptr) << '"' << title << '"';
  EXPECT_EQ(ProfileByForm("MD11"), nullptr);
}

// The two rows must stay equal in these numbers, so a change to one has to be made to the other as
// well.
TEST(Profiles, B767CarriesTheB777Numbers) {
  const AircraftProfile& b767 = Profile("B767");
  const AircraftProfile& b777 = Profile("B777");
  EXPECT_EQ(b767.totalCapacity, b777.totalCapacity);
  EXPECT_EQ(b767.fuelBase, b777.fuelBase);
  EXPECT_EQ(b767.slopes, b777.slopes);
  EXPECT_EQ(b767.intercepts, b777.intercepts);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(b767.tanksRead[i].capacity, b777.tanksRead[i].capacity);
}

TEST(TakeoffSpeeds, AtBothEndsOfEveryProfile) {
  const struct {
    const char* form;
    bool rightTank;
    Speeds empty;
    Speeds full;
  } rows[] = {
      {"A320", false, {125, 138, 153}, {138, 148, 163}},
      {"A320", true, {126, 132, 150}, {139, 142, 160}},
      {"B747", false, {130, 138, 142}, {159, 167, 174}},
      {"MD80", false, {115, 124, 135}, {145, 150, 158}},
      {"md11", false, {130, 155, 170}, {148, 173, 183}},
      {"B777", false, {140, 150, 165}, {154, 169, 184}},
      {"B767", false, {140, 150, 165}, {154, 169, 184}},
  };
  // The rows are written out by hand, so a new profile is not covered until it gets a row of its
  // own.
  for (const auto& row : rows) {
    const AircraftProfile& p = Profile(row.form);
    const Speeds& intercepts = row.rightTank ? p.rightTankIntercepts : p.intercepts;
    const double empty = ComputeFuelOnBoard(p, AllFills(p, 0));
    const double full = ComputeFuelOnBoard(p, AllFills(p, 100));
    EXPECT_EQ(empty, 0) << row.form;
    EXPECT_EQ(full, p.totalCapacity) << row.form;
    EXPECT_EQ(EstimateTakeoffSpeeds(p, intercepts, empty), row.empty) << row.form << row.rightTank;
    EXPECT_EQ(EstimateTakeoffSpeeds(p, intercepts, full), row.full) << row.form << row.rightTank;
    // At exactly the fuel base nothing has been added yet. An empty aircraft lies below the base
    // and gets the same speeds, so they stay flat from 0 up to it.
    EXPECT_EQ(EstimateTakeoffSpeeds(p, intercepts, p.fuelBase), intercepts) << row.form;
  }
}

// The A320 base is 630. At 1050, which is 420 above it, the first speed goes from 125 to 126,
// while 1049 still gives 125. Negative fuel counts as below the base and leaves the intercepts as
// they are.
TEST(TakeoffSpeeds, RiseOnlyPastTheFuelBaseAndRoundDownBeforeTheIntercept) {
  const struct {
    const char* form;
    double fuel;
    Speeds speeds;
  } rows[] = {
      {"A320", 1049, {125, 138, 153}}, {"A320", 1050, {126, 138, 153}},
      {"A320", 3150, {131, 142, 157}}, {"A320", 630, {125, 138, 153}},
      {"A320", 532.8, {125, 138, 153}}, {"A320", 2030, {128, 140, 155}},
      {"A320", 4750, {134, 145, 160}}, {"B747", 7462, {130, 138, 143}},
      {"B747", 7463, {131, 139, 143}}, {"B747", 28064, {142, 150, 156}},
      {"B747", 28637, {143, 151, 156}}, {"B747", 28580, {143, 151, 156}},
      {"B777", 22682, {146, 158, 173}}, {"B767", 22682, {146, 158, 173}},
      {"B777", 4520, {140, 150, 165}}, {"md11", 20500, {138, 163, 176}},
      {"A320", -100, {125, 138, 153}},
  };
  for (const auto& row : rows) {
    const AircraftProfile& p = Profile(row.form);
    EXPECT_EQ(EstimateTakeoffSpeeds(p, p.intercepts, row.fuel), row.speeds) << row.form << " " << row.fuel;
  }
  const AircraftProfile& a320 = Profile("A320");
  // The right tank variant changes the starting values alone: 3150 adds 6, 4 and 4 here, just as
  // it does to the usual A320 intercepts.
  EXPECT_EQ(EstimateTakeoffSpeeds(a320, a320.rightTankIntercepts, 3150), (Speeds{132, 136, 154}));
}

TEST(FuelOnBoard, LoadRuleAddsEachTankWithItsOwnCapacityAndRoundsTheSum) {
  EXPECT_EQ(ComputeFuelOnBoard(Profile("A320"), AllFills(Profile("A320"), 50)), 3150);
  // Half of 57275 is 28637.5, and the sum is rounded down.
  EXPECT_EQ(ComputeFuelOnBoard(Profile("B747"), AllFills(Profile("B747"), 50)), 28637);
  // Fills above 100 are not capped: the first tank holds 1600, so 150 instead of 50 adds 1600 to
  // 3150.
  EXPECT_EQ(ComputeFuelOnBoard(Profile("A320"), std::vector<double>{150, 50, 50}), 4750);
  EXPECT_EQ(ComputeFuelOnBoard(Profile("B747"), AllFills(Profile("B747"), 120)), 68730);
  // Only "Center 2=" read: its own capacity.
  EXPECT_EQ(ComputeFuelOnBoard(Profile("B747"), std::vector<double>{0, 0, 0, 0, 0, 50}), 1650);
  // A single term is not rounded: 33 × 1600 / 100 = 528, 1 × 3100 / 100 = 31 in the sum.
  EXPECT_EQ(ComputeFuelOnBoard(Profile("MD80"), std::vector<double>{1, 1, 1}), 50);
  // Negative fills are not raised to zero either, and the total itself may be negative.
  EXPECT_EQ(ComputeFuelOnBoard(Profile("md11"), std::vector<double>{-3, 0, 0}), -180);
}

TEST(FuelOnBoard, EditRuleCountsFillsAsTyped) {
  EXPECT_EQ(ComputeFuelOnBoardEdit(Profile("B777"), {50.5, 50, 50}), 22682);
  // No rounding here: 33.3 percent of 1600 stays 532.8. The product is inexact in binary, hence
  // the comparison that allows a few last-place steps.
  EXPECT_DOUBLE_EQ(ComputeFuelOnBoardEdit(Profile("A320"), {33.3, 0, 0}), 532.8);
  // The first tank takes away 320 and the other 4700 at 50 percent add 2350, which leaves 2030.
  EXPECT_EQ(ComputeFuelOnBoardEdit(Profile("A320"), {-20, 50, 50}), 2030);
  EXPECT_EQ(ComputeFuelOnBoardEdit(Profile("md11"), {50, 50, 50}), 20500);
  // The B747 uses the third fill on its whole capacity and does round down: 57275 × 49.9 / 100 =
  // 28580.225.
  EXPECT_EQ(ComputeFuelOnBoardEdit(Profile("B747"), {0, 0, 49.9}), 28580);
  EXPECT_EQ(ComputeFuelOnBoardEdit(Profile("B747"), {0, 0, 49}), 28064);
  EXPECT_EQ(ComputeFuelOnBoardEdit(Profile("B747"), {7, 9, 10}), 5727);  // only the total fill counts
}

TEST(FuelOnBoard, TotalPercentRoundsDown) {
  const AircraftProfile& b747 = Profile("B747");
  // Half a load was already rounded down to 28637, which is 49.999 percent, so 49 is shown rather
  // than 50.
  EXPECT_EQ(ComputeTotalFuelPercent(b747, 28637), 49);
  EXPECT_EQ(ComputeTotalFuelPercent(b747, 57275), 100);
  EXPECT_EQ(ComputeTotalFuelPercent(b747, 0), 0);
  EXPECT_EQ(ComputeTotalFuelPercent(b747, 68730), 120);
}

}  // namespace
}  // namespace kestrune::performance
