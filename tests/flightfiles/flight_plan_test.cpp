/*
 * Checks how a flight plan's lines become box texts: which key writes which box, where values are
 * cut, how an elevation is found and where the plan file is looked for. Most tests write a plan
 * through the fixture, read it back and compare the complete list of box writes, so a missing,
 * extra or reordered write fails. The last one gives single lines straight to the elevation
 * parser.
 */
#include "flightfiles/flight_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flightfiles/line_files.h"
#include "reading_fixture.h"

namespace kestrune::flightfiles {
namespace {

using Lines = std::vector<std::string>;
// Each box write as "box=text".
using Writes = std::vector<std::string>;

class FlightPlanTest : public ReadingFixture {
 protected:
  // Writes are collected as "box=text" in the order they come. A FileError passes through to the
  // caller, which the tests of refused names rely on.
  Writes Read(std::string_view planName, char decimalSeparator = '.') {
    Writes writes;
    ReadFlightPlan(files, kFolder, planName, decimalSeparator, [&](std::string_view box, std::string_view text) {
      writes.push_back(std::string(box) + "=" + std::string(text));
    });
    return writes;
  }
};

// An id line writes two boxes, the id and then the elevation. "departure_id=EDDFX" gives "EDDF",
// and its last ten characters, "e_id=EDDFX", hold no number at their start, so the elevation is 0.
// In "+0000abc.00" the window opens after the plus sign and reads "0000abc.", again 0.
TEST_F(FlightPlanTest, EachKeySetsItsBoxInFileOrder) {
  // Commas are ordinary characters in a value, so they show where it is cut: "IFR" takes 7 of them
  // to reach 10 characters and "Frankfurt" takes 31 to reach 40.
  const std::string kLong(3 * kLineFileBufferSize, ',');
  const struct {
    const char* rule;
    Lines lines;
    Writes writes;
  } cases[] = {
      {"a whole plan",
       {"[flightplan]", "title=EDDF to KJFK", "type=IFR", "routetype=1", "cruising_altitude=35000",
        "departure_id=EDDF, N50* 1.98', E8* 34.24', +000364.00", "departure_position=25R",
        "destination_id=KJFK, N40* 38.40', W73* 46.69', +000013.00", "departure_name=Frankfurt Main",
        "destination_name=Kennedy Intl", "waypoint.0=EDDF, A, N50* 1.98', E8* 34.24', +000364.00,"},
       {"Text3=IFR", "Text4=35000", "Text2=EDDF", "Text12=364", "Text5=25R", "Text10=KJFK", "Text11=13",
        "Text6=Frankfurt Main", "Text7=Kennedy Intl"}},
      {"keys are case-sensitive, with nothing before them or before their =",
       {"Type=IFR", "TYPE=IFR", " type=IFR", "type =IFR", "Departure_name=X", "cruising_Altitude=1"},
       {}},
      {"values cut at 10, 40 and 4 characters, trailing blanks kept",
       {"type=HighAltitude", "departure_name=" + std::string(39, 'a') + "bc", "destination_name=Short   ",
        "departure_position=" + std::string(45, 'p'), "departure_id=EDDFX"},
       {"Text3=HighAltitu", "Text6=" + std::string(39, 'a') + "b", "Text7=Short   ",
        "Text5=" + std::string(40, 'p'), "Text2=EDDF", "Text12=0"}},
      {"the last occurrence is written last",
       {"departure_name=First", "departure_name=Second"},
       {"Text6=First", "Text6=Second"}},
      {"elevation from the last ten characters but two, rounded down",
       {"departure_id=EDDF, N50* 1.98', E8* 34.24', +000013.99", "destination_id=KJFK, +000013., -000005.00",
        "departure_id=LOWI, -000000.50", "destination_id=XXXX, +0000abc.00"},
       {"Text2=EDDF", "Text12=13", "Text10=KJFK", "Text11=-5", "Text2=LOWI", "Text12=0", "Text10=XXXX",
        "Text11=0"}},
      {"an id line with nothing after its key",
       {"departure_id=", "destination_id="},
       {"Text2=", "Text12=0", "Text10=", "Text11=0"}},
      {"cruising altitude: its first five characters, no rounding",
       {"cruising_altitude=350000", "cruising_altitude=350.5", "cruising_altitude=FL350",
        "cruising_altitude=", "cruising_altitude=99.99"},
       {"Text4=35000", "Text4=350.5", "Text4=0", "Text4=0", "Text4=99.99"}},
      {"an empty plan", {}, {}},
      // Such lines come to the reader as their head; the elevation is at the other end.
      {"lines longer than the read buffer",
       {"departure_id=EDDF" + kLong + "+000364.00", "type=IFR" + kLong, "destination_id=KJFK" + kLong + "-000005.00",
        "departure_name=Frankfurt" + kLong},
       {"Text2=EDDF", "Text12=364", "Text3=IFR" + kLong.substr(0, 7), "Text10=KJFK", "Text11=-5",
        "Text6=Frankfurt" + kLong.substr(0, 31)}},
  };
  for (const auto& c : cases) {
    WritePlan("EDDFKJFK", c.lines);
    EXPECT_EQ(Read("EDDFKJFK"), c.writes) << c.rule;
  }
}

// The file writes its fraction with a point whatever the user's separator. A whole number shows
// none, and no thousands separator appears.
TEST_F(FlightPlanTest, FractionalAltitudeShowsTheUsersSeparator) {
  WritePlan("P", {"cruising_altitude=350.5", "cruising_altitude=35000"});
  EXPECT_EQ(Read("P", ','), (Writes{"Text4=350,5", "Text4=35000"}));
}

TEST_F(FlightPlanTest, PlanIsLookedForBelowTheSavedFlightFolder) {
  // The name's backslashes lead into subfolders on each platform.
  WritePlan("FLIGHTS/OTHER/Route", {"type=VFR"});
  EXPECT_EQ(Read("FLIGHTS\\OTHER\\Route"), (Writes{"Text3=VFR"}));
  WritePlan("", {"type=Empty"});
  EXPECT_EQ(Read(""), (Writes{"Text3=Empty"}));  // the empty plan name looks for ".pln"
#ifndef _WIN32
  // Where the file system may tell upper from lower case, the reader itself has to find the name
  // in another case.
  WritePlan("UPPER", {"type=Found"});
  EXPECT_EQ(Read("upper"), (Writes{"Text3=Found"}));
#endif
}

// Each refused name that leads out of the folder has a real file it could reach, so a lookup that
// followed it would succeed and fail the test. The empty name fails because no ".pln" is written
// here.
TEST_F(FlightPlanTest, MissingOrUnsafePlanFailsBeforeAnyBox) {
  folder.WriteLines("Outside.pln", {"type=Outside"});
  folder.WriteLines("Flight Simulator Files/Real.pln", {"type=Real"});
  for (const char* planName : {"Missing", "", "..\\Outside", "\\Outside", "C:\\Outside"}) {
    EXPECT_THROW(Read(planName), FileError) << planName;
  }
  // The length 6 keeps the NUL and the "x". Without it the string would be "Real", a plan that
  // exists.
  EXPECT_THROW(Read(std::string("Real\0x", 6)), FileError);
}

// The line's last ten characters are taken and the final two dropped. "12345678901" gives
// "2345678901" and then "23456789". "departure_id=A, +13.5" gives "d=A, +13", which does not begin
// with a number and so yields 0, as do lines too short for the window.
TEST(ParseAirportElevation, TakesEightCharactersBeforeTheLastTwo) {
  const struct {
    std::string line;
    std::string elevation;
  } cases[] = {
      {"departure_id=EDDF, N50* 1.98', E8* 34.24', +000364.00", "364"},
      {"x+000013.00", "13"},
      {"x-000010.00", "-10"},
      {"x-000000.99", "0"},  // a negative zero is written as 0
      {"12345678901", "23456789"},
      {"departure_id=A, +13.5", "0"},  // fewer decimals move the window onto the id
      {"departure_id=", "0"},
      {"", "0"},
      {"ab", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseAirportElevation(c.line), c.elevation) << c.line;
}

}  // namespace
}  // namespace kestrune::flightfiles
