// The flight plan's cruising altitude rewritten through its working copy, and the adventure
// script made of the template halves with the form's variables between them.
#pragma once

#include <string_view>

#include "adventure_values.h"
#include "flightfiles/line_files.h"

namespace kestrune::builder {

// Writes PlanName + ".pln" in the working folder from the plan in the saved-flight folder,
// then the plan anew from it. Each is replaced only when written whole. Throws FileError.
void RewriteFlightPlan(const flightfiles::LineFiles& files, std::string_view savedFlightFolder,
                       const AdventureValues& values);

// Writes "lib\" + PlanName + ".abl": the head, six variable lines, the tail. Throws FileError.
void WriteAdventureScript(const flightfiles::LineFiles& files, const AdventureValues& values);

}  // namespace kestrune::builder
