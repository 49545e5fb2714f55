// The eight form designs: the setup form, the main interface and the six aircraft forms, the
// last as one design with the differences of each form applied.
#pragma once

#include <array>
#include <string_view>

#include "toolkit/design.h"

namespace kestrune::shell {

inline constexpr std::array<std::string_view, 6> kAircraftForms{"A320", "B747", "MD80",
                                                                 "md11", "B777", "B767"};

toolkit::FormDesign SetupFormDesign();
toolkit::FormDesign MainInterfaceDesign();
toolkit::FormDesign AircraftFormDesign(std::string_view form);

}  // namespace kestrune::shell
