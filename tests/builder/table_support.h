// What the builder's table tests share: a form's values and test names from cases.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "builder/adventure_values.h"

namespace kestrune::builder {

// Names a table's test after its case.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

// An A320 form after a load and a few edits, every option on.
inline AdventureValues SampleValues() {
  AdventureValues values;
  values.planName = "PLAN7";
  values.routeType = "IFR";
  values.cruisingAltitude = "35000";
  values.departureName = "Frankfurt Main";
  values.destinationName = "Wien Schwechat";
  values.aircraftTitle = "Airbus A320-200 Veltrana";
  values.centerFill = "80";
  values.leftMainFill = "37.5";
  values.rightMainFill = "";
  values.v1 = "131";
  values.vr = "142";
  values.v2 = "157";
  return values;
}

}  // namespace kestrune::builder
