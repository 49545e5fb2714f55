// The saved-flight reader and the whole load on any bytes, on a three-tank form and on the
// B747 form: no crash, values within their lengths, whole fills, a message at the end, and the
// saved flight keeps every byte.
#include <cmath>
#include <string>

#include "flightfiles/saved_flight.h"
#include "fuzz_support.h"
#include "performance/profiles.h"
#include "shell/program.h"

namespace {

using namespace kestrune;

class Checks : public flightfiles::SavedFlightEvents {
 public:
  void PlanName(std::string_view name) override {
    fuzz::Expect(name.size() <= flightfiles::kPlanNameLength, "a plan name of at most 100 characters");
  }
  void AircraftTitle(std::string_view title) override {
    fuzz::Expect(title.size() <= flightfiles::kAircraftTitleLength, "a title of at most 30 characters");
  }
  void TankFill(std::size_t tank, double fill) override {
    fuzz::Expect(tank < tanks, "a tank of the profile");
    fuzz::Expect(std::isnan(fill) || std::isinf(fill) || fill == std::floor(fill), "a whole fill");
  }
  void LineEnd() override {}
  std::size_t tanks = 0;
};

class Counting : public toolkit::MessagePresenter {
 public:
  void Present(std::string_view) override { ++shown; }
  int shown = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& [folder, files, savedFlightFolder] = fuzz::TheScratch();
  static Counting presenter;
  static const bool prepared = [](const fuzz::Scratch& scratch) {
    scratch.folder.Write("lib/veltrana.abl", "head\r\n");
    scratch.folder.Write("veltrana.ini", scratch.savedFlightFolder + "\r\n");
    return true;
  }(fuzz::TheScratch());
  (void)prepared;

  const std::string bytes(fuzz::Bytes(data, size));
  folder.Write("Flight Simulator Files/veltrana.FLT", bytes);

  for (std::string_view form : {"A320", "B747"}) {
    const performance::AircraftProfile& profile = *performance::ProfileByForm(form);
    Checks checks;
    checks.tanks = profile.tanksRead.size();
    try {
      const std::string plan = flightfiles::ReadSavedFlight(files, savedFlightFolder, profile, checks);
      fuzz::Expect(plan.size() <= flightfiles::kPlanNameLength, "the plan name handed on");
    } catch (const flightfiles::FileError&) {
      // a "[GPS" last line: reading past the end is the failure the load reports
    }
  }
  try {
    fuzz::Expect(flightfiles::ReadAircraftTitle(files, savedFlightFolder).size() <=
                     flightfiles::kAircraftTitleLength, "the title scan");
  } catch (const flightfiles::FileError&) {
    fuzz::Expect(false, "the title scan reads any saved flight");
  }

  // The whole program: both loads end with a message and the program runs on.
  bool ended = false;
  shell::Program program(presenter, [&ended](int) { ended = true; }, '.', folder.Path());
  program.Start();
  for (std::string_view form : {"A320", "B747"}) {
    const int before = presenter.shown;
    program.FormNamed(form).Show();
    fuzz::Expect(presenter.shown > before, "the load ends with a message");
  }
  fuzz::Expect(!ended, "the program runs on");
  fuzz::Expect(folder.Read("Flight Simulator Files/veltrana.FLT") == bytes, "the saved flight keeps every byte");
  return 0;
}
