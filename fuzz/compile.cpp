// The whole compile through the program against the plain model: a form loaded from any saved
// flight and plan, the pilot's edits and options, then "Compile Adventure". Its guards, its
// message, and every file it writes (compiled flight, plan, working copy, script) as the model
// gives them; a compile that does not succeed changes no file.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "model_compile.h"
#include "program_support.h"

namespace {

using namespace kestrune;

constexpr std::string_view kCompiledFlight = "FUZZ.flt";
constexpr std::string_view kWorkingCopy = "FUZZ.pln";
constexpr std::string_view kScript = "lib/FUZZ.abl";
constexpr std::string_view kSections = "\n%%\n";  // between saved flight, plan and edits

constexpr std::array<std::string_view, 6> kFleet{"Airbus A320-200 Veltrana", "Boeing 747-400 Veltrana",
                                                 "MD-80 Veltrana", "MD-11 Veltrana",
                                                 "Boeing 777-300 Veltrana", "Boeing 767-300 Veltrana"};

// Compares whole titles, case included, so a title with one extra space is already outside the
// fleet.
bool IsFleetTitle(std::string_view title) {
  for (std::string_view fleet : kFleet)
    if (title == fleet) return true;
  return false;
}

// Picks the tank block the model writes for a form; any form name but these two gets the
// three-tank block.
model::Block BlockOf(std::string_view form) {
  if (form == "md11") return model::Block::Md11;
  return form == "B747" ? model::Block::B747 : model::Block::ThreeTank;
}

// Cuts the text before the first separator off the front of rest and moves rest past it:
// "a\n%%\nb" gives "a" and leaves "b". Without a separator the whole of rest is the section and
// rest becomes empty, so later calls give empty sections.
std::string_view NextSection(std::string_view& rest) {
  const std::size_t end = rest.find(kSections);
  const std::string_view section = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kSections.size());
  return section;
}

// The pilot's edits, one "Box=text" a line; a box keeps its text before the first CR or LF.
void Edit(toolkit::Form& form, std::string_view edits) {
  constexpr std::array<std::string_view, 11> kEditable{"Text4", "Text8", "Text9", "Text14", "V1", "Vr",
                                                       "V2", "Text2", "Text12", "Text10", "Text11"};
  while (!edits.empty()) {
    const std::size_t end = edits.find('\n');
    const std::string_view line = edits.substr(0, end);
    edits = end == std::string_view::npos ? std::string_view() : edits.substr(end + 1);
    const std::size_t equals = line.find('=');
    // A line without "=" names no box and is passed over; only the first "=" divides, so "V1=a=b"
    // types "a=b".
    if (equals == std::string_view::npos) continue;
    const std::string_view box = line.substr(0, equals), text = line.substr(equals + 1);
    bool editable = false;
    for (std::string_view name : kEditable) editable = editable || name == box;
    // Forms differ in their boxes, so a name this form lacks is skipped, as is one outside the
    // list above.
    if (!editable || !form.Has(box)) continue;
    fuzz::Expect(form.Text(box).Edit(text), "an open box takes the pilot's edit");
    const std::string_view kept = text.substr(0, text.find_first_of("\r\n"));
    const std::string& shown = form.Text(box).Text();
    // A tank box may show "100" in place of what was typed; both outcomes pass here, and the model
    // later takes whichever text the box shows.
    const bool tank = box == "Text8" || box == "Text9" || box == "Text14";
    fuzz::Expect(shown == kept || (tank && shown == "100"), "a box holds the edit's first line");
  }
}

// Two bits of the byte set each box, the lowest pair Check4: 0 ticks, 1 greys, 2 and 3 untick. So
// 0x24 ticks Check4, greys Check3, unticks Check2 and ticks Check1.
void SetOptions(toolkit::Form& form, unsigned char byte) {
  constexpr std::array<std::string_view, 4> kChecks{"Check4", "Check3", "Check2", "Check1"};
  constexpr std::array<toolkit::CheckState, 4> kStates{toolkit::CheckState::Ticked, toolkit::CheckState::Greyed,
                                                       toolkit::CheckState::Unticked, toolkit::CheckState::Unticked};
  for (std::size_t i = 0; i < kChecks.size(); ++i) form.Check(kChecks[i]).SetState(kStates[(byte >> (2 * i)) & 3]);
}

// Takes the model's input from what the form shows after the edits, not from the raw input. A box
// the form lacks gives an empty string; the four checks are read without that test, so every form
// loaded here must have them.
model::FormValues ValuesOf(toolkit::Form& form) {
  auto text = [&form](std::string_view box) { return form.Has(box) ? form.Text(box).Text() : std::string(); };
  model::FormValues v;
  v.plan = text("Text1");
  v.route = text("Text3");
  v.altitude = text("Text4");
  v.departure = text("Text6");
  v.destination = text("Text7");
  v.title = text("Combo1");
  v.centre = text("Text14");
  v.left = text("Text8");
  v.right = text("Text9");
  v.v1 = text("V1");
  v.vr = text("Vr");
  v.v2 = text("V2");
  v.engineOff = form.Check("Check4").IsOn();
  v.callSpeed = form.Check("Check3").IsOn();
  v.callList = form.Check("Check2").IsOn();
  v.rateFlight = form.Check("Check1").IsOn();
  return v;
}

// Every file an earlier compile wrote, whatever its plan name: a "fuzz.flt" left over would take
// the place of FUZZ.flt, since names that differ only in case reach the same file.
void RemoveOutputs(const testing::TempFolder& folder) {
  // Names are kept only on an exact match, case included; folders are left alone.
  const auto removeFilesBut = [](const std::filesystem::path& where, std::initializer_list<std::string_view> keep) {
    for (const auto& entry : std::filesystem::directory_iterator(where)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      if (std::find(keep.begin(), keep.end(), name) == keep.end()) std::filesystem::remove(entry.path());
    }
  };
  removeFilesBut(folder.Path(), {"veltrana.ini"});
  removeFilesBut(folder / "lib", {"veltrana.abl", "veltrana2.abl"});
}

// What the compile may change, as it stood before.
struct Files {
  // A missing file reads as "(none)", so a file that appears or vanishes also makes two snapshots
  // differ. The values go in by position and must follow the order of the members below.
  static Files Now(const fuzz::Scratch& scratch) {
    return {scratch.Read(fuzz::kSavedFlightPath), scratch.Read(fuzz::kPlanPath), scratch.Read(kCompiledFlight),
            scratch.Read(kWorkingCopy), scratch.Read(kScript)};
  }
  friend bool operator==(const Files&, const Files&) = default;
  std::string savedFlight, plan, compiledFlight, workingCopy, script;
};

}  // namespace

// Byte 0 picks the form and load settings, byte 1 the check boxes; the rest is saved flight, plan
// and edits, in that order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const fuzz::LoadChoice choice(data[0]);
  std::string_view rest = fuzz::Bytes(data + 2, size - 2);
  const std::string savedFlight = fuzz::ForLoad(choice, NextSection(rest));
  const std::string_view plan = NextSection(rest);
  // Whatever follows the second separator is edits, further separators included.
  const std::string_view edits = rest;

  const fuzz::Scratch& scratch = fuzz::TheScratch();
  const testing::TempFolder& folder = scratch.folder;
  fuzz::RunningProgram& running = fuzz::TheProgram(choice.separator);
  RemoveOutputs(folder);
  scratch.Write(fuzz::kSavedFlightPath, savedFlight);
  scratch.Write(fuzz::kPlanPath, plan);

  toolkit::Form& form = running.program.FormNamed(choice.profile.form);
  form.Close();
  form.Show();
  // A form that does not show after its load leaves nothing to compile, so the input ends here.
  if (!form.IsVisible()) {
    fuzz::Unload(running, form);
    return 0;
  }
  Edit(form, edits);
  SetOptions(form, data[1]);
  // Messages from the load and the edits must not count towards the single one expected of the
  // compile.
  running.recorder.messages.clear();

  // Both the values and the snapshot must be taken before the click, which may rewrite the files,
  // and before the form is unloaded.
  const model::FormValues values = ValuesOf(form);
  const Files before = Files::Now(scratch);
  form.Command("Command2").Click();
  fuzz::Expect(!running.ended, "the program runs on");
  // Messages and visibility are taken before Unload, so that nothing the unloading does can alter
  // what the checks below see.
  const std::vector<std::string> messages = std::exchange(running.recorder.messages, {});
  const bool formShown = form.IsVisible();
  fuzz::Unload(running, form);
  fuzz::Expect(messages.size() == 1, "one message");
  const std::string& message = messages.front();

  // The branches follow the order of the guards: with no plan name and a title outside the fleet,
  // the message about the plan is the one expected.
  if (values.plan.empty()) {
    fuzz::Expect(message == "Please, load the Flight Plan first!", "no plan name: load first");
  } else if (!IsFleetTitle(values.title)) {
    fuzz::Expect(message == "Cannot compile the Adventure. Please save the flight with veltrana Fleet",
                 "not a fleet title: refused");
    fuzz::Expect(!formShown && running.program.FormNamed("Form2").IsVisible(), "back to the main interface");
  } else if (values.plan != "FUZZ") {
    // Another spelling of FUZZ, or a name with folders, may reach files; the plan-name target
    // looks after where. Any other name has no plan, so the compile fails.
    if (fuzz::IsFuzzPlan(values.plan) || values.plan.find_first_of(std::string_view("\\/\0", 3)) != std::string::npos)
      return 0;
    fuzz::Expect(message != "Adventure compiled successfully!", "no plan: no success");
    const std::string compiledFlight = values.plan + ".flt";
    // The snapshots cover only the FUZZ names, so a compiled flight under another plan name needs
    // its own check.
    fuzz::Expect(!folder.Exists(compiledFlight), "no compiled flight without a plan");
  } else {
    fuzz::Expect(message == "Adventure compiled successfully!", "the compile succeeds");
    // Works from the input's own plan bytes, since the plan file has been rewritten by now.
    const std::string workingCopy = model::RewritePlan(plan, values.altitude);
    const Files expected{savedFlight, model::CopyLines(workingCopy),
                         model::SavedFlightRewrite(values, BlockOf(choice.profile.form)).Run(savedFlight),
                         workingCopy, model::Script(fuzz::kTemplateHead, fuzz::kTemplateTail, values)};
    // Compared one by one rather than with ==, so a failure names the file and shows where its
    // bytes part from the model's.
    const Files after = Files::Now(scratch);
    fuzz::ExpectSame(after.savedFlight, expected.savedFlight, "the saved flight as it was");
    fuzz::ExpectSame(after.compiledFlight, expected.compiledFlight, "the compiled flight as the model writes it");
    fuzz::ExpectSame(after.plan, expected.plan, "the plan as the model rewrites it");
    fuzz::ExpectSame(after.workingCopy, expected.workingCopy, "the working copy as the plan");
    fuzz::ExpectSame(after.script, expected.script, "the script as the model writes it");
    return 0;
  }
  // Reached by both refusals and by a plan name that has no plan; the successful compile has
  // returned above.
  fuzz::Expect(Files::Now(scratch) == before, "a compile that does not succeed changes no file");
  return 0;
}
