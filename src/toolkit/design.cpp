/*
 * Looks up a control in a form design by name, giving the first match, or null without one.
 */
#include "design.h"

#include <algorithm>

namespace kestrune::toolkit {

const ControlDesign* FormDesign::Find(std::string_view control) const {
  auto it = std::find_if(controls.begin(), controls.end(),
                         [&](const ControlDesign& c) { return c.name == control; });
  return it == controls.end() ? nullptr : &*it;
}

}  // namespace kestrune::toolkit
