// The load step of an aircraft form: the saved flight, then its flight plan, into the boxes.
#pragma once

#include <string_view>

#include "line_files.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

namespace kestrune::flightfiles {

inline constexpr std::string_view kSavedFlightMissing = "The required file veltrana.flt does not exist";
inline constexpr std::string_view kFlightPlanMissing = "The required flight plan does not exist";

// Fills the form; on a failure shows the message of the stage and ends, keeping what it wrote.
void LoadFlightPlan(toolkit::Form& form, const LineFiles& files, std::string_view savedFlightFolder);

}  // namespace kestrune::flightfiles
