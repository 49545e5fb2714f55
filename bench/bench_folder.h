// A working folder for the benchmarks: the templates, "veltrana.ini", and a saved flight and
// its flight plan shaped as the simulator writes them, made by a seeded generator so every run
// measures the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrune::bench {

inline constexpr std::string_view kPlanName = "BENCH";

enum class FlightShape {
  Sections,  // short, varied lines in many sections, grown to the size asked for; a plan of 3 KB
  OneLine,   // the lines the load needs, and in each file one line of the size asked for
};

class BenchFolder {
 public:
  // Makes the folder under parent.
  BenchFolder(const std::filesystem::path& parent, FlightShape shape, std::uint64_t bytes);
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  ~BenchFolder();

  const std::filesystem::path& Work() const { return work_; }
  std::filesystem::path SavedFlightFolder() const { return work_ / "Flight Simulator Files"; }
  std::filesystem::path SavedFlight() const { return SavedFlightFolder() / "veltrana.FLT"; }
  std::filesystem::path Plan() const { return SavedFlightFolder() / (std::string(kPlanName) + ".pln"); }
  std::filesystem::path Head() const { return work_ / "lib" / "veltrana.abl"; }
  std::filesystem::path Tail() const { return work_ / "lib" / "veltrana2.abl"; }
  // The outputs of the compile.
  std::filesystem::path CompiledFlight() const { return work_ / (std::string(kPlanName) + ".flt"); }
  std::filesystem::path WorkingCopy() const { return work_ / (std::string(kPlanName) + ".pln"); }
  std::filesystem::path Script() const { return work_ / "lib" / (std::string(kPlanName) + ".abl"); }

  // What the reload reads, and what the compile reads, in bytes.
  std::uint64_t LoadBytes() const;
  std::uint64_t CompileBytes() const;

 private:
  std::filesystem::path work_;
};

}  // namespace kestrune::bench
