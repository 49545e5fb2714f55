// The reload, the first load and the compile, each timed beside the least work its bytes need
// (bare_lines.h) in the same run, on disk and in memory (/dev/shm), at 1 KB, 1 MB and 200 MB;
// the peak memory of each from 1 MB to 500 MB; and files of one 500 MB line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bare_lines.h"
#include "bench_folder.h"
#include "builder/compile.h"
#include "peak_memory.h"
#include "shell/program.h"

namespace kestrune::bench {
namespace {

constexpr std::string_view kForm = "A320";
const std::string kLoaded = "Flight Plan " + std::string(kPlanName) + " Loaded";

constexpr std::uint64_t kKilobyte = 1024;
constexpr std::uint64_t kMegabyte = 1024 * 1024;

class LastMessage : public toolkit::MessagePresenter {
 public:
  void Present(std::string_view text) override { last.assign(text); }
  std::string last;
};

enum class Place { Disk, Memory };

std::string_view NameOf(Place place) { return place == Place::Disk ? "disk" : "shm"; }

std::filesystem::path ParentOf(Place place) {
  if (place == Place::Memory) return "/dev/shm";
  const char* chosen = std::getenv("KESTRUNE_BENCH_DIR");
  return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
}

std::string SizeName(std::uint64_t bytes) {
  return bytes >= kMegabyte ? std::to_string(bytes / kMegabyte) + "MB" : std::to_string(bytes / kKilobyte) + "KB";
}

// Parts joined with "/", as benchmark names are.
std::string NameOf(std::initializer_list<std::string_view> parts) {
  std::string name;
  for (std::string_view part : parts) {
    if (!name.empty()) name.push_back('/');
    name.append(part);
  }
  return name;
}

// The program started in a bench folder, its main interface shown as after a configured start.
struct Session {
  explicit Session(const BenchFolder& folder) : program(presenter, [](int) {}, '.', folder.Work()) {
    program.Start();
  }
  // Each returns whether the operation ended with the message it ends with when all went well.
  bool FirstLoad() { return Click("Form2", "Command3", kLoaded); }
  bool Reload() { return Click(kForm, "Command7", kLoaded); }
  bool Compile() { return Click(kForm, "Command2", builder::kCompiled); }

  bool Click(std::string_view form, std::string_view button, std::string_view expected) {
    presenter.last.clear();
    program.FormNamed(form).Command(button).Click();
    return presenter.last == expected;
  }

  LastMessage presenter;
  shell::Program program;
};

// A folder and a session whose aircraft form is loaded. Only one stands at a time: the largest
// take gigabytes.
struct Setup {
  Setup(Place place, FlightShape shape, std::uint64_t bytes) : folder(ParentOf(place), shape, bytes), session(folder) {
    if (!session.FirstLoad()) throw std::runtime_error("the first load ended with: " + session.presenter.last);
  }
  BenchFolder folder;
  Session session;
};

Setup& MadeSetup(Place place, FlightShape shape, std::uint64_t bytes) {
  static std::unique_ptr<Setup> current;
  static std::tuple<Place, FlightShape, std::uint64_t> made;
  if (!current || made != std::tuple(place, shape, bytes)) {
    current.reset();
    current = std::make_unique<Setup>(place, shape, bytes);
    made = {place, shape, bytes};
  }
  return *current;
}

// Runs run with the setup, or marks the benchmark failed when the setup cannot be made.
template <class Run>
void WithSetup(benchmark::State& state, Place place, FlightShape shape, std::uint64_t bytes, Run run) {
  Setup* setup = nullptr;
  try {
    setup = &MadeSetup(place, shape, bytes);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  run(*setup);
}

template <class Work>
double Timed(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

benchmark::Counter Bytes(double bytes) {
  return benchmark::Counter(bytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// The baselines: a bare read of the files the operation reads, a bare safe copy to the files
// the compile writes.
void ReadEachFile(std::initializer_list<std::filesystem::path> files) {
  for (const auto& file : files) benchmark::DoNotOptimize(ReadLineEnds(file));
}

void CopyAsTheCompile(const BenchFolder& folder) {
  SafeLineCopy flight(folder.CompiledFlight());
  flight.CopyLinesOf(folder.SavedFlight());
  flight.Commit();
  SafeLineCopy workingCopy(folder.WorkingCopy());
  workingCopy.CopyLinesOf(folder.Plan());
  workingCopy.Commit();
  SafeLineCopy plan(folder.Plan());
  plan.CopyLinesOf(folder.WorkingCopy());
  plan.Commit();
  SafeLineCopy script(folder.Script());
  script.CopyLinesOf(folder.Head());
  for (int line = 0; line < 6; ++line) script.WriteLine("nV1=140;");
  script.CopyLinesOf(folder.Tail());
  script.Commit();
}

// One sample of each in every iteration, their order swapped each time; the counters are the
// medians. prepare runs before each sample, outside the time.
template <class Prepare, class Operation, class Baseline>
void Beside(benchmark::State& state, std::uint64_t bytes, Prepare prepare, Operation operation, Baseline baseline) {
  std::vector<double> operationSeconds;
  std::vector<double> baselineSeconds;
  bool baselineFirst = true;
  for (auto _ : state) {
    prepare();
    bool ended = false;
    auto timedOperation = [&] { return Timed([&] { ended = operation(); }); };
    double seconds = 0;
    if (baselineFirst) {
      baselineSeconds.push_back(Timed(baseline));
      seconds = timedOperation();
    } else {
      seconds = timedOperation();
      baselineSeconds.push_back(Timed(baseline));
    }
    baselineFirst = !baselineFirst;
    if (!ended) {
      state.SkipWithError("the operation did not end as it should");
      return;
    }
    operationSeconds.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  const double operationMedian = Median(operationSeconds);
  const double baselineMedian = Median(baselineSeconds);
  state.counters["median_ms"] = operationMedian * 1e3;
  state.counters["baseline_ms"] = baselineMedian * 1e3;
  state.counters["ratio"] = operationMedian / baselineMedian;
}

enum class Operation { Reload, FirstLoad, Compile };

std::string_view NameOf(Operation operation) {
  switch (operation) {
    case Operation::Reload: return "Reload";
    case Operation::FirstLoad: return "FirstLoad";
    case Operation::Compile: return "Compile";
  }
  return "";
}

// Runs one operation on the setup beside its baseline; the first load on a fresh session
// each time, since only an aircraft form that is not yet loaded runs its load step.
void RunBeside(benchmark::State& state, Setup& setup, Operation operation) {
  const BenchFolder& folder = setup.folder;
  switch (operation) {
    case Operation::Reload:
      return Beside(state, folder.LoadBytes(), [] {}, [&] { return setup.session.Reload(); },
                    [&] { ReadEachFile({folder.SavedFlight(), folder.Plan()}); });
    case Operation::FirstLoad: {
      std::optional<Session> fresh;
      return Beside(state, folder.LoadBytes() + std::filesystem::file_size(folder.SavedFlight()),
                    [&] { fresh.emplace(folder); }, [&] { return fresh->FirstLoad(); },
                    [&] { ReadEachFile({folder.SavedFlight(), folder.SavedFlight(), folder.Plan()}); });
    }
    case Operation::Compile:
      return Beside(state, folder.CompileBytes(), [] {}, [&] { return setup.session.Compile(); },
                    [&] { CopyAsTheCompile(folder); });
  }
}

// The peak memory of one run of the operation, and its growth over the same operation on
// the 1 MB files measured before it.
void RunPeak(benchmark::State& state, Setup& setup, Operation operation, std::map<Operation, double>& growthAt1MB,
             std::uint64_t bytes) {
  std::optional<PeakMemory> peak;
  for (auto _ : state) {
    std::optional<Session> fresh;
    if (operation == Operation::FirstLoad) fresh.emplace(setup.folder);
    Session& session = fresh ? *fresh : setup.session;
    bool ended = false;
    peak = MeasurePeak([&] {
      ended = operation == Operation::Reload    ? session.Reload()
              : operation == Operation::Compile ? session.Compile()
                                                : session.FirstLoad();
    });
    if (!ended || !peak) {
      state.SkipWithError(!ended ? "the operation did not end as it should" : "the peak cannot be measured here");
      return;
    }
  }
  if (bytes == kMegabyte && growthAt1MB.count(operation) == 0) growthAt1MB[operation] = peak->growthBytes;
  state.counters["peak_rss"] = Bytes(peak->peakBytes);
  state.counters["peak_growth"] = Bytes(peak->growthBytes);
  if (growthAt1MB.count(operation)) state.counters["growth_over_1MB"] = Bytes(peak->growthBytes - growthAt1MB[operation]);
}

constexpr std::array<Operation, 3> kOperations{Operation::Reload, Operation::FirstLoad, Operation::Compile};

std::int64_t SamplesFor(std::uint64_t bytes) {
  if (bytes <= kKilobyte) return 1000;
  if (bytes <= kMegabyte) return 100;
  return 9;
}

void RegisterPeaks(std::map<Operation, double>& growthAt1MB) {
  for (std::uint64_t bytes : {kMegabyte, 10 * kMegabyte, 100 * kMegabyte, 500 * kMegabyte}) {
    for (Operation operation : kOperations) {
      const std::string name = NameOf({"PeakMemory", NameOf(operation), SizeName(bytes)});
      benchmark::RegisterBenchmark(name.c_str(), [&growthAt1MB, operation, bytes](benchmark::State& state) {
        WithSetup(state, Place::Disk, FlightShape::Sections, bytes,
                  [&](Setup& setup) { RunPeak(state, setup, operation, growthAt1MB, bytes); });
      })->Iterations(1);
    }
  }
  for (Operation operation : kOperations) {
    const std::string name = NameOf({"OneLine", NameOf(operation), "500MB"});
    benchmark::RegisterBenchmark(name.c_str(), [&growthAt1MB, operation](benchmark::State& state) {
      WithSetup(state, Place::Disk, FlightShape::OneLine, 500 * kMegabyte,
                [&](Setup& setup) { RunPeak(state, setup, operation, growthAt1MB, 500 * kMegabyte); });
    })->Iterations(1);
    const std::string timed = NameOf({"OneLine", NameOf(operation), "500MB", "time"});
    benchmark::RegisterBenchmark(timed.c_str(), [operation](benchmark::State& state) {
      WithSetup(state, Place::Disk, FlightShape::OneLine, 500 * kMegabyte,
                [&](Setup& setup) { RunBeside(state, setup, operation); });
    })->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
}

// The line files alone, no key tested and no box written: where the reading itself stands.
void LineFilesRead(benchmark::State& state, Setup& setup) {
  const BenchFolder& folder = setup.folder;
  const flightfiles::LineFiles files(folder.Work());
  auto read = [&files, &folder] {
    for (const auto& path : {folder.SavedFlight(), folder.Plan()}) {
      flightfiles::LineReader reader = files.OpenForReading(path.string());
      std::uint64_t sum = 0;
      while (!reader.AtEnd()) sum += reader.ReadLine().size();
      benchmark::DoNotOptimize(sum);
    }
    return true;
  };
  Beside(state, folder.LoadBytes(), [] {}, read, [&] { ReadEachFile({folder.SavedFlight(), folder.Plan()}); });
}

void RegisterTimes() {
  for (Place place : {Place::Disk, Place::Memory}) {
    for (std::uint64_t bytes : {kKilobyte, kMegabyte, 200 * kMegabyte}) {
      const std::string size = SizeName(bytes);
      for (Operation operation : kOperations) {
        const std::string name = NameOf({NameOf(operation), NameOf(place), size});
        benchmark::RegisterBenchmark(name.c_str(), [place, bytes, operation](benchmark::State& state) {
          WithSetup(state, place, FlightShape::Sections, bytes, [&](Setup& setup) { RunBeside(state, setup, operation); });
        })->Iterations(SamplesFor(bytes))->UseManualTime()->Unit(benchmark::kMillisecond);
      }
      const std::string name = NameOf({"LineFilesRead", NameOf(place), size});
      benchmark::RegisterBenchmark(name.c_str(), [place, bytes](benchmark::State& state) {
        WithSetup(state, place, FlightShape::Sections, bytes, [&](Setup& setup) { LineFilesRead(state, setup); });
      })->Iterations(SamplesFor(bytes))->UseManualTime()->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace
}  // namespace kestrune::bench

int main(int argc, char** argv) {
  // The memory runs come first, while the heap holds nothing of the other runs.
  std::map<kestrune::bench::Operation, double> growthAt1MB;
  kestrune::bench::RegisterPeaks(growthAt1MB);
  kestrune::bench::RegisterTimes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
