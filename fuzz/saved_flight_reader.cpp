// The saved-flight reader through an aircraft form's load against the plain model: every box
// text and every message, on any bytes, for each form, also past the reader's buffer; and the
// main interface's title scan.
#include "flightfiles/saved_flight.h"
#include "program_support.h"

namespace {

// A plan with every key the load reads.
constexpr std::string_view kPlan =
    "[flightplan]\r\ntype=IFR\r\ncruising_altitude=35000\r\ndeparture_position=27R\r\n"
    "departure_name=Veltrana Intl\r\ndestination_name=Kestrel Field\r\n"
    "departure_id=EDDF, N50* 1.98', E8* 32.59', +000364.00\r\n"
    "destination_id=LOWW, N48* 6.62', E16* 34.21', -000010.00\r\n";

std::string LastTitle(std::string_view savedFlight) {
  std::string title;
  for (std::string_view line : kestrune::fuzz::SplitLines(savedFlight))
    if (line.starts_with("Aircraft=")) title = line.substr(9, 30);
  return title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  if (size == 0) return 0;
  const fuzz::LoadChoice choice(data[0]);
  const std::string_view body = fuzz::Bytes(data + 1, size - 1);
  const std::string savedFlight = fuzz::ForLoad(choice, body);

  fuzz::CheckLoads(choice, savedFlight, kPlan);
  const fuzz::Scratch& scratch = fuzz::TheScratch();
  fuzz::Expect(flightfiles::ReadAircraftTitle(scratch.files, scratch.savedFlightFolder) == LastTitle(savedFlight),
               "the title scan gives the last title");
  return 0;
}
