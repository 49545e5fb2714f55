/*
 * Writes the benchmark's input files, with text that depends only on fixed seeds and the size
 * asked for; just the folder's name is random. The BenchFolder constructor chooses a shape and
 * calls the Write functions, which push text through a LineSink, while the Append functions turn
 * draws from Random into field text directly in the sink's buffer. The order of draws is therefore
 * part of the output: adding, dropping or reordering one, or resizing a table that is picked from,
 * changes the bytes that follow. A sink writes its last bytes when it is destroyed, so a file is
 * complete only after its sink's scope ends.
 */
#include "bench_folder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <random>
#include <span>
#include <stdexcept>

namespace kestrune::bench {
namespace {

// splitmix64: the same numbers on every platform and library, unlike the standard
// distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The state only steps by a constant and the mixing works on a copy, so the mixed result never
  // feeds back into the sequence. The unsigned arithmetic is meant to wrap at 64 bits.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1; n must not be zero, as it is the divisor.
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
  // Returns a reference into the table, which must not be empty and must outlive the use.
  // std::size lets the same code take a std::array or a span.
  template <class Table>
  const auto& Pick(const Table& from) { return from[Below(std::size(from))]; }

 private:
  std::uint64_t state_;
};

struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Lines gathered and written in large pieces, each ended with CRLF as the simulator ends them.
class LineSink {
 public:
  // Binary mode keeps the CRLF bytes as they are given, and "w" empties a file that already
  // exists.
  explicit LineSink(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {
    // A throw here leaves the object unconstructed, so the destructor does not run and Drain is
    // not called with a null file.
    if (!file_) throw std::runtime_error("cannot create " + path.string());
    // The spare 4096 bytes let a line that starts just below kPiece finish without the buffer
    // growing: the longest Stations value is 203 entries, 203 * 13 - 1 = 2638 characters.
    pending_.reserve(kPiece + 4096);
  }
  LineSink(const LineSink&) = delete;
  LineSink& operator=(const LineSink&) = delete;
  ~LineSink() { Drain(); }

  // The buffer may still hold earlier lines that are not yet written, so a caller may only append
  // to it.
  std::string& Open() { return pending_; }  // the line being built; End finishes it
  void End() {
    pending_.append("\r\n");
    if (pending_.size() >= kPiece) Drain();
  }
  void Line(std::string_view text) {
    pending_.append(text);
    End();
  }
  // Part of a line that may be longer than any piece.
  void Append(std::string_view part) {
    pending_.append(part);
    // Drains in the middle of a line, where End waits for the line to finish; this keeps the
    // buffer near kPiece however long the line grows.
    if (pending_.size() >= kPiece) Drain();
  }
  // Counts the bytes still pending too, so a loop that stops at a size doesn't depend on when the
  // last Drain happened.
  std::uint64_t Written() const { return written_ + pending_.size(); }

 private:
  static constexpr std::size_t kPiece = 1 << 20;
  void Drain() {
    // With an element size of 1 the result is a count of bytes, so anything short of the full size
    // means the write failed.
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_.get()) != pending_.size())
      throw std::runtime_error("cannot write a bench file");
    written_ += pending_.size();
    pending_.clear();
  }

  // Closed after the destructor's Drain, since members are destroyed once the destructor's body
  // has finished.
  std::unique_ptr<std::FILE, Closer> file_;
  std::string pending_;
  std::uint64_t written_ = 0;
};

// The form of the text after a key's "="; AppendValue holds the format and the range of each.
enum class Value { Fraction, Signed, Whole, Flag, Frequency, Latitude, Longitude, Words, Triple, Stations };

struct Key {
  std::string_view name;
  Value value;
};

// A span lets tables of different lengths share one type. It doesn't own the keys, which live in
// the constant arrays below.
struct Section {
  std::string_view name;
  std::span<const Key> keys;
};

// Keys as the simulator's sections carry them; none is a key that the load or the compile
// takes, though many begin as one does ("AircraftModel=", "Center Of Gravity=", "Title bar").
constexpr std::array<Key, 12> kSimVars{{{"Latitude", Value::Latitude}, {"Longitude", Value::Longitude},
    {"Altitude", Value::Signed}, {"Pitch", Value::Signed}, {"Bank", Value::Signed},
    {"Heading", Value::Fraction}, {"Airspeed", Value::Fraction}, {"VerticalSpeed", Value::Signed},
    {"SimOnGround", Value::Flag}, {"Center Of Gravity", Value::Fraction},
    {"AltitudeAboveGround", Value::Fraction}, {"Title bar", Value::Words}}};
constexpr std::array<Key, 13> kAutopilot{{{"AutoPilotMaster", Value::Flag}, {"AltitudeHold", Value::Flag},
    {"HeadingHold", Value::Flag}, {"AltitudeLock", Value::Whole}, {"HeadingLock", Value::Fraction},
    {"AirspeedLock", Value::Fraction}, {"VerticalSpeedLock", Value::Signed}, {"NavHold", Value::Flag},
    {"ApproachHold", Value::Flag}, {"BackCourseHold", Value::Flag}, {"YawDamper", Value::Flag},
    {"AutoThrottleArm", Value::Flag}, {"Nav1Lock", Value::Flag}}};
constexpr std::array<Key, 10> kEngine{{{"Throttle Lever Pct", Value::Fraction},
    {"Propeller Lever Pct", Value::Fraction}, {"Mixture Lever Pct", Value::Fraction},
    {"Engine Primer", Value::Fraction}, {"Turbine N1", Value::Fraction}, {"Turbine N2", Value::Fraction},
    {"Oil Temperature", Value::Signed}, {"EngineHours", Value::Whole}, {"Starter", Value::Flag},
    {"Pct Engine Torque", Value::Fraction}}};
constexpr std::array<Key, 9> kRadios{{{"Com1", Value::Frequency}, {"Com2", Value::Frequency},
    {"Nav1", Value::Frequency}, {"Nav2", Value::Frequency}, {"Adf1", Value::Whole},
    {"Transponder", Value::Whole}, {"Nav1Obs", Value::Whole}, {"Nav2Obs", Value::Whole},
    {"DmeSelected", Value::Whole}}};
constexpr std::array<Key, 10> kLights{{{"LightNav", Value::Flag}, {"LightBeacon", Value::Flag},
    {"LightStrobe", Value::Flag}, {"LightLanding", Value::Flag}, {"LightTaxi", Value::Flag},
    {"LightPanel", Value::Fraction}, {"LightCabin", Value::Flag}, {"LightLogo", Value::Flag},
    {"LightWing", Value::Flag}, {"LightRecognition", Value::Flag}}};
constexpr std::array<Key, 7> kViews{{{"Category", Value::Words}, {"Position", Value::Triple},
    {"Orientation", Value::Triple}, {"Zoom", Value::Fraction}, {"ViewGroup", Value::Words},
    {"Size", Value::Triple}, {"Undocked", Value::Flag}}};
constexpr std::array<Key, 7> kTraffic{{{"AircraftModel", Value::Words}, {"Callsign", Value::Words},
    {"Route", Value::Stations}, {"Latitude", Value::Latitude}, {"Longitude", Value::Longitude},
    {"Altitude", Value::Signed}, {"Parked", Value::Flag}}};
constexpr std::array<Key, 5> kWeather{{{"Station", Value::Stations}, {"CloudLayer", Value::Triple},
    {"WindLayer", Value::Triple}, {"Visibility", Value::Whole}, {"Theme", Value::Words}}};
constexpr std::array<Key, 9> kControls{{{"ElevatorTrim", Value::Signed}, {"AileronTrim", Value::Signed},
    {"RudderTrim", Value::Signed}, {"Flaps", Value::Whole}, {"Spoilers", Value::Fraction},
    {"Gear", Value::Flag}, {"LeftBrake", Value::Fraction}, {"RightBrake", Value::Fraction},
    {"ParkingBrake", Value::Flag}}};
constexpr std::array<Key, 6> kPayload{{{"Station.0", Value::Triple}, {"Station.1", Value::Triple},
    {"Empty Weight", Value::Fraction}, {"Max Gross Weight", Value::Fraction},
    {"CabinPressure", Value::Fraction}, {"Seats", Value::Whole}}};

// The position here is also the index into the counts that WriteSection keeps, and it is what the
// draw selects.
constexpr std::array<Section, 10> kSections{{{"SimVars", kSimVars}, {"Autopilot", kAutopilot},
    {"Engine Parameters", kEngine}, {"Radios", kRadios}, {"Lights", kLights}, {"Views", kViews},
    {"Traffic", kTraffic}, {"Weather", kWeather}, {"Controls", kControls}, {"Payload", kPayload}}};

// The stated size must match the entries: with fewer, the rest would be empty views that could
// still be picked.
constexpr std::array<std::string_view, 16> kWords{"Virtual", "Cockpit", "Tower", "Heavy", "Spot",
    "Wing", "Left", "Outside", "Fixed", "Runway", "Gate", "Ground", "Veltrana", "Approach", "Tail",
    "Cabin"};
constexpr std::array<std::string_view, 12> kStations{"EDDF", "LOWW", "EGLL", "KJFK", "LFPG", "CYUL",
    "LSZH", "LEMD", "LPPT", "KLAX", "RJAA", "EDDM"};

// Pads with zeros on the left up to width and never cuts a longer number: 42 with width 6 gives
// "000042". 24 characters are enough, as a 64-bit number has at most 20 digits.
void AppendNumber(std::string& out, std::uint64_t number, int width = 0) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  for (auto n = end - digits; n < width; ++n) out.push_back('0');
  out.append(digits, end);
}

// The part before the point stays below whole. The padding keeps the decimals true: draws of 12
// and 345 give "12.000345", not "12.345".
void AppendFraction(std::string& out, Random& random, std::uint64_t whole) {
  AppendNumber(out, random.Below(whole));
  out.push_back('.');
  AppendNumber(out, random.Below(1000000), 6);
}

// Draws the sign, degrees, minutes and then seconds, such as N50* 1' 34.000007". The degrees stay
// below the limit, so a latitude ends short of 90.
void AppendAngle(std::string& out, Random& random, char positive, char negative, std::uint64_t degrees) {
  out.push_back(random.Below(2) ? positive : negative);
  AppendNumber(out, random.Below(degrees));
  out.append("* ");
  AppendNumber(out, random.Below(60));
  out.append("' ");
  AppendFraction(out, random, 60);
  out.push_back('"');
}

void AppendValue(std::string& out, Random& random, Value value) {
  switch (value) {
    case Value::Fraction: return AppendFraction(out, random, 400);
    case Value::Signed:
      // The sign is drawn apart from the size, so "-0.000000" can occur.
      out.push_back(random.Below(2) ? '+' : '-');
      return AppendFraction(out, random, 40000);
    case Value::Whole: return AppendNumber(out, random.Below(40000));
    case Value::Flag: out.append(random.Below(2) ? "True" : "False"); return;
    case Value::Frequency:
      // 108 to 137 before the point and two digits after it: draws of 10 and 5 give "118.05".
      AppendNumber(out, 108 + random.Below(30));
      out.push_back('.');
      AppendNumber(out, random.Below(100), 2);
      return;
    case Value::Latitude: return AppendAngle(out, random, 'N', 'S', 90);
    case Value::Longitude: return AppendAngle(out, random, 'E', 'W', 180);
    case Value::Words:
      // One to six words. Inside the loop n is the number still to come, so a space follows each
      // word but the last.
      for (std::uint64_t n = 1 + random.Below(6); n-- > 0;) {
        out.append(random.Pick(kWords));
        if (n) out.push_back(' ');
      }
      return;
    case Value::Triple:
      for (int n = 0; n < 3; ++n) {
        if (n) out.append(", ");
        AppendFraction(out, random, 100);
      }
      return;
    case Value::Stations:  // the long lines of a saved flight: tens to hundreds of entries
      // The inner draw comes first: one time in eight on average the line has 4 to 203 entries,
      // otherwise 4 to 23.
      for (std::uint64_t n = 4 + random.Below(random.Below(8) == 0 ? 200 : 20); n-- > 0;) {
        out.append(random.Pick(kStations));
        out.push_back(':');
        // Fixed widths make each entry 12 characters, as in "EDDF:00715KT", plus a comma between
        // entries.
        AppendNumber(out, random.Below(360), 3);
        AppendNumber(out, random.Below(99), 2);
        out.append(n ? "KT," : "KT");
      }
      return;
  }
}

// counts holds the next number for each kind of section, so repeated kinds get distinct headers:
// "[Radios.0]", then "[Radios.1]".
void WriteSection(LineSink& sink, Random& random, std::array<std::uint64_t, kSections.size()>& counts) {
  const std::size_t kind = random.Below(kSections.size());
  const Section& section = kSections[kind];
  std::string& header = sink.Open();
  header.push_back('[');
  header.append(section.name);
  header.push_back('.');
  AppendNumber(header, counts[kind]++);
  header.push_back(']');
  sink.End();
  // Two to fifteen lines, each key drawn afresh, so a key can appear more than once in a section.
  for (std::uint64_t n = 2 + random.Below(14); n-- > 0;) {
    const Key& key = random.Pick(section.keys);
    std::string& line = sink.Open();
    line.append(key.name);
    line.push_back('=');
    AppendValue(line, random, key.value);
    sink.End();
  }
  sink.Line("");
}

// The sections the load and the compile look for, as the demo's saved flights hold them.
constexpr std::array<std::string_view, 25> kFlightHead{
    "[Main]", "Title=Frankfurt to Vienna", "Description=Morning shuttle, gate A26", "AppVersion=9.1",
    "", "[Sim.0]", "Sim=Veltrana", "Aircraft=Airbus A320-200 Veltrana", "", "[GPS_Engine]",
    "FILENAME=FLIGHTS\\MYFLTS\\BENCH", "Version=1", "", "[Fuel]", "Center=35.000000",
    "LeftMain=72.500000", "RightMain=72.500000", "", "[Engine Parameters.1.0]",
    "Pct Engine RPM=0.654321", "Throttle Lever Pct=0.000000", "", "[Avionics]",
    "BatterySwitch=TRUE", "AvionicsSwitch=TRUE"};

constexpr std::array<std::string_view, 11> kPlanHead{
    "[flightplan]", "title=EDDF to LOWW", "description=EDDF, LOWW", "type=IFR", "routetype=1",
    "cruising_altitude=35000", "departure_id=EDDF, N50* 1.97', E8* 34.21', +000364.00",
    "departure_position=25R", "destination_id=LOWW, N48* 6.65', E16* 34.15', +000600.00",
    "departure_name=Frankfurt Main", "destination_name=Wien Schwechat"};

constexpr std::uint64_t kPlanBytes = 3 * 1024;

// The size is tested between sections, so the file ends with a whole section and usually runs
// somewhat past bytes. The fixed head is written even when bytes is smaller than it.
void WriteSectionsFlight(const std::filesystem::path& path, std::uint64_t bytes) {
  LineSink sink(path);
  for (std::string_view line : kFlightHead) sink.Line(line);
  sink.Line("");
  // The flight has its own generator and seed, so changes to how the plan is drawn leave its bytes
  // alone.
  Random random(0x6b657374u);
  std::array<std::uint64_t, kSections.size()> counts{};
  while (sink.Written() < bytes) WriteSection(sink, random, counts);
}

void WritePlan(const std::filesystem::path& path) {
  LineSink sink(path);
  for (std::string_view line : kPlanHead) sink.Line(line);
  Random random(0x706c616eu);
  // Numbers the waypoints from 0 and stops after the line that brings the file, head included, to
  // kPlanBytes.
  for (std::uint64_t n = 0; sink.Written() < kPlanBytes; ++n) {
    std::string& line = sink.Open();
    line.append("waypoint.");
    AppendNumber(line, n);
    line.push_back('=');
    line.append(random.Pick(kStations));
    line.append(", I, ");
    AppendAngle(line, random, 'N', 'S', 90);
    line.append(", ");
    AppendAngle(line, random, 'E', 'W', 180);
    line.append(", +000000.00, ");
    sink.End();
  }
}

// One line of bytes characters with no line end inside, written in pieces.
void WriteLongLine(LineSink& sink, std::uint64_t bytes) {
  // One block of at least 64 KB is generated and then repeated, so a line of hundreds of megabytes
  // needs little memory and few draws.
  std::string piece;
  Random random(0x6c6f6e67u);
  while (piece.size() < 64 * 1024) AppendValue(piece, random, Value::Stations);
  for (std::uint64_t left = bytes; left > 0;) {
    // The last round takes only what is left: with a block of 66000 bytes, a line of 200000 is
    // three whole blocks and 2000 bytes. The minimum is taken in 64 bits, before the cast.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
    sink.Append(std::string_view(piece).substr(0, n));
    left -= n;
  }
  // The CRLF comes on top of bytes; with bytes at 0 the result is an empty line.
  sink.End();
}

// A file of lines with one long line put in after the first few, so the load must read on
// past it to find the rest.
void WriteWithLongLine(const std::filesystem::path& path, std::span<const std::string_view> lines,
                       std::size_t before, std::uint64_t bytes) {
  LineSink sink(path);
  // before must not exceed the number of lines, or first and subspan would reach outside the span.
  for (std::string_view line : lines.first(before)) sink.Line(line);
  WriteLongLine(sink, bytes);
  for (std::string_view line : lines.subspan(before)) sink.Line(line);
}

}  // namespace

BenchFolder::BenchFolder(const std::filesystem::path& parent, FlightShape shape, std::uint64_t bytes) {
  std::random_device random;
  // The random number keeps runs under the same parent apart. work_ must be set before the path
  // methods are called, as they build on it.
  work_ = parent / ("kestrune-bench-" + std::to_string(random()));
  // The folders must exist before a sink is opened, because fopen creates the file but not its
  // directories.
  std::filesystem::create_directories(SavedFlightFolder());
  std::filesystem::create_directories(work_ / "lib");
  {
    // These sinks live in a block of their own, so the three files are written and closed before
    // the flight and plan are made.
    LineSink ini(work_ / "veltrana.ini");
    ini.Line(SavedFlightFolder().string() + "\\");
    LineSink head(Head());
    LineSink tail(Tail());
    for (int i = 0; i < 60; ++i) {
      head.Line("Var.Head" + std::to_string(i) + " = GetValue(\"Veltrana\", " + std::to_string(i * 7) + ");");
      tail.Line("If (State" + std::to_string(i) + " > " + std::to_string(i * 3) + ") Then Say(\"Check " +
                std::to_string(i) + "\"); EndIf");
    }
  }
  // With Sections, bytes sizes the flight alone and the plan stays near 3 KB. With OneLine, both
  // files get a line of that length, so the load reads about twice bytes.
  if (shape == FlightShape::Sections) {
    WriteSectionsFlight(SavedFlight(), bytes);
    WritePlan(Plan());
  } else {
    // The long line lands after "AppVersion", still inside [Main]; in the plan it follows the
    // title.
    WriteWithLongLine(SavedFlight(), kFlightHead, 4, bytes);
    WriteWithLongLine(Plan(), kPlanHead, 2, bytes);
  }
}

BenchFolder::~BenchFolder() {
  // The overload with an error code reports a failed removal there instead of throwing, which a
  // destructor must not do. Whatever else was put in the folder goes too.
  std::error_code ec;
  std::filesystem::remove_all(work_, ec);
}

// The sizes are asked of the file system at each call, so they follow files that were rewritten
// since; a missing file throws.
std::uint64_t BenchFolder::LoadBytes() const {
  return std::filesystem::file_size(SavedFlight()) + std::filesystem::file_size(Plan());
}

std::uint64_t BenchFolder::CompileBytes() const {
  return LoadBytes() + std::filesystem::file_size(Head()) + std::filesystem::file_size(Tail());
}

}  // namespace kestrune::bench
