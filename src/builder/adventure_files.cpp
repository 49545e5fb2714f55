#include "adventure_files.h"

#include <system_error>

namespace kestrune::builder {

std::string CompiledFlightFile(std::string_view planName) { return std::string(planName) + ".flt"; }

std::string PlanWorkingCopy(std::string_view planName) { return std::string(planName) + ".pln"; }

std::string AdventureScript(std::string_view planName) {
  return "lib\\" + std::string(planName) + ".abl";
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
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
  for (flightfiles::LineWriter& out : outs) out.WritePart(line);
  in.ReadRestOfLine([outs](std::string_view part) {
    for (flightfiles::LineWriter& out : outs) out.WritePart(part);
  });
  for (flightfiles::LineWriter& out : outs) out.EndLine();
}

void CopyRest(flightfiles::LineReader& in, flightfiles::LineWriter& out) {
  while (!in.AtEnd()) CopyLine(in, in.ReadLine(), out);
}

void PreparedFiles::Add(Output output, flightfiles::LineWriter writer) {
  writer.Prepare();
  writers_[static_cast<std::size_t>(output)] = std::move(writer);
}

void PreparedFiles::ReplaceAll() {
  for (std::optional<flightfiles::LineWriter>& writer : writers_) {
    if (!writer) continue;
    writer->Replace();
    writer.reset();
  }
}

}  // namespace kestrune::builder
