// The compile: "Compile Adventure" on an aircraft form.
#pragma once

#include <functional>
#include <string_view>

#include "flightfiles/line_files.h"
#include "shell/toolkit/form.h"

namespace kestrune::builder {

// showMainInterface hides the given form and shows the main interface.
void CompileAdventure(toolkit::Form& form, const flightfiles::LineFiles& files,
                      std::string_view savedFlightFolder,
                      const std::function<void(toolkit::Form&)>& showMainInterface);

}  // namespace kestrune::builder
