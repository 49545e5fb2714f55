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
      if (SameFile(files.Resolve(output), files.Resolve(input)))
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
    PreparedFiles outputs;
    RewriteSavedFlight(files, savedFlightFolder, values, performance::ProfileOf(form).tankBlock,
                       outputs);
    RewriteFlightPlan(files, savedFlightFolder, values, outputs);
    WriteAdventureScript(files, values, outputs);
    outputs.ReplaceAll();
  } catch (const flightfiles::FileError& error) {
    // No file changed, unless a rename failed: then those before it are new, the rest old.
    app.ShowMessage(std::string(kNotCompiled) + error.what());
    return;
  }
  app.ShowMessage(kCompiled);
}

}  // namespace kestrune::builder
