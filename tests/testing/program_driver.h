// Runs the whole program headless in a temporary working folder, recording every message.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"
#include "testing/temp_folder.h"

namespace kestrune::testing {

// Records each message; a test may act while "the box is up" through whileShown.
class RecordingPresenter : public toolkit::MessagePresenter {
 public:
  void Present(std::string_view text) override {
    messages.emplace_back(text);
    if (whileShown) whileShown(text);
  }
  std::vector<std::string> TakeMessages() { return std::exchange(messages, {}); }

  std::vector<std::string> messages;
  std::function<void(std::string_view)> whileShown;
};

class ProgramDriver {
 public:
  // The working folder holds "lib\veltrana.abl" and "lib\veltrana2.abl" and a "veltrana.ini"
  // naming its "Flight Simulator Files" folder, unless a test writes its own.
  explicit ProgramDriver(char decimalSeparator = '.');

  TempFolder& Work() { return work_; }
  // The saved-flight folder as the ini names it, with its closing "\".
  std::string SavedFlightFolderText() const;
  std::filesystem::path SavedFlightFolder() const { return work_ / "Flight Simulator Files"; }
  void WriteSavedFlight(const std::vector<std::string>& lines) const;
  void WritePlan(std::string_view planName, const std::vector<std::string>& lines) const;
  void WriteConfig(std::string_view bytes) const { work_.Write("veltrana.ini", bytes); }
  // The saved flight of SavedFlight(...) and, under its plan name, the plan of FlightPlan().
  void WriteFlightAndPlan(std::string_view planName, std::string_view title, std::string_view left,
                          std::string_view right, std::string_view centre) const;

  // Makes the program and starts it.
  void Start();
  shell::Program& Program() { return *program_; }
  toolkit::Form& Form(std::string_view name) { return program_->FormNamed(name); }
  std::string Text(std::string_view form, std::string_view box) { return Form(form).Text(box).Text(); }
  void Click(std::string_view form, std::string_view button) { Form(form).Command(button).Click(); }
  // The pilot types text into a box one character at a time, after clearing it.
  void Type(std::string_view form, std::string_view box, std::string_view text);
  // Starts, opens the main interface's "Load Flight Plan" and returns the messages so far.
  std::vector<std::string> StartAndLoad();

  bool Ended() const { return ended_; }
  int ExitStatus() const { return exitStatus_; }

  RecordingPresenter presenter;

 private:
  TempFolder work_;
  char decimalSeparator_;
  bool ended_ = false;
  int exitStatus_ = 0;
  std::unique_ptr<shell::Program> program_;
};

// What an aircraft form shows of fuel on board and the take-off speeds.
struct Shown {
  std::string fuel, v1, vr, v2;
  friend bool operator==(const Shown&, const Shown&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << s.fuel << " " << s.v1 << "/" << s.vr << "/" << s.v2;
  }
};
Shown FuelAndSpeeds(ProgramDriver& driver, std::string_view form);

// A saved flight with a GPS section naming planName, the title and three tank lines.
std::vector<std::string> SavedFlight(std::string_view planName, std::string_view title,
                                     std::string_view left, std::string_view right,
                                     std::string_view centre);
// A flight plan with every key the load reads.
std::vector<std::string> FlightPlan(std::string_view cruisingAltitude = "35000");

}  // namespace kestrune::testing
