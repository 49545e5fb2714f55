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
std::string LeavesTheFolders(std::string_view planName) {
  return std::string(kNotCompiled) + "the plan name " + std::string(planName) +
         " would name a file outside the working and saved-flight folders";
}

// Why the compile must not write, or none: an output that is one of the files the compile
// reads (the flight plan, which is rewritten through its working copy, apart).
std::optional<std::string> OverwriteRefusal(const CompileFiles& paths) {
  const std::array<const CompileFile*, 3> inputs{&paths.savedFlight, &paths.templateHead, &paths.templateTail};
  const std::array<const CompileFile*, 4> outputs{&paths.compiledFlight, &paths.workingCopy, &paths.plan,
                                                  &paths.script};
  for (const CompileFile* output : outputs) {
    for (const CompileFile* input : inputs) {
      if (output->SameAs(*input))
        return std::string(kNotCompiled) + output->name.name + " would overwrite " + input->name.name;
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
  // A name that leaves the folders is refused before any file it names is looked at.
  if (!flightfiles::IsSafePlanName(values.planName)) {
    app.ShowMessage(LeavesTheFolders(values.planName));
    return;
  }
  const CompileFiles paths = ResolveCompileFiles(files, savedFlightFolder, values.planName);
  if (const auto refusal = OverwriteRefusal(paths)) {
    app.ShowMessage(*refusal);
    return;
  }
  try {
    PreparedFiles outputs;
    RewriteSavedFlight(files, paths, values, performance::ProfileOf(form).tankBlock, outputs);
    RewriteFlightPlan(files, paths, values, outputs);
    WriteAdventureScript(files, paths, values, outputs);
    outputs.ReplaceAll();
  } catch (const flightfiles::FileError& error) {
    // No file changed, unless a rename failed: then those before it are new, the rest old.
    app.ShowMessage(std::string(kNotCompiled) + error.what());
    return;
  }
  app.ShowMessage(kCompiled);
}

}  // namespace kestrune::builder
