#include "load_step.h"

#include <string>
#include <vector>

#include "flight_plan.h"
#include "performance/fuel.h"
#include "performance/numbers.h"
#include "performance/tank_rules.h"
#include "saved_flight.h"

namespace kestrune::flightfiles {
namespace {

using performance::AircraftProfile;

// Turns what the saved flight holds into box writes, fuel on board after the first line and
// after each that changed a fill.
class FormFiller : public SavedFlightEvents {
 public:
  FormFiller(toolkit::Form& form, const AircraftProfile& profile)
      : form_(form), profile_(profile), fills_(profile.tanksRead.size(), 0.0) {}

  void PlanName(std::string_view planName) override { form_.Text("Text1").SetText(planName); }
  void AircraftTitle(std::string_view title) override { form_.Text("Combo1").SetText(title); }
  void TankFill(std::size_t tank, double fill) override {
    fills_[tank] = fill;
    fuelShown_ = false;  // a new sum, and the box's rule may write fuel on board too
    const std::string_view box = profile_.tanksRead[tank].box;
    if (!box.empty()) form_.Text(box).SetText(Show(fill));
  }
  void LineEnd() override {
    // Until a fill changes, fuel on board already shows this sum; writing the same text again
    // into a box that has no rule would change nothing anyone sees, and the lines between
    // carry no key at all.
    if (fuelShown_) return;
    form_.Text(performance::kFuelOnBoardBox).SetText(Show(performance::ComputeFuelOnBoard(profile_, fills_)));
    fuelShown_ = true;
  }

 private:
  std::string Show(double number) const {
    return performance::NumberToText(number, form_.App().DecimalSeparator());
  }

  toolkit::Form& form_;
  const AircraftProfile& profile_;
  std::vector<double> fills_;
  bool fuelShown_ = false;
};

// A step that finds no number in FuelOnBoard fails like a file step of its stage.
void Require(bool done, std::string_view what) {
  if (!done) throw FileError(std::string(what), "fuel on board holds no number");
}

}  // namespace

void LoadFlightPlan(toolkit::Form& form, const LineFiles& files, std::string_view savedFlightFolder) {
  const AircraftProfile& profile = performance::ProfileOf(form);
  std::string_view stageMessage = kSavedFlightMissing;
  try {
    FormFiller filler(form, profile);
    const std::string planName = ReadSavedFlight(files, savedFlightFolder, profile, filler);
    if (profile.shape == performance::TankShape::B747)
      Require(performance::WriteTotalFuelPercent(form, profile), "total fuel");

    stageMessage = kFlightPlanMissing;
    ReadFlightPlan(files, savedFlightFolder, planName, form.App().DecimalSeparator(),
                   [&form](std::string_view box, std::string_view text) { form.Text(box).SetText(text); });
    Require(performance::WriteTakeoffSpeeds(form, profile, profile.intercepts), "take-off speeds");
    form.App().ShowMessage("Flight Plan " + planName + " Loaded");
  } catch (const FileError&) {
    // The reader that failed has closed its file on the way out.
    form.App().ShowMessage(stageMessage);
  }
}

}  // namespace kestrune::flightfiles
