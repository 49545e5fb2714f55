/*
 * Turns tank fills, given in percent, into fuel on board, and fuel on board into a total
 * percentage and take-off speeds.
 */
#include "fuel.h"

#include "numbers.h"

namespace kestrune::performance {

double ComputeFuelOnBoard(const AircraftProfile& profile, std::span<const double> fills) {
  double sum = 0;
  // Floating-point sums depend on the order of their terms, and the sum is rounded down
  // afterwards, so another order could change the result by one.
  for (int index : profile.sumOrder) {
    const auto i = static_cast<std::size_t>(index);
    sum += fills[i] * profile.tanksRead[i].capacity / 100;
  }
  return WholePart(sum);
}

double ComputeFuelOnBoardEdit(const AircraftProfile& profile, const TankBoxNumbers& boxes) {
  // Here centre is a percentage of the whole capacity: 50 of 57275 is 28637.5, which gives 28637.
  if (profile.shape == TankShape::B747) {
    return WholePart(boxes.centre * profile.totalCapacity / 100);
  }
  const double left = boxes.left * profile.tanksRead[0].capacity / 100;
  const double right = boxes.right * profile.tanksRead[1].capacity / 100;
  const double centre = boxes.centre * profile.tanksRead[2].capacity / 100;
  return (left + right) + centre;
}

double ComputeTotalFuelPercent(const AircraftProfile& profile, double fuelOnBoard) {
  return WholePart(fuelOnBoard * 100 / profile.totalCapacity);
}

Speeds EstimateTakeoffSpeeds(const AircraftProfile& profile, const Speeds& intercepts,
                             double fuelOnBoard) {
  const double excess = fuelOnBoard - profile.fuelBase;
  // Written as a negation so that a NaN also returns the intercepts.
  if (!(excess > 0)) return intercepts;
  // An excess of 5670 with slope 15 and capacity 6300 gives 13.5, so the speed rises by 13.
  auto rise = [&](double slope) { return WholePart(excess * slope / profile.totalCapacity); };
  return {rise(profile.slopes.v1) + intercepts.v1, rise(profile.slopes.vr) + intercepts.vr,
          rise(profile.slopes.v2) + intercepts.v2};
}

}  // namespace kestrune::performance
