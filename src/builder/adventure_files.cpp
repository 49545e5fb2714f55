/*
 * Resolves the names of one compile, copies lines from readers to writers, and holds finished
 * outputs back until they can replace their files together. Resolution happens once up front, so
 * overwrite checks and file opening work from the same names. A line too long for the reader's
 * buffer travels in pieces, so no copy needs it whole in memory.
 */
#include "adventure_files.h"

#include <filesystem>
#include <utility>

namespace kestrune::builder {

std::string CompiledFlightFile(std::string_view planName) { return std::string(planName) + ".flt"; }

std::string PlanWorkingCopy(std::string_view planName) { return std::string(planName) + ".pln"; }

std::string AdventureScript(std::string_view planName) {
  return "lib\\" + std::string(planName) + ".abl";
}

namespace {

CompileFile Resolved(const flightfiles::LineFiles& files, std::string_view name) {
  flightfiles::ResolvedName resolved = files.ResolveName(name);
  // A name with a NUL reaches no file: the system would be asked about another.
  const bool missing = resolved.resolved.status.type() == std::filesystem::file_type::not_found ||
                       resolved.name.find('\0') != std::string::npos;
  // A missing file has no identity, so SameAs is false for it on either side. The path is read
  // here before the next line moves resolved away.
  auto identity = missing ? std::nullopt : flightfiles::platform::IdentityOf(resolved.resolved.path);
  return {std::move(resolved), identity};
}

}  // namespace

CompileFiles ResolveCompileFiles(const flightfiles::LineFiles& files, std::string_view savedFlightFolder,
                                 std::string_view planName) {
  return {Resolved(files, SavedFlightFile(savedFlightFolder)),
          Resolved(files, kScriptTemplateHead),
          Resolved(files, kScriptTemplateTail),
          Resolved(files, CompiledFlightFile(planName)),
          Resolved(files, PlanWorkingCopy(planName)),
          Resolved(files, FlightPlanFile(savedFlightFolder, planName)),
          Resolved(files, AdventureScript(planName))};
}

std::optional<std::string_view> NextLine(flightfiles::LineReader& in) {
  if (in.AtEnd()) return std::nullopt;
  return in.ReadLine();
}

void CopyLine(flightfiles::LineReader& in, std::string_view line,
              std::span<flightfiles::LineWriter> outs) {
  if (!in.LineCut()) {
    for (flightfiles::LineWriter& out : outs) out.WriteLine(line);
    return;
  }
  // The part in hand goes out before the reader moves on, and the line is ended once, after the
  // last piece, so a cut line stays one line.
  for (flightfiles::LineWriter& out : outs) out.WritePart(line);
  in.ReadRestOfLine([outs](std::string_view part) {
    for (flightfiles::LineWriter& out : outs) out.WritePart(part);
  });
  for (flightfiles::LineWriter& out : outs) out.EndLine();
}

void CopyRest(flightfiles::LineReader& in, flightfiles::LineWriter& out) {
  const flightfiles::KeySet none;
  while (!in.AtEnd()) {
    // With no keys this stops only at a line without CRLF or at the buffer's end. The ReadLine
    // below then takes one line, so the loop advances even when the run was empty.
    CopyPassedLines(in, out, none);
    if (!in.AtEnd()) CopyLine(in, in.ReadLine(), out);
  }
}

void PreparedFiles::Add(Output output, flightfiles::LineWriter writer) {
  writer.Prepare();
  writers_[static_cast<std::size_t>(output)] = std::move(writer);
}

void PreparedFiles::ReplaceAll() {
  // Slots go in Output's order, not in the order of Add: the compiled flight is added first, yet
  // the working copy and the script are replaced before it. If Replace throws, that writer and the
  // later ones stay in their slots.
  for (std::optional<flightfiles::LineWriter>& writer : writers_) {
    if (!writer) continue;
    writer->Replace();
    writer.reset();
  }
}

}  // namespace kestrune::builder
