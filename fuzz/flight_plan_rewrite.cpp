// The plan's cruising-altitude rewrite against its rule: every line back in its place with
// CRLF, a "cruising" line replaced unless the line before it was, in the plan and in its
// working copy alike.
#include <string>

#include "builder/plan_and_script.h"
#include "fuzz_support.h"
#include "split_lines.h"

namespace {

constexpr std::string_view kPlan = "FUZZ";

std::string Expected(std::string_view plan, std::string_view altitude) {
  std::string out;
  bool replacedBefore = false;
  for (std::string_view line : kestrune::fuzz::SplitLines(plan)) {
    const bool replace = !replacedBefore && line.starts_with("cruising");
    out += replace ? "cruising_altitude=" + std::string(altitude) : std::string(line);
    out += "\r\n";
    replacedBefore = replace;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  const fuzz::Scratch& scratch = fuzz::TheScratch();
  const flightfiles::LineFiles& files = scratch.files;
  const std::string& savedFlightFolder = scratch.savedFlightFolder;

  // The first line is the altitude the pilot typed; the rest is the plan.
  std::string_view input = fuzz::Bytes(data, size);
  const std::size_t split = input.find_first_of("\r\n");
  const std::string_view altitude = input.substr(0, std::min(split, input.size()));
  const std::string_view plan = split == std::string_view::npos ? "" : input.substr(split + 1);
  scratch.Write("Flight Simulator Files/FUZZ.pln", plan);

  builder::AdventureValues values;
  values.planName = kPlan;
  values.cruisingAltitude = altitude;
  {
    builder::PreparedFiles outputs;
    builder::RewriteFlightPlan(files, savedFlightFolder, values, outputs);
    outputs.ReplaceAll();
  }

  const std::string expected = Expected(plan, altitude);
  fuzz::Expect(scratch.Read("Flight Simulator Files/FUZZ.pln") == expected, "the plan as the rule gives it");
  fuzz::Expect(scratch.Read("FUZZ.pln") == expected, "the working copy as the plan");
  return 0;
}
