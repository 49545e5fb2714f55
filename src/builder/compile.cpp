#include "compile.h"

namespace kestrune::builder {

void CompileAdventure(toolkit::Form&, const flightfiles::LineFiles&, std::string_view,
                      const std::function<void(toolkit::Form&)>&) {}

}  // namespace kestrune::builder
