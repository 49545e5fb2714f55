/*
 * Prepares the flight plan with its new altitude and the script with the form's values, leaving
 * both in PreparedFiles for the caller to put in place. The plan is read once and written to one
 * or two writers in the same pass. The script is built strictly in sequence: head, variables,
 * tail.
 */
#include "plan_and_script.h"

#include <array>
#include <span>
#include <vector>

#include "adventure_files.h"
#include "flightfiles/key_lines.h"

namespace kestrune::builder {
namespace {

using flightfiles::LineReader;
using flightfiles::LineWriter;

// The key searched for is shorter than the one written, so a line carrying it is replaced whole,
// whatever followed.
constexpr std::string_view kCruisingLine = "cruising";
constexpr std::string_view kCruisingAltitudeKey = "cruising_altitude=";

// The line after a replaced one is copied untested.
void CopyWithCruisingAltitude(LineReader& in, std::span<LineWriter> outs, std::string_view altitude) {
  while (!in.AtEnd()) {
    std::string_view line = in.ReadLine();
    if (flightfiles::CarriesKey(line, kCruisingLine)) {
      for (LineWriter& out : outs) out.WriteLine({kCruisingAltitudeKey, altitude});
      // Of three cruising lines in a row, the first is replaced, the second is copied as it
      // stands, and the third is tested afresh and replaced.
      const std::optional<std::string_view> next = NextLine(in);
      if (!next) return;  // the plan ended on the replaced line
      line = *next;
    }
    CopyLine(in, line, outs);
  }
}

struct SpeedLine {
  std::string_view name;
  const std::string AdventureValues::*speed;
};

struct OptionLine {
  std::string_view name;
  bool AdventureValues::*on;
};

constexpr std::array<SpeedLine, 3> kSpeedLines{{
    {"nV1=", &AdventureValues::v1},
    {"nVr=", &AdventureValues::vr},
    {"nV2=", &AdventureValues::v2},
}};

constexpr std::array<OptionLine, 3> kOptionLines{{
    {"CallSpeed = ", &AdventureValues::callSpeed},
    {"CallList = ", &AdventureValues::callList},
    {"RateFlight = ", &AdventureValues::rateFlight},
}};

// A v1 of 141 gives "nV1=141;" and a ticked Check3 gives "CallSpeed = 1;". The spacing comes from
// the names in the tables, speeds first, then options.
void WriteVariables(LineWriter& script, const AdventureValues& values) {
  for (const SpeedLine& line : kSpeedLines) script.WriteLine({line.name, values.*(line.speed), ";"});
  for (const OptionLine& line : kOptionLines)
    script.WriteLine({line.name, values.*(line.on) ? "1;" : "0;"});
}

}  // namespace

void RewriteFlightPlan(const flightfiles::LineFiles& files, const CompileFiles& paths,
                       const AdventureValues& values, PreparedFiles& outputs) {
  LineReader in = files.OpenForReading(paths.plan.name);
  std::vector<LineWriter> outs;
  // The plan's writer stays at the front and the working copy's, if there is one, at the back; the
  // Add calls below rely on this.
  outs.push_back(files.OpenForWriting(paths.plan.name));
  // When the working folder is the saved-flight folder the working copy is the plan itself.
  const bool apart = !paths.workingCopy.SameAs(paths.plan);
  // A working copy that does not exist yet has no identity and so counts as apart. When both names
  // reach one file, a single writer serves it, and no second output replaces the first.
  if (apart) outs.push_back(files.OpenForWriting(paths.workingCopy.name));
  CopyWithCruisingAltitude(in, outs, values.cruisingAltitude);
  // The reader lets go of the plan before ReplaceAll puts the new one in its place; on Windows an
  // open file can block that.
  in.Close();
  if (apart) outputs.Add(Output::PlanWorkingCopy, std::move(outs.back()));
  outputs.Add(Output::FlightPlan, std::move(outs.front()));
}

void WriteAdventureScript(const flightfiles::LineFiles& files, const CompileFiles& paths,
                          const AdventureValues& values, PreparedFiles& outputs) {
  LineReader head = files.OpenForReading(paths.templateHead.name);
  LineWriter script = files.OpenForWriting(paths.script.name);
  // Copying by lines ends the head's last line even if the template lacks an end there, so the
  // first variable starts on its own line.
  CopyRest(head, script);
  head.Close();
  WriteVariables(script, values);
  LineReader tail = files.OpenForReading(paths.templateTail.name);
  CopyRest(tail, script);
  tail.Close();
  outputs.Add(Output::Script, std::move(script));
}

// Resolves the names anew at each call; steps that must agree on their files share one
// CompileFiles through the other overload.
void RewriteFlightPlan(const flightfiles::LineFiles& files, std::string_view savedFlightFolder,
                       const AdventureValues& values, PreparedFiles& outputs) {
  RewriteFlightPlan(files, ResolveCompileFiles(files, savedFlightFolder, values.planName), values, outputs);
}

void WriteAdventureScript(const flightfiles::LineFiles& files, const AdventureValues& values,
                          PreparedFiles& outputs) {
  // The script's files lie in the working folder whatever the saved-flight folder.
  WriteAdventureScript(files, ResolveCompileFiles(files, "", values.planName), values, outputs);
}

}  // namespace kestrune::builder
