/*
 * Wires the forms together and decides which one the user sees. Start shows the setup form, whose
 * load handler reads the saved-flight folder from the configuration and either leaves that form up
 * for a choice or hands over to the main interface. From there the title in the saved flight
 * selects the aircraft form to open, and compiling an adventure can lead back. The folder, the
 * files and the application object are shared by all handlers, which capture this object and so
 * rely on it staying in place.
 */
#include "program.h"

#include <stdexcept>

#include "builder/adventure_files.h"
#include "builder/compile.h"
#include "designs.h"
#include "flightfiles/load_step.h"
#include "flightfiles/saved_flight.h"
#include "performance/profiles.h"
#include "performance/tank_rules.h"

namespace kestrune::shell {
namespace {

// Must be in upper case, because only the user's side of the comparison is raised.
constexpr std::string_view kFolderName = "FLIGHT SIMULATOR FILES";
constexpr std::string_view kRootFolder = "C:\\";

// The order in which the main interface tries the fleet's titles.
constexpr std::array<std::string_view, 6> kTitleOrder{"B777", "MD80", "A320", "B747", "B767", "md11"};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool NamesTheSavedFlightFolder(std::string_view folder) {
  // The name alone is refused too; something must precede it. "C:\Flight Simulator Files" has 25
  // characters, and its last 22 are compared regardless of case.
  if (folder.size() <= kFolderName.size()) return false;
  const std::string_view tail = folder.substr(folder.size() - kFolderName.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (Upper(tail[i]) != kFolderName[i]) return false;
  return true;
}

}  // namespace

Program::Program(toolkit::MessagePresenter& presenter, std::function<void(int)> end,
                 char decimalSeparator, std::filesystem::path workingFolder)
    : app_(presenter, std::move(end), decimalSeparator), files_(std::move(workingFolder)) {
  setupForm_ = std::make_unique<toolkit::Form>(app_, SetupFormDesign());
  setupForm_->SetBinder([this](toolkit::Form& form) {
    form.Command("Command1").SetClickHandler([this] { SetSavedFlightFolder(); });
  });
  setupForm_->SetLoadHandler([this] { StartUp(); });

  mainInterface_ = std::make_unique<toolkit::Form>(app_, MainInterfaceDesign());
  mainInterface_->SetBinder([this](toolkit::Form& form) {
    form.Command("Command3").SetClickHandler([this] { OpenAircraftForm(); });
    form.Command("Command4").SetClickHandler([this] { app_.ShowMessage(builder::kLoadFirst); });
    form.Command("Command5").SetClickHandler([this] { app_.End(0); });
  });

  for (std::size_t i = 0; i < kAircraftForms.size(); ++i) {
    aircraftForms_[i] = std::make_unique<toolkit::Form>(app_, AircraftFormDesign(kAircraftForms[i]));
    aircraftForms_[i]->SetBinder([this](toolkit::Form& form) { BindAircraftForm(form); });
  }
}

Program::~Program() = default;

void Program::Start() {
  app_.Run([this] { setupForm_->Show(); });
  // A start that failed before any window appeared has nothing to go on with.
  if (!app_.Ended() && !app_.AnyFormVisible()) app_.End(1);
}

toolkit::Form& Program::FormNamed(std::string_view name) {
  toolkit::Form* form = app_.FindForm(name);
  if (!form) throw std::logic_error("no form " + std::string(name));
  return *form;
}

void Program::BindAircraftForm(toolkit::Form& form) {
  // Capturing the form by reference works because each form is held by a unique_ptr and keeps its
  // address. The same step serves the form's loading and its Command7 button.
  auto load = [this, &form] { flightfiles::LoadFlightPlan(form, files_, savedFlightFolder_); };
  form.SetLoadHandler(load);
  form.Command("Command7").SetClickHandler(load);
  form.Command("Command2").SetClickHandler([this, &form] {
    builder::CompileAdventure(form, files_, savedFlightFolder_,
                              [this](toolkit::Form& caller) { ShowMainInterface(caller); });
  });
  form.Command("Command5").SetClickHandler([this] { app_.End(0); });
  for (std::string_view box : {performance::kCentreTankBox, performance::kLeftTankBox,
                               performance::kRightTankBox}) {
    // The B747 form has no left and right tank boxes.
    if (!form.Has(box)) continue;
    form.Text(box).SetChangeHandler([&form, box] { performance::TankFillChanged(form, box); });
  }
}

void Program::StartUp() {
  try {
    // Opened only to prove that the template can be read, so a missing one stops the program at
    // start-up and not in the middle of a compile.
    files_.OpenForReading(builder::kScriptTemplateHead).Close();
    flightfiles::LineReader config = files_.OpenForReading(kConfigFile);
    if (config.AtEnd()) throw flightfiles::FileError(std::string(kConfigFile), "holds no line");
    savedFlightFolder_.assign(config.ReadLine());
    // A folder name must be whole, or it would name another folder.
    config.ReadRestOfLine([this](std::string_view part) { savedFlightFolder_.append(part); });
  } catch (const flightfiles::FileError& error) {
    app_.ShowMessage("Kestrune cannot start: " + std::string(error.what()) + ".");
    app_.End(1);
    return;
  }
  // No folder chosen yet: the setup form stays up, with its list starting at the root.
  if (savedFlightFolder_ == kNoFolder) {
    setupForm_->Folders("Dir1").SetFolder(kRootFolder);
    return;
  }
  ShowMainInterface(*setupForm_);
}

void Program::SetSavedFlightFolder() {
  const std::string folder = setupForm_->Folders("Dir1").Folder();
  if (!NamesTheSavedFlightFolder(folder)) {
    app_.ShowMessage(kIncorrectPath);
    return;
  }
  // The list gives the folder without a closing backslash, while the stored form has one, so that
  // start-up reads back the same text that is used now.
  const std::string configured = folder + "\\";
  try {
    flightfiles::LineWriter config = files_.OpenForWriting(kConfigFile);
    config.WriteLine(configured);
    config.Commit();
  } catch (const flightfiles::FileError& error) {
    app_.ShowMessage("The saved-flight folder was not stored: " + std::string(error.what()));
    return;
  }
  // Set only after the commit, so a failed write leaves the folder in use unchanged.
  savedFlightFolder_ = configured;
  ShowMainInterface(*setupForm_);
}

void Program::OpenAircraftForm() {
  std::string title;
  try {
    title = flightfiles::ReadAircraftTitle(files_, savedFlightFolder_);
  } catch (const flightfiles::FileError&) {
    app_.ShowMessage(flightfiles::kSavedFlightMissing);
    return;
  }
  bool shown = false;
  for (std::string_view formName : kTitleOrder) {
    // Each name in kTitleOrder needs a profile, as the pointer is used unchecked. The title must
    // match exactly; if none does, the main interface simply stays.
    if (performance::ProfileByForm(formName)->title != title) continue;
    FormNamed(formName).Show();
    shown = true;
  }
  // Showing a form runs its load step, which may end the program; nothing is hidden then.
  if (shown && !app_.Ended()) mainInterface_->Hide();
}

void Program::ShowMainInterface(toolkit::Form& caller) {
  caller.Hide();
  mainInterface_->Show();
}

}  // namespace kestrune::shell
