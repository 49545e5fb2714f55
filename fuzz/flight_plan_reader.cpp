// The flight-plan reader through an aircraft form's load against the plain model: every box
// text and every message, on any plan bytes, for each form, also past the reader's buffer.
#include "program_support.h"

namespace {

// A saved flight that names the plan FUZZ and fills every tank of every form.
constexpr std::string_view kSavedFlight =
    "[Main]\r\nTitle=t\r\n[GPS]\r\nFILENAME=FLIGHTS\\MYFLTS\\FUZZ\r\n[Sim.0]\r\n"
    "Aircraft=Airbus A320-200 Veltrana\r\n[Fuel]\r\nCenter=50\r\nLeftMain=75.9\r\n"
    "RightMain=40\r\nLeftAux=20\r\nRightAux=30\r\nCenter 2=60\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  if (size == 0) return 0;
  const fuzz::LoadChoice choice(data[0]);
  const std::string_view body = fuzz::Bytes(data + 1, size - 1);
  fuzz::CheckLoads(choice, kSavedFlight, fuzz::ForLoad(choice, body));
  return 0;
}
