// Every file step of the compile made to fail in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "builder/compile.h"
#include "program_support.h"
#include "table_support.h"

namespace kestrune::builder {
namespace {

using flightfiles::FileError;
using flightfiles::FileStep;
using testing::CrLf;
using testing::ProgramDriver;
using Messages = std::vector<std::string>;

constexpr std::string_view kB777 = "Boeing 777-300 Veltrana";
constexpr std::string_view kInjected = "injected failure";

struct Setup {
  std::string name;
  bool sameFolder;  // the working folder is the saved-flight folder
};

void PrintTo(const Setup& setup, std::ostream* os) { *os << setup.name; }

// A program loaded and compiled once at 20000 feet, then set to 35000: every output has an
// old complete version and a new one.
class CompileFaults : public ::testing::TestWithParam<Setup> {
 protected:
  void Prepare(ProgramDriver& driver) const {
    if (GetParam().sameFolder) {
      driver.WriteConfig(CrLf({FolderText(driver)}));
      driver.Work().WriteLines("veltrana.FLT", testing::SavedFlight("PLAN", kB777, "50", "60", "70"));
      driver.Work().WriteLines("PLAN.pln", testing::FlightPlan());
      driver.StartAndLoad();
    } else {
      LoadPlan(driver, kB777);
    }
    driver.Type("B777", "Text4", "20000");
    driver.Click("B777", "Command2");
    driver.Type("B777", "Text4", "35000");
    EXPECT_EQ(driver.presenter.TakeMessages().back(), kCompiled);
  }

  std::string FolderText(ProgramDriver& driver) const {
    return GetParam().sameFolder ? driver.Work().Path().string() + "\\" : driver.SavedFlightFolderText();
  }

  // A file name with the saved-flight folder, which differs from driver to driver, taken out.
  std::string Named(ProgramDriver& driver, std::string file) const {
    const std::string folder = FolderText(driver);
    if (file.starts_with(folder)) file.replace(0, folder.size(), "SAVED\\");
    return file;
  }

  // The files the compile reads or writes: the configuration names the driver's own folder.
  static FileTree CompileFiles(ProgramDriver& driver) {
    FileTree files = Snapshot(driver.Work().Path());
    files.erase("veltrana.ini");
    return files;
  }

  std::vector<std::string> StepsOfACleanRun(FileTree& after, std::vector<FileStep>& kinds) const {
    ProgramDriver driver;
    Prepare(driver);
    std::vector<std::string> files;
    driver.Program().Files().SetFaultHook([&](FileStep step, const std::string& file) {
      files.push_back(Named(driver, file));
      kinds.push_back(step);
    });
    driver.Click("B777", "Command2");
    EXPECT_EQ(driver.presenter.TakeMessages(), Messages{std::string(kCompiled)});
    after = CompileFiles(driver);
    return files;
  }
};

// Each file of tree, temporary files apart, as it was before the compile or as it is after one.
void ExpectEachFileOldOrNew(const FileTree& tree, const FileTree& before, const FileTree& after) {
  for (const auto& [file, bytes] : tree) {
    if (file.find(".kestrune-") != std::string::npos) continue;
    const bool old = before.contains(file) && bytes == before.at(file);
    const bool fresh = after.contains(file) && bytes == after.at(file);
    EXPECT_TRUE(old || fresh) << file << " is partial";
  }
}

// Puts back the temporary files of tree, as a run killed when tree was taken leaves them.
std::size_t LeaveTemporaries(ProgramDriver& driver, const FileTree& tree) {
  std::size_t left = 0;
  for (const auto& [file, bytes] : tree) {
    if (file.find(".kestrune-") == std::string::npos) continue;
    driver.Work().Write(file, bytes);
    ++left;
  }
  return left;
}

TEST_P(CompileFaults, EachFailedStepLeavesEveryFileWholeAndIsReported) {
  FileTree after;
  std::vector<FileStep> kinds;
  const std::vector<std::string> steps = StepsOfACleanRun(after, kinds);
  // Four files read (opened, one buffer each), four written (opened, one buffer, synced,
  // renamed), but three where the working copy is the plan itself.
  ASSERT_EQ(steps.size(), GetParam().sameFolder ? 20u : 24u);
  const auto firstRename = static_cast<std::size_t>(
      std::find(kinds.begin(), kinds.end(), FileStep::Rename) - kinds.begin());
  ASSERT_LT(firstRename, steps.size());
  std::size_t failuresAfterAnOutputWasReplaced = 0;
  std::size_t stopsThatLeftTemporaries = 0;

  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("failing step " + std::to_string(k) + " on " + steps[k]);
    ProgramDriver driver;
    Prepare(driver);
    const FileTree before = CompileFiles(driver);
    const auto boxes = Boxes(driver.Form("B777"));
    std::size_t count = 0;
    FileTree atTheStop;  // what a kill at this step would leave
    driver.Program().Files().SetFaultHook([&](FileStep, const std::string& file) {
      if (count++ != k) return;
      atTheStop = CompileFiles(driver);
      throw FileError(file, std::string(kInjected));
    });

    driver.Click("B777", "Command2");

    const Messages messages = driver.presenter.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_TRUE(messages[0].starts_with(kNotCompiled)) << messages[0];
    EXPECT_EQ(Named(driver, messages[0].substr(kNotCompiled.size())),
              steps[k] + ": " + std::string(kInjected));
    const FileTree now = CompileFiles(driver);
    EXPECT_EQ(now.size(), before.size()) << "a file was added or lost";
    bool replaced = false;
    for (const auto& [file, bytes] : now) {
      ASSERT_TRUE(before.contains(file)) << file;
      EXPECT_TRUE(bytes == before.at(file) || bytes == after.at(file)) << file << " is partial";
      replaced = replaced || bytes != before.at(file);
    }
    // All or nothing: until every output is prepared no file changes.
    if (k <= firstRename) {
      EXPECT_EQ(now, before);
    }
    for (const auto& [file, bytes] : before) {
      if (file.ends_with("veltrana.FLT")) {
        EXPECT_EQ(now.at(file), bytes) << "the saved flight changed";
      }
    }
    failuresAfterAnOutputWasReplaced += replaced ? 1 : 0;
    EXPECT_TRUE(TemporaryFiles(driver.Work().Path()).empty());
    EXPECT_EQ(Boxes(driver.Form("B777")), boxes);
    EXPECT_TRUE(driver.Form("B777").IsVisible());
    EXPECT_FALSE(driver.Ended());
    ExpectEachFileOldOrNew(atTheStop, before, after);

    // The program goes on: the next compile, without faults, removes what a kill would have
    // left and completes.
    if (LeaveTemporaries(driver, atTheStop) > 0) ++stopsThatLeftTemporaries;
    driver.Program().Files().SetFaultHook({});
    driver.Click("B777", "Command2");
    EXPECT_EQ(driver.presenter.TakeMessages(), Messages{std::string(kCompiled)});
    EXPECT_EQ(CompileFiles(driver), after);
  }
  // Failures come also after a writer has replaced its file, and stops with temporaries left.
  EXPECT_GT(failuresAfterAnOutputWasReplaced, 0u);
  EXPECT_GT(stopsThatLeftTemporaries, steps.size() / 2);
}

#ifndef _WIN32
// A saved flight of tens of megabytes, so that a compile takes long enough to be killed in.
std::string LargeSavedFlight() {
  std::string bytes = CrLf(testing::SavedFlight("PLAN", kB777, "50", "60", "70"));
  const std::string section = "[Filler]\r\nKey.1=Some value of a usual length, 0.000000\r\n";
  bytes.reserve(bytes.size() + 600'000 * section.size());
  for (int i = 0; i < 600'000; ++i) bytes += section;
  return bytes;
}

// Where a child compiling is killed: at the nth step of that kind, or, with none, from outside
// while it writes.
struct KillPoint {
  const char* name;
  std::optional<FileStep> step;
  int nth = 0;
};

// Compiles in a child process that SIGKILL ends at point; true when it was killed.
bool CompileKilledAt(ProgramDriver& driver, const KillPoint& point) {
  int started[2];
  if (::pipe(started) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(started[0]);
    int seen = 0;
    bool told = false;
    driver.Program().Files().SetFaultHook([&](FileStep step, const std::string&) {
      if (!told && step == FileStep::Write) told = ::write(started[1], "w", 1) == 1;
      if (point.step && step == *point.step && ++seen == point.nth) ::kill(::getpid(), SIGKILL);
    });
    driver.Click("B777", "Command2");
    std::_Exit(0);
  }
  ::close(started[1]);
  char byte = 0;
  const bool writing = ::read(started[0], &byte, 1) == 1;
  ::close(started[0]);
  if (!point.step && writing) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A compile killed mid-way leaves each file wholly old or wholly new and its temporary files;
// the next compile removes those and succeeds.
TEST_P(CompileFaults, KilledMidCompileOfALargeSavedFlightTheNextCompileCleansUp) {
  const KillPoint points[] = {
      {"from outside while it writes", std::nullopt},
      {"halfway through the compiled flight", FileStep::Write,
       static_cast<int>(LargeSavedFlight().size() / flightfiles::kLineFileBufferSize / 2)},
      {"at the first sync", FileStep::Flush, 1},
      {"before the first rename", FileStep::Rename, 1},
      {"before the second rename", FileStep::Rename, 2},
      {"before the last rename", FileStep::Rename, GetParam().sameFolder ? 3 : 4},
  };
  for (const KillPoint& point : points) {
    SCOPED_TRACE(point.name);
    ProgramDriver driver;
    Prepare(driver);
    driver.Work().Write(GetParam().sameFolder ? "veltrana.FLT" : "Flight Simulator Files/veltrana.FLT",
                        LargeSavedFlight());
    const FileTree before = CompileFiles(driver);

    ASSERT_TRUE(CompileKilledAt(driver, point));

    const FileTree killed = CompileFiles(driver);
    EXPECT_FALSE(TemporaryFiles(driver.Work().Path()).empty()) << "a kill leaves its temporary files";
    driver.Click("B777", "Command2");
    EXPECT_EQ(driver.presenter.TakeMessages(), Messages{std::string(kCompiled)});
    EXPECT_TRUE(TemporaryFiles(driver.Work().Path()).empty());
    ExpectEachFileOldOrNew(killed, before, CompileFiles(driver));
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(Folders, CompileFaults,
                         ::testing::Values(Setup{"SavedFlightFolderApart", false},
                                           Setup{"WorkingFolderIsSavedFlightFolder", true}),
                         CaseName());

// A failure while the plan is written leaves the plan as it was and writes no working copy.
TEST(CompileFault, PlanSurvivesAFailureWhileItIsWritten) {
  ProgramDriver driver;
  LoadPlan(driver, kB777);
  driver.Type("B777", "Text4", "12000");
  driver.presenter.TakeMessages();
  const std::string plan = driver.SavedFlightFolderText() + "PLAN.pln";
  // The plan is written in one step: its buffer.
  driver.Program().Files().SetFaultHook([&](FileStep step, const std::string& file) {
    if (step == FileStep::Write && file == plan) throw FileError(file, std::string(kInjected));
  });
  driver.Click("B777", "Command2");
  EXPECT_EQ(driver.presenter.TakeMessages(),
            Messages{std::string(kNotCompiled) + plan + ": " + std::string(kInjected)});
  EXPECT_EQ(driver.Work().Read("Flight Simulator Files/PLAN.pln"), CrLf(testing::FlightPlan("35000")));
  EXPECT_FALSE(driver.Work().Exists("PLAN.pln"));
  EXPECT_FALSE(driver.Work().Exists("PLAN.flt"));
  EXPECT_FALSE(driver.Work().Exists("lib/PLAN.abl"));
}

}  // namespace
}  // namespace kestrune::builder
