/*
 * Writes small saved-flight files into a temporary folder, reads them back and compares what the
 * reader reports with literal expectations. The full reader is checked on two channels: the
 * callbacks it makes, kept as one ordered list of texts, and the plan name it returns. The
 * title-only reader and the plan-name parser are called directly, without callbacks. A saved
 * flight has to be written before a read, except where its absence is the point.
 */
#include "flightfiles/saved_flight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flightfiles/line_files.h"
#include "performance/numbers.h"
#include "performance/profiles.h"
#include "reading_fixture.h"

namespace kestrune::flightfiles {
namespace {

using Events = std::vector<std::string>;
using Lines = std::vector<std::string>;

// One character short of the 30-character value limit: a digit placed after these blanks is the
// last one kept, so 29 blanks and "75" read as 7.
const std::string kBlanks29(29, ' ');
// Exactly 30 characters, so anything appended to it must be cut off.
const std::string kThirty = "Boeing 777-300 Veltrana 345678";

// Writes down what the reader meets, one text per event.
class RecordingEvents : public SavedFlightEvents {
 public:
  // The view is copied into an owned string, so the record doesn't depend on how long the reader
  // keeps the line.
  void PlanName(std::string_view planName) override { events.push_back("plan " + std::string(planName)); }
  void AircraftTitle(std::string_view title) override { events.push_back("title " + std::string(title)); }
  void TankFill(std::size_t tank, double fill) override {
    events.push_back("tank " + std::to_string(tank) + " " + performance::NumberToText(fill, '.'));
  }
  void LineEnd() override { events.push_back("end"); }

  // Grows across reads and is never emptied by a read; a test that reads repeatedly must clear it
  // to compare one read alone.
  Events events;
};

class SavedFlightTest : public ReadingFixture {
 protected:
  // The profile lookup is dereferenced unchecked, so the form must be one that has a profile. The
  // profile decides which tank keys count and their numbers: "Center=" is tank 2 for the A320 but
  // tank 3 for the B747.
  std::string Read(std::string_view form) {
    return ReadSavedFlight(files, kFolder, *performance::ProfileByForm(form), recorded);
  }
  RecordingEvents recorded;
};

// A [GPS header and the plan line after it share one "end". Fills are rounded down, so 75.9 gives
// 75 and -0.5 gives -1, while text that is no number gives 0. Without the known prefix a plan line
// loses nine characters, which is just the length of "Aircraft=", so there plan and title come out
// equal.
TEST_F(SavedFlightTest, EventsComeInFileOrderWithALineEndAfterTheFirstLineAndEachThatCarriedAKey) {
  const struct {
    const char* rule;
    const char* form;
    Lines lines;
    Events events;
  } cases[] = {
      {"a whole saved flight",
       "A320",
       {"[Main]", "Title=Old", "[GPS_Engine]", "FILENAME=FLIGHTS\\MYFLTS\\EDDFKJFK",
        "Aircraft=Airbus A320-200 Veltrana", "LeftMain=75.9", "RightMain=-0.5", "Center=abc", "Center 2=10"},
       {"end", "plan EDDFKJFK", "end", "title Airbus A320-200 Veltrana", "end", "tank 0 75", "end",
        "tank 1 -1", "end", "tank 2 0", "end"}},
      {"keys are case-sensitive, with nothing before them or before their =",
       "A320",
       {"aircraft=X", "AIRCRAFT=X", "Aircraft =X", " Aircraft=X", "leftmain=5", "LeftMain =5", "\tCenter=5",
        "[gps", " [GPS", "Aircraft", "LeftMai"},
       {"end"}},
      {"a key with nothing after it",
       "A320",
       {"Aircraft=", "LeftMain="},
       {"title ", "end", "tank 0 0", "end"}},
      {"title cut at 30 characters, trailing blanks kept",
       "A320",
       {"Aircraft=" + kThirty + "cut", "Aircraft=MD-80   "},
       {"title " + kThirty, "end", "title MD-80   ", "end"}},
      {"tank value cut at 30 characters",
       "A320",
       {"LeftMain=" + kBlanks29 + "75", "RightMain=" + kBlanks29.substr(1) + "75", "Center=" + kBlanks29 + " 75"},
       {"tank 0 7", "end", "tank 1 75", "end", "tank 2 0", "end"}},
      {"every occurrence is delivered; the last one is the latest",
       "A320",
       {"LeftMain=10", "LeftMain=20", "Aircraft=A", "Aircraft=B"},
       {"tank 0 10", "end", "tank 0 20", "end", "title A", "end", "title B", "end"}},
      {"any header that begins with [GPS; the line after the second one names the plan",
       "A320",
       {"[GPS_Engine]", "filename=FIRST", "[GPSwhatever", "filename=SECOND"},
       {"plan FIRST", "end", "plan SECOND", "end"}},
      {"the plan line is tested for the other keys too",
       "A320",
       {"[GPS", "Aircraft=Boeing 777-300 Veltrana", "LeftMain=5"},
       {"plan Boeing 777-300 Veltrana", "title Boeing 777-300 Veltrana", "end", "tank 0 5", "end"}},
      {"a [GPS plan line is not itself a [GPS line; the line after it is ordinary",
       "A320",
       {"[GPS", "[GPS_Engine_Second", "Aircraft=T"},
       {"plan ne_Second", "end", "title T", "end"}},
      {"three-tank shape reads no six-tank keys",
       "B777",
       {"LeftAux=50", "RightAux=50", "Center 2=50", "Center=40"},
       {"end", "tank 2 40", "end"}},
      {"the B747 shape counts \"Center 2=\" but not \"Center2=\"",
       "B747",
       {"LeftMain=1", "RightMain=2", "LeftAux=3", "Center=4", "RightAux=5", "Center 2=6", "Center2=7"},
       {"tank 0 1", "end", "tank 1 2", "end", "tank 2 3", "end", "tank 3 4", "end", "tank 4 5", "end",
        "tank 5 6", "end"}},
      {"an empty saved flight", "A320", {}, {}},
  };
  for (const auto& c : cases) {
    WriteSavedFlight(c.lines);
    recorded.events.clear();
    Read(c.form);
    EXPECT_EQ(recorded.events, c.events) << c.rule;
  }
}

// An empty result means no [GPS line was met, or that its plan line held no name.
TEST_F(SavedFlightTest, ResultIsThePlanNameOfTheLastGpsLine) {
  WriteSavedFlight({"[GPS", "FILENAME=FLIGHTS\\MYFLTS\\ONE", "[GPS", "FILENAME=FLIGHTS\\MYFLTS\\TWO", "LeftMain=1"});
  EXPECT_EQ(Read("A320"), "TWO");
  WriteSavedFlight({"Aircraft=X", "LeftMain=1"});
  EXPECT_EQ(Read("A320"), "");
}

// Events are delivered while lines are read, so a receiver keeps what came before the failure. The
// unpaired [GPS line itself yields neither a plan nor an "end".
TEST_F(SavedFlightTest, GpsAsTheLastLineFailsAfterTheEarlierLines) {
  WriteSavedFlight({"Aircraft=T", "LeftMain=50", "[GPS"});
  EXPECT_THROW(Read("A320"), FileError);
  EXPECT_EQ(recorded.events, (Events{"title T", "end", "tank 0 50", "end"}));
}

// Nothing is written here, so the file is absent; an empty file, by contrast, reads without error.
TEST_F(SavedFlightTest, MissingSavedFlightFailsBeforeAnyEvent) {
  EXPECT_THROW(Read("A320"), FileError);
  EXPECT_THROW(ReadAircraftTitle(files, kFolder), FileError);
  EXPECT_TRUE(recorded.events.empty());
}

TEST(ParsePlanName, TakesThePrefixInAnyCaseElseDropsNineCharacters) {
  // Longer than the 100-character limit, which is applied after the prefix or the nine characters
  // are removed.
  const std::string longName(120, 'N');
  const struct {
    std::string line;
    std::string plan;
  } cases[] = {
      {"FILENAME=FLIGHTS\\MYFLTS\\EDDFKJFK", "EDDFKJFK"},
      {"filename=flights\\myflts\\EDDFKJFK", "EDDFKJFK"},
      {"FileName=Flights\\MyFlts\\My Plan  ", "My Plan  "},
      {"FILENAME=FLIGHTS\\OTHER\\Route", "FLIGHTS\\OTHER\\Route"},
      {"FILENAME=FLIGHTS\\MYFLTS\\", ""},
      {"FILENAME=FLIGHTS\\MYFLTS", "FLIGHTS\\MYFLTS"},
      {"123456789Route", "Route"},
      {"123456789", ""},
      {"short", ""},
      {"", ""},
      {"FILENAME=FLIGHTS\\MYFLTS\\" + longName, longName.substr(0, 100)},
      {"filename=" + longName, longName.substr(0, 100)},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePlanName(c.line), c.plan) << c.line;
}

// With no title line the result is empty, as it is for an empty file.
TEST_F(SavedFlightTest, AircraftTitleIsTheLastOneOrEmpty) {
  const struct {
    Lines lines;
    std::string title;
  } cases[] = {
      {{"Aircraft=First", "LeftMain=5", "Aircraft=Second"}, "Second"},
      {{"[GPS", "Aircraft=After GPS"}, "After GPS"},  // no line is read ahead
      {{"Aircraft=" + std::string(40, 'T')}, std::string(30, 'T')},
      {{"aircraft=lower", "Aircraft =blank"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    WriteSavedFlight(c.lines);
    EXPECT_EQ(ReadAircraftTitle(files, kFolder), c.title);
  }
}

}  // namespace
}  // namespace kestrune::flightfiles
