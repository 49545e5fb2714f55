// File steps that differ between platforms, run alike on Linux and on Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flightfiles/line_files.h"
#include "flightfiles/paths.h"
#include "flightfiles/platform_files.h"
#include "testing/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace kestrune::flightfiles {
namespace {

using testing::CrLf;
using testing::ReadBytes;
using testing::TempFolder;

// Names as bytes in Windows-1252 and as this system spells them. The euro sign tells the code
// page from Latin-1, which a plain narrow conversion would use.
struct CodePageName {
  const char* bytes;
  std::filesystem::path::string_type native;
};
#ifdef _WIN32
const CodePageName kCodePageNames[] = {{"caf\xE9.txt", L"caf\u00E9.txt"},
                                       {"prix \x80.txt", L"prix \u20AC.txt"}};
#else
const CodePageName kCodePageNames[] = {{"caf\xE9.txt", "caf\xE9.txt"},
                                       {"prix \x80.txt", "prix \x80.txt"}};
#endif

class PlatformFiles : public ::testing::Test {
 protected:
  // The real path of a name given as bytes in the user's code page.
  std::filesystem::path Native(std::string_view bytes) const {
    return folder.Path() / platform::PathFromBytes(bytes);
  }

  void Write(std::string_view name, const std::vector<std::string>& lines) const {
    LineWriter writer = files.OpenForWriting(name);
    for (const auto& line : lines) writer.WriteLine(line);
    writer.Commit();
  }

  std::vector<std::string> ReadAll(std::string_view name) const {
    LineReader reader = files.OpenForReading(name);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
    return lines;
  }

  // Every entry of a folder: a writer must leave no temporary file behind.
  static std::vector<std::filesystem::path> Entries(const std::filesystem::path& where) {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(where))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder;
  LineFiles files{folder.Path()};
};

TEST_F(PlatformFiles, CommitReplacesAnExistingFileAndLeavesNothingElse) {
  folder.Write("plan.pln", "an older and much longer content\r\nsecond line\r\n");
  LineWriter writer = files.OpenForWriting("plan.pln");
  writer.WriteLine("new");
  EXPECT_EQ(folder.Read("plan.pln"), "an older and much longer content\r\nsecond line\r\n")
      << "the target changes only on commit";
  writer.Commit();
  EXPECT_EQ(folder.Read("plan.pln"), "new\r\n");
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::filesystem::path>{"plan.pln"});
}

// Temporary files an interrupted run left beside the target are removed by the next write of
// it and never block it; a name that only looks like one is left alone.
TEST_F(PlatformFiles, LeftoverTemporariesOfTheTargetAreRemovedAndOthersKept) {
  const std::vector<std::string> leftovers{".plan.pln.kestrune-0", ".plan.pln.kestrune-57"};
  const std::vector<std::string> kept{".plan.pln.kestrune-", ".plan.pln.kestrune-1x",
                                      ".plan.pln.kestrune-0.bak", "plan.pln.kestrune-0",
                                      ".other.pln.kestrune-0", ".plan.pln.kestrune-+1"};
  for (int i = 0; i < 150; ++i) folder.Write(".plan.pln.kestrune-" + std::to_string(i + 100), "old");
  for (const std::string& name : leftovers) folder.Write(name, "left by a kill");
  for (const std::string& name : kept) folder.Write(name, "someone else's");
  std::filesystem::create_directory(folder / ".plan.pln.kestrune-3");  // not a file of ours

  Write("plan.pln", {"new"});

  EXPECT_EQ(folder.Read("plan.pln"), "new\r\n");
  for (const std::string& name : kept) EXPECT_EQ(folder.Read(name), "someone else's") << name;
  EXPECT_TRUE(std::filesystem::is_directory(folder / ".plan.pln.kestrune-3"));
  EXPECT_EQ(Entries(folder.Path()).size(), kept.size() + 2);
}

// Windows refuses to replace a file that is open; POSIX replaces the name and the reader keeps
// the old file. So a rewrite closes its reader before it commits. Either way nothing is lost
// and a failure is reported.
TEST_F(PlatformFiles, CommitOverAFileStillOpenForReading) {
  folder.Write("plan.pln", CrLf({"old", "rest"}));
  LineReader reader = files.OpenForReading("plan.pln");
  EXPECT_EQ(reader.ReadLine(), "old");
  LineWriter writer = files.OpenForWriting("plan.pln");
  writer.WriteLine("new");
#ifdef _WIN32
  EXPECT_THROW(writer.Commit(), FileError);
  EXPECT_EQ(folder.Read("plan.pln"), CrLf({"old", "rest"}));
#else
  writer.Commit();
  EXPECT_EQ(folder.Read("plan.pln"), "new\r\n");
#endif
  EXPECT_EQ(reader.ReadLine(), "rest");
  reader.Close();
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::filesystem::path>{"plan.pln"});
}

// Windows text mode would write "\r\r\n" for "\r\n", and read stops at a Ctrl-Z (0x1A).
TEST_F(PlatformFiles, LinesAreWrittenAndReadInBinary) {
  const std::vector<std::string> lines = {
      "[Main]", "", "Title=Ctrl-Z \x1A inside", "tab\there  ", "high bytes \x80\xE9\xFF", "\x1A"};
  Write("out.txt", lines);
  std::string expected;
  for (const auto& line : lines) expected += line + "\r\n";
  const std::string bytes = ReadBytes(folder / "out.txt");
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
  EXPECT_EQ(ReadAll("out.txt"), lines);
}

TEST_F(PlatformFiles, WriteLinePutsThePartsTogether) {
  {
    LineWriter writer = files.OpenForWriting("parts.txt");
    writer.WriteLine({"Cruise=", "350", ""});
    writer.WriteLine({"", "\n"});  // a line feed inside a part is written as given
    writer.Commit();
  }
  EXPECT_EQ(folder.Read("parts.txt"), "Cruise=350\r\n\n\r\n");
}

TEST_F(PlatformFiles, ANameInTheCodePageRoundTrips) {
#ifdef _WIN32
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1252";
#endif
  std::filesystem::create_directory(Native("d\xE9part"));
  for (const auto& [bytes, native] : kCodePageNames) {
    SCOPED_TRACE(bytes);
    const std::string name = "d\xE9part\\" + std::string(bytes);
    Write(name, {"first"});
    ASSERT_EQ(Entries(Native("d\xE9part")), std::vector<std::filesystem::path>{native})
        << "the name is the code page's character";
    EXPECT_EQ(ReadAll(name), std::vector<std::string>{"first"});

    Write(name, {"second", "third"});
    EXPECT_EQ(ReadAll(name), (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(Entries(Native("d\xE9part")), std::vector<std::filesystem::path>{native});
    std::filesystem::remove(Native("d\xE9part") / native);
  }
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::filesystem::path>{Native("d\xE9part").filename()});
}

// Windows matches names without regard to case by itself; elsewhere the resolver does it.
TEST_F(PlatformFiles, ANameInAnotherCaseReachesTheExistingFile) {
  folder.Write("Flight Simulator Files/VELTRANA.flt", CrLf({"[Main]", "Title=Veltrana"}));
  const std::string name = "flight simulator files\\veltrana.FLT";
  EXPECT_EQ(ReadAll(name), (std::vector<std::string>{"[Main]", "Title=Veltrana"}));

  Write(name, {"rewritten"});
  const auto entries = Entries(folder / "Flight Simulator Files");
  ASSERT_EQ(entries.size(), 1u) << "the rewrite replaced the file instead of adding one";
  // Which spelling the replaced file keeps is the file system's choice.
  std::string kept = entries.front().string();
  for (char& c : kept) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(kept, "veltrana.flt");
  EXPECT_EQ(ReadAll(name), std::vector<std::string>{"rewritten"});
}

TEST_F(PlatformFiles, AnAbsoluteNameIgnoresTheWorkingFolder) {
  folder.Write("saved/veltrana.FLT", CrLf({"Aircraft=MD-11 Veltrana"}));
  std::filesystem::create_directory(folder / "elsewhere");
  const LineFiles elsewhere(folder / "elsewhere");
  // As the setup form stores a folder: with "\" at its end ("C:\...\" on Windows).
  std::string saved = (folder / "saved").string();
  for (char& c : saved)
    if (c == '/') c = '\\';
  LineReader reader = elsewhere.OpenForReading(saved + "\\veltrana.FLT");
  EXPECT_EQ(reader.ReadLine(), "Aircraft=MD-11 Veltrana");
}

struct RefusedWrite {
  const char* label;
  std::function<void(const TempFolder&)> prepare;
  std::string name;
};

TEST_F(PlatformFiles, AWriteThatCannotBeDoneIsRefusedAndChangesNothing) {
  const RefusedWrite cases[] = {
      {"read-only target",
       [](const TempFolder& f) {
         f.Write("plan.pln", "keep\r\n");
         std::filesystem::permissions(f / "plan.pln", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::group_read |
                                                          std::filesystem::perms::others_read);
       },
       "plan.pln"},
      {"missing folder", [](const TempFolder&) {}, "missing\\plan.pln"},
      {"target is a folder",
       [](const TempFolder& f) { std::filesystem::create_directory(f / "plan.pln"); }, "plan.pln"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder where;
    c.prepare(where);
    const auto before = Entries(where.Path());
    const LineFiles local(where.Path());
    EXPECT_THROW(local.OpenForWriting(c.name), FileError);
    EXPECT_EQ(Entries(where.Path()), before);
    if (std::filesystem::is_regular_file(where / "plan.pln")) {
      EXPECT_EQ(where.Read("plan.pln"), "keep\r\n");
    }
  }
}

// What is opened is checked, not only what the name showed before: a name that reaches a
// device or a FIFO is refused at once, and nothing waits on it.
TEST_F(PlatformFiles, OnlyARegularFileIsOpenedForReading) {
#ifdef _WIN32
  const std::vector<std::filesystem::path> special{L"NUL", L"\\\\.\\NUL"};
#else
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  const std::vector<std::filesystem::path> special{"/dev/null", "/dev/zero", folder / "fifo"};
#endif
  for (const std::filesystem::path& path : special) {
    std::string error;
    FileStamp stamp;
    FileHandle file(platform::OpenForReading(path, stamp, error));
    EXPECT_EQ(file, nullptr) << path;
    EXPECT_EQ(error, "it is not a regular file") << path;
  }
  folder.Write("plain.txt", "x");
  std::string error;
  FileStamp stamp;
  EXPECT_NE(FileHandle(platform::OpenForReading(folder / "plain.txt", stamp, error)), nullptr) << error;
}

TEST_F(PlatformFiles, OpeningAMissingFileForReadingFails) {
  EXPECT_THROW(files.OpenForReading("lib\\veltrana.abl"), FileError);
  folder.Write("lib/veltrana.abl", "");
  LineReader reader = files.OpenForReading("lib\\veltrana.abl");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_THROW(reader.ReadLine(), FileError);
}

}  // namespace
}  // namespace kestrune::flightfiles
