// A plain model of an aircraft form's load step: the saved flight, the tank change rules that
// its writes set off, fuel on board, the B747 total percentage, the flight plan, the speeds and
// every message, worked out on a map of box texts.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model_numbers.h"
#include "split_lines.h"

namespace kestrune::model {

// Load runs in two passes over one map of boxes. ReadSavedFlight comes first, because it sets the
// plan name and the tank percentages, and ReadFlightPlan then fills the route boxes. Tank boxes go
// through SetTank, whose TankChanged rule rewrites FuelOnBoard and the speeds, so the order of
// writes decides which values remain. The boxes and the plan name outlive a Load, so a second Load
// on the same model starts from what the first one left.
struct TankKey {
  std::string_view key;
  double capacity;
  std::string_view box;  // three-tank forms: the box the fill shows in
};

struct Profile {
  std::string_view form;
  std::string_view title;
  bool b747;
  std::vector<TankKey> keys;      // in the order each line is tested
  // Holds indexes into keys. Floating-point addition depends on order and the sum is rounded down
  // afterwards, so another order could change the shown fuel by one.
  std::vector<std::size_t> sumOrder;     // the order the load rule adds the terms
  double total, base;
  // rightIntercepts apply when the write came from Text9, and intercepts in the other cases. Only
  // the A320 row gives the two different values.
  std::array<double, 3> slopes, intercepts, rightIntercepts;
};

inline const std::vector<Profile>& Profiles() {
  // Built once and kept for the life of the process, because LoadModel and LoadChoice hold
  // references into it. LoadChoice picks an entry modulo 6, so that number must follow the length
  // of this list.
  static const std::vector<Profile> profiles = [] {
    auto threeTank = [](std::string_view form, std::string_view title, double side, double centre,
                        double total, double base, std::array<double, 3> slopes,
                        std::array<double, 3> intercepts, std::array<double, 3> right) {
      return Profile{form, title, false,
                     {{"LeftMain=", side, "Text8"}, {"RightMain=", side, "Text9"}, {"Center=", centre, "Text14"}},
                     {0, 1, 2}, total, base, slopes, intercepts, right};
    };
    return std::vector<Profile>{
        threeTank("A320", "Airbus A320-200 Veltrana", 1600, 3100, 6300, 630, {15, 12, 12}, {125, 138, 153}, {126, 132, 150}),
        Profile{"B747", "Boeing 747-400 Veltrana", true,
                {{"LeftMain=", 16715, ""}, {"RightMain=", 16715, ""}, {"LeftAux=", 500, ""},
                 {"Center=", 19545, ""}, {"RightAux=", 500, ""}, {"Center 2=", 3300, ""}},
                {0, 1, 3, 5, 4, 2}, 57275, 5727, {33, 33, 36}, {130, 138, 142}, {130, 138, 142}},
        threeTank("MD80", "MD-80 Veltrana", 1500, 2000, 5000, 500, {34, 29, 26}, {115, 124, 135}, {115, 124, 135}),
        threeTank("md11", "MD-11 Veltrana", 6000, 29000, 41000, 4100, {20, 20, 15}, {130, 155, 170}, {130, 155, 170}),
        threeTank("B777", "Boeing 777-300 Veltrana", 16400, 12400, 45200, 4520, {16, 22, 22}, {140, 150, 165}, {140, 150, 165}),
        threeTank("B767", "Boeing 767-300 Veltrana", 16400, 12400, 45200, 4520, {16, 22, 22}, {140, 150, 165}, {140, 150, 165}),
    };
  }();
  return profiles;
}

inline bool Carries(std::string_view line, std::string_view key) { return fuzz::StartsWith(line, key); }

// The line must already be known to start with the key, since substr throws when the key is longer
// than the line. A value shorter than the limit is taken whole.
inline std::string_view Value(std::string_view line, std::string_view key, std::size_t most) {
  return line.substr(key.size(), most);
}

inline std::string_view ParsePlanName(std::string_view line) {
  constexpr std::string_view kPrefix = "FILENAME=FLIGHTS\\MYFLTS\\";
  bool prefixed = line.size() >= kPrefix.size();
  for (std::size_t i = 0; prefixed && i < kPrefix.size(); ++i) {
    const char c = line[i];
    prefixed = ((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c) == kPrefix[i];
  }
  // Without the folder prefix only the 9 characters of "FILENAME=" are skipped, and they are not
  // checked. Both "Filename=flights\myflts\FUZZ" and "Filename=FUZZ" give "FUZZ"; a line of 9
  // characters or fewer gives an empty name.
  const std::size_t from = prefixed ? kPrefix.size() : 9;
  return from < line.size() ? line.substr(from, 100) : std::string_view();
}

// A box as the model knows it: an exact text, or a number whose text any readable form may take.
struct Shown {
  std::string text;
  std::optional<double> number;  // set where only the number is fixed
};

// The form's boxes and the messages shown, as the load leaves them.
class LoadModel {
 public:
  LoadModel(const Profile& profile, char separator) : profile_(profile), separator_(separator) {}

  std::map<std::string, Shown, std::less<>> boxes;
  std::vector<std::string> messages;

  // planFile: the plan's bytes for a plan name that reaches the plan; empty when it is missing.
  void Load(std::string_view savedFlight,
            const std::function<std::optional<std::string>(std::string_view)>& planFile) {
    if (!ReadSavedFlight(savedFlight)) return Fail(kSavedMissing);
    if (profile_.b747) {
      // Fuel is read back from its box, so a first load that wrote no line has none and ends here.
      const std::optional<double> fuel = Number("FuelOnBoard");
      if (!fuel) return Fail(kSavedMissing);
      // Replaces the centre tank's percentage with that of the whole load, and the change rule
      // then recomputes fuel from the rounded percentage. Six tanks at 50 give 28637, which is 49
      // percent, and FuelOnBoard ends at 28064.
      SetTank("Text14", WholePart(*fuel * 100 / 57275));
    }
    const std::optional<std::string> plan = planFile(planName_);
    if (!plan) return Fail(kPlanMissing);
    ReadFlightPlan(*plan);
    const std::optional<double> fuel = Number("FuelOnBoard");
    if (!fuel) return Fail(kPlanMissing);
    // Overwrites speeds that a Text9 write may have left with the right-hand intercepts. When the
    // plan is missing, the speeds of the last tank write stay.
    WriteSpeeds(*fuel, profile_.intercepts);
    messages.push_back("Flight Plan " + planName_ + " Loaded");
  }

 private:
  static constexpr std::string_view kSavedMissing = "The required file veltrana.flt does not exist";
  static constexpr std::string_view kPlanMissing = "The required flight plan does not exist";
  static constexpr std::string_view kRange = "Range allowed: 10 to 100 ";

  void Fail(std::string_view message) { messages.emplace_back(message); }

  void SetText(std::string_view box, std::string_view text) { boxes[std::string(box)] = Shown{std::string(text), {}}; }
  void SetNumber(std::string_view box, double value) {
    const std::optional<std::string> text = NumberToText(value, separator_);
    boxes[std::string(box)] = text ? Shown{*text, {}} : Shown{"", value};
  }
  // What TextToNumber gives for a box the program wrote; empty for a box never written.
  std::optional<double> Number(std::string_view box) const {
    const auto found = boxes.find(box);
    if (found == boxes.end()) return std::nullopt;
    // Rounds as a shown text would, so the caller gets what reading the box back would give, not
    // the exact value.
    if (found->second.number) return std::strtod(Rounded15(*found->second.number).c_str(), nullptr);
    return ReadShown(found->second.text, separator_);
  }
  // Differs from Number in that an unwritten box counts as 0, a text is read up to the first
  // character that does not fit, and a held number is not rounded.
  double Parse(std::string_view box) const {
    const auto found = boxes.find(box);
    if (found == boxes.end()) return 0;
    if (found->second.number) return *found->second.number;
    return ParseNumber(found->second.text);
  }

  bool ReadSavedFlight(std::string_view bytes) {
    const std::vector<std::string_view> lines = fuzz::SplitLines(bytes);
    std::vector<double> fills(profile_.keys.size(), 0.0);
    bool fuelWritten = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string_view line = lines[i];
      if (Carries(line, "[GPS")) {
        // The plan name stands on the line after "[GPS", so a file ending at the header fails the
        // load. That next line also goes through the aircraft and tank tests below.
        if (++i == lines.size()) return false;
        line = lines[i];
        planName_ = ParsePlanName(line);
        SetText("Text1", planName_);
      }
      if (Carries(line, "Aircraft=")) SetText("Combo1", Value(line, "Aircraft=", 30));
      bool met = false;
      for (std::size_t k = 0; k < profile_.keys.size(); ++k) {
        const TankKey& tank = profile_.keys[k];
        if (!Carries(line, tank.key)) continue;
        met = true;
        fills[k] = WholePart(ParseNumber(Value(line, tank.key, 30)));
        if (!profile_.b747) SetTank(tank.box, fills[k]);
        else if (tank.key == "Center=") SetTank("Text14", fills[k]);
      }
      // Written after every line; a line without a tank key writes what the line before did.
      if (met || !fuelWritten) {
        double sum = 0;
        for (std::size_t k : profile_.sumOrder) sum += fills[k] * profile_.keys[k].capacity / 100;
        // Overrides the fuel that SetTank has just written, but leaves the speeds from that write
        // alone. A320 fills of 51, 50 and 10 give 816 + 800 + 310 = 1926.
        SetNumber("FuelOnBoard", WholePart(sum));
        fuelWritten = true;
      }
    }
    return true;
  }

  // A write into a tank box, with the box's change rule run inside it.
  void SetTank(std::string_view box, double value) {
    SetNumber(box, value);
    // The box must be written first, since the rule reads its own percentage back from it.
    TankChanged(box);
  }
  void SetTankText(std::string_view box, std::string_view text) {
    SetText(box, text);
    TankChanged(box);
  }

  void TankChanged(std::string_view box) {
    const double own = Parse(box);
    double fuel = 0;
    if (profile_.b747) {
      fuel = WholePart(own * 57275 / 100);
    } else {
      // Tanks not read yet count as 0 on a first load, or as their old percentage on a second, so
      // fuel and speeds pass through intermediate values.
      fuel = Parse("Text8") * profile_.keys[0].capacity / 100 + Parse("Text9") * profile_.keys[1].capacity / 100;
      fuel += Parse("Text14") * profile_.keys[2].capacity / 100;
    }
    if (own > 100) {
      messages.emplace_back(kRange);
      // Writing "100" runs the rule again, and that inner run sets fuel and speeds. The return
      // keeps this outer run from overwriting them with fuel worked out from the larger
      // percentage.
      SetTankText(box, "100");
      return;
    }
    SetNumber("FuelOnBoard", fuel);
    const bool right = box == "Text9";
    // FuelOnBoard was written just above, so the result of Number is never empty here.
    WriteSpeeds(*Number("FuelOnBoard"), right ? profile_.rightIntercepts : profile_.intercepts);
  }

  void WriteSpeeds(double fuel, const std::array<double, 3>& intercepts) {
    const double excess = fuel - profile_.base;
    constexpr std::array<std::string_view, 3> kSpeedBoxes{"V1", "Vr", "V2"};
    for (std::size_t i = 0; i < 3; ++i) {
      // At or below the base the speeds are the bare intercepts. A320 fuel of 6300 gives an excess
      // of 5670, and 5670 * 15 / 6300 = 13.5 is cut to 13, so V1 is 125 + 13 = 138.
      const double rise = excess > 0 ? WholePart(excess * profile_.slopes[i] / profile_.total) : 0;
      SetNumber(kSpeedBoxes[i], rise + intercepts[i]);
    }
  }

  void ReadFlightPlan(std::string_view bytes) {
    struct Key {
      std::string_view key;
      std::size_t most;
      std::string_view box, elevationBox;
    };
    static constexpr std::array<Key, 7> kKeys{{{"type=", 10, "Text3", ""},
                                               {"cruising_altitude=", 5, "Text4", ""},
                                               {"departure_position=", 40, "Text5", ""},
                                               {"departure_name=", 40, "Text6", ""},
                                               {"destination_name=", 40, "Text7", ""},
                                               {"departure_id=", 4, "Text2", "Text12"},
                                               {"destination_id=", 4, "Text10", "Text11"}}};
    for (std::string_view line : fuzz::SplitLines(bytes)) {
      for (const Key& key : kKeys) {
        if (!Carries(line, key.key)) continue;
        const std::string_view value = Value(line, key.key, key.most);
        // Going through a number drops leading zeros, so "08000" shows as 8000.
        if (key.key == "cruising_altitude=") SetNumber(key.box, ParseNumber(value));
        else SetText(key.box, value);
        if (!key.elevationBox.empty())
          SetNumber(key.elevationBox, WholePart(ParseNumber(line.substr(line.size() - 10, 8))));
      }
    }
  }

  // A reference, so the profile must outlive the model.
  const Profile& profile_;
  char separator_;
  // Kept between loads: a saved flight without a "[GPS" line reuses the earlier name.
  std::string planName_;
};

}  // namespace kestrune::model
