// Saved flights and plans as the simulator, an editor or a broken disk may leave them: every
// byte value, any line end or none, huge lines. They are read without a crash and the values
// taken keep their bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flightfiles/flight_plan.h"
#include "flightfiles/saved_flight.h"
#include "performance/profiles.h"
#include "reading_fixture.h"

namespace kestrune::flightfiles {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;

// Every byte but the line ends, over and over.
std::string Junk(std::size_t size) {
  // The index counts byte values tried, the size counts those kept, since 2 of each 256 are
  // dropped. Junk(300) holds 254 bytes for one full round and 46 more, ending at value 47. It
  // always begins with a NUL, which the tests below use.
  std::string bytes;
  bytes.reserve(size);
  for (std::size_t i = 0; bytes.size() < size; ++i) {
    const char c = static_cast<char>(i % 256);
    if (c != '\r' && c != '\n') bytes += c;
  }
  return bytes;
}

// Without finalEnd only the last line lacks its end: "a" and "b" with "\n" give "a\nb". An empty
// list gives no bytes either way.
std::string Join(const Lines& lines, std::string_view lineEnd, bool finalEnd) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bytes += lines[i];
    if (finalEnd || i + 1 < lines.size()) bytes += lineEnd;
  }
  return bytes;
}

// Keeps only the values the saved flight gave.
class Values : public SavedFlightEvents {
 public:
  // Assigning the view copies its bytes, so they can be checked after reading. A repeated name or
  // title replaces the earlier one, while fills are all kept in order.
  void PlanName(std::string_view text) override { plan = text; }
  void AircraftTitle(std::string_view text) override { title = text; }
  void TankFill(std::size_t tank, double fill) override { fills.emplace_back(tank, fill); }
  void LineEnd() override { ++lines; }

  std::string plan, title;
  std::vector<std::pair<std::size_t, double>> fills;
  int lines = 0;
};

class BadInputTest : public ReadingFixture {
 protected:
  // Returns the plan name, which the tests hand on to ReadPlan as the program would. With this
  // profile LeftMain arrives as tank 0.
  std::string ReadSaved(Values& values) {
    return ReadSavedFlight(files, kFolder, *performance::ProfileByForm("B777"), values);
  }
  // Keeps each write in order, repeats included, so a comparison also shows a box written twice.
  std::vector<std::pair<std::string, std::string>> ReadPlan(std::string_view planName) {
    std::vector<std::pair<std::string, std::string>> writes;
    ReadFlightPlan(files, kFolder, planName, '.', [&](std::string_view box, std::string_view text) {
      writes.emplace_back(box, text);
    });
    return writes;
  }
};

TEST_F(BadInputTest, AnyBytesAndAnyLineEndsKeepTheValuesBytes) {
  const std::string plan = "Pl\x80n \xff";
  // The s suffix gives the literal its full length. A plain literal turned into a string would end
  // at its first NUL.
  const std::string title = "Boe\0ing\x80\xfe\xff   "s;
  // The last literal is split because "\xe9Ce" would be read as one longer hex escape. With that
  // byte before "Center=" the line carries no key and gives no fill. The NUL after the 5 ends the
  // number.
  const Lines savedFlight{"[GPS_Engine]", "FILENAME=FLIGHTS\\MYFLTS\\" + plan, Junk(600),
                          "Aircraft=" + title, "LeftMain=5\0\xff"s, "\xe9" "Center=9"};
  // The id is cut at four characters, and the NUL counts as one of them: \xc4, NUL, B, C.
  const Lines flightPlan{"type=I\0F\xe9"s, Junk(300), "departure_name=Z\xfcrich\0 "s,
                         "departure_id=\xc4\0BC, N1, +000013.00"s};
  const std::vector<std::pair<std::string, std::string>> planWrites{
      {"Text3", "I\0F\xe9"s}, {"Text6", "Z\xfcrich\0 "s}, {"Text2", "\xc4\0BC"s}, {"Text12", "13"}};

  for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
    for (bool finalEnd : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "line end " << int(lineEnd[0]) << (finalEnd ? " at the end" : " not at the end"));
      WriteSavedFlightBytes(Join(savedFlight, lineEnd, finalEnd));
      WritePlanBytes(plan, Join(flightPlan, lineEnd, finalEnd));
      Values values;
      EXPECT_EQ(ReadSaved(values), plan);
      EXPECT_EQ(values.plan, plan);
      EXPECT_EQ(values.title, title);
      EXPECT_EQ(values.fills, (std::vector<std::pair<std::size_t, double>>{{0, 5}}));
      EXPECT_EQ(values.lines, 3);  // after the lines that carried a key
      EXPECT_EQ(ReadAircraftTitle(files, kFolder), title);
      EXPECT_EQ(ReadPlan(plan), planWrites);
    }
  }
}

TEST_F(BadInputTest, TenMegabyteLinesGiveTheirFirstCharacters) {
  const std::string junk = Junk(kTenMegabytes);
  // A hundred characters is as much of a plan name as is kept, so the junk after them must vanish.
  const std::string plan(100, 'P');
  // Junk begins with a NUL, so the number before it reads as 42.
  WriteSavedFlight({junk, "Aircraft=" + junk, "[GPS", "filename=" + plan + junk, "LeftMain=42" + junk});
  // The elevation stands ten megabytes behind the id, so it has to be found at the line's far end
  // and not in its head.
  WritePlan(plan, {junk, "departure_name=" + junk, "departure_id=ABCD" + junk + ", +000013.00", junk});

  Values values;
  EXPECT_EQ(ReadSaved(values), plan);
  // Comparing inside EXPECT_TRUE keeps raw bytes, perhaps megabytes of them, out of a failure
  // message.
  EXPECT_TRUE(values.title == junk.substr(0, 30));
  EXPECT_EQ(values.fills, (std::vector<std::pair<std::size_t, double>>{{0, 42}}));
  EXPECT_EQ(values.lines, 4);
  const auto writes = ReadPlan(plan);
  // The writes are indexed below, so a wrong count must stop the test here.
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_TRUE(writes[0] == std::pair("Text6"s, junk.substr(0, 40)));
  EXPECT_EQ(writes[1], std::pair("Text2"s, "ABCD"s));
  EXPECT_EQ(writes[2], std::pair("Text12"s, "13"s));
}

// A plan name with a NUL names no file: the name would be cut short at the system call.
TEST_F(BadInputTest, PlanNameWithNulIsRefusedAtThePlan) {
  WriteSavedFlight({"[GPS", "FILENAME=FLIGHTS\\MYFLTS\\Real\0.x"s});
  // A plan "Real" exists, so a name cut at the NUL would open it and no error would come.
  WritePlan("Real", {"type=IFR"});
  Values values;
  const std::string plan = ReadSaved(values);
  // Reading the saved flight passes the NUL on; the refusal comes only when the plan is opened.
  EXPECT_EQ(plan, "Real\0.x"s);
  EXPECT_THROW(ReadPlan(plan), FileError);
}

}  // namespace
}  // namespace kestrune::flightfiles
