#include "adventure_files.h"

namespace kestrune::builder {

std::string CompiledFlightFile(std::string_view planName) { return std::string(planName) + ".flt"; }

std::string PlanWorkingCopy(std::string_view planName) { return std::string(planName) + ".pln"; }

std::string AdventureScript(std::string_view planName) {
  return "lib\\" + std::string(planName) + ".abl";
}

std::optional<std::string_view> NextLine(flightfiles::LineReader& in) {
  if (in.AtEnd()) return std::nullopt;
  return in.ReadLine();
}

void CopyRest(flightfiles::LineReader& in, flightfiles::LineWriter& out) {
  while (!in.AtEnd()) out.WriteLine(in.ReadLine());
}

}  // namespace kestrune::builder
