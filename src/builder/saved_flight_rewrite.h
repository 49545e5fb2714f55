// The compiled saved flight: the saved flight copied line by line into PlanName + ".flt", with
// the title, the description, the tank lines, the aircraft and the engine-off lines replaced
// and the adventure script named after "[Main]".
#pragma once

#include <string>
#include <string_view>

#include "adventure_values.h"
#include "flightfiles/line_files.h"
#include "performance/profiles.h"

namespace kestrune::builder {

inline constexpr std::string_view kCredit = " Created with TORVIK Ver. 1.0";

// "Description=" and the flight in words, the credit last.
std::string DescriptionLine(const AdventureValues& values);

// One streaming pass over the saved flight. Throws FileError; the compiled flight is replaced
// only when every line is written.
void RewriteSavedFlight(const flightfiles::LineFiles& files, std::string_view savedFlightFolder,
                        const AdventureValues& values, performance::TankBlockKind tankBlock);

}  // namespace kestrune::builder
