// The saved-flight rewrite on any bytes: the saved flight keeps every byte, the compiled flight
// ends every line with CRLF, comes out the same every time, and (without a tank block, whose
// lines are taken by position) holds one line for each line read, the added script lines apart.
#include <string>

#include "builder/saved_flight_rewrite.h"
#include "fuzz_support.h"
#include "split_lines.h"

namespace {

constexpr std::string_view kScriptLine = "ABLSCRIPT=LIB\\FUZZ";

bool HasLineStarting(const std::vector<std::string_view>& lines, std::string_view start) {
  for (std::string_view line : lines)
    if (line.starts_with(start)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  using performance::TankBlockKind;
  const auto& [folder, files, savedFlightFolder] = fuzz::TheScratch();

  if (size == 0) return 0;
  // The first byte picks the tank block and the engine-off option.
  const auto choice = static_cast<unsigned char>(data[0]);
  const TankBlockKind blocks[] = {TankBlockKind::ThreeTank, TankBlockKind::Md11, TankBlockKind::B747};
  const TankBlockKind block = blocks[choice % 3];
  const std::string savedFlight(fuzz::Bytes(data + 1, size - 1));
  folder.Write("Flight Simulator Files/veltrana.FLT", savedFlight);

  builder::AdventureValues values;
  values.planName = "FUZZ";
  values.routeType = "IFR";
  values.cruisingAltitude = "35000";
  values.aircraftTitle = "Airbus A320-200 Veltrana";
  values.centerFill = "50";
  values.leftMainFill = "60";
  values.rightMainFill = "";
  values.engineOff = (choice & 4) != 0;
  {
    builder::PreparedFiles outputs;
    builder::RewriteSavedFlight(files, savedFlightFolder, values, block, outputs);
    outputs.ReplaceAll();
  }
  const std::string compiled = folder.Read("FUZZ.flt");
  {
    builder::PreparedFiles outputs;
    builder::RewriteSavedFlight(files, savedFlightFolder, values, block, outputs);
    outputs.ReplaceAll();
  }

  fuzz::Expect(folder.Read("Flight Simulator Files/veltrana.FLT") == savedFlight, "the saved flight keeps every byte");
  fuzz::Expect(folder.Read("FUZZ.flt") == compiled, "the same compiled flight every time");
  fuzz::Expect(fuzz::AllCrLf(compiled), "every line ends with CRLF");

  const auto in = fuzz::SplitLines(savedFlight);
  const auto out = fuzz::SplitLines(compiled);
  if (HasLineStarting(in, "Center=") || HasLineStarting(in, "ABLSCRIPT")) return 0;
  std::size_t added = 0;
  for (std::size_t i = 1; i < out.size(); ++i) {
    if (out[i] != kScriptLine) continue;
    fuzz::Expect(out[i - 1].starts_with("[Main]"), "a script line only after a [Main] line");
    ++added;
  }
  fuzz::Expect(out.size() == in.size() + added, "one line out for each line in");
  return 0;
}
