// A working folder with a saved-flight folder below it, for the readers' tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "flightfiles/line_files.h"
#include "testing/temp_folder.h"

namespace kestrune::flightfiles {

class ReadingFixture : public ::testing::Test {
 protected:
  // As the setup form stores it: relative here, with its closing "\".
  static constexpr std::string_view kFolder = "Flight Simulator Files\\";

  void WriteSavedFlight(const std::vector<std::string>& lines) const { WriteSavedFlightBytes(testing::CrLf(lines)); }
  void WriteSavedFlightBytes(std::string_view bytes) const { folder.Write(Below("veltrana.FLT"), bytes); }
  void WritePlan(std::string_view planName, const std::vector<std::string>& lines) const {
    WritePlanBytes(planName, testing::CrLf(lines));
  }
  void WritePlanBytes(std::string_view planName, std::string_view bytes) const {
    folder.Write(Below(std::string(planName) + ".pln"), bytes);
  }

  testing::TempFolder folder;
  LineFiles files{folder.Path()};

 private:
  static std::string Below(std::string_view name) { return "Flight Simulator Files/" + std::string(name); }
};

}  // namespace kestrune::flightfiles
