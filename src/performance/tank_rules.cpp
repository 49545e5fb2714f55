/*
 * Recomputes the fuel on board and the three takeoff speeds of an aircraft form after one of its
 * tank boxes changes. A change flows from the box texts to a fuel figure, then into FuelOnBoard,
 * and from that box's text to V1, Vr and V2, so FuelOnBoard must be written before the speeds.
 * Nothing is kept between calls: the form holds the state, and the profile found by the form's
 * name supplies the constants.
 */
#include "tank_rules.h"

#include <stdexcept>
#include <string>

#include "fuel.h"
#include "numbers.h"

namespace kestrune::performance {
namespace {

double BoxNumber(toolkit::Form& form, std::string_view box) {
  return ParseNumber(form.Text(box).Text());
}

TankBoxNumbers ReadTankBoxes(toolkit::Form& form, const AircraftProfile& profile) {
  TankBoxNumbers numbers;
  // The B747 form has no left or right box, so there both numbers keep their defaults.
  if (profile.shape == TankShape::ThreeTank) {
    numbers.left = BoxNumber(form, kLeftTankBox);
    numbers.right = BoxNumber(form, kRightTankBox);
  }
  numbers.centre = BoxNumber(form, kCentreTankBox);
  return numbers;
}

double OwnFill(const TankBoxNumbers& numbers, std::string_view box) {
  if (box == kLeftTankBox) return numbers.left;
  if (box == kRightTankBox) return numbers.right;
  return numbers.centre;
}

const Speeds& InterceptsAfterChangeOf(const AircraftProfile& profile, std::string_view box) {
  return box == kRightTankBox ? profile.rightTankIntercepts : profile.intercepts;
}

}  // namespace

const AircraftProfile& ProfileOf(const toolkit::Form& form) {
  const AircraftProfile* profile = ProfileByForm(form.Name());
  if (!profile) throw std::logic_error("no aircraft profile for form " + form.Name());
  return *profile;
}

void TankFillChanged(toolkit::Form& form, std::string_view box) {
  const AircraftProfile& profile = ProfileOf(form);
  const TankBoxNumbers numbers = ReadTankBoxes(form, profile);
  const double fuel = ComputeFuelOnBoardEdit(profile, numbers);
  // A refusal sets the box to "100", and that write runs this rule again, nested. The inner run
  // has by then written the results for 100; going on here would overwrite them with the fuel
  // computed from, say, 120.
  if (!CheckTankFill(form, box, OwnFill(numbers, box))) return;
  form.Text(kFuelOnBoardBox).SetText(NumberToText(fuel, form.App().DecimalSeparator()));
  WriteTakeoffSpeeds(form, profile, InterceptsAfterChangeOf(profile, box));
}

bool CheckTankFill(toolkit::Form& form, std::string_view box, double fill) {
  // Exactly 100 passes, and so does NaN, since it compares false with 100.
  if (!(fill > 100)) return true;
  form.App().ShowMessage(kRangeMessage);
  form.Text(box).SetText("100");
  return false;
}

bool WriteTakeoffSpeeds(toolkit::Form& form, const AircraftProfile& profile,
                        const Speeds& intercepts) {
  const char separator = form.App().DecimalSeparator();
  const auto fuel = TextToNumber(form.Text(kFuelOnBoardBox).Text(), separator);
  if (!fuel) return false;
  const Speeds speeds = EstimateTakeoffSpeeds(profile, intercepts, *fuel);
  form.Text("V1").SetText(NumberToText(speeds.v1, separator));
  form.Text("Vr").SetText(NumberToText(speeds.vr, separator));
  form.Text("V2").SetText(NumberToText(speeds.v2, separator));
  return true;
}

bool WriteTotalFuelPercent(toolkit::Form& form, const AircraftProfile& profile) {
  const char separator = form.App().DecimalSeparator();
  const auto fuel = TextToNumber(form.Text(kFuelOnBoardBox).Text(), separator);
  if (!fuel) return false;
  form.Text(kCentreTankBox).SetText(NumberToText(ComputeTotalFuelPercent(profile, *fuel), separator));
  return true;
}

}  // namespace kestrune::performance
