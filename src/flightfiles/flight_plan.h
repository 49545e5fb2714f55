// Reading the GPS flight plan, PlanName + ".pln" in the saved-flight folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "line_files.h"

namespace kestrune::flightfiles {

// SavedFlightFolder + PlanName + ".pln".
std::string FlightPlanFile(std::string_view savedFlightFolder, std::string_view planName);

// The elevation at the end of an airport id line, as whole-number text.
std::string ParseAirportElevation(std::string_view idLine);

// Called for each box the plan sets, in file order, with the text the box shows.
using PlanBoxWrite = std::function<void(std::string_view box, std::string_view text)>;

// One pass over the plan. Throws FileError (also for a plan name that would leave the folder).
void ReadFlightPlan(const LineFiles& files, std::string_view savedFlightFolder,
                    std::string_view planName, char decimalSeparator, const PlanBoxWrite& write);

}  // namespace kestrune::flightfiles
