// The change rule of every tank box, and the box-level steps it shares with the load step.
#pragma once

#include <string_view>

#include "profiles.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

namespace kestrune::performance {

inline constexpr std::string_view kRangeMessage = "Range allowed: 10 to 100 ";
inline constexpr std::string_view kLeftTankBox = "Text8";
inline constexpr std::string_view kRightTankBox = "Text9";
inline constexpr std::string_view kCentreTankBox = "Text14";  // on the B747 form the total fill
inline constexpr std::string_view kFuelOnBoardBox = "FuelOnBoard";

// Run inside every write of a tank box of an aircraft form.
void TankFillChanged(toolkit::Form& form, std::string_view box);

// Accepts a fill of at most 100. Above that it shows the range message and sets the box to
// "100", which runs the box's rule once more, and refuses.
bool CheckTankFill(toolkit::Form& form, std::string_view box, double fill);

// Reads FuelOnBoard back and writes V1, Vr and V2; false when it holds no number.
bool WriteTakeoffSpeeds(toolkit::Form& form, const AircraftProfile& profile,
                        const Speeds& intercepts);

// B747: reads FuelOnBoard back and writes the total percentage into Text14; false when it
// holds no number.
bool WriteTotalFuelPercent(toolkit::Form& form, const AircraftProfile& profile);

// The profile of an aircraft form, by the form's name.
const AircraftProfile& ProfileOf(const toolkit::Form& form);

}  // namespace kestrune::performance
