// The whole program without a screen: the eight forms, their events, start-up and navigation.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "flightfiles/line_files.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

namespace kestrune::shell {

inline constexpr std::string_view kConfigFile = "veltrana.ini";
inline constexpr std::string_view kNoFolder = "none";
inline constexpr std::string_view kIncorrectPath = "Incorrect Path";

class Program {
 public:
  // workingFolder: the folder the program was started in; relative files resolve against it.
  Program(toolkit::MessagePresenter& presenter, std::function<void(int)> end, char decimalSeparator,
          std::filesystem::path workingFolder);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // Creates the setup form and runs its start-up; it is shown unless start-up handed over.
  void Start();

  toolkit::Application& App() { return app_; }
  toolkit::Form& FormNamed(std::string_view name);
  flightfiles::LineFiles& Files() { return files_; }
  const std::string& SavedFlightFolder() const { return savedFlightFolder_; }

 private:
  void StartUp();
  void SetSavedFlightFolder();
  void OpenAircraftForm();
  void ShowMainInterface(toolkit::Form& caller);
  void BindAircraftForm(toolkit::Form& form);

  toolkit::Application app_;
  flightfiles::LineFiles files_;
  std::string savedFlightFolder_;
  std::unique_ptr<toolkit::Form> setupForm_;
  std::unique_ptr<toolkit::Form> mainInterface_;
  std::array<std::unique_ptr<toolkit::Form>, 6> aircraftForms_;
};

}  // namespace kestrune::shell
