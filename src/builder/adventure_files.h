// The names of the files the compile reads and writes, Windows-style as the program addresses
// them: a name without a folder lies in the working folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "flightfiles/flight_plan.h"
#include "flightfiles/line_files.h"
#include "flightfiles/saved_flight.h"

namespace kestrune::builder {

inline constexpr std::string_view kScriptTemplateHead = "lib\\veltrana.abl";
inline constexpr std::string_view kScriptTemplateTail = "lib\\veltrana2.abl";

using flightfiles::FlightPlanFile;
using flightfiles::SavedFlightFile;
std::string CompiledFlightFile(std::string_view planName);
std::string PlanWorkingCopy(std::string_view planName);
std::string AdventureScript(std::string_view planName);

// The next line, or none when the file is at its end. The view lasts until the next read.
std::optional<std::string_view> NextLine(flightfiles::LineReader& in);
// Copies every line that is left.
void CopyRest(flightfiles::LineReader& in, flightfiles::LineWriter& out);

}  // namespace kestrune::builder
