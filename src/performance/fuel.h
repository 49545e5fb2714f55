// Fuel on board and the take-off speed estimate. Double precision throughout; a product is
// formed before the division that follows it.
#pragma once

#include <span>

#include "profiles.h"

namespace kestrune::performance {

// Load rule: the whole fills read so far, indexed as the profile's tanksRead (0 for a tank
// not met yet); the terms added in the profile's sum order, the sum rounded down.
double ComputeFuelOnBoard(const AircraftProfile& profile, std::span<const double> fills);

// The numbers of the form's tank boxes; on the B747 form only centre (its Text14) counts.
struct TankBoxNumbers {
  double left = 0;
  double right = 0;
  double centre = 0;
};

// Edit rule: fills as typed, no rounding (the B747 total percentage rounded down).
double ComputeFuelOnBoardEdit(const AircraftProfile& profile, const TankBoxNumbers& boxes);

// The B747 total percentage for a fuel on board, rounded down.
double ComputeTotalFuelPercent(const AircraftProfile& profile, double fuelOnBoard);

Speeds EstimateTakeoffSpeeds(const AircraftProfile& profile, const Speeds& intercepts,
                             double fuelOnBoard);

}  // namespace kestrune::performance
