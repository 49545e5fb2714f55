// Hostile files and folders through the whole program: a load, then a compile. Each ends with
// a clear message or what the program is meant to do, the program runs on, the saved flight
// keeps every byte, and the plan changes at most by its cruising line.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include "flightfiles/load_step.h"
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
constexpr const char* kSavedFlightMissing = "The required file veltrana.flt does not exist";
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

// Every file below a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = ReadBytes(entry.path());
  return files;
}

// The program started on a good saved flight and plan, loaded on the A320 form.
void StartLoaded(ProgramDriver& driver) {
  driver.WriteSavedFlight(Flight());
  driver.WritePlan("PLAN", FlightPlan());
  driver.Start();
  driver.Form("A320").Show();
  ASSERT_EQ(driver.presenter.TakeMessages(), Messages{Loaded("PLAN")});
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

// What a power cut can leave: a file of zeros with no line end, far larger than any buffer.
TEST(HostileInput, ZeroFilledFilesWithNoLineEnd) {
  constexpr std::size_t kLarge = 64 * 1024 * 1024;
  const std::string zeros(kLarge, '\0');
  const Hostile cases[] = {
      {"zero-filled saved flight", zeros, "", "", {kNoPlan}, kLoadFirst},
      {"zero-filled plan", CrLf(Flight()), "PLAN", zeros, {Loaded("PLAN")}, kCompiled, {},
       [](ProgramDriver& d) { ExpectBox(d, "Text4", ""); }},
      {"saved flight ending in a zero-filled line", CrLf(Flight()) + zeros, "PLAN", DefaultPlan(),
       {Loaded("PLAN")}, kCompiled, {},
       [&zeros](ProgramDriver& d) { EXPECT_TRUE(d.Work().Read("PLAN.flt").ends_with(zeros + "\r\n")); }},
  };
  for (const Hostile& c : cases) LoadAndCompile(c);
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
  StartLoaded(driver);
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


#ifndef _WIN32
// Names that reach no regular file. Each is refused at once with a message naming it: nothing
// waits on a FIFO or a device, nothing is read from it or written in its place.
struct SpecialFile {
  const char* name;
  const char* path;   // in the working folder
  std::string shown;  // the file as the message names it; "SAVED\\" for the saved-flight folder
  std::string failure;
  Messages load;      // what the load shows when the file is there from the start
  std::function<void(const std::filesystem::path&)> make;
};

const std::string kFifo = "is a FIFO, not a regular file";
const std::string kDevice = "is a device, not a regular file";
const std::string kFolder = "is a folder, not a file";

void MakeFifo(const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }
std::function<void(const std::filesystem::path&)> LinkTo(const char* target) {
  return [target](const std::filesystem::path& path) { std::filesystem::create_symlink(target, path); };
}
void MakeFolder(const std::filesystem::path& path) { std::filesystem::create_directory(path); }

// The special file in place of what was at its path: before the start, then, in a second
// program, after a good load.
void RefusedEitherWay(const SpecialFile& c) {
  SCOPED_TRACE(c.name);
  for (const bool fromTheStart : {true, false}) {
    SCOPED_TRACE(fromTheStart ? "there from the start" : "made after the load");
    ProgramDriver driver;
    driver.WriteSavedFlight(Flight());
    driver.WritePlan("PLAN", FlightPlan());
    const std::filesystem::path path = driver.Work().Path() / c.path;
    auto replace = [&] {
      std::filesystem::remove(path);
      c.make(path);
    };
    if (fromTheStart) replace();
    driver.Start();
    driver.Form("A320").Show();
    EXPECT_EQ(driver.presenter.TakeMessages(), fromTheStart ? c.load : Messages{Loaded("PLAN")});
    if (!fromTheStart) replace();
    const auto before = Snapshot(driver.Work().Path());
    const auto kind = std::filesystem::symlink_status(path).type();

    driver.Click("A320", "Command2");

    const Messages shown = driver.presenter.TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    std::string expected = c.shown;
    if (expected.starts_with("SAVED\\")) expected.replace(0, 6, driver.SavedFlightFolderText());
    if (driver.Text("A320", "Text1").empty())
      EXPECT_EQ(shown[0], kLoadFirst);
    else
      EXPECT_EQ(shown[0], kNotCompiled + expected + ": " + c.failure);
    EXPECT_FALSE(driver.Ended());
    EXPECT_TRUE(driver.Form("A320").IsVisible());
    EXPECT_EQ(Snapshot(driver.Work().Path()), before);
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind) << "the special file was replaced";
  }
}

TEST(HostileFiles, FifosDevicesAndFoldersAreRefusedWithoutWaiting) {
  const SpecialFile cases[] = {
      {"saved flight a FIFO", "Flight Simulator Files/veltrana.FLT", "SAVED\\veltrana.FLT", kFifo,
       {kSavedFlightMissing}, MakeFifo},
      {"saved flight a link to /dev/zero", "Flight Simulator Files/veltrana.FLT", "SAVED\\veltrana.FLT",
       kDevice, {kSavedFlightMissing}, LinkTo("/dev/zero")},
      {"saved flight a folder", "Flight Simulator Files/veltrana.FLT", "SAVED\\veltrana.FLT", kFolder,
       {kSavedFlightMissing}, MakeFolder},
      {"plan a FIFO", "Flight Simulator Files/PLAN.pln", "SAVED\\PLAN.pln", kFifo, {kNoPlan}, MakeFifo},
      {"plan a link to /dev/urandom", "Flight Simulator Files/PLAN.pln", "SAVED\\PLAN.pln", kDevice,
       {kNoPlan}, LinkTo("/dev/urandom")},
      {"plan a folder", "Flight Simulator Files/PLAN.pln", "SAVED\\PLAN.pln", kFolder, {kNoPlan}, MakeFolder},
      {"template tail a FIFO", "lib/veltrana2.abl", "lib\\veltrana2.abl", kFifo, {Loaded("PLAN")}, MakeFifo},
      {"compiled flight a FIFO", "PLAN.flt", "PLAN.flt", kFifo, {Loaded("PLAN")}, MakeFifo},
      {"compiled flight a link to /dev/null", "PLAN.flt", "PLAN.flt", kDevice, {Loaded("PLAN")},
       LinkTo("/dev/null")},
      {"working copy a FIFO", "PLAN.pln", "PLAN.pln", kFifo, {Loaded("PLAN")}, MakeFifo},
      {"script a folder", "lib/PLAN.abl", "lib\\PLAN.abl", kFolder, {Loaded("PLAN")}, MakeFolder},
  };
  for (const SpecialFile& c : cases) RefusedEitherWay(c);
}

TEST(HostileFiles, ConfigurationThatIsAFifoStopsTheStartAtOnce) {
  ProgramDriver driver;
  std::filesystem::remove(driver.Work() / "veltrana.ini");
  MakeFifo(driver.Work() / "veltrana.ini");
  driver.Start();
  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{"Kestrune cannot start: veltrana.ini: " + kFifo + "."});
  EXPECT_TRUE(driver.Ended());
  EXPECT_EQ(driver.ExitStatus(), 1);
}

// Writing through a link replaces the file it points to, and the link stays a link.
TEST(HostileFiles, LinksAreWrittenThrough) {
  namespace fs = std::filesystem;
  ProgramDriver driver;
  driver.WriteSavedFlight(Flight());
  const fs::path elsewhere = driver.Work() / "elsewhere";
  fs::create_directories(elsewhere);
  driver.Work().WriteLines("elsewhere/PLAN.pln", FlightPlan("20000"));
  driver.Work().WriteLines("elsewhere/old.flt", {"old"});
  fs::create_symlink("../elsewhere/PLAN.pln", driver.SavedFlightFolder() / "PLAN.pln");
  fs::create_symlink("elsewhere/link.flt", driver.Work() / "PLAN.flt");  // a chain of two
  fs::create_symlink("old.flt", elsewhere / "link.flt");
  fs::create_symlink("../elsewhere/new.abl", driver.Work() / "lib/PLAN.abl");  // to no file yet
  driver.Start();
  driver.Form("A320").Show();
  ASSERT_EQ(driver.presenter.TakeMessages(), Messages{Loaded("PLAN")});
  driver.Form("A320").Text("Text4").Edit("31000");

  driver.Click("A320", "Command2");

  EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kCompiled});
  for (const fs::path& link : {driver.SavedFlightFolder() / "PLAN.pln", driver.Work() / "PLAN.flt",
                               elsewhere / "link.flt", driver.Work() / "lib/PLAN.abl"})
    EXPECT_TRUE(fs::is_symlink(link)) << link;
  EXPECT_EQ(driver.Work().Read("elsewhere/PLAN.pln"), CrLf(FlightPlan("31000")));
  EXPECT_EQ(driver.Work().Read("PLAN.pln"), CrLf(FlightPlan("31000")));
  EXPECT_TRUE(driver.Work().Read("elsewhere/old.flt").starts_with("[Main]\r\nABLSCRIPT=LIB\\PLAN\r\n"));
  EXPECT_TRUE(driver.Work().Read("elsewhere/new.abl").starts_with("// adventure head"));
  for (const fs::path& folder : {driver.Work().Path(), elsewhere, driver.SavedFlightFolder()})
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find(".kestrune-"), std::string::npos) << entry.path();
}
#endif

// The simulator saving while the compile reads the saved flight: the compile fails, naming
// it, and writes nothing; the next compile, on the file as it now stands, succeeds.
TEST(HostileFiles, SavedFlightChangedDuringTheCompilesReadIsRefused) {
  namespace fs = std::filesystem;
  const std::string flight = "Flight Simulator Files/veltrana.FLT";
  const struct {
    const char* name;
    std::function<void(ProgramDriver&)> change;
  } cases[] = {
      {"grown", [&](ProgramDriver& d) { d.Work().Write(flight, CrLf(Flight()) + "[More]\r\n"); }},
      {"same size, saved later",
       [&](ProgramDriver& d) {
         const auto time = fs::last_write_time(d.Work() / flight);
         d.Work().Write(flight, CrLf(Flight("PLAN", "51")));
         fs::last_write_time(d.Work() / flight, time + std::chrono::seconds(2));
       }},
#ifndef _WIN32
      // Windows lets no file be renamed over one that is open.
      {"replaced by another file",
       [&](ProgramDriver& d) {
         d.Work().Write("Flight Simulator Files/new.FLT", CrLf(Flight("PLAN", "5")));
         fs::rename(d.Work() / "Flight Simulator Files/new.FLT", d.Work() / flight);
       }},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDriver driver;
    StartLoaded(driver);
    driver.Click("A320", "Command2");
    driver.Form("A320").Text("Text4").Edit("12000");
    driver.presenter.TakeMessages();
    // Changed once opened, as it is read: the file fits one buffer, one read step.
    bool changed = false;
    driver.Program().Files().SetFaultHook([&](flightfiles::FileStep step, const std::string& file) {
      if (step == flightfiles::FileStep::Read && file.ends_with("veltrana.FLT") && !std::exchange(changed, true))
        c.change(driver);
    });
    auto outputs = Snapshot(driver.Work().Path());
    driver.Click("A320", "Command2");
    driver.Program().Files().SetFaultHook({});

    EXPECT_EQ(driver.presenter.TakeMessages(),
              Messages{kNotCompiled + driver.SavedFlightFolderText() + "veltrana.FLT: changed while it was read"});
    auto now = Snapshot(driver.Work().Path());
    now.erase(fs::path(flight).make_preferred().string());
    outputs.erase(fs::path(flight).make_preferred().string());
    EXPECT_EQ(now, outputs);
    EXPECT_TRUE(driver.Form("A320").IsVisible());
    driver.Click("A320", "Command2");
    EXPECT_EQ(driver.presenter.TakeMessages(), Messages{kCompiled});
    EXPECT_TRUE(driver.Work().Read("PLAN.pln") == CrLf(FlightPlan("12000")));
  }
}


// ---- Plan names Windows takes for devices, paths of many components, pasted line breaks ----
namespace names {

std::vector<std::string> EntryNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Opening one of these reads or writes a device on Windows, or waits on it for ever: refused
// on every platform, and no file of that name appears in either folder.
TEST(HostileDeviceNames, AreRefusedAsPlanNamesOnEveryPlatform) {
  for (const std::string& name : {"NUL"s, "CON"s, "aux"s, "COM1"s, "lpt9"s, "Nul.pln"s, "CON .x"s,
                                  "PRN..."s, "FLIGHTS\\COM1"s, "COM\xB9"s}) {
    LoadAndCompile({name.c_str(), CrLf(Flight(name)), "", "", {kNoPlan}, kNotCompiled, {},
                    [](ProgramDriver& d) {
                      EXPECT_EQ(EntryNames(d.Work().Path()),
                                (std::vector<std::string>{"Flight Simulator Files", "lib", "veltrana.ini"}));
                      EXPECT_EQ(EntryNames(d.Work() / "lib"),
                                (std::vector<std::string>{"veltrana.abl", "veltrana2.abl"}));
                      EXPECT_EQ(EntryNames(d.SavedFlightFolder()), std::vector<std::string>{"veltrana.FLT"});
                    }});
  }
}

std::string Repeated(std::string_view component, std::size_t times) {
  std::string path;
  path.reserve(component.size() * times);
  for (std::size_t i = 0; i < times; ++i) path += component;
  return path;
}

// Resolving such a folder once cost time with the square of its length.
TEST(HostilePaths, AFolderOfVeryManyComponentsAnswersPromptly) {
#ifdef _WIN32
  constexpr std::size_t kOpenable = 10;  // within the system's path length
  // Wine spent minutes on a path of 700 KB, where the resolver asks the system nothing; real
  // Windows opens nothing past 32767 characters.
  constexpr std::size_t kMany = 5'000;
#else
  constexpr std::size_t kOpenable = 400;
  constexpr std::size_t kMany = 100'000;
#endif
  const Messages loaded = {Loaded("PLAN")};
  const Messages missing = {std::string(flightfiles::kSavedFlightMissing)};
  const struct {
    const char* name;
    std::string steps;
    std::vector<Messages> accepted;  // too long a path for the system: the message that says so
  } cases[] = {
      {"hundreds of components, in another case", Repeated("sub\\..\\", kOpenable), {loaded}},
      {"tens of thousands of components", Repeated("Sub\\..\\", kMany), {missing, loaded}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDriver driver;
    driver.WriteFlightAndPlan("PLAN", kTitle, "50", "60", "70");
    std::filesystem::create_directories(driver.SavedFlightFolder() / "Sub");
    driver.Work().WriteLines("veltrana.ini", {driver.SavedFlightFolderText() + c.steps});
    driver.Start();
    driver.Form("A320").Show();
    const Messages shown = driver.presenter.TakeMessages();
    EXPECT_NE(std::find(c.accepted.begin(), c.accepted.end(), shown), c.accepted.end())
        << (shown.empty() ? "no message" : shown.front());
    EXPECT_FALSE(driver.Ended());
  }
}

// A spreadsheet cell pastes with its line end; a crafted text pastes keys of its own.
TEST(HostilePaste, TextAfterALineBreakNeverReachesAFile) {
  const auto paste = [](ProgramDriver& d) {
    d.Form("A320").Text("Text4").Edit("35000\r\n");
    d.Form("A320").Text("Text8").Edit("50\r\n[Main]\r\nABLSCRIPT=LIB\\EVIL");
    d.Form("A320").Text("Text9").Edit("60\nRightMain=99");
  };
  LoadAndCompile({"pasted lines", CrLf(Flight()), "PLAN", CrLf(FlightPlan("10000")), {Loaded("PLAN")},
                  kCompiled, paste, [](ProgramDriver& d) {
                    ExpectBox(d, "Text4", "35000");
                    ExpectBox(d, "Text8", "50");
                    ExpectBox(d, "Text9", "60");
                    for (const char* file : {"PLAN.flt", "lib/PLAN.abl"}) {
                      const std::string text = d.Work().Read(file);
                      EXPECT_EQ(text.find("EVIL"), std::string::npos) << file;
                      EXPECT_EQ(text.find("RightMain=99"), std::string::npos) << file;
                      EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos) << file;
                    }
                    Compiled("LeftMain=50")(d);
                    Compiled("RightMain=60")(d);
                  }});
}

}  // namespace names

}  // namespace
}  // namespace kestrune::testing
