// The saved-flight rewrite against the plain model on any bytes, tank blocks included: the
// compiled flight as the rules and each aircraft's tank block give it, the saved flight keeping
// every byte, also past the reader's buffer.
#include <string>

#include "builder/adventure_files.h"
#include "builder/saved_flight_rewrite.h"
#include "fuzz_support.h"
#include "model_compile.h"
#include "program_support.h"

namespace {

using namespace kestrune;

// Two sets of form values: everything filled, and the tank and route boxes empty.
model::FormValues Values(bool empty, bool engineOff) {
  model::FormValues v;
  v.plan = "FUZZ";
  v.title = "Airbus A320-200 Veltrana";
  if (!empty) {
    v.route = "IFR";
    v.altitude = "35000";
    v.departure = "Veltrana Intl";
    v.destination = "Kestrel Field";
    v.centre = "50";
    v.left = "37.5";
    v.right = "-0.5";
  }
  v.engineOff = engineOff;
  return v;
}

builder::AdventureValues ProgramValues(const model::FormValues& v) {
  builder::AdventureValues values;
  values.planName = v.plan;
  values.routeType = v.route;
  values.cruisingAltitude = v.altitude;
  values.departureName = v.departure;
  values.destinationName = v.destination;
  values.aircraftTitle = v.title;
  values.centerFill = v.centre;
  values.leftMainFill = v.left;
  values.rightMainFill = v.right;
  values.engineOff = v.engineOff;
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using performance::TankBlockKind;
  const fuzz::Scratch& scratch = fuzz::TheScratch();
  const flightfiles::LineFiles& files = scratch.files;
  const std::string& savedFlightFolder = scratch.savedFlightFolder;
  if (size == 0) return 0;

  // The first byte: the tank block, the engine-off option, empty boxes, and (as the load
  // targets) how the rest reaches past the buffer.
  const auto choice = static_cast<unsigned char>(data[0]);
  constexpr TankBlockKind kBlocks[] = {TankBlockKind::ThreeTank, TankBlockKind::Md11, TankBlockKind::B747};
  constexpr model::Block kModelBlocks[] = {model::Block::ThreeTank, model::Block::Md11, model::Block::B747};
  const std::size_t block = (choice & 3) % 3;
  const model::FormValues values = Values((choice & 8) != 0, (choice & 4) != 0);
  const fuzz::LoadChoice shape(choice);
  const std::string savedFlight = fuzz::ForRewrite(shape, fuzz::Bytes(data + 1, size - 1));
  scratch.Write(fuzz::kSavedFlightPath, savedFlight);

  {
    builder::PreparedFiles outputs;
    builder::RewriteSavedFlight(files, savedFlightFolder, ProgramValues(values), kBlocks[block], outputs);
    outputs.ReplaceAll();
  }

  const std::string expected = model::SavedFlightRewrite(values, kModelBlocks[block]).Run(savedFlight);
  const std::string compiled = scratch.Read("FUZZ.flt");
  fuzz::ExpectSame(compiled, expected, "the compiled flight as the model writes it");
  fuzz::Expect(scratch.Read(fuzz::kSavedFlightPath) == savedFlight, "the saved flight keeps every byte");
  return 0;
}
