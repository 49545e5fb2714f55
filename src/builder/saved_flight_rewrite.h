// The compiled saved flight: the saved flight copied line by line into PlanName + ".flt", with
// the title, the description, the tank lines, the aircraft and the engine-off lines replaced
// and the adventure script named after "[Main]".
#pragma once

#include <string>
#include <string_view>

#include "adventure_files.h"
#include "adventure_values.h"
#include "flightfiles/line_files.h"
#include "performance/profiles.h"

namespace kestrune::builder {

inline constexpr std::string_view kCredit = " Created with TORVIK Ver. 1.0";

// "Description=" and the flight in words, the credit last.
std::string DescriptionLine(const AdventureValues& values);

// One streaming pass over the saved flight into the compiled flight, prepared in outputs.
// Throws FileError, also when the saved flight changed while it was read.
void RewriteSavedFlight(const flightfiles::LineFiles& files, const CompileFiles& paths,
                        const AdventureValues& values, performance::TankBlockKind tankBlock,
                        PreparedFiles& outputs);
// The same with the names resolved here.
void RewriteSavedFlight(const flightfiles::LineFiles& files, std::string_view savedFlightFolder,
                        const AdventureValues& values, performance::TankBlockKind tankBlock,
                        PreparedFiles& outputs);

}  // namespace kestrune::builder
