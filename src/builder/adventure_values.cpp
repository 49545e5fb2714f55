/*
 * Takes one snapshot of the form's boxes as plain strings and flags; a text box the form lacks
 * gives an empty string, while the four check boxes are fetched without asking whether they exist.
 */
#include "adventure_values.h"

#include <string_view>

#include "performance/tank_rules.h"

namespace kestrune::builder {
namespace {

// The B747 form has no left or right tank box, so both those fills come out empty; its tank block
// writes centerFill to each tank instead.
std::string TextOf(toolkit::Form& form, std::string_view box) {
  return form.Has(box) ? form.Text(box).Text() : std::string();
}

}  // namespace

AdventureValues ReadAdventureValues(toolkit::Form& form) {
  AdventureValues values;
  values.planName = TextOf(form, "Text1");
  values.routeType = TextOf(form, "Text3");
  values.cruisingAltitude = TextOf(form, "Text4");
  values.departureName = TextOf(form, "Text6");
  values.destinationName = TextOf(form, "Text7");
  values.aircraftTitle = TextOf(form, "Combo1");
  values.centerFill = TextOf(form, performance::kCentreTankBox);
  values.leftMainFill = TextOf(form, performance::kLeftTankBox);
  values.rightMainFill = TextOf(form, performance::kRightTankBox);
  values.v1 = TextOf(form, "V1");
  values.vr = TextOf(form, "Vr");
  values.v2 = TextOf(form, "V2");
  values.engineOff = form.Check("Check4").IsOn();
  values.callSpeed = form.Check("Check3").IsOn();
  values.callList = form.Check("Check2").IsOn();
  values.rateFlight = form.Check("Check1").IsOn();
  return values;
}

}  // namespace kestrune::builder
