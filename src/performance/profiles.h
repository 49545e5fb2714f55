// The six aircraft profiles of the Veltrana fleet: one constant table.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace kestrune::performance {

enum class TankShape { ThreeTank, B747 };

// What the compile writes in place of the saved flight's tank lines.
enum class TankBlockKind { ThreeTank, Md11, B747 };

struct Speeds {
  double v1 = 0;
  double vr = 0;
  double v2 = 0;
  friend bool operator==(const Speeds&, const Speeds&) = default;
};

struct Tank {
  std::string_view key;  // as the saved flight carries it, "=" included
  double capacity;       // gallons at a fill of 100
  std::string_view box;  // the form's box that shows the fill read; empty: none
};

struct AircraftProfile {
  std::string_view form;
  std::string_view title;
  TankShape shape;
  // In the order each saved-flight line is tested for them.
  std::span<const Tank> tanksRead;
  // Indexes into tanksRead, in the order the load rule adds their terms.
  std::span<const int> sumOrder;
  double totalCapacity;
  double fuelBase;
  Speeds slopes;
  Speeds intercepts;
  Speeds rightTankIntercepts;  // the estimate after a change of the right tank box
  TankBlockKind tankBlock;
};

std::span<const AircraftProfile> AllProfiles();
const AircraftProfile* ProfileByForm(std::string_view form);
// The exact title, case and blanks included; nullptr when no row has it.
const AircraftProfile* ProfileByTitle(std::string_view title);

}  // namespace kestrune::performance
