// Reading the saved flight "veltrana.FLT".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "line_files.h"
#include "performance/profiles.h"

namespace kestrune::flightfiles {

inline constexpr std::string_view kSavedFlightName = "veltrana.FLT";
inline constexpr std::size_t kPlanNameLength = 100;
inline constexpr std::size_t kAircraftTitleLength = 30;

// SavedFlightFolder + "veltrana.FLT": the folder text carries its own closing "\".
std::string SavedFlightFile(std::string_view savedFlightFolder);

// What the reader meets, in file order.
class SavedFlightEvents {
 public:
  virtual ~SavedFlightEvents() = default;
  virtual void PlanName(std::string_view planName) = 0;
  virtual void AircraftTitle(std::string_view title) = 0;
  // tank indexes the profile's tanksRead; fill is already a whole number.
  virtual void TankFill(std::size_t tank, double fill) = 0;
  // After the first line, and after every line that carried a key: fuel on board is due.
  virtual void LineEnd() = 0;
};

// The plan name from the line that follows a "[GPS" line.
std::string_view ParsePlanName(std::string_view planLine);

// One pass over SavedFlightFolder + "veltrana.FLT", telling events what it meets. Returns the
// plan name of the last "[GPS" line, empty when there is none. Throws FileError.
std::string ReadSavedFlight(const LineFiles& files, std::string_view savedFlightFolder,
                            const performance::AircraftProfile& profile, SavedFlightEvents& events);

// The value of the last "Aircraft=" line, empty when none. Throws FileError.
std::string ReadAircraftTitle(const LineFiles& files, std::string_view savedFlightFolder);

}  // namespace kestrune::flightfiles
