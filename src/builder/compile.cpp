#include "compile.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "adventure_files.h"
#include "adventure_values.h"
#include "flightfiles/paths.h"
#include "performance/profiles.h"
#include "performance/tank_rules.h"
#include "plan_and_script.h"
#include "saved_flight_rewrite.h"

namespace kestrune::builder {
namespace {

// Two names that reach one existing file, whatever the spelling or the links.
bool SameFile(const flightfiles::LineFiles& files, std::string_view a, std::string_view b) {
  std::error_code ec;
  return std::filesystem::equivalent(files.Resolve(a), files.Resolve(b), ec) && !ec;
}

// Why the compile must not write for this plan name, or none: a name that would leave the
// folders, or an output that is one of the files the compile reads (the flight plan, which is
// rewritten through its working copy, apart).
std::optional<std::string> RefusalOf(const flightfiles::LineFiles& files,
                                     std::string_view savedFlightFolder,
                                     std::string_view planName) {
  if (!flightfiles::IsSafePlanName(planName)) {
    return std::string(kNotCompiled) + "the plan name " + std::string(planName) +
           " would name a file outside the working and saved-flight folders";
  }
  const std::array<std::string, 3> inputs{SavedFlightFile(savedFlightFolder),
                                          std::string(kScriptTemplateHead),
                                          std::string(kScriptTemplateTail)};
  const std::array<std::string, 4> outputs{
      CompiledFlightFile(planName), PlanWorkingCopy(planName),
      FlightPlanFile(savedFlightFolder, planName), AdventureScript(planName)};
  for (const std::string& output : outputs) {
    for (const std::string& input : inputs) {
      if (SameFile(files, output, input))
        return std::string(kNotCompiled) + output + " would overwrite " + input;
    }
  }
  return std::nullopt;
}

}  // namespace

void CompileAdventure(toolkit::Form& form, const flightfiles::LineFiles& files,
                      std::string_view savedFlightFolder,
                      const std::function<void(toolkit::Form&)>& showMainInterface) {
  toolkit::Application& app = form.App();
  if (form.Text("Text1").Text().empty()) {
    app.ShowMessage(kLoadFirst);
    return;
  }
  if (!performance::ProfileByTitle(form.Text("Combo1").Text())) {
    app.ShowMessage(kNotFleetAircraft);
    showMainInterface(form);
    return;
  }
  const AdventureValues values = ReadAdventureValues(form);
  if (const auto refusal = RefusalOf(files, savedFlightFolder, values.planName)) {
    app.ShowMessage(*refusal);
    return;
  }
  try {
    RewriteSavedFlight(files, savedFlightFolder, values, performance::ProfileOf(form).tankBlock);
    RewriteFlightPlan(files, savedFlightFolder, values);
    WriteAdventureScript(files, values);
  } catch (const flightfiles::FileError& error) {
    // The writers that finished keep their files; the one that failed left its target as it was.
    app.ShowMessage(std::string(kNotCompiled) + error.what());
    return;
  }
  app.ShowMessage(kCompiled);
}

}  // namespace kestrune::builder
