// The demo's saved flights through the whole program: each opens its aircraft form, loads and
// compiles into a flight that keeps every section and holds each tank once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "testing/program_driver.h"

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// The macro has no default here, so the build must define it as a path to the demo's data.
const fs::path kDemo = KESTRUNE_DEMO_DATA;

// Splits on CR LF alone. A lone CR or LF stays inside its line and so shows up when lines are
// compared. Text after the last CR LF is left out of the result and fails the check below. Empty
// input gives no lines and passes.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  // After "a\r\nb\r\n" start is 6, the size. After "a\r\nb" it is 3 of 4, which fails. An EXPECT
  // lets the caller go on with the lines found.
  EXPECT_EQ(start, bytes.size()) << "a line without its CR LF";
  return lines;
}

// Headers keep their order and repeats, so comparing two lists shows a section lost, added,
// doubled or moved.
std::vector<std::string> SectionHeaders(const std::vector<std::string>& lines) {
  std::vector<std::string> headers;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(headers),
               [](const std::string& line) { return line.starts_with("["); });
  return headers;
}

// How often each tank stands in the [Fuel] section, by its key without blanks: the simulator's
// "Center 2" and the compile's "Center2" are one tank.
std::map<std::string, int> TanksInFuelSection(const std::vector<std::string>& lines) {
  std::map<std::string, int> tanks;
  auto line = std::find(lines.begin(), lines.end(), "[Fuel]");
  // The empty map fails the caller's comparison, since each demo flight expects some tanks.
  if (line == lines.end()) return tanks;
  // The step past "[Fuel]" comes first, because that line itself begins with "[" and would end the
  // loop at once.
  for (++line; line != lines.end() && !line->starts_with("["); ++line) {
    // A line without "=" is taken whole, as find then gives npos.
    std::string key = line->substr(0, line->find('='));
    std::erase(key, ' ');
    // Whole keys are compared, so "Center2" never counts as "Center".
    for (const char* tank : {"Center", "LeftMain", "RightMain", "LeftAux", "RightAux", "Center2"})
      if (key == tank) ++tanks[key];
  }
  return tanks;
}

// The lines that no rule of the compile writes, in order.
std::vector<std::string> LinesNoRuleWrites(const std::vector<std::string>& lines) {
  // Each key keeps its "=", so "Center=" does not also match "Center 2=". Both spellings of the
  // second center tank are listed, because input and output may differ in them.
  static const char* const kWritten[] = {"Title=", "Description=", "Aircraft=", "Pct Engine RPM=",
                                         "BatterySwitch=", "AvionicsSwitch=", "ABLSCRIPT=", "Center=",
                                         "LeftMain=", "RightMain=", "LeftAux=", "RightAux=",
                                         "Center 2=", "Center2="};
  std::vector<std::string> kept;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept), [](const std::string& line) {
    return std::none_of(std::begin(kWritten), std::end(kWritten),
                        [&](const char* key) { return line.starts_with(key); });
  });
  return kept;
}

// The form also names the test, so it must be unique among the cases and hold only letters, digits
// or underscores.
struct DemoFlight {
  const char* file;
  const char* form;
  std::map<std::string, int> tanks;  // every tank the compile writes, once
  friend void PrintTo(const DemoFlight& flight, std::ostream* out) { *out << flight.file; }
};

class DemoFlights : public ::testing::TestWithParam<DemoFlight> {};

TEST_P(DemoFlights, CompileIntoAFlightThatKeepsEverySectionAndEachTankOnce) {
  const DemoFlight& demo = GetParam();
  testing::ProgramDriver driver;
  constexpr auto kOver = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  fs::copy(kDemo / "lib", driver.Work() / "lib", kOver);
  // This copy must come before the next one: it brings the demo's own veltrana.FLT, which would
  // otherwise replace the flight under test.
  fs::copy(kDemo / "Flight Simulator Files", driver.SavedFlightFolder(), kOver);
  fs::copy_file(kDemo / "Flight Simulator Files" / demo.file, driver.SavedFlightFolder() / "veltrana.FLT",
                fs::copy_options::overwrite_existing);
  // Read before the program starts, so the comparison is with what it was given, whatever it
  // writes later.
  const auto input = Lines(testing::ReadBytes(driver.SavedFlightFolder() / "veltrana.FLT"));

  const std::vector<std::string> loaded = driver.StartAndLoad();
  // An ASSERT, as the steps below read and click this form.
  ASSERT_TRUE(driver.Form(demo.form).IsVisible()) << demo.file;
  // The plan name is used twice: in the message expected after loading and as the name of the
  // compiled file.
  const std::string plan = driver.Text(demo.form, "Text1");
  EXPECT_EQ(loaded, std::vector<std::string>{"Flight Plan " + plan + " Loaded"});
  driver.Click(demo.form, "Command2");
  EXPECT_EQ(driver.presenter.TakeMessages(), std::vector<std::string>{"Adventure compiled successfully!"});

  const std::vector<std::string> output = Lines(driver.Work().Read(plan + ".flt"));
  EXPECT_EQ(SectionHeaders(output), SectionHeaders(input));
  EXPECT_EQ(TanksInFuelSection(output), demo.tanks);
  // Headers pass this filter too, so it also shows a line that moved to another section.
  EXPECT_EQ(LinesNoRuleWrites(output), LinesNoRuleWrites(input));
}

// Maps are compared whole: a tank not named here must not stand in the output.
const std::map<std::string, int> kThreeTanks{{"Center", 1}, {"LeftMain", 1}, {"RightMain", 1}};

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoFlights,
    ::testing::Values(
        DemoFlight{"veltrana.FLT", "A320", kThreeTanks},
        DemoFlight{"Boeing 747 Los Angeles to Tokyo.FLT", "B747",
                   {{"Center", 1}, {"LeftMain", 1}, {"RightMain", 1}, {"LeftAux", 1}, {"RightAux", 1},
                    {"Center2", 1}}},
        DemoFlight{"Boeing 767 Paris to Montreal.FLT", "B767", kThreeTanks},
        DemoFlight{"Boeing 777 London to New York.FLT", "B777", kThreeTanks},
        DemoFlight{"MD-80 Madrid to Lisbon.FLT", "MD80", kThreeTanks},
        DemoFlight{"MD-11 Zurich to New York.FLT", "md11",
                   {{"Center", 1}, {"LeftMain", 1}, {"RightMain", 1}, {"Center2", 1}}}),
    [](const auto& flight) { return std::string(flight.param.form); });

}  // namespace
}  // namespace kestrune
