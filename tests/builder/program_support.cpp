/*
 * Builds the expected files and the starting state for the compile tests, and records folders and
 * forms so that two moments can be compared. The expected lines match what LoadPlan sets up, so a
 * change to its fills or plan name has to be carried into CompiledFlight.
 */
#include "program_support.h"

namespace kestrune::builder {

// Folders themselves are not recorded, so an empty one that appears or goes makes no difference to
// a comparison.
FileTree Snapshot(const std::filesystem::path& folder) {
  FileTree tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      tree[entry.path().lexically_relative(folder).string()] = testing::ReadBytes(entry.path());
  }
  return tree;
}

std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The marker may stand anywhere in the file name. The bare name is returned, without the
    // subfolder it was found in.
    if (name.find(".kestrune-") != std::string::npos) found.push_back(name);
  }
  return found;
}

std::map<std::string, std::string> Boxes(toolkit::Form& form) {
  std::map<std::string, std::string> boxes;
  for (const toolkit::ControlDesign& control : form.Design().controls) {
    switch (control.kind) {
      case toolkit::ControlKind::TextBox:
      case toolkit::ControlKind::ComboBox:
        boxes[control.name] = form.Text(control.name).Text();
        break;
      case toolkit::ControlKind::CheckBox:
        // The state is kept as a number so that greyed stays distinct from checked and clear.
        boxes[control.name] = std::to_string(static_cast<int>(form.Check(control.name).State()));
        break;
      default:
        break;
    }
  }
  return boxes;
}

void LoadPlan(testing::ProgramDriver& driver, std::string_view title) {
  driver.WriteSavedFlight(testing::SavedFlight("PLAN", title, "50", "60", "70"));
  driver.WritePlan("PLAN", testing::FlightPlan());
  // Comes last because the load reads the two files written above.
  driver.StartAndLoad();
}

// Tests patch these lines by position and cut them after [Fuel] at position 8, so a line added or
// moved here shifts their indexes. The engine and switch lines are those of a stopped engine.
Lines CompiledFlight(std::string_view title) {
  const std::string aircraft(title);
  return {"[Main]",
          "ABLSCRIPT=LIB\\PLAN",
          "Title=PLAN",
          "Description=IFR Flight from Frankfurt Main To Wien Schwechat at 35000 feet. "
          "Aircraft used: " + aircraft + " Created with TORVIK Ver. 1.0",
          "[GPS]",
          "FILENAME=FLIGHTS\\MYFLTS\\PLAN",
          "[Sim.0]",
          "Aircraft=" + aircraft,
          "[Fuel]",
          "Center=70",
          "LeftMain=50",
          "RightMain=60",
          "[Engine Parameters.1.0]",
          "Pct Engine RPM=0.000000",
          "[Avionics]",
          "BatterySwitch=FALSE",
          "AvionicsSwitch=FALSE"};
}

Lines Script(const std::string& v1, const std::string& vr, const std::string& v2,
             const Lines& options) {
  Lines script{"// adventure head", "BEGIN", "nV1=" + v1 + ";", "nVr=" + vr + ";", "nV2=" + v2 + ";"};
  script.insert(script.end(), options.begin(), options.end());
  script.push_back("END");
  script.push_back("// adventure tail");
  return script;
}

}  // namespace kestrune::builder
