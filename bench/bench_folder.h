// A working folder for the benchmarks: the templates, "veltrana.ini", and a saved flight and
// its flight plan grown to a given size with lines like the simulator's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrune::bench {

inline constexpr std::string_view kPlanName = "BENCH";
inline constexpr std::string_view kAircraftTitle = "Airbus A320-200 Veltrana";

class BenchFolder {
 public:
  // Makes the folder under parent; the saved flight and the plan each hold about bytes bytes.
  BenchFolder(const std::filesystem::path& parent, std::uint64_t bytes);
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  ~BenchFolder();

  const std::filesystem::path& Work() const { return work_; }
  std::filesystem::path SavedFlightFolder() const { return work_ / "Flight Simulator Files"; }
  std::filesystem::path SavedFlight() const { return SavedFlightFolder() / "veltrana.FLT"; }
  std::filesystem::path Plan() const { return SavedFlightFolder() / (std::string(kPlanName) + ".pln"); }
  std::filesystem::path Head() const { return work_ / "lib" / "veltrana.abl"; }
  std::filesystem::path Tail() const { return work_ / "lib" / "veltrana2.abl"; }
  // The outputs of the compile, and a folder for the baseline's copies of them.
  std::filesystem::path CompiledFlight() const { return work_ / (std::string(kPlanName) + ".flt"); }
  std::filesystem::path WorkingCopy() const { return work_ / (std::string(kPlanName) + ".pln"); }
  std::filesystem::path Script() const { return work_ / "lib" / (std::string(kPlanName) + ".abl"); }
  std::filesystem::path Copies() const { return work_ / "copies"; }

  // What the load reads and the compile reads, in bytes.
  std::uint64_t LoadBytes() const;
  std::uint64_t CompileBytes() const;

 private:
  std::filesystem::path work_;
};

}  // namespace kestrune::bench
