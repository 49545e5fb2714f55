/*
 * Holds the constant table of aircraft profiles and looks entries up by form name or by title. The
 * tank lists and sum orders above the table are shared constants that its rows refer to, and a sum
 * order holds indexes into the tank list of the same row. Lookups hand out pointers into the
 * table, which lasts as long as the program, so callers neither free nor copy them.
 */
#include "profiles.h"

#include <algorithm>

namespace kestrune::performance {
namespace {

// The order left, right, centre is relied on elsewhere: ComputeFuelOnBoardEdit takes tanks 0, 1
// and 2 as just these.
constexpr std::array<Tank, 3> ThreeTanks(double left, double right, double centre) {
  return {{{"LeftMain=", left, "Text8"}, {"RightMain=", right, "Text9"}, {"Center=", centre, "Text14"}}};
}

constexpr auto kA320Tanks = ThreeTanks(1600, 1600, 3100);
constexpr auto kMd80Tanks = ThreeTanks(1500, 1500, 2000);
constexpr auto kMd11Tanks = ThreeTanks(6000, 6000, 29000);
// Used by both the B777 and the B767 row, so a change here alters both aircraft.
constexpr auto kB777Tanks = ThreeTanks(16400, 16400, 12400);
// Only the centre fill is shown while the saved flight is read; all six count.
constexpr std::array<Tank, 6> kB747Tanks{{{"LeftMain=", 16715, ""},
                                          {"RightMain=", 16715, ""},
                                          {"LeftAux=", 500, ""},
                                          {"Center=", 19545, "Text14"},
                                          {"RightAux=", 500, ""},
                                          {"Center 2=", 3300, ""}}};

// Every index must be valid for the tank list it is paired with, as the summing does not check it.
constexpr std::array<int, 3> kThreeTankSum{0, 1, 2};
// LeftMain, RightMain, Center, Center 2, RightAux, LeftAux.
constexpr std::array<int, 6> kB747Sum{0, 1, 3, 5, 4, 2};

// In each row the first number after the sum order equals the sum of the tank capacities, for the
// A320 1600 + 1600 + 3100 = 6300, and has to be changed along with them. The second is a tenth of
// it, rounded down: 57275 gives 5727.
const std::array<AircraftProfile, 6> kProfiles{{
    {"A320", "Airbus A320-200 Veltrana", TankShape::ThreeTank, kA320Tanks, kThreeTankSum, 6300, 630,
     {15, 12, 12}, {125, 138, 153}, {126, 132, 150}, TankBlockKind::ThreeTank},
    {"B747", "Boeing 747-400 Veltrana", TankShape::B747, kB747Tanks, kB747Sum, 57275, 5727,
     {33, 33, 36}, {130, 138, 142}, {130, 138, 142}, TankBlockKind::B747},
    {"MD80", "MD-80 Veltrana", TankShape::ThreeTank, kMd80Tanks, kThreeTankSum, 5000, 500,
     {34, 29, 26}, {115, 124, 135}, {115, 124, 135}, TankBlockKind::ThreeTank},
    {"md11", "MD-11 Veltrana", TankShape::ThreeTank, kMd11Tanks, kThreeTankSum, 41000, 4100,
     {20, 20, 15}, {130, 155, 170}, {130, 155, 170}, TankBlockKind::Md11},
    {"B777", "Boeing 777-300 Veltrana", TankShape::ThreeTank, kB777Tanks, kThreeTankSum, 45200, 4520,
     {16, 22, 22}, {140, 150, 165}, {140, 150, 165}, TankBlockKind::ThreeTank},
    {"B767", "Boeing 767-300 Veltrana", TankShape::ThreeTank, kB777Tanks, kThreeTankSum, 45200, 4520,
     {16, 22, 22}, {140, 150, 165}, {140, 150, 165}, TankBlockKind::ThreeTank},
}};

}  // namespace

std::span<const AircraftProfile> AllProfiles() { return kProfiles; }

// The comparison is exact, letter case included: "md11" is found, "MD11" is not and gives nullptr.
const AircraftProfile* ProfileByForm(std::string_view form) {
  auto it = std::find_if(kProfiles.begin(), kProfiles.end(),
                         [&](const AircraftProfile& p) { return p.form == form; });
  return it == kProfiles.end() ? nullptr : &*it;
}

// Also an exact match. ReadAircraftTitle cuts its title to 30 characters, so a longer title in the
// table could not be found with it.
const AircraftProfile* ProfileByTitle(std::string_view title) {
  auto it = std::find_if(kProfiles.begin(), kProfiles.end(),
                         [&](const AircraftProfile& p) { return p.title == title; });
  return it == kProfiles.end() ? nullptr : &*it;
}

}  // namespace kestrune::performance
