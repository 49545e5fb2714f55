/*
 * Tests how a saved flight is turned into the compiled flight, line by line. Rewrite puts the
 * given bytes into a fresh folder, runs RewriteSavedFlight and ReplaceAll, and returns the bytes
 * of the file named after the plan. One parameterised test serves the tables, which cover the
 * order of the rules, the tank blocks, the section lines and flights that end early. The tests
 * after them look at line ends, repeated runs and very long lines.
 */
#include "builder/saved_flight_rewrite.h"

#include <gtest/gtest.h>

#include <functional>

#include "flightfiles/line_files.h"
#include "table_support.h"
#include "testing/temp_folder.h"

namespace kestrune::builder {
namespace {

using performance::TankBlockKind;
using testing::CrLf;
using Lines = std::vector<std::string>;

const std::string kDescription =
    "Description=IFR Flight from Frankfurt Main To Wien Schwechat at 35000 feet. Aircraft used: "
    "Airbus A320-200 Veltrana Created with TORVIK Ver. 1.0";

// Writes the saved flight's bytes, rewrites it and returns the compiled flight's bytes.
std::string Rewrite(std::string_view savedFlightBytes, const AdventureValues& values,
                    TankBlockKind block = TankBlockKind::ThreeTank) {
  // A folder for each call keeps cases from seeing one another's files; it is still there when the
  // result is read, as it lives until the return.
  testing::TempFolder work;
  work.Write("saved/veltrana.FLT", savedFlightBytes);
  flightfiles::LineFiles files(work.Path());
  {
    // This block ends before the read below, so outputs is gone by the time the compiled flight is
    // opened.
    PreparedFiles outputs;
    RewriteSavedFlight(files, "saved\\", values, block, outputs);
    outputs.ReplaceAll();
  }
  return work.Read(values.planName + ".flt");
}

TEST(DescriptionLine, TwelvePartsWithNothingBetween) {
  EXPECT_EQ(DescriptionLine(SampleValues()), kDescription);
  // With empty values the fixed texts alone remain, which shows that the blanks belong to them:
  // two stand together wherever a value between them is missing.
  AdventureValues empty;
  EXPECT_EQ(DescriptionLine(empty),
            "Description= Flight from  To  at  feet. Aircraft used:  Created with TORVIK Ver. 1.0");
}

// The block and the edit stand last with defaults, a three-tank form and no change, so most cases
// give just their lines.
struct RewriteCase {
  std::string name;
  Lines savedFlight;
  Lines compiled;
  TankBlockKind block = TankBlockKind::ThreeTank;
  std::function<void(AdventureValues&)> edit = [](AdventureValues&) {};
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class RewriteTable : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteTable, CompiledLines) {
  const RewriteCase& c = GetParam();
  AdventureValues values = SampleValues();
  c.edit(values);
  EXPECT_EQ(Rewrite(CrLf(c.savedFlight), values, c.block), CrLf(c.compiled));
}

// The flag is captured by value because the parameter is gone when the returned function is
// called.
auto EngineOff(bool on) {
  return [on](AdventureValues& v) { v.engineOff = on; };
}

const Lines kEngineLines{"Pct Engine RPM=0.654321", "BatterySwitch=TRUE", "AvionicsSwitch=TRUE"};
const Lines kEngineStopped{"Pct Engine RPM=0.000000", "BatterySwitch=FALSE", "AvionicsSwitch=FALSE"};

// Once one of these rules has replaced a line, the next line meets the later rules alone. Title
// comes before Description, which comes before Aircraft and the engine lines. So Description right
// after Title is replaced, but Title right after Description is kept, as is a second Aircraft. A
// copied line between them starts the rules afresh. Keys are matched with their case and equals
// sign, so a bare "Title" stays.
INSTANTIATE_TEST_SUITE_P(
    Rules, RewriteTable,
    ::testing::Values(
        RewriteCase{"FourLineExample",
                    {"[Main]", "Title=Old", "Description=Old", "Other=1"},
                    {"[Main]", "ABLSCRIPT=LIB\\PLAN7", "Title=PLAN7", kDescription, "Other=1"}},
        RewriteCase{"TitleAfterDescriptionIsKept",
                    {"Description=Old", "Title=Old"},
                    {kDescription, "Title=Old"}},
        RewriteCase{"DescriptionAfterTitleIsReplaced",
                    {"Title=Old", "Description=Old"},
                    {"Title=PLAN7", kDescription}},
        RewriteCase{"SecondAircraftInARowIsKept",
                    {"Aircraft=One", "Aircraft=Two"},
                    {"Aircraft=Airbus A320-200 Veltrana", "Aircraft=Two"}},
        RewriteCase{"AircraftLinesApartAreBothReplaced",
                    {"Aircraft=One", "x", "Aircraft=Two"},
                    {"Aircraft=Airbus A320-200 Veltrana", "x", "Aircraft=Airbus A320-200 Veltrana"}},
        RewriteCase{"EngineLinesKeptWhenCheck4Clear", kEngineLines, kEngineLines,
                    TankBlockKind::ThreeTank, EngineOff(false)},
        RewriteCase{"EngineLinesStoppedWhenCheck4On", kEngineLines, kEngineStopped,
                    TankBlockKind::ThreeTank, EngineOff(true)},
        RewriteCase{"LaterRuleMeetsLineAfterAircraft",
                    {"Aircraft=One", "Pct Engine RPM=0.5"},
                    {"Aircraft=Airbus A320-200 Veltrana", "Pct Engine RPM=0.000000"}},
        RewriteCase{"CaseDiffersFromTitle",
                    {"title=Old", "TITLE=Old", "Title=", "Title"},
                    {"title=Old", "TITLE=Old", "Title=PLAN7", "Title"}}),
    CaseName());

// The sample fills are 80 for the centre, 37.5 for the left and empty for the right. A block
// begins at "Center=", which "Center 2=" does not match. In the B747 case Center=1 and k1 to k4
// become five lines of 60, k5 is dropped, k6 and k7 are copied, Center2=60 is added and k8
// follows: ten lines in, ten lines out.
INSTANTIATE_TEST_SUITE_P(
    TankBlocks, RewriteTable,
    ::testing::Values(
        RewriteCase{"ThreeTankFills",
                    {"[Fuel]", "Center=50", "LeftMain=50", "RightMain=50", "Keyless"},
                    {"[Fuel]", "Center=80", "LeftMain=37.5", "RightMain=", "Keyless"}},
        // The lines of the block are taken by position; the one after it meets rules 5 to 8.
        RewriteCase{"ThreeTankOverOtherKeys",
                    {"Center=50", "Title=a", "[Main]", "Aircraft=b", "z"},
                    {"Center=80", "LeftMain=37.5", "RightMain=", "Aircraft=Airbus A320-200 Veltrana",
                     "z"}},
        RewriteCase{"CenterAfterBlockIsKept",
                    {"Center=50", "a", "b", "Center=9", "Description=d"},
                    {"Center=80", "LeftMain=37.5", "RightMain=", "Center=9", kDescription}},
        RewriteCase{"Md11FourthLine",
                    {"Center=50", "LeftMain=50", "RightMain=50", "Anything=1", "after"},
                    {"Center=80", "LeftMain=37.5", "RightMain=", "Center 2=80", "after"},
                    TankBlockKind::Md11},
        RewriteCase{"B747OverNineKeylessLines",
                    {"Center=1", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9"},
                    {"Center=60", "LeftMain=60", "RightMain=60", "LeftAux=60", "RightAux=60", "k6",
                     "k7", "Center2=60", "k8", "k9"},
                    TankBlockKind::B747,
                    [](AdventureValues& v) { v.centerFill = "60"; }},
        RewriteCase{"NoCenterLine",
                    {"LeftMain=5", "Center 2=5", "Center2=5", "Title=t"},
                    {"LeftMain=5", "Center 2=5", "Center2=5", "Title=PLAN7"}, TankBlockKind::Md11}),
    CaseName());

// [GPS] and the line after it are copied as a pair, so a [Main] in second place gets no script
// line. The line after the pair no longer meets the Title rule, but a [Main] there does get its
// script. The match is on the beginning of the line: "[Main]x" counts, while a leading blank or
// other case does not.
INSTANTIATE_TEST_SUITE_P(
    SectionLines, RewriteTable,
    ::testing::Values(
        RewriteCase{"GpsPairWithTitle",
                    {"[GPS]", "Title=t", "Title=u", "x"},
                    {"[GPS]", "Title=t", "Title=u", "x"}},
        RewriteCase{"GpsPairWithMain", {"[GPS]", "[Main]", "x"}, {"[GPS]", "[Main]", "x"}},
        RewriteCase{"MainAfterGpsPairGetsScript",
                    {"[GPS]", "FILENAME=FLIGHTS\\MYFLTS\\P", "[Main]"},
                    {"[GPS]", "FILENAME=FLIGHTS\\MYFLTS\\P", "[Main]", "ABLSCRIPT=LIB\\PLAN7"}},
        RewriteCase{"MainAfterReplacedLineGetsScript",
                    {"Title=t", "[Main]"},
                    {"Title=PLAN7", "[Main]", "ABLSCRIPT=LIB\\PLAN7"}},
        RewriteCase{"MainInsideTankBlockGetsNone",
                    {"Center=1", "[Main]", "b", "c"},
                    {"Center=80", "LeftMain=37.5", "RightMain=", "c"}},
        RewriteCase{"MainVariants",
                    {"[main]", " [Main]", "[Main]x", "[Main]", "[Mai"},
                    {"[main]", " [Main]", "[Main]x", "ABLSCRIPT=LIB\\PLAN7", "[Main]",
                     "ABLSCRIPT=LIB\\PLAN7", "[Mai"}},
        RewriteCase{"EmptySavedFlight", {}, {}}),
    CaseName());

// A rule or a block that needs a line past the end writes what it has and ends.
INSTANTIATE_TEST_SUITE_P(
    PastTheEnd, RewriteTable,
    ::testing::Values(
        RewriteCase{"TitleLast", {"a", "Title=t"}, {"a", "Title=PLAN7"}},
        RewriteCase{"EngineLineLast", {"AvionicsSwitch=TRUE"}, {"AvionicsSwitch=FALSE"}},
        RewriteCase{"GpsLast", {"a", "[GPS]"}, {"a", "[GPS]"}},
        RewriteCase{"GpsPairLast", {"[GPS]", "F"}, {"[GPS]", "F"}},
        RewriteCase{"ThreeTankCut", {"Center=1", "LeftMain=1"}, {"Center=80", "LeftMain=37.5"}},
        RewriteCase{"ThreeTankExact",
                    {"Center=1", "LeftMain=1", "RightMain=1"},
                    {"Center=80", "LeftMain=37.5", "RightMain="}},
        RewriteCase{"Md11Cut",
                    {"Center=1", "a", "b"},
                    {"Center=80", "LeftMain=37.5", "RightMain="},
                    TankBlockKind::Md11},
        RewriteCase{"B747CutAtDroppedLine",
                    {"Center=1", "k1", "k2", "k3", "k4", "k5"},
                    {"Center=80", "LeftMain=80", "RightMain=80", "LeftAux=80", "RightAux=80"},
                    TankBlockKind::B747},
        RewriteCase{"B747CutAfterCopies",
                    {"Center=1", "k1", "k2", "k3", "k4", "k5", "k6", "k7"},
                    {"Center=80", "LeftMain=80", "RightMain=80", "LeftAux=80", "RightAux=80", "k6",
                     "k7", "Center2=80"},
                    TankBlockKind::B747}),
    CaseName());

TEST(RewriteSavedFlight, EveryLineEndsWithCarriageReturnAndLineFeed) {
  // Five lines go in, with one end of each kind, an empty line and a last line without an end. The
  // empty line must survive.
  EXPECT_EQ(Rewrite("a\nTitle=x\rb\r\n\nlast", SampleValues()),
            "a\r\nTitle=PLAN7\r\nb\r\n\r\nlast\r\n");
}

TEST(RewriteSavedFlight, TextsAreWrittenAsTheyAre) {
  AdventureValues values = SampleValues();
  values.planName = "My Plan";
  values.aircraftTitle = "MD-80 Veltrana";
  values.cruisingAltitude = "FL 350";
  // Blanks in a name are written without quotes. Aircraft directly after Title is replaced because
  // its rule comes later.
  EXPECT_EQ(Rewrite(CrLf({"[Main]", "Title=x", "Aircraft=y"}), values),
            CrLf({"[Main]", "ABLSCRIPT=LIB\\My Plan", "Title=My Plan", "Aircraft=MD-80 Veltrana"}));
}

TEST(RewriteSavedFlight, SecondRunReplacesTheFirst) {
  testing::TempFolder work;
  work.WriteLines("saved/veltrana.FLT", {"[Main]", "Title=x"});
  // Longer than the new flight, so a file overwritten from its start without being cut would keep
  // a tail of old text.
  work.Write("PLAN7.flt", "old content that is longer than the new one\r\n\r\n\r\n\r\n");
  flightfiles::LineFiles files(work.Path());
  {
    PreparedFiles outputs;
    RewriteSavedFlight(files, "saved\\", SampleValues(), TankBlockKind::ThreeTank, outputs);
    outputs.ReplaceAll();
  }
  {
    PreparedFiles outputs;
    RewriteSavedFlight(files, "saved\\", SampleValues(), TankBlockKind::ThreeTank, outputs);
    outputs.ReplaceAll();
  }
  EXPECT_EQ(work.Read("PLAN7.flt"), CrLf({"[Main]", "ABLSCRIPT=LIB\\PLAN7", "Title=PLAN7"}));
  EXPECT_EQ(work.Read("saved/veltrana.FLT"), CrLf({"[Main]", "Title=x"}));
}

// Every way a line is copied, for lines that come to the rewrite as their head, with each
// kind of line end.
TEST(RewriteSavedFlight, LinesLongerThanTheReadBufferSurvive) {
  // 204800 characters, so a line's key and its end lie far apart.
  const std::string longValue(200 * 1024, 'v');
  // The long Title line is kept because it follows the [GPS] pair, so it shows plain copying of a
  // long line.
  EXPECT_EQ(Rewrite(CrLf({"Other=" + longValue, "[GPS]", "F" + longValue, "Title=" + longValue}), SampleValues()),
            CrLf({"Other=" + longValue, "[GPS]", "F" + longValue, "Title=" + longValue}));
  // Line feed, carriage return and a missing end each close a long line here. The script line must
  // come after the whole of the [Main] line and not after its first part.
  EXPECT_EQ(Rewrite("[GPS" + longValue + "\nF" + longValue + "\rTitle=" + longValue + "\n[Main]" + longValue,
                    SampleValues()),
            CrLf({"[GPS" + longValue, "F" + longValue, "Title=" + longValue, "[Main]" + longValue,
                  "ABLSCRIPT=LIB\\PLAN7"}));
  // The lines up to "d" are replaced. The long sixth line has to be skipped to its very end, or
  // its remainder would be taken for one of the two lines copied next and Center2 would land too
  // early.
  const Lines b747{"Center=" + longValue, "a" + longValue, "b", "c", "d", "dropped" + longValue,
                   "copied" + longValue, "copied too" + longValue, "after" + longValue};
  EXPECT_EQ(Rewrite(CrLf(b747), SampleValues(), TankBlockKind::B747),
            CrLf({"Center=80", "LeftMain=80", "RightMain=80", "LeftAux=80", "RightAux=80",
                  "copied" + longValue, "copied too" + longValue, "Center2=80", "after" + longValue}));
}

}  // namespace
}  // namespace kestrune::builder
