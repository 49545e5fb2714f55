#include "bench_folder.h"

#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

namespace kestrune::bench {
namespace {

struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class LineSink {
 public:
  explicit LineSink(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) throw std::runtime_error("cannot create " + path.string());
  }
  void Line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fwrite("\r\n", 1, 2, file_.get());
    written_ += text.size() + 2;
  }
  std::uint64_t Written() const { return written_; }

 private:
  std::unique_ptr<std::FILE, Closer> file_;
  std::uint64_t written_ = 0;
};

// The head of a saved flight: every line the load and the compile look for.
constexpr std::array<std::string_view, 18> kFlightHead{
    "[Main]", "Title=Bench flight", "Description=A flight to measure", "MaximumSpeed=0",
    "[GPS_Engine]", "FILENAME=FLIGHTS\\MYFLTS\\BENCH", "[Sim.0]",
    "Aircraft=Airbus A320-200 Veltrana", "[Fuel]", "Center=50", "LeftMain=50", "RightMain=50",
    "[Engine Parameters.1.0]", "Pct Engine RPM=0.654321", "[Avionics]", "BatterySwitch=TRUE",
    "AvionicsSwitch=TRUE", "[SimVars.0]"};

// Lines of the kind that fill the rest of a saved flight; some begin with a key's first letter.
constexpr std::array<std::string_view, 16> kFlightBody{
    "Latitude=N50* 1' 58.20\"", "Longitude=E8* 34' 12.60\"", "Altitude=+000364.000000",
    "Pitch=-0.312345", "Bank=0.000000", "Heading=251.000000", "AutoPilot=False",
    "Com1=120.500", "LeftBrake=0.000000", "RightBrake=0.000000", "RudderTrim=0.000000",
    "Center Of Gravity=0.250000", "AileronTrim=0.000000", "ElevatorTrim=0.000000",
    "Throttle Lever Pct=0.000000", "[Traffic.1]"};

constexpr std::array<std::string_view, 11> kPlanHead{
    "[flightplan]", "title=EDDF to LOWW", "description=EDDF, LOWW", "type=IFR", "routetype=1",
    "cruising_altitude=35000", "departure_id=EDDF, N50* 1.97', E8* 34.21', +000364.00",
    "departure_position=25R", "destination_id=LOWW, N48* 6.65', E16* 34.15', +000600.00",
    "departure_name=Frankfurt Main", "destination_name=Wien Schwechat"};

void WriteGrown(const std::filesystem::path& path, std::uint64_t bytes,
                std::span<const std::string_view> head, auto&& body) {
  LineSink sink(path);
  for (std::string_view line : head) sink.Line(line);
  for (std::uint64_t n = 0; sink.Written() < bytes; ++n) body(sink, n);
}

}  // namespace

BenchFolder::BenchFolder(const std::filesystem::path& parent, std::uint64_t bytes) {
  std::random_device random;
  work_ = parent / ("kestrune-bench-" + std::to_string(random()));
  std::filesystem::create_directories(SavedFlightFolder());
  std::filesystem::create_directories(work_ / "lib");
  std::filesystem::create_directories(Copies());
  {
    LineSink ini(work_ / "veltrana.ini");
    ini.Line(SavedFlightFolder().string() + "\\");
    LineSink head(Head());
    for (int i = 0; i < 40; ++i) head.Line("// adventure head line " + std::to_string(i));
    LineSink tail(Tail());
    for (int i = 0; i < 40; ++i) tail.Line("// adventure tail line " + std::to_string(i));
  }
  WriteGrown(SavedFlight(), bytes, kFlightHead, [](LineSink& sink, std::uint64_t n) {
    sink.Line(kFlightBody[n % kFlightBody.size()]);
  });
  WriteGrown(Plan(), bytes, kPlanHead, [](LineSink& sink, std::uint64_t n) {
    sink.Line("waypoint." + std::to_string(n) + "=WPT" + std::to_string(n % 1000) +
              ", I, N49* 30.00', E11* 0.00', +000000.00, ");
  });
}

BenchFolder::~BenchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(work_, ec);
}

std::uint64_t BenchFolder::LoadBytes() const {
  return std::filesystem::file_size(SavedFlight()) + std::filesystem::file_size(Plan());
}

std::uint64_t BenchFolder::CompileBytes() const {
  return LoadBytes() + std::filesystem::file_size(Head()) + std::filesystem::file_size(Tail());
}

}  // namespace kestrune::bench
