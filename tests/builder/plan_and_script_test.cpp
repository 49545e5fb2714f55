/*
 * Tests the flight plan rewrite and the script writer directly, without a form or the program
 * around them. Each test puts its input files into a TempFolder, passes values and a PreparedFiles
 * to the function under test, calls ReplaceAll and compares the bytes on disk. The values come
 * from SampleValues, whose plan name is PLAN7, so the files read and written carry that name. The
 * two tables hold the line rules, and the single tests cover line ends, shared folders and older
 * output.
 */
#include "builder/plan_and_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include <functional>

#include "flightfiles/line_files.h"
#include "table_support.h"
#include "testing/temp_folder.h"

namespace kestrune::builder {
namespace {

using testing::CrLf;
using Lines = std::vector<std::string>;

// The altitude stands last with a default, so a case that does not care about it can leave it out.
struct PlanCase {
  std::string name;
  Lines plan;
  Lines rewritten;
  std::string altitude = "35000";
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PlanTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTable, WorkingCopyAndPlanHoldTheRewrittenLines) {
  const PlanCase& c = GetParam();
  testing::TempFolder work;
  work.WriteLines("saved/PLAN7.pln", c.plan);
  AdventureValues values = SampleValues();
  values.cruisingAltitude = c.altitude;
  {
    // The order matters: the rewrite fills outputs, ReplaceAll follows, and the inner block
    // destroys outputs before the files are read back.
    PreparedFiles outputs;
    RewriteFlightPlan(flightfiles::LineFiles(work.Path()), "saved\\", values, outputs);
    outputs.ReplaceAll();
  }
  EXPECT_EQ(work.Read("PLAN7.pln"), CrLf(c.rewritten));
  EXPECT_EQ(work.Read("saved/PLAN7.pln"), CrLf(c.rewritten));
}

// A line that begins with "cruising", in just this case, is replaced as a whole, so
// cruising_speed=400 also becomes cruising_altitude=35000. The line after a replaced one is copied
// without being tested: of three in a row the first and third change and the second stays. The
// altitude is written as text, be it empty or "FL 350!".
INSTANTIATE_TEST_SUITE_P(
    Cruising, PlanTable,
    ::testing::Values(
        PlanCase{"NoCruisingLine", {"[flightplan]", "type=IFR"}, {"[flightplan]", "type=IFR"}},
        PlanCase{"OneBetweenOthers",
                 {"type=IFR", "cruising_altitude=10000", "departure_id=EDDF"},
                 {"type=IFR", "cruising_altitude=35000", "departure_id=EDDF"}},
        PlanCase{"TwoInARow",
                 {"cruising_altitude=1", "cruising_altitude=2", "x"},
                 {"cruising_altitude=35000", "cruising_altitude=2", "x"}},
        PlanCase{"ThreeInARow",
                 {"cruising_altitude=1", "cruising_altitude=2", "cruising_altitude=3"},
                 {"cruising_altitude=35000", "cruising_altitude=2", "cruising_altitude=35000"}},
        PlanCase{"OtherCase", {"Cruising_altitude=1", "CRUISING=2"}, {"Cruising_altitude=1", "CRUISING=2"}},
        PlanCase{"AnyKeyBeginningWithCruising",
                 {"cruising", "a", "cruising_speed=400", "b", "cruisin"},
                 {"cruising_altitude=35000", "a", "cruising_altitude=35000", "b", "cruisin"}},
        PlanCase{"AltitudeAnyText", {"cruising_altitude=1"}, {"cruising_altitude=FL 350!"}, "FL 350!"},
        PlanCase{"AltitudeEmpty", {"a", "cruising_altitude=1", "b"}, {"a", "cruising_altitude=", "b"}, ""},
        PlanCase{"LastLineIsCruising", {"a", "cruising_altitude=1"}, {"a", "cruising_altitude=35000"}},
        PlanCase{"EmptyPlan", {}, {}}),
    CaseName());

TEST(RewriteFlightPlan, LineEndsBecomeCarriageReturnAndLineFeed) {
  testing::TempFolder work;
  // Holds one line end of each kind and a last line without any. A lone line feed, a lone carriage
  // return and the pair each count as one end, so four lines come out.
  work.Write("saved/PLAN7.pln", "a\ncruising_altitude=1\rb\r\nlast");
  {
    PreparedFiles outputs;
    RewriteFlightPlan(flightfiles::LineFiles(work.Path()), "saved\\", SampleValues(), outputs);
    outputs.ReplaceAll();
  }
  EXPECT_EQ(work.Read("saved/PLAN7.pln"), "a\r\ncruising_altitude=35000\r\nb\r\nlast\r\n");
}

// Working folder and saved-flight folder are one: the working copy is the plan itself.
TEST(RewriteFlightPlan, WorkingCopyThatIsThePlanKeepsItsLines) {
  testing::TempFolder work;
  const Lines plan{"[flightplan]", "cruising_altitude=10000", "destination_id=LOWW"};
  const Lines rewritten{"[flightplan]", "cruising_altitude=35000", "destination_id=LOWW"};
  const flightfiles::LineFiles files(work.Path());
  // Two spellings of one folder, relative and absolute. The rewrite must cope with both, since its
  // working copy and the plan are the same file either way.
  for (const std::string& folder : Lines{"", work.Path().string() + "\\"}) {
    // Restores the old altitude for each spelling; otherwise the second round would start from
    // lines already rewritten and prove nothing.
    work.WriteLines("PLAN7.pln", plan);
    {
      PreparedFiles outputs;
      RewriteFlightPlan(files, folder, SampleValues(), outputs);
      outputs.ReplaceAll();
    }
    EXPECT_EQ(work.Read("PLAN7.pln"), CrLf(rewritten)) << "folder " << folder;
    {
      // Runs again on its own output: the lines must come out the same and not be lost, doubled or
      // cut.
      PreparedFiles outputs;
      RewriteFlightPlan(files, folder, SampleValues(), outputs);
      outputs.ReplaceAll();
    }
    EXPECT_EQ(work.Read("PLAN7.pln"), CrLf(rewritten)) << "again, folder " << folder;
    // One entry in the folder means that neither a second copy nor a temporary file is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.Path()),
                            std::filesystem::directory_iterator()), 1);
  }
}

// The plan found without regard to case, as the simulator may spell it.
TEST(RewriteFlightPlan, PlanSpeltInOtherCaseIsRewrittenInPlace) {
  testing::TempFolder work;
  work.WriteLines("saved/plan7.PLN", {"cruising_altitude=1"});
  {
    PreparedFiles outputs;
    RewriteFlightPlan(flightfiles::LineFiles(work.Path()), "saved\\", SampleValues(), outputs);
    outputs.ReplaceAll();
  }
  // The values name PLAN7, yet the plan must keep the spelling it has on disk.
  EXPECT_EQ(work.Read("saved/plan7.PLN"), CrLf({"cruising_altitude=35000"}));
  // One file only: no second plan spelt as the saved flight names it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work / "saved"),
                          std::filesystem::directory_iterator()),
            1);
}

// The edit is applied to fresh sample values, and the variables are the lines expected between the
// two template halves.
struct ScriptCase {
  std::string name;
  std::function<void(AdventureValues&)> edit;
  Lines variables;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptTable : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTable, HeadVariablesTail) {
  const ScriptCase& c = GetParam();
  testing::TempFolder work;
  work.WriteLines("lib/veltrana.abl", {"// head", "BEGIN"});
  work.WriteLines("lib/veltrana2.abl", {"END"});
  AdventureValues values = SampleValues();
  c.edit(values);
  {
    PreparedFiles outputs;
    WriteAdventureScript(flightfiles::LineFiles(work.Path()), values, outputs);
    outputs.ReplaceAll();
  }
  Lines expected{"// head", "BEGIN"};
  expected.insert(expected.end(), c.variables.begin(), c.variables.end());
  expected.push_back("END");
  EXPECT_EQ(work.Read("lib/PLAN7.abl"), CrLf(expected));
}

// Speeds are written as the text they are, without a check for numbers: "1 4x" gives nVr=1 4x; and
// an empty V1 gives nV1=;. The options become 1 or 0 independently of one another. The blanks
// around the equals sign belong to the option lines and not to the speed lines, and the comparison
// is exact.
INSTANTIATE_TEST_SUITE_P(
    Variables, ScriptTable,
    ::testing::Values(
        ScriptCase{"AllOn", [](AdventureValues&) {},
                   {"nV1=131;", "nVr=142;", "nV2=157;", "CallSpeed = 1;", "CallList = 1;",
                    "RateFlight = 1;"}},
        ScriptCase{"EmptyV1", [](AdventureValues& v) { v.v1.clear(); },
                   {"nV1=;", "nVr=142;", "nV2=157;", "CallSpeed = 1;", "CallList = 1;",
                    "RateFlight = 1;"}},
        ScriptCase{"SpeedsAsText", [](AdventureValues& v) { v.vr = "1 4x"; },
                   {"nV1=131;", "nVr=1 4x;", "nV2=157;", "CallSpeed = 1;", "CallList = 1;",
                    "RateFlight = 1;"}},
        ScriptCase{"OnlyCallListOff", [](AdventureValues& v) { v.callList = false; },
                   {"nV1=131;", "nVr=142;", "nV2=157;", "CallSpeed = 1;", "CallList = 0;",
                    "RateFlight = 1;"}},
        ScriptCase{"AllOptionsClear",
                   [](AdventureValues& v) { v.callSpeed = v.callList = v.rateFlight = false; },
                   {"nV1=131;", "nVr=142;", "nV2=157;", "CallSpeed = 0;", "CallList = 0;",
                    "RateFlight = 0;"}}),
    CaseName());

TEST(WriteAdventureScript, EmptyTemplateHalvesGiveOnlyTheVariables) {
  testing::TempFolder work;
  work.Write("lib/veltrana.abl", "");
  work.Write("lib/veltrana2.abl", "");
  // The older script is longer than the new one, so any part of it left in place would show after
  // the last line. The empty halves must add nothing, not even a blank line.
  work.Write("lib/PLAN7.abl", "an older, longer script\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  {
    PreparedFiles outputs;
    WriteAdventureScript(flightfiles::LineFiles(work.Path()), SampleValues(), outputs);
    outputs.ReplaceAll();
  }
  EXPECT_EQ(work.Read("lib/PLAN7.abl"), CrLf({"nV1=131;", "nVr=142;", "nV2=157;", "CallSpeed = 1;",
                                              "CallList = 1;", "RateFlight = 1;"}));
}

}  // namespace
}  // namespace kestrune::builder
