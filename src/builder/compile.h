// The compile: "Compile Adventure" on an aircraft form.
#pragma once

#include <functional>
#include <string_view>

#include "flightfiles/line_files.h"
#include "toolkit/form.h"

namespace kestrune::builder {

inline constexpr std::string_view kLoadFirst = "Please, load the Flight Plan first!";
inline constexpr std::string_view kNotFleetAircraft =
    "Cannot compile the Adventure. Please save the flight with veltrana Fleet";
inline constexpr std::string_view kCompiled = "Adventure compiled successfully!";
inline constexpr std::string_view kNotCompiled = "The adventure was not compiled: ";

// showMainInterface hides the given form and shows the main interface.
void CompileAdventure(toolkit::Form& form, const flightfiles::LineFiles& files,
                      std::string_view savedFlightFolder,
                      const std::function<void(toolkit::Form&)>& showMainInterface);

}  // namespace kestrune::builder
