// Hostile files and folders through the whole program: a load, then a compile. Each ends with
// a clear message or what the program is meant to do, the program runs on, the saved flight
// keeps every byte, and the plan changes at most by its cruising line.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "split_lines.h"
#include "testing/program_driver.h"

namespace kestrune::testing {
namespace {

using namespace std::string_literals;
using Messages = std::vector<std::string>;

constexpr const char* kTitle = "Airbus A320-200 Veltrana";
constexpr const char* kRange = "Range allowed: 10 to 100 ";
constexpr const char* kNoPlan = "The required flight plan does not exist";
constexpr const char* kLoadFirst = "Please, load the Flight Plan first!";
constexpr const char* kCompiled = "Adventure compiled successfully!";
constexpr const char* kNotCompiled = "The adventure was not compiled: ";
constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;

std::string Loaded(std::string_view plan) { return "Flight Plan " + std::string(plan) + " Loaded"; }

std::vector<std::string> Lines(std::string_view bytes) {
  const auto views = fuzz::SplitLines(bytes);
  return {views.begin(), views.end()};
}

std::string Join(const std::vector<std::string>& lines, std::string_view end, bool finalEnd = true) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bytes += lines[i];
    if (finalEnd || i + 1 < lines.size()) bytes += end;
  }
  return bytes;
}

// The plan's lines after a compile: a cruising line replaced unless the line before it was.
std::vector<std::string> WithCruisingLine(const std::vector<std::string>& lines, std::string_view altitude) {
  std::vector<std::string> out;
  bool replacedBefore = false;
  for (const std::string& line : lines) {
    const bool replace = !replacedBefore && line.starts_with("cruising");
    out.push_back(replace ? "cruising_altitude=" + std::string(altitude) : line);
    replacedBefore = replace;
  }
  return out;
}

std::string Bytes(int first, int last) {
  std::string bytes;
  for (int c = first; c <= last; ++c)
    if (c != '\r' && c != '\n') bytes += static_cast<char>(c);
  return bytes;
}

std::string HighBytes() { return Bytes(0x80, 0xff); }

// Every byte but the line ends, over and over.
std::string Junk(std::size_t size) {
  const std::string all = Bytes(0, 0xff);
  std::string bytes;
  bytes.reserve(size + all.size());
  while (bytes.size() < size) bytes += all;
  bytes.resize(size);
  return bytes;
}

std::vector<std::string> Flight(std::string_view plan = "PLAN", std::string_view left = "50") {
  return SavedFlight(plan, kTitle, left, "60", "70");
}

struct Hostile {
  const char* name;
  std::string savedFlight;  // the bytes of veltrana.FLT
  std::string planFile;     // the plan's name in the saved-flight folder, ".pln" added; "": none
  std::string plan;         // its bytes
  Messages load;            // what the load shows
  std::string compile;      // what the compile shows; ending in ": " it is the start of it
  std::function<void(ProgramDriver&)> beforeCompile = {};  // the pilot's edits, a file gone
  std::function<void(ProgramDriver&)> check = {};          // what else this case shows
};

std::string DefaultPlan() { return CrLf(FlightPlan()); }

void ExpectMessage(const std::string& shown, const std::string& expected) {
  if (expected.ends_with(": "))
    EXPECT_TRUE(shown.starts_with(expected)) << shown;
  else
    EXPECT_EQ(shown, expected);
}

// Loads on the A320 form, compiles, and checks what every hostile case must keep.
void LoadAndCompile(const Hostile& c) {
  SCOPED_TRACE(c.name);
  ProgramDriver driver;
  driver.Work().Write("Flight Simulator Files/veltrana.FLT", c.savedFlight);
  const std::string planPath = "Flight Simulator Files/" + c.planFile + ".pln";
  if (!c.planFile.empty()) driver.Work().Write(planPath, c.plan);

  driver.Start();
  driver.Form("A320").Show();
  EXPECT_EQ(driver.presenter.TakeMessages(), c.load);
  if (c.beforeCompile) c.beforeCompile(driver);
  driver.presenter.TakeMessages();
  driver.Click("A320", "Command2");
  const Messages shown = driver.presenter.TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  ExpectMessage(shown[0], c.compile);

  EXPECT_FALSE(driver.Ended());
  EXPECT_TRUE(driver.Form("A320").IsVisible());
  EXPECT_TRUE(driver.Work().Read("Flight Simulator Files/veltrana.FLT") == c.savedFlight);
  if (!c.planFile.empty()) {
    const std::string after = driver.Work().Read(planPath);
    EXPECT_EQ(Lines(after), WithCruisingLine(Lines(c.plan), driver.Text("A320", "Text4")));
    EXPECT_TRUE(after == c.plan || after == CrLf(Lines(after))) << "line ends";
  }
  if (c.check) c.check(driver);
}

void ExpectBox(ProgramDriver& driver, const char* box, const std::string& text) {
  EXPECT_EQ(driver.Text("A320", box), text) << box;
}

std::function<void(ProgramDriver&)> Compiled(std::string_view line) {
  return [line = std::string(line)](ProgramDriver& driver) {
    const auto lines = Lines(driver.Work().Read("PLAN.flt"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  };
}

TEST(HostileInput, BrokenBytesAndLineEnds) {
  const std::string nul = "\0"s;
  std::vector<std::string> withNuls = Flight();
  withNuls.insert(withNuls.begin() + 2, nul + nul + "Aircraft=" + nul);
  withNuls.insert(withNuls.begin() + 4, "Title=" + nul + "x");
  std::vector<std::string> planWithNuls = FlightPlan();
  planWithNuls.push_back(nul + "cruising" + nul);
  const std::string high = HighBytes();
  std::vector<std::string> withHighBytes = Flight("PL\xe9N");
  withHighBytes.insert(withHighBytes.begin() + 1, high);
  withHighBytes.push_back("Description=" + high);

  const Hostile cases[] = {
      {"empty saved flight", "", "", "", {kNoPlan}, kLoadFirst},
      {"NUL bytes", CrLf(withNuls), "PLAN", CrLf(planWithNuls), {Loaded("PLAN")}, kCompiled},
      {"bytes 0x80 to 0xFF", CrLf(withHighBytes), "PL\xe9N", Join(FlightPlan(), "\r\n") + high,
       {Loaded("PL\xe9N")}, kCompiled},
      {"LF only", Join(Flight(), "\n"), "PLAN", Join(FlightPlan(), "\n"), {Loaded("PLAN")}, kCompiled},
      {"CR only", Join(Flight(), "\r"), "PLAN", Join(FlightPlan(), "\r"), {Loaded("PLAN")}, kCompiled},
      {"no final line end", Join(Flight(), "\r\n", false), "PLAN", Join(FlightPlan(), "\r\n", false),
       {Loaded("PLAN")}, kCompiled},
      {"only line ends", "\r\n\n\r\r\r\n", "", "", {kNoPlan}, kLoadFirst},
      {"a [GPS line last", CrLf({"Aircraft=" + std::string(kTitle), "LeftMain=40", "[GPS"}), "", "",
       {"The required file veltrana.flt does not exist"}, kLoadFirst,
       {}, [](ProgramDriver& d) { ExpectBox(d, "Text8", "40"); }},
  };
  for (const Hostile& c : cases) LoadAndCompile(c);
}

TEST(HostileInput, TenMegabyteLines) {
  const std::string junk = Junk(kTenMegabytes);
  std::vector<std::string> flight = Flight();
  flight.insert(flight.begin() + 1, junk);
  flight.push_back("Description=" + junk);
  std::vector<std::string> plan = FlightPlan();
  plan.insert(plan.begin() + 1, junk);
  plan.push_back("cruising" + junk);
  LoadAndCompile({"10 MB lines", CrLf(flight), "PLAN", CrLf(plan), {Loaded("PLAN")}, kCompiled});
}

TEST(HostileInput, NumbersBeyondRangeInTheFileAndTyped) {
  const std::string digits(400, '9');
  const std::string fifteen(15, '9');
  auto type = [](const char* box, std::string text) {
    return [box, text](ProgramDriver& d) { d.Form("A320").Text(box).Edit(text); };
  };
  const Hostile cases[] = {
      // No exponent is read: the fill is 1.
      {"1e400 in the file", CrLf(Flight("PLAN", "1e400")), "PLAN", DefaultPlan(), {Loaded("PLAN")},
       kCompiled, {}, [](ProgramDriver& d) { ExpectBox(d, "Text8", "1"); }},
      {"-1e400 in the file", CrLf(Flight("PLAN", "-1e400")), "PLAN", DefaultPlan(), {Loaded("PLAN")},
       kCompiled, {}, [](ProgramDriver& d) { ExpectBox(d, "Text8", "-1"); }},
      // Refused in the box and counted as read: a value holds 30 characters, so a fill of
      // about 1e30, whose fuel on board shows as digits.
      {"400 digits in the file", CrLf(Flight("PLAN", digits)), "PLAN", DefaultPlan(),
       {kRange, Loaded("PLAN")}, kCompiled, {},
       [](ProgramDriver& d) {
         ExpectBox(d, "Text8", "100");
         ExpectBox(d, "FuelOnBoard", "16" + std::string(30, '0'));
       }},
      {"15 digits in the file", CrLf(Flight("PLAN", fifteen)), "PLAN", DefaultPlan(),
       {kRange, Loaded("PLAN")}, kCompiled, {},
       [](ProgramDriver& d) {
         ExpectBox(d, "Text8", "100");
         Compiled("LeftMain=100")(d);
       }},
      {"-15 digits in the file", CrLf(Flight("PLAN", "-" + fifteen)), "PLAN", DefaultPlan(),
       {Loaded("PLAN")}, kCompiled, {},
       [&fifteen](ProgramDriver& d) { ExpectBox(d, "Text8", "-" + fifteen); }},
      {"nan in the file", CrLf(Flight("PLAN", "nan")), "PLAN", DefaultPlan(), {Loaded("PLAN")},
       kCompiled, {}, [](ProgramDriver& d) { ExpectBox(d, "Text8", "0"); }},
      {"400 digits typed", CrLf(Flight()), "PLAN", DefaultPlan(), {Loaded("PLAN")}, kCompiled,
       type("Text8", digits),
       [](ProgramDriver& d) {
         ExpectBox(d, "Text8", "100");
         Compiled("LeftMain=100")(d);
       }},
      {"-400 digits typed", CrLf(Flight()), "PLAN", DefaultPlan(), {Loaded("PLAN")}, kCompiled,
       type("Text9", "-" + digits),
       [&digits](ProgramDriver& d) {
         ExpectBox(d, "FuelOnBoard", "-overflow");
         Compiled("RightMain=-" + digits)(d);
       }},
      {"1e400 typed", CrLf(Flight()), "PLAN", DefaultPlan(), {Loaded("PLAN")}, kCompiled,
       type("Text14", "1e400"), Compiled("Center=1e400")},
      {"nan typed", CrLf(Flight()), "PLAN", DefaultPlan(), {Loaded("PLAN")}, kCompiled,
       type("Text8", "nan"), Compiled("LeftMain=nan")},
  };
  for (const Hostile& c : cases) LoadAndCompile(c);
}

TEST(HostilePlanNames, NamesThatWouldLeaveTheFoldersAreRefused) {
  for (const std::string& name : {"..\\evil"s, "../evil"s, "/evil"s, "\\evil"s, "C:\\evil"s}) {
    LoadAndCompile({name.c_str(), CrLf(Flight(name)), "", "", {kNoPlan}, kNotCompiled,
         {}, [&name](ProgramDriver& d) {
           ExpectBox(d, "Text1", name);
           // Nothing beside the working folder, nothing at the root.
           EXPECT_FALSE(std::filesystem::exists(d.Work().Path().parent_path() / "evil.flt"));
           EXPECT_FALSE(std::filesystem::exists(d.Work().Path().parent_path() / "evil.pln"));
           EXPECT_FALSE(std::filesystem::exists("/evil.flt"));
           EXPECT_FALSE(std::filesystem::exists(d.Work() / "lib" / ".." / ".." / "evil.abl"));
         }});
  }
}

#ifndef _WIN32
TEST(HostilePlanNames, CharactersWindowsRefusesAreFileNamesHere) {
  const std::string name = "a*b?c<d>e|f\"g";
  LoadAndCompile({"odd characters", CrLf(Flight(name)), name, DefaultPlan(), {Loaded(name)}, kCompiled, {},
       [&name](ProgramDriver& d) {
         EXPECT_TRUE(d.Work().Exists(name + ".flt"));
         EXPECT_TRUE(d.Work().Exists("lib/" + name + ".abl"));
       }});
}
#endif

TEST(HostileFolders, MissingTemplateTailStopsTheCompileAndWritesNothing) {
  LoadAndCompile({"no lib\\veltrana2.abl", CrLf(Flight()), "PLAN", DefaultPlan(), {Loaded("PLAN")},
       std::string(kNotCompiled) + "lib\\veltrana2.abl: ",
       [](ProgramDriver& d) { std::filesystem::remove(d.Work() / "lib" / "veltrana2.abl"); },
       [](ProgramDriver& d) {
         EXPECT_FALSE(d.Work().Exists("PLAN.flt"));
         EXPECT_FALSE(d.Work().Exists("PLAN.pln"));
         EXPECT_FALSE(d.Work().Exists("lib/PLAN.abl"));
       }});
}

TEST(HostileFolders, ReadOnlyFlightPlanIsLeftAsItWas) {
  LoadAndCompile({"read-only plan", CrLf(Flight()), "PLAN", DefaultPlan(), {Loaded("PLAN")}, kNotCompiled,
       [](ProgramDriver& d) {
         std::filesystem::permissions(d.SavedFlightFolder() / "PLAN.pln", std::filesystem::perms::owner_read);
       },
       [](ProgramDriver& d) { EXPECT_FALSE(d.Work().Exists("lib/PLAN.abl")); }});
}

#ifndef _WIN32
// Windows takes a folder's read-only flag as a hint only: files are still created in it, so
// the read-only working folder is a case of permission bits.

// Every file below a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = ReadBytes(entry.path());
  return files;
}

// The compile in a working folder it cannot write: the message names the first file, and the
// program runs on. Returns what went wrong, empty when nothing did.
std::string CompileInReadOnlyFolder(ProgramDriver& driver) {
  driver.Click("A320", "Command2");
  const Messages shown = driver.presenter.TakeMessages();
  if (shown.size() != 1 || !shown[0].starts_with(std::string(kNotCompiled) + "PLAN.flt: "))
    return "the compile showed " + (shown.empty() ? "nothing"s : shown[0]);
  if (driver.Ended()) return "the program ended";
  return {};
}

// Root may write into any folder, so there the compile runs in a child process as an ordinary
// user, for whom the working folder (owned by root, mode 0555) is read-only as well.
void ExpectReadOnlyAsOrdinaryUser(ProgramDriver& driver) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(driver.Work().Path()))
    fs::permissions(entry.path(), fs::perms::others_read | (entry.is_directory() ? fs::perms::others_exec : fs::perms::none),
                    fs::perm_options::add);
  fs::permissions(driver.Work().Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  constexpr gid_t kNobody = 65534;
  EXPECT_EXIT(
      {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
          std::fputs("cannot become an ordinary user", stderr);
          std::_Exit(2);
        }
        const std::string failure = CompileInReadOnlyFolder(driver);
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

TEST(HostileFolders, ReadOnlyWorkingFolderIsReportedAndNothingIsWritten) {
  ProgramDriver driver;
  driver.WriteSavedFlight(Flight());
  driver.WritePlan("PLAN", FlightPlan());
  driver.Start();
  driver.Form("A320").Show();
  ASSERT_EQ(driver.presenter.TakeMessages(), Messages{Loaded("PLAN")});
  const auto before = Snapshot(driver.Work().Path());
  std::filesystem::permissions(driver.Work().Path(), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
  if (::geteuid() == 0) {
    ExpectReadOnlyAsOrdinaryUser(driver);
  } else {
    EXPECT_EQ(CompileInReadOnlyFolder(driver), "");
  }
  std::filesystem::permissions(driver.Work().Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(Snapshot(driver.Work().Path()), before);
}
#endif

}  // namespace
}  // namespace kestrune::testing
