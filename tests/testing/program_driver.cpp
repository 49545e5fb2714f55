/*
 * Supplies the tests with a complete program in a working folder of its own, plus sample files to
 * load. The constructor lays down what a normal start needs but no saved flight, so tests without
 * one see the missing-file path. Files are written first, then Start builds the program, and forms
 * can be used after that.
 */
#include "testing/program_driver.h"

namespace kestrune::testing {

ProgramDriver::ProgramDriver(char decimalSeparator) : decimalSeparator_(decimalSeparator) {
  work_.WriteLines("lib/veltrana.abl", {"// adventure head", "BEGIN"});
  work_.WriteLines("lib/veltrana2.abl", {"END", "// adventure tail"});
  std::filesystem::create_directories(SavedFlightFolder());
  WriteConfig(CrLf({SavedFlightFolderText()}));
}

// Ends in a backslash like the line the setup form writes.
std::string ProgramDriver::SavedFlightFolderText() const {
  return SavedFlightFolder().string() + "\\";
}

void ProgramDriver::WriteSavedFlight(const std::vector<std::string>& lines) const {
  work_.WriteLines("Flight Simulator Files/veltrana.FLT", lines);
}

// An empty plan name gives ".pln", the file looked for when a saved flight names no plan.
void ProgramDriver::WritePlan(std::string_view planName, const std::vector<std::string>& lines) const {
  work_.WriteLines("Flight Simulator Files/" + std::string(planName) + ".pln", lines);
}

void ProgramDriver::WriteFlightAndPlan(std::string_view planName, std::string_view title,
                                       std::string_view left, std::string_view right,
                                       std::string_view centre) const {
  WriteSavedFlight(SavedFlight(planName, title, left, right, centre));
  WritePlan(planName, FlightPlan());
}

void ProgramDriver::Start() {
  program_ = std::make_unique<shell::Program>(
      presenter,
      [this](int status) {
        ended_ = true;
        exitStatus_ = status;
      },
      decimalSeparator_, work_.Path());
  program_->Start();
}

void ProgramDriver::Type(std::string_view form, std::string_view box, std::string_view text) {
  toolkit::TextBox& target = Form(form).Text(box);
  target.Edit("");
  // Sends every prefix, so "70" arrives as "7" and "70" and the box's rule runs for both. Prefixes
  // come from the argument, not from what the box shows after a correction.
  for (std::size_t i = 1; i <= text.size(); ++i) target.Edit(std::string(text.substr(0, i)));
}

std::vector<std::string> ProgramDriver::StartAndLoad() {
  Start();
  Click("Form2", "Command3");
  return presenter.TakeMessages();
}

Shown FuelAndSpeeds(ProgramDriver& driver, std::string_view form) {
  return {driver.Text(form, "FuelOnBoard"), driver.Text(form, "V1"), driver.Text(form, "Vr"),
          driver.Text(form, "V2")};
}

std::vector<std::string> SavedFlight(std::string_view planName, std::string_view title,
                                     std::string_view left, std::string_view right,
                                     std::string_view centre) {
  return {"[Main]",
          "Title=Old title",
          "Description=Old description",
          "[GPS]",
          "FILENAME=FLIGHTS\\MYFLTS\\" + std::string(planName),
          "[Sim.0]",
          "Aircraft=" + std::string(title),
          "[Fuel]",
          "Center=" + std::string(centre),
          "LeftMain=" + std::string(left),
          "RightMain=" + std::string(right),
          "[Engine Parameters.1.0]",
          "Pct Engine RPM=0.654321",
          "[Avionics]",
          "BatterySwitch=TRUE",
          "AvionicsSwitch=TRUE"};
}

std::vector<std::string> FlightPlan(std::string_view cruisingAltitude) {
  return {"[flightplan]",
          "title=EDDF to LOWW",
          "type=IFR",
          "cruising_altitude=" + std::string(cruisingAltitude),
          "departure_id=EDDF, N50* 1.97', E8* 34.21', +000364.00",
          "departure_position=25R",
          "destination_id=LOWW, N48* 6.65', E16* 34.15', +000600.00",
          "departure_name=Frankfurt Main",
          "destination_name=Wien Schwechat"};
}

}  // namespace kestrune::testing
