#include "flightfiles/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "flightfiles/line_files.h"
#include "testing/temp_folder.h"

namespace kestrune::flightfiles {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(ResolvePath, BackslashSeparatesAndRelativeNamesStartAtTheWorkingFolder) {
  TempFolder folder;
  const fs::path& work = folder.Path();
  const struct {
    const char* name;
    fs::path expected;
  } cases[] = {
      {"veltrana.ini", work / "veltrana.ini"},
      {"lib\\veltrana.abl", work / "lib" / "veltrana.abl"},
      {"Flight Simulator Files\\veltrana.FLT", work / "Flight Simulator Files" / "veltrana.FLT"},
      {"a\\\\b\\", work / "a" / "b"},
      {"", work},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.name, work), c.expected) << c.name;
}

#ifndef _WIN32
TEST(ResolvePath, DriveRootIsTheRoot) {
  TempFolder folder;
  EXPECT_EQ(ResolvePath("C:\\", folder.Path()), fs::path("/"));
  EXPECT_EQ(ResolvePath("c:\\tmp\\", folder.Path()), fs::path("/tmp"));
  EXPECT_EQ(ResolvePath("\\tmp\\x.txt", folder.Path()), fs::path("/tmp/x.txt"));
  // The folder chooser's root and a folder below it as the setup form would store it.
  const std::string saved = "C:" + folder.Path().string() + "\\";
  EXPECT_EQ(ResolvePath(saved + "veltrana.FLT", "/elsewhere"), folder / "veltrana.FLT");
}

TEST(ResolvePath, OtherCaseFindsWhatExists) {
  TempFolder folder;
  folder.Write("Flight Simulator Files/VELTRANA.flt", "Aircraft=X\r\n");
  folder.Write("Flight Simulator Files/FLIGHTS/MyFlts/Route.PLN", "");
  const fs::path fsFiles = folder / "Flight Simulator Files";
  const struct {
    const char* name;
    fs::path expected;
  } cases[] = {
      {"flight simulator files\\veltrana.FLT", fsFiles / "VELTRANA.flt"},
      {"FLIGHT SIMULATOR FILES\\VELTRANA.FLT", fsFiles / "VELTRANA.flt"},
      {"Flight Simulator Files\\flights\\myflts\\route.pln", fsFiles / "FLIGHTS" / "MyFlts" / "Route.PLN"},
      // A missing last component is spelt as asked, below the folders found.
      {"flight simulator files\\flights\\New.pln", fsFiles / "FLIGHTS" / "New.pln"},
      // Nothing matches: every component as spelt.
      {"nowhere\\Missing.txt", folder / "nowhere" / "Missing.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.name, folder.Path()), c.expected) << c.name;

  EXPECT_EQ(ReadAllLines(LineFiles(folder.Path()), "flight simulator files\\veltrana.FLT"),
            (std::vector<std::string>{"Aircraft=X"}));
}

TEST(ResolvePath, ExactSpellingWinsOverAnotherCase) {
  TempFolder folder;
  folder.Write("plan.pln", "lower");
  folder.Write("PLAN.pln", "upper");
  EXPECT_EQ(ResolvePath("PLAN.pln", folder.Path()), folder / "PLAN.pln");
  EXPECT_EQ(ResolvePath("plan.pln", folder.Path()), folder / "plan.pln");
  // Neither spelt so: the same one of the two every time.
  EXPECT_EQ(ResolvePath("Plan.pln", folder.Path()), ResolvePath("Plan.pln", folder.Path()));
  EXPECT_NE(ResolvePath("Plan.pln", folder.Path()), folder / "Plan.pln");
}

// Reading a file and rewriting it under another spelling reach the same file.
TEST(ResolvePath, RewriteInAnotherCaseReplacesTheFileFound) {
  TempFolder folder;
  folder.Write("fs/ROUTE.PLN", "cruising_altitude=10000\r\n");
  LineFiles files(folder.Path());
  LineWriter writer = files.OpenForWriting("FS\\Route.pln");
  writer.WriteLine("cruising_altitude=35000");
  writer.Commit();
  EXPECT_EQ(FileNames(folder / "fs"), (std::vector<std::string>{"ROUTE.PLN"}));
  EXPECT_EQ(folder.Read("fs/ROUTE.PLN"), "cruising_altitude=35000\r\n");
}
#endif

TEST(IsSafePlanName, RefusesNamesThatLeaveTheFolder) {
  const struct {
    std::string name;
    bool safe;
  } cases[] = {
      {"", true},
      {"EDDFKJFK", true},
      {"FLIGHTS\\OTHER\\x", true},
      {"My Plan 2", true},
      {"..plan", true},
      {"plan..", true},
      {".\\plan", true},
      {"\\plan", false},
      {"/plan", false},
      {"C:\\plan", false},
      {"C:plan", false},
      {"plan:stream", false},
      {"..", false},
      {"..\\plan", false},
      {"x\\..\\..\\plan", false},
      {"x/../plan", false},
      {".. \\plan", false},
      {"...\\plan", false},
      {std::string("plan\0x", 6), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafePlanName(c.name), c.safe) << '"' << c.name << '"';
}

}  // namespace
}  // namespace kestrune::flightfiles
