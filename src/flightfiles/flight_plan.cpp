/*
 * Streams a flight plan once and turns the lines that carry a known key into box texts for the
 * caller's callback. ReadFlightPlan refuses an unfit plan name before it opens anything, then adds
 * the table's keys to a KeySet in table order, so a key's number there is its index here. A match
 * is cut to its key's length and written as text, as a number or, for an airport id, as the id and
 * then the elevation. Boxes are written while lines are read, so an error midway leaves those
 * already written.
 */
#include "flight_plan.h"

#include <array>

#include "key_lines.h"
#include "paths.h"
#include "performance/numbers.h"

namespace kestrune::flightfiles {
namespace {

enum class ValueKind { Text, Number, AirportId };

struct PlanKey {
  std::string_view key;
  std::size_t maxLength;
  ValueKind kind;
  std::string_view box;
  std::string_view elevationBox;
};

// In the order every line is tested.
constexpr std::array<PlanKey, 7> kPlanKeys{{
    {"type=", 10, ValueKind::Text, "Text3", ""},
    {"cruising_altitude=", 5, ValueKind::Number, "Text4", ""},
    {"departure_position=", 40, ValueKind::Text, "Text5", ""},
    {"departure_name=", 40, ValueKind::Text, "Text6", ""},
    {"destination_name=", 40, ValueKind::Text, "Text7", ""},
    {"departure_id=", 4, ValueKind::AirportId, "Text2", "Text12"},
    {"destination_id=", 4, ValueKind::AirportId, "Text10", "Text11"},
}};

constexpr std::size_t kElevationWidth = 8;  // the last ten characters but the last two
constexpr std::size_t kElevationEnding = kElevationWidth + 2;

// The last characters of a cut line, where its elevation is, from its head and its rest.
std::string LineEnding(LineReader& file, std::string_view head) {
  std::string ending(head);
  // Trimmed only after a part is appended, since the elevation can lie across two parts.
  file.ReadRestOfLine([&ending](std::string_view part) {
    ending.append(part);
    if (ending.size() > kElevationEnding) ending.erase(0, ending.size() - kElevationEnding);
  });
  return ending;
}

}  // namespace

std::string FlightPlanFile(std::string_view savedFlightFolder, std::string_view planName) {
  // Nothing is put between folder and name, so the folder brings its own separator.
  return std::string(savedFlightFolder) + std::string(planName) + ".pln";
}

// A line ending in "+000433.00" hands "+000433." to ParseNumber; a line of six characters hands
// over its first four.
std::string ParseAirportElevation(std::string_view idLine) {
  const std::size_t length = idLine.size();
  // Shorter lines than a key can carry still give what of the eight characters there is.
  const std::size_t end = length >= 2 ? length - 2 : 0;
  const std::size_t start = end >= kElevationWidth ? end - kElevationWidth : 0;
  const double elevation =
      performance::WholePart(performance::ParseNumber(idLine.substr(start, end - start)));
  // A whole number: the separator never shows.
  return performance::NumberToText(elevation, '.');
}

void ReadFlightPlan(const LineFiles& files, std::string_view savedFlightFolder,
                    std::string_view planName, char decimalSeparator, const PlanBoxWrite& write) {
  const std::string name = FlightPlanFile(savedFlightFolder, planName);
  if (!IsSafePlanName(planName))
    throw FileError(name, "the plan name leaves the saved-flight folder");
  LineReader file = files.OpenForReading(name);
  KeySet keys;
  for (const PlanKey& key : kPlanKeys) keys.Add(key.key);
  while (!file.AtEnd()) {
    const std::string_view line = file.ReadLine();
    // No key in the table begins another, so a line matches at most one and the second lookup ends
    // the loop.
    for (auto number = keys.FirstCarried(line); number;
         number = keys.FirstCarried(line, *number + 1)) {
      const PlanKey& key = kPlanKeys[*number];
      // "cruising_altitude=12500.0" gives "12500"; a line that ends at its key gives an empty
      // value.
      const std::string_view value = line.substr(key.key.size(), key.maxLength);
      switch (key.kind) {
        case ValueKind::Text:
          write(key.box, value);
          break;
        case ValueKind::Number:
          write(key.box,
                performance::NumberToText(performance::ParseNumber(value), decimalSeparator));
          break;
        case ValueKind::AirportId:
          write(key.box, value);
          // The last characters of a cut line lie beyond the head that ReadLine returned, so the
          // rest is read for them.
          write(key.elevationBox, ParseAirportElevation(file.LineCut() ? LineEnding(file, line)
                                                                       : std::string(line)));
          break;
      }
    }
  }
}

}  // namespace kestrune::flightfiles
