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
// Counts the bytes of every name handed to the file system: a walk that asks about the whole
// path so far at each component hands it a number of bytes that grows with the square.
class CountingLookups final : public FolderLookups {
 public:
  fs::file_status StatusOf(const fs::path& path) override {
    Ask(path.native().size());
    return real_->StatusOf(path);
  }
  bool Open(const fs::path& folder) override { return Ask(folder.native().size()) && real_->Open(folder); }
  fs::file_status StatusIn(const std::string& name) override {
    Ask(name.size());
    return real_->StatusIn(name);
  }
  std::vector<std::string> Names() override {
    Ask(1);
    return real_->Names();
  }
  bool Enter(const std::string& name) override { return Ask(name.size()) && real_->Enter(name); }
  std::size_t asked = 0;

 private:
  bool Ask(std::size_t bytes) {
    asked += bytes;
    return true;
  }
  std::unique_ptr<FolderLookups> real_ = SystemFolderLookups();
};

std::string Repeated(std::string_view component, int times) {
  std::string path;
  for (int i = 0; i < times; ++i) (path += component) += '\\';
  return path;
}

TEST(ResolvePath, AsksTheSystemInProportionToThePathsLength) {
  TempFolder folder;
  fs::path made = folder.Path();
  for (int i = 0; i < 40; ++i) made /= "Sub";
  fs::create_directories(made);
  const struct {
    std::string name;
    fs::path expected;
  } cases[] = {
      // Every component in another case, the last missing.
      {Repeated("sub", 40) + "new.pln", made / "new.pln"},
      // Exact all the way: one question.
      {Repeated("Sub", 40), made},
      // Found in another case, then missing far below: nothing more to ask once one is missing.
      {Repeated("SUB", 3) + Repeated("none", 20000) + "x", {}},
      // Many "." components stay where they are.
      {"Sub\\" + Repeated(".", 20000) + "sub", {}},
  };
  for (const auto& c : cases) {
    CountingLookups lookups;
    const fs::path resolved = ResolvePath(c.name, folder.Path(), lookups);
    if (!c.expected.empty()) {
      EXPECT_EQ(resolved, c.expected);
    }
    EXPECT_LE(lookups.asked, 3 * (c.name.size() + folder.Path().native().size())) << c.name.substr(0, 40);
  }
  CountingLookups lookups;
  EXPECT_EQ(ResolvePath(Repeated("SUB", 3) + Repeated("none", 3) + "x", folder.Path(), lookups),
            folder / "Sub" / "Sub" / "Sub" / "none" / "none" / "none" / "x");
  EXPECT_EQ(ResolvePath("Sub\\.\\.\\sub", folder.Path(), lookups), folder / "Sub" / "." / "." / "Sub");
}

// Past what one system call takes (PATH_MAX), components are still matched one by one.
TEST(ResolvePath, MatchesComponentsOfAPathLongerThanTheSystemTakes) {
  TempFolder folder;
  const std::string lower(200, 'f');
  folder.Write(lower + "/file", "");
  const std::string upper(200, 'F');
  const std::string name = Repeated(upper + "\\..", 30) + upper + "\\FILE";
  fs::path expected = folder.Path();
  for (int i = 0; i < 30; ++i) expected = expected / lower / "..";
  EXPECT_EQ(ResolvePath(name, folder.Path()), expected / lower / "file");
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

// Windows opens a device for these in every folder, and may wait on it for ever.
TEST(IsSafePlanName, RefusesWindowsDeviceNamesInAnyComponent) {
  const struct {
    std::string name;
    bool safe;
  } cases[] = {
      {"CON", false},
      {"prn", false},
      {"Aux", false},
      {"NUL", false},
      {"COM1", false},
      {"com9", false},
      {"LPT1", false},
      {"lpt9", false},
      {"NUL.pln", false},
      {"con.flt.txt", false},
      {"NUL.", false},
      {"aux...", false},
      {"NUL ", false},
      {"COM1 .pln", false},
      {"CON . .", false},
      {"FLIGHTS\\NUL", false},
      {"NUL\\plan", false},
      {"x/com3.pln", false},
      {"COM\xB9", false},
      {"lpt\xB2.pln", false},
      {"COM\xB3", false},
      // Near misses are plain names.
      {"COM", true},
      {"COM0", true},
      {"COM10", true},
      {"LPT", true},
      {"CONSOLE", true},
      {"NULL", true},
      {"AUXPLAN", true},
      {"XNUL", true},
      {" NUL", true},
      {"plan.NUL", true},
      {"COM\xB4", true},
      {"COM\xB9" "1", true},
      {"NUL_plan", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafePlanName(c.name), c.safe) << '"' << c.name << '"';
}

}  // namespace
}  // namespace kestrune::flightfiles
