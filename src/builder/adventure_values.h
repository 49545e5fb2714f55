// What the compile takes from an aircraft form: the boxes' texts and the check boxes' states as
// the pilot left them, so the writers work on plain values.
#pragma once

#include <string>

#include "toolkit/form.h"

namespace kestrune::builder {

struct AdventureValues {
  std::string planName;          // Text1
  std::string routeType;         // Text3
  std::string cruisingAltitude;  // Text4
  std::string departureName;     // Text6
  std::string destinationName;   // Text7
  std::string aircraftTitle;     // Combo1
  std::string centerFill;        // Text14; on the B747 form the total fuel percentage
  std::string leftMainFill;      // Text8 (none on the B747 form)
  std::string rightMainFill;     // Text9 (none on the B747 form)
  std::string v1;
  std::string vr;
  std::string v2;
  bool engineOff = true;   // Check4
  bool callSpeed = true;   // Check3
  bool callList = true;    // Check2
  bool rateFlight = true;  // Check1
};

// A check box counts as on when it is ticked or greyed.
AdventureValues ReadAdventureValues(toolkit::Form& form);

}  // namespace kestrune::builder
