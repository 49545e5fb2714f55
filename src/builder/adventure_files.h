// The names of the files the compile reads and writes, Windows-style as the program addresses
// them: a name without a folder lies in the working folder.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "flightfiles/flight_plan.h"
#include "flightfiles/line_files.h"
#include "flightfiles/saved_flight.h"

namespace kestrune::builder {

inline constexpr std::string_view kScriptTemplateHead = "lib\\veltrana.abl";
inline constexpr std::string_view kScriptTemplateTail = "lib\\veltrana2.abl";

using flightfiles::FlightPlanFile;
using flightfiles::SavedFlightFile;
std::string CompiledFlightFile(std::string_view planName);
std::string PlanWorkingCopy(std::string_view planName);
std::string AdventureScript(std::string_view planName);

// A file of the compile: its name resolved once, and which file it is when it exists.
struct CompileFile {
  flightfiles::ResolvedName name;
  std::optional<flightfiles::platform::FileIdentity> identity;

  // Both reach one existing file, whatever the spelling or the links.
  bool SameAs(const CompileFile& other) const { return identity && identity == other.identity; }
};

// Every file the compile reads and writes, resolved once for the whole compile.
struct CompileFiles {
  CompileFile savedFlight;
  CompileFile templateHead;
  CompileFile templateTail;
  CompileFile compiledFlight;
  CompileFile workingCopy;
  CompileFile plan;
  CompileFile script;
};
CompileFiles ResolveCompileFiles(const flightfiles::LineFiles& files, std::string_view savedFlightFolder,
                                 std::string_view planName);

// The next line, or none when the file is at its end. The view lasts until the next read.
std::optional<std::string_view> NextLine(flightfiles::LineReader& in);
// Writes line, the one just read from in, whole to each writer: a cut line's rest is read and
// written in pieces.
void CopyLine(flightfiles::LineReader& in, std::string_view line,
              std::span<flightfiles::LineWriter> outs);
inline void CopyLine(flightfiles::LineReader& in, std::string_view line,
                     flightfiles::LineWriter& out) {
  CopyLine(in, line, {&out, 1});
}
// Copies the lines from here on to the end of in's buffer that end in CRLF and carry none of
// keys, at once; stops before the first other line.
inline void CopyPassedLines(flightfiles::LineReader& in, flightfiles::LineWriter& out,
                            const flightfiles::KeySet& keys) {
  if (const std::string_view run = in.PassLines(keys); !run.empty()) out.WritePart(run);
}
// Copies every line that is left.
void CopyRest(flightfiles::LineReader& in, flightfiles::LineWriter& out);

// The compile's outputs, in the order they replace their files: the compiled flight, which the
// simulator lists as the adventure, after the script it runs; the pilot's own flight plan last.
enum class Output { PlanWorkingCopy, Script, CompiledFlight, FlightPlan, Count };

// Outputs written whole and synced, each in its temporary file, until ReplaceAll puts them in
// place. Those never replaced are removed with it.
class PreparedFiles {
 public:
  void Add(Output output, flightfiles::LineWriter writer);
  void ReplaceAll();

 private:
  std::array<std::optional<flightfiles::LineWriter>, static_cast<std::size_t>(Output::Count)>
      writers_;
};

}  // namespace kestrune::builder
