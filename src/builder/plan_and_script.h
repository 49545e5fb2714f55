// The flight plan's cruising altitude rewritten through its working copy, and the adventure
// script made of the template halves with the form's variables between them.
#pragma once

#include <string_view>

#include "adventure_files.h"
#include "adventure_values.h"
#include "flightfiles/line_files.h"

namespace kestrune::builder {

// Prepares PlanName + ".pln" in the working folder and the plan in the saved-flight folder,
// both the plan with its cruising line replaced. Throws FileError.
void RewriteFlightPlan(const flightfiles::LineFiles& files, const CompileFiles& paths,
                       const AdventureValues& values, PreparedFiles& outputs);
// The same with the names resolved here.
void RewriteFlightPlan(const flightfiles::LineFiles& files, std::string_view savedFlightFolder,
                       const AdventureValues& values, PreparedFiles& outputs);

// Prepares "lib\" + PlanName + ".abl": the head, six variable lines, the tail. Throws FileError.
void WriteAdventureScript(const flightfiles::LineFiles& files, const CompileFiles& paths,
                          const AdventureValues& values, PreparedFiles& outputs);
void WriteAdventureScript(const flightfiles::LineFiles& files, const AdventureValues& values,
                          PreparedFiles& outputs);

}  // namespace kestrune::builder
