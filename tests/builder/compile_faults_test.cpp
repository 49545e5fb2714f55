// Every file step of the compile made to fail in turn.
#include <gtest/gtest.h>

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

  std::vector<std::string> StepsOfACleanRun(FileTree& after) const {
    ProgramDriver driver;
    Prepare(driver);
    std::vector<std::string> files;
    driver.Program().Files().SetFaultHook(
        [&](FileStep, const std::string& file) { files.push_back(Named(driver, file)); });
    driver.Click("B777", "Command2");
    EXPECT_EQ(driver.presenter.TakeMessages(), Messages{std::string(kCompiled)});
    after = CompileFiles(driver);
    return files;
  }
};

TEST_P(CompileFaults, EachFailedStepLeavesEveryFileWholeAndIsReported) {
  FileTree after;
  const std::vector<std::string> steps = StepsOfACleanRun(after);
  ASSERT_GT(steps.size(), 20u);
  std::size_t failuresAfterAnOutputWasReplaced = 0;

  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("failing step " + std::to_string(k) + " on " + steps[k]);
    ProgramDriver driver;
    Prepare(driver);
    const FileTree before = CompileFiles(driver);
    const auto boxes = Boxes(driver.Form("B777"));
    std::size_t count = 0;
    driver.Program().Files().SetFaultHook([&count, k](FileStep, const std::string& file) {
      if (count++ == k) throw FileError(file, std::string(kInjected));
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

    // The program goes on: the next compile, without faults, completes.
    driver.Program().Files().SetFaultHook({});
    driver.Click("B777", "Command2");
    EXPECT_EQ(driver.presenter.TakeMessages(), Messages{std::string(kCompiled)});
    EXPECT_EQ(CompileFiles(driver), after);
  }
  // Failures come also after a writer has replaced its file.
  EXPECT_GT(failuresAfterAnOutputWasReplaced, 0u);
}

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
  int writes = 0;
  driver.Program().Files().SetFaultHook([&](FileStep step, const std::string& file) {
    if (step == FileStep::Write && file == plan && ++writes == 4) throw FileError(file, std::string(kInjected));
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
