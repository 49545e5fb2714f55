// The load step and the compile, each timed beside the least work its files need, at 1 KB,
// 1 MB and 200 MB, with the peak resident memory of each size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bare_lines.h"
#include "bench_folder.h"
#include "peak_memory.h"
#include "shell/program.h"

namespace kestrune::bench {
namespace {

constexpr std::string_view kForm = "A320";
constexpr std::string_view kCompiled = "Adventure compiled successfully!";

class LastMessage : public toolkit::MessagePresenter {
 public:
  void Present(std::string_view text) override { last.assign(text); }
  std::string last;
};

std::filesystem::path BenchParent() {
  const char* chosen = std::getenv("KESTRUNE_BENCH_DIR");
  return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
}

// One working folder per size, made once and shared by every benchmark of that size.
struct Setup {
  explicit Setup(std::uint64_t bytes)
      : folder(BenchParent(), bytes),
        program(presenter, [](int) {}, '.', folder.Work()) {
    program.Start();
    program.FormNamed(kForm).Show();  // its first load
  }
  toolkit::Form& Form() { return program.FormNamed(kForm); }

  BenchFolder folder;
  LastMessage presenter;
  shell::Program program;
};

Setup& SetupFor(std::uint64_t bytes) {
  static std::map<std::uint64_t, std::unique_ptr<Setup>> setups;
  auto& setup = setups[bytes];
  if (!setup) setup = std::make_unique<Setup>(bytes);
  return *setup;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

template <class Work>
double Timed(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return Seconds(std::chrono::steady_clock::now() - start);
}

// Times operation against baseline, alternating the two in every iteration.
template <class Operation, class Baseline>
void Measure(benchmark::State& state, std::uint64_t bytes, Operation operation, Baseline baseline) {
  double operationSeconds = 0;
  double baselineSeconds = 0;
  for (auto _ : state) {
    baselineSeconds += Timed(baseline);
    const double seconds = Timed(operation);
    operationSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["baseline_bytes_per_second"] =
      benchmark::Counter(static_cast<double>(bytes) * iterations / baselineSeconds,
                         benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["ratio_to_baseline"] = operationSeconds / baselineSeconds;
  if (auto peak = MeasurePeak(operation)) {
    state.counters["peak_rss"] = benchmark::Counter(peak->peakBytes, benchmark::Counter::kDefaults,
                                                    benchmark::Counter::kIs1024);
    state.counters["peak_growth"] = benchmark::Counter(
        peak->growthBytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  }
}

// The baseline of everything that reads the saved flight and its plan.
auto ReadBothFiles(const BenchFolder& folder) {
  return [&folder] {
    benchmark::DoNotOptimize(ReadLines(folder.SavedFlight()));
    benchmark::DoNotOptimize(ReadLines(folder.Plan()));
  };
}

void LoadStep(benchmark::State& state) {
  Setup& setup = SetupFor(static_cast<std::uint64_t>(state.range(0)));
  const BenchFolder& folder = setup.folder;
  auto load = [&setup] {
    setup.presenter.last.clear();
    setup.Form().Command("Command7").Click();
  };
  load();
  if (setup.presenter.last != "Flight Plan " + std::string(kPlanName) + " Loaded") {
    state.SkipWithError(("the load ended with: " + setup.presenter.last).c_str());
    return;
  }
  Measure(state, folder.LoadBytes(), load, ReadBothFiles(folder));
}

// The line files alone, no keys tested and no box written: where the reading itself stands.
void LineFilesRead(benchmark::State& state) {
  Setup& setup = SetupFor(static_cast<std::uint64_t>(state.range(0)));
  const BenchFolder& folder = setup.folder;
  const flightfiles::LineFiles files(folder.Work());
  auto read = [&files, &folder] {
    for (const auto& path : {folder.SavedFlight(), folder.Plan()}) {
      flightfiles::LineReader reader = files.OpenForReading(path.string());
      std::uint64_t sum = 0;
      while (!reader.AtEnd()) sum += reader.ReadLine().size();
      benchmark::DoNotOptimize(sum);
    }
  };
  Measure(state, folder.LoadBytes(), read, ReadBothFiles(folder));
}

void Compile(benchmark::State& state) {
  Setup& setup = SetupFor(static_cast<std::uint64_t>(state.range(0)));
  const BenchFolder& folder = setup.folder;
  auto compile = [&setup] {
    setup.presenter.last.clear();
    setup.Form().Command("Command2").Click();
  };
  compile();
  if (setup.presenter.last != kCompiled) {
    state.SkipWithError(("the compile ended with: \"" + setup.presenter.last + "\"").c_str());
    return;
  }
  const auto copies = folder.Copies();
  Measure(state, folder.CompileBytes(), compile, [&folder, &copies] {
    CopyLines({folder.SavedFlight()}, copies / folder.CompiledFlight().filename());
    CopyLines({folder.Plan()}, copies / folder.WorkingCopy().filename());
    CopyLines({copies / folder.WorkingCopy().filename()}, copies / "plan-again.pln");
    CopyLines({folder.Head(), folder.Tail()}, copies / folder.Script().filename());
  });
}

constexpr std::int64_t kKilobyte = 1024;
constexpr std::int64_t kMegabyte = 1024 * 1024;

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(kKilobyte)->Arg(kMegabyte)->Arg(200 * kMegabyte);
  b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

BENCHMARK(LoadStep)->Apply(Sizes);
BENCHMARK(Compile)->Apply(Sizes);
BENCHMARK(LineFilesRead)->Apply(Sizes);

}  // namespace
}  // namespace kestrune::bench

BENCHMARK_MAIN();
