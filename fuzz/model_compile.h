// A plain model of the compile's three writers: the compiled saved flight with its eight rules
// and the tank block of each aircraft, the flight plan's cruising-altitude rewrite, and the
// adventure script. Each gives the bytes its file must hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "split_lines.h"

namespace kestrune::model {

enum class Block { ThreeTank, Md11, B747 };

struct FormValues {
  std::string plan, route, altitude, departure, destination, title, centre, left, right;
  std::string v1, vr, v2;
  bool engineOff = true, callSpeed = true, callList = true, rateFlight = true;
};

class LineSource {
 public:
  explicit LineSource(std::string_view bytes) : lines_(fuzz::SplitLines(bytes)) {}
  bool AtEnd() const { return next_ == lines_.size(); }
  std::string_view Take() { return lines_[next_++]; }

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

inline void Put(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

// One pass's rules on the line in hand; false when a rule needed a line past the end.
class SavedFlightRewrite {
 public:
  SavedFlightRewrite(const FormValues& values, Block block) : values_(values), block_(block) {}

  std::string Run(std::string_view savedFlight) {
    LineSource in(savedFlight);
    std::string out;
    out.reserve(savedFlight.size() + savedFlight.size() / 4 + 1024);
    while (!in.AtEnd()) {
      std::string_view hand = in.Take();
      if (!Rules(in, out, hand)) break;
      Put(out, hand);
      if (fuzz::StartsWith(hand, "[Main]")) Put(out, "ABLSCRIPT=LIB\\" + values_.plan);
    }
    return out;
  }

 private:
  // Writes a line in place of the line in hand and takes the next one.
  static bool Replace(LineSource& in, std::string& out, std::string_view line, std::string_view& hand) {
    Put(out, line);
    if (in.AtEnd()) return false;
    hand = in.Take();
    return true;
  }

  bool Rules(LineSource& in, std::string& out, std::string_view& hand) const {
    const FormValues& v = values_;
    if (fuzz::StartsWith(hand, "Title=") && !Replace(in, out, "Title=" + v.plan, hand)) return false;
    if (fuzz::StartsWith(hand, "Description=")) {
      const std::string description = "Description=" + v.route + " Flight from " + v.departure + " To " +
                                      v.destination + " at " + v.altitude + " feet" + ". Aircraft used: " +
                                      v.title + " Created with TORVIK Ver. 1.0";
      if (!Replace(in, out, description, hand)) return false;
    }
    if (fuzz::StartsWith(hand, "[GPS")) {
      if (!Replace(in, out, hand, hand)) return false;
      if (!Replace(in, out, hand, hand)) return false;
    }
    if (fuzz::StartsWith(hand, "Center=") && !TankBlock(in, out, hand)) return false;
    if (fuzz::StartsWith(hand, "Aircraft=") && !Replace(in, out, "Aircraft=" + v.title, hand)) return false;
    if (!v.engineOff) return true;
    if (fuzz::StartsWith(hand, "Pct Engine RPM=") && !Replace(in, out, "Pct Engine RPM=0.000000", hand)) return false;
    if (fuzz::StartsWith(hand, "BatterySwitch=") && !Replace(in, out, "BatterySwitch=FALSE", hand)) return false;
    if (fuzz::StartsWith(hand, "AvionicsSwitch=") && !Replace(in, out, "AvionicsSwitch=FALSE", hand)) return false;
    return true;
  }

  // Line 0 is the "Center=" line in hand; the lines after it are taken by position.
  bool TankBlock(LineSource& in, std::string& out, std::string_view& hand) const {
    const FormValues& v = values_;
    if (block_ != Block::B747) {
      std::vector<std::string> lines{"Center=" + v.centre, "LeftMain=" + v.left, "RightMain=" + v.right};
      if (block_ == Block::Md11) lines.push_back("Center 2=" + v.centre);
      for (const std::string& line : lines)
        if (!Replace(in, out, line, hand)) return false;
      return true;
    }
    const std::string& p = v.centre;
    for (std::string_view key : {"Center=", "LeftMain=", "RightMain=", "LeftAux=", "RightAux="})
      if (!Replace(in, out, std::string(key) + p, hand)) return false;
    // hand is line 5: dropped; lines 6 and 7 copied; "Center2=" added.
    if (in.AtEnd()) return false;
    hand = in.Take();
    if (!Replace(in, out, hand, hand)) return false;
    Put(out, hand);
    return Replace(in, out, "Center2=" + p, hand);
  }

  const FormValues& values_;
  Block block_;
};

// Every line back with CRLF; a "cruising" line replaced, the line after a replaced one copied.
inline std::string RewritePlan(std::string_view plan, std::string_view altitude) {
  LineSource in(plan);
  std::string out;
  while (!in.AtEnd()) {
    std::string_view line = in.Take();
    if (fuzz::StartsWith(line, "cruising")) {
      Put(out, "cruising_altitude=" + std::string(altitude));
      if (in.AtEnd()) break;
      line = in.Take();
    }
    Put(out, line);
  }
  return out;
}

// The plan written back from its working copy, line by line.
inline std::string CopyLines(std::string_view bytes) {
  std::string out;
  for (std::string_view line : fuzz::SplitLines(bytes)) Put(out, line);
  return out;
}

inline std::string Script(std::string_view head, std::string_view tail, const FormValues& v) {
  std::string out = CopyLines(head);
  Put(out, "nV1=" + v.v1 + ";");
  Put(out, "nVr=" + v.vr + ";");
  Put(out, "nV2=" + v.v2 + ";");
  Put(out, v.callSpeed ? "CallSpeed = 1;" : "CallSpeed = 0;");
  Put(out, v.callList ? "CallList = 1;" : "CallList = 0;");
  Put(out, v.rateFlight ? "RateFlight = 1;" : "RateFlight = 0;");
  return out + CopyLines(tail);
}

}  // namespace kestrune::model
