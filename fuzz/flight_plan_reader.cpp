// The flight-plan reader on any bytes: only the route boxes are written, in the order of the
// keys on each line, ids of at most four characters and elevations as whole numbers.
#include <charconv>
#include <string>
#include <vector>

#include "flightfiles/flight_plan.h"
#include "fuzz_support.h"
#include "split_lines.h"

namespace {

constexpr std::string_view kRouteBoxes[] = {"Text3", "Text4", "Text5", "Text6", "Text7",
                                            "Text2", "Text12", "Text10", "Text11"};

bool IsWholeNumberText(std::string_view text) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrune;
  const auto& [folder, files, savedFlightFolder] = fuzz::TheScratch();

  const std::string_view bytes = fuzz::Bytes(data, size);
  folder.Write("Flight Simulator Files/FUZZ.pln", bytes);

  std::size_t writes = 0;
  std::string_view lastBox;
  for (char separator : {'.', ','}) {
    flightfiles::ReadFlightPlan(files, savedFlightFolder, "FUZZ", separator,
                                [&](std::string_view box, std::string_view text) {
      bool known = false;
      for (std::string_view route : kRouteBoxes) known = known || box == route;
      fuzz::Expect(known, "only route boxes are written");
      if (box == "Text2" || box == "Text10") fuzz::Expect(text.size() <= 4, "an id of at most four characters");
      if (box == "Text12" || box == "Text11") {
        fuzz::Expect(IsWholeNumberText(text), "an elevation as a whole number");
        fuzz::Expect(lastBox == (box == "Text12" ? "Text2" : "Text10"), "the elevation right after its id");
      }
      lastBox = box;
      ++writes;
    });
  }
  // Each line writes at most one box per key, two for an id line.
  fuzz::Expect(writes <= 2 * 9 * fuzz::SplitLines(bytes).size(), "no more writes than lines allow");
  return 0;
}
