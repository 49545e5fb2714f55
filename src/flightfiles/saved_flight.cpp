/*
 * Scans the saved flight for the few lines that carry a key and passes their values on as events,
 * in file order. ReadSavedFlight puts its keys in one KeySet, two fixed ones and then the
 * profile's tanks, and uses a key's number to tell which event is due. ReadAircraftTitle makes a
 * separate pass for the title alone.
 */
#include "saved_flight.h"

#include <utility>

#include "key_lines.h"
#include "performance/numbers.h"

namespace kestrune::flightfiles {
namespace {

constexpr std::string_view kGpsKey = "[GPS";
constexpr std::string_view kAircraftKey = "Aircraft=";
// Must stay in capitals, since BeginsWithUpper raises only the line's letters and not the
// prefix's.
constexpr std::string_view kPlanPrefix = "FILENAME=FLIGHTS\\MYFLTS\\";
constexpr std::size_t kTankValueLength = 30;
// Just the length of "FILENAME=", for a plan line that does not name the usual folder.
constexpr std::size_t kPlanLineSkip = 9;
// How ReadSavedFlight numbers its keys: the tanks of the profile follow these two.
constexpr std::size_t kGpsNumber = 0;
constexpr std::size_t kAircraftNumber = 1;
// Key number 4 is therefore tank 2 of tanksRead.
constexpr std::size_t kFirstTankNumber = 2;

// Raises ASCII letters only, whatever the locale.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool BeginsWithUpper(std::string_view line, std::string_view upperPrefix) {
  if (line.size() < upperPrefix.size()) return false;
  for (std::size_t i = 0; i < upperPrefix.size(); ++i)
    if (Upper(line[i]) != upperPrefix[i]) return false;
  return true;
}

}  // namespace

std::string SavedFlightFile(std::string_view savedFlightFolder) {
  return std::string(savedFlightFolder) + std::string(kSavedFlightName);
}

// Both "Filename=flights\myflts\trip" (24 characters skipped) and "Filename=trip" (9 skipped) give
// "trip". The result is a view into planLine, so it lives no longer than that text.
std::string_view ParsePlanName(std::string_view planLine) {
  const std::size_t skip =
      BeginsWithUpper(planLine, kPlanPrefix) ? kPlanPrefix.size() : kPlanLineSkip;
  // Also keeps substr from throwing on a line shorter than the skip.
  if (planLine.size() <= skip) return {};
  return planLine.substr(skip, kPlanNameLength);
}

std::string ReadSavedFlight(const LineFiles& files, std::string_view savedFlightFolder,
                            const performance::AircraftProfile& profile,
                            SavedFlightEvents& events) {
  LineReader file = files.OpenForReading(SavedFlightFile(savedFlightFolder));
  KeySet keys{kGpsKey, kAircraftKey};
  // Added in the order of tanksRead, on which the way back from key number to tank index rests.
  for (const performance::Tank& tank : profile.tanksRead) keys.Add(tank.key);
  std::string planName;
  bool first = true;
  while (!file.AtEnd()) {
    // Most lines carry no key: they are passed in runs.
    if (!first) file.SkipLines(keys);
    if (file.AtEnd()) break;
    std::string_view line = file.ReadLine();
    // True for the first line only, so that LineEnd follows it even when it carries no key.
    bool carried = std::exchange(first, false);
    // The keys in their order; the line after a "[GPS" line meets the ones after it.
    for (auto key = keys.FirstCarried(line); key; key = keys.FirstCarried(line, *key + 1)) {
      carried = true;
      if (*key == kGpsNumber) {
        // The plan line takes the place of the "[GPS" line, and the search goes on with the next
        // key number. It can thus still match the aircraft or a tank key, but is not tested for
        // "[GPS" again.
        line = file.ReadLine();
        planName.assign(ParsePlanName(line));
        events.PlanName(planName);
      } else if (*key == kAircraftNumber) {
        events.AircraftTitle(line.substr(kAircraftKey.size(), kAircraftTitleLength));
      } else {
        const std::size_t tank = *key - kFirstTankNumber;
        const std::string_view value = line.substr(keys.Key(*key).size(), kTankValueLength);
        // A fill of "99.7" is reported as 99, and a value without digits as 0.
        events.TankFill(tank, performance::WholePart(performance::ParseNumber(value)));
      }
    }
    if (carried) events.LineEnd();
  }
  return planName;
}

std::string ReadAircraftTitle(const LineFiles& files, std::string_view savedFlightFolder) {
  LineReader file = files.OpenForReading(SavedFlightFile(savedFlightFolder));
  std::string title;
  const KeySet titleKey{kAircraftKey};
  while (!file.AtEnd()) {
    file.SkipLines(titleKey);
    if (file.AtEnd()) break;
    // Each match overwrites the one before, which is how the last line wins.
    if (auto value = KeyValue(file.ReadLine(), kAircraftKey, kAircraftTitleLength))
      title.assign(*value);
  }
  return title;
}

}  // namespace kestrune::flightfiles
