/*
 * Covers what the program does with the first line of veltrana.ini at start and how the setup
 * form, Form1, replaces it. The exact word "none" opens the setup form; other text, even an empty
 * line, is taken as the saved flight folder and leads to Form2. Accepting a folder changes the
 * file, the folder in memory and the visible form together, while a refusal or failed write
 * changes none of them. The configuration has to be written before Start, which reads it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_driver.h"

namespace kestrune::testing {
namespace {

using Messages = std::vector<std::string>;

TEST(StartUp, NoneShowsTheSetupFormAtTheRoot) {
  ProgramDriver driver;
  driver.WriteConfig("none\r\nignored\r\n");
  driver.Start();
  EXPECT_TRUE(driver.Form("Form1").IsVisible());
  EXPECT_EQ(driver.Form("Form1").Folders("Dir1").Folder(), "C:\\");
  EXPECT_FALSE(driver.Form("Form2").IsLoaded());
  EXPECT_EQ(driver.Program().SavedFlightFolder(), "none");
  EXPECT_TRUE(driver.presenter.messages.empty());
}

// The line is kept exactly as written: case, leading and trailing blanks all count, so "None" and
// "none " are folders. Either CR LF, a lone LF or the end of the file closes it.
TEST(StartUp, AnyOtherFirstLineIsAFolderAndGoesToTheMainInterface) {
  const struct {
    std::string config;
    std::string folder;
  } cases[] = {
      {"None\r\n", "None"},
      {"none \r\n", "none "},
      {"\r\n", ""},
      {"D:\\Sim\\Flight Simulator Files\\", "D:\\Sim\\Flight Simulator Files\\"},  // no line end
      {"  C:\\x\\\nnone\n", "  C:\\x\\"},
  };
  for (const auto& c : cases) {
    ProgramDriver driver;
    driver.WriteConfig(c.config);
    driver.Start();
    EXPECT_EQ(driver.Program().SavedFlightFolder(), c.folder) << c.config;
    EXPECT_FALSE(driver.Form("Form1").IsVisible()) << c.config;
    EXPECT_TRUE(driver.Form("Form2").IsVisible()) << c.config;
    EXPECT_TRUE(driver.presenter.messages.empty()) << c.config;
  }
}

// With an empty folder the file name stands alone and resolves against the working folder, not the
// usual subfolder.
TEST(StartUp, AnEmptyFolderLooksForTheSavedFlightInTheWorkingFolder) {
  ProgramDriver driver;
  driver.WriteConfig("\r\n");
  driver.Work().WriteLines("veltrana.FLT", {"Aircraft=MD-80 Veltrana"});
  driver.Start();
  driver.Click("Form2", "Command3");
  EXPECT_TRUE(driver.Form("MD80").IsVisible());
}

// Each case either removes a file or rewrites the configuration; a null pointer means that step is
// skipped. A file of zero bytes holds no line and is an error, unlike "\r\n", which holds one
// empty line.
TEST(StartUp, MissingFilesEndTheProgramWithAReportNamingTheFile) {
  const struct {
    const char* remove;
    const char* config;
    const char* named;
  } cases[] = {
      {"lib/veltrana.abl", nullptr, "lib\\veltrana.abl"},
      {"veltrana.ini", nullptr, "veltrana.ini"},
      {nullptr, "", "veltrana.ini: holds no line"},
  };
  for (const auto& c : cases) {
    ProgramDriver driver;
    if (c.remove) std::filesystem::remove(driver.Work() / c.remove);
    if (c.config) driver.WriteConfig(c.config);
    driver.Start();
    // Stops the test when the count is wrong, since the next line indexes the first message.
    ASSERT_EQ(driver.presenter.messages.size(), 1u) << c.named;
    EXPECT_NE(driver.presenter.messages[0].find(c.named), std::string::npos) << driver.presenter.messages[0];
    EXPECT_TRUE(driver.Ended());
    EXPECT_NE(driver.ExitStatus(), 0);
    EXPECT_FALSE(driver.Program().App().AnyFormVisible());
  }
}

// The leading colons are needed: inside this namespace, plain testing means kestrune::testing.
// Every test gets a new fixture, so each begins with the setup form waiting.
class SetPath : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.WriteConfig("none\r\n");
    driver.Start();
  }
  void Choose(std::string_view folder) {
    driver.Form("Form1").Folders("Dir1").SetFolder(folder);
    driver.Click("Form1", "Command1");
  }
  ProgramDriver driver;
};

// A fresh driver per folder is needed because accepting one closes the setup step. The folder is
// stored in the case it was chosen, with a backslash added, so a file name can follow directly.
TEST_F(SetPath, AcceptsAFolderNamedFlightSimulatorFilesInAnyCase) {
  for (const char* folder : {"C:\\Users\\Pilot\\flight simulator files", "D:\\FLIGHT SIMULATOR FILES",
                             "\\Flight Simulator Files"}) {
    ProgramDriver fresh;
    fresh.WriteConfig("none\r\n");
    fresh.Start();
    fresh.Form("Form1").Folders("Dir1").SetFolder(folder);
    fresh.Click("Form1", "Command1");
    EXPECT_TRUE(fresh.presenter.messages.empty()) << folder;
    EXPECT_EQ(fresh.Work().Read("veltrana.ini"), std::string(folder) + "\\\r\n");
    EXPECT_EQ(fresh.Program().SavedFlightFolder(), std::string(folder) + "\\");
    EXPECT_FALSE(fresh.Form("Form1").IsVisible());
    EXPECT_TRUE(fresh.Form("Form2").IsVisible());
  }
}

// The name must be the last part of the path and have a backslash before it. One driver serves all
// four folders, since a refusal leaves file, memory and form as they were.
TEST_F(SetPath, RefusesASubfolderAndShortPaths) {
  for (const char* folder : {"C:\\Sim\\Flight Simulator Files\\Flights", "FLIGHT SIMULATOR FILES",
                             "C:\\", "C:\\Flight Simulator File"}) {
    Choose(folder);
    EXPECT_EQ(driver.presenter.TakeMessages(), Messages{"Incorrect Path"}) << folder;
    EXPECT_EQ(driver.Work().Read("veltrana.ini"), "none\r\n");
    EXPECT_EQ(driver.Program().SavedFlightFolder(), "none");
    EXPECT_TRUE(driver.Form("Form1").IsVisible());
  }
}

TEST_F(SetPath, TheNextStartGoesStraightToTheMainInterface) {
  Choose("C:\\Sim\\Flight Simulator Files");
  ASSERT_TRUE(driver.presenter.messages.empty());
  ProgramDriver next;
  // Hands over the exact bytes the first program wrote, so this also checks that they read back as
  // the same folder.
  next.WriteConfig(driver.Work().Read("veltrana.ini"));
  next.Start();
  EXPECT_TRUE(next.Form("Form2").IsVisible());
  EXPECT_FALSE(next.Form("Form1").IsVisible());
  EXPECT_EQ(next.Program().SavedFlightFolder(), "C:\\Sim\\Flight Simulator Files\\");
}

TEST_F(SetPath, AConfigurationThatCannotBeWrittenLeavesEverythingAsItWas) {
  // Makes the write fail through permission bits, so the test needs a user who is bound by them; a
  // POSIX superuser could still write.
  std::filesystem::permissions(driver.Work() / "veltrana.ini", std::filesystem::perms::owner_read);
  Choose("C:\\Sim\\Flight Simulator Files");
  ASSERT_EQ(driver.presenter.messages.size(), 1u);
  EXPECT_NE(driver.presenter.messages[0].find("veltrana.ini"), std::string::npos);
  EXPECT_EQ(driver.Work().Read("veltrana.ini"), "none\r\n");
  EXPECT_EQ(driver.Program().SavedFlightFolder(), "none");
  EXPECT_TRUE(driver.Form("Form1").IsVisible());
  EXPECT_FALSE(driver.Ended());
}

TEST_F(SetPath, ClosingTheWaitingSetupFormEndsTheProgram) {
  driver.Form("Form1").Close();
  EXPECT_TRUE(driver.Ended());
  EXPECT_EQ(driver.ExitStatus(), 0);
}

}  // namespace
}  // namespace kestrune::testing
