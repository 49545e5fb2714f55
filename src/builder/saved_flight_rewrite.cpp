#include "saved_flight_rewrite.h"

#include <array>
#include <optional>
#include <span>

#include "adventure_files.h"
#include "flightfiles/key_lines.h"

namespace kestrune::builder {
namespace {

using flightfiles::LineReader;
using flightfiles::LineWriter;
using Field = const std::string AdventureValues::*;

// A literal, or the value of a field when it has one.
struct LinePart {
  std::string_view literal;
  Field field = nullptr;
};

std::string_view TextOf(const LinePart& part, const AdventureValues& values) {
  return part.field ? std::string_view(values.*(part.field)) : part.literal;
}

std::string Compose(std::span<const LinePart> parts, const AdventureValues& values) {
  std::string line;
  for (const LinePart& part : parts) line += TextOf(part, values);
  return line;
}

// The parts go to the writer's buffer one after another: no line is built on the way.
void WriteComposed(LineWriter& out, std::span<const LinePart> parts, const AdventureValues& values) {
  for (const LinePart& part : parts) out.WritePart(TextOf(part, values));
  out.EndLine();
}

constexpr std::array<LinePart, 12> kDescription{{
    {"Description="},
    {"", &AdventureValues::routeType},
    {" Flight from "},
    {"", &AdventureValues::departureName},
    {" To "},
    {"", &AdventureValues::destinationName},
    {" at "},
    {"", &AdventureValues::cruisingAltitude},
    {" feet"},
    {". Aircraft used: "},
    {"", &AdventureValues::aircraftTitle},
    {kCredit},
}};

constexpr std::array<LinePart, 2> kTitle{{{"Title="}, {"", &AdventureValues::planName}}};
constexpr std::array<LinePart, 2> kAircraft{{{"Aircraft="}, {"", &AdventureValues::aircraftTitle}}};
constexpr std::array<LinePart, 1> kEngineStopped{{{"Pct Engine RPM=0.000000"}}};
constexpr std::array<LinePart, 1> kBatteryOff{{{"BatterySwitch=FALSE"}}};
constexpr std::array<LinePart, 1> kAvionicsOff{{{"AvionicsSwitch=FALSE"}}};

// The lines of a tank block, from the "Center=" line on, each taken by its position.
enum class BlockStep { Replace, Drop, Copy, Add };

struct TankLine {
  BlockStep step;
  std::string_view key;
  Field fill = nullptr;
};

constexpr Field kCenter = &AdventureValues::centerFill;
constexpr Field kLeftMain = &AdventureValues::leftMainFill;
constexpr Field kRightMain = &AdventureValues::rightMainFill;

constexpr std::array<TankLine, 3> kThreeTankBlock{{
    {BlockStep::Replace, "Center=", kCenter},
    {BlockStep::Replace, "LeftMain=", kLeftMain},
    {BlockStep::Replace, "RightMain=", kRightMain},
}};
constexpr std::array<TankLine, 4> kMd11Block{{
    {BlockStep::Replace, "Center=", kCenter},
    {BlockStep::Replace, "LeftMain=", kLeftMain},
    {BlockStep::Replace, "RightMain=", kRightMain},
    {BlockStep::Replace, "Center 2=", kCenter},
}};
// Every tank takes the total fuel percentage.
constexpr std::array<TankLine, 9> kB747Block{{
    {BlockStep::Replace, "Center=", kCenter},
    {BlockStep::Replace, "LeftMain=", kCenter},
    {BlockStep::Replace, "RightMain=", kCenter},
    {BlockStep::Replace, "LeftAux=", kCenter},
    {BlockStep::Replace, "RightAux=", kCenter},
    {BlockStep::Drop, ""},
    {BlockStep::Copy, ""},
    {BlockStep::Copy, ""},
    {BlockStep::Add, "Center2=", kCenter},
}};

std::span<const TankLine> BlockOf(performance::TankBlockKind kind) {
  switch (kind) {
    case performance::TankBlockKind::ThreeTank:
      return kThreeTankBlock;
    case performance::TankBlockKind::Md11:
      return kMd11Block;
    case performance::TankBlockKind::B747:
      return kB747Block;
  }
  return kThreeTankBlock;
}

enum class RuleAction { ReplaceLine, KeepGpsPair, WriteTankBlock };

struct RewriteRule {
  std::string_view key;
  bool onlyWhenEngineOff;
  RuleAction action;
  std::span<const LinePart> written;  // ReplaceLine only
};

// In the order they meet the line in hand.
constexpr std::array<RewriteRule, 8> kRules{{
    {"Title=", false, RuleAction::ReplaceLine, kTitle},
    {"Description=", false, RuleAction::ReplaceLine, kDescription},
    {"[GPS", false, RuleAction::KeepGpsPair, {}},
    {"Center=", false, RuleAction::WriteTankBlock, {}},
    {"Aircraft=", false, RuleAction::ReplaceLine, kAircraft},
    {"Pct Engine RPM=", true, RuleAction::ReplaceLine, kEngineStopped},
    {"BatterySwitch=", true, RuleAction::ReplaceLine, kBatteryOff},
    {"AvionicsSwitch=", true, RuleAction::ReplaceLine, kAvionicsOff},
}};

constexpr std::string_view kMainSection = "[Main]";
constexpr std::string_view kScriptLine = "ABLSCRIPT=LIB\\";

// Writes the block in place of its lines, the line in hand being its line 0. Returns the line
// after the block, or none when the saved flight ends first: then the lines it had are written.
std::optional<std::string_view> WriteTankBlock(std::string_view hand, LineReader& in,
                                               LineWriter& out, std::span<const TankLine> block,
                                               const AdventureValues& values) {
  std::optional<std::string_view> taken = hand;
  bool lineZero = true;
  for (const TankLine& line : block) {
    if (line.step != BlockStep::Add) {
      if (!lineZero) taken = NextLine(in);
      if (!taken) return std::nullopt;
      lineZero = false;
    }
    switch (line.step) {
      case BlockStep::Replace:
      case BlockStep::Add:
        out.WriteLine({line.key, values.*(line.fill)});
        break;
      case BlockStep::Copy:
        CopyLine(in, *taken, out);
        break;
      case BlockStep::Drop:
        break;
    }
  }
  return NextLine(in);
}

// Writes the rule's lines in place of the line in hand and returns the next line in hand, or
// none when the saved flight has no more.
std::optional<std::string_view> Apply(const RewriteRule& rule, std::string_view hand,
                                      LineReader& in, LineWriter& out,
                                      const AdventureValues& values,
                                      std::span<const TankLine> block) {
  switch (rule.action) {
    case RuleAction::ReplaceLine:
      WriteComposed(out, rule.written, values);
      return NextLine(in);
    case RuleAction::KeepGpsPair: {
      CopyLine(in, hand, out);
      const std::optional<std::string_view> planLine = NextLine(in);
      if (!planLine) return std::nullopt;
      CopyLine(in, *planLine, out);
      return NextLine(in);
    }
    case RuleAction::WriteTankBlock:
      return WriteTankBlock(hand, in, out, block, values);
  }
  return std::nullopt;
}

bool Acts(const RewriteRule& rule, const AdventureValues& values) {
  return !rule.onlyWhenEngineOff || values.engineOff;
}

// The keys of the rules, by their numbers, then "[Main]".
flightfiles::KeySet RuleKeys() {
  flightfiles::KeySet keys;
  for (const RewriteRule& rule : kRules) keys.Add(rule.key);
  keys.Add(kMainSection);
  return keys;
}
constexpr std::size_t kMainSectionNumber = kRules.size();

// One pass: a fresh line meets the rules in order; a line a rule reads in place of the one it
// replaced meets only the rules after it.
void RewritePass(LineReader& in, LineWriter& out, const AdventureValues& values,
                 std::span<const TankLine> block, const flightfiles::KeySet& keys) {
  std::string_view hand = in.ReadLine();
  auto key = keys.FirstCarried(hand);
  for (; key && *key < kRules.size(); key = keys.FirstCarried(hand, *key + 1)) {
    const RewriteRule& rule = kRules[*key];
    if (!Acts(rule, values)) continue;
    const std::optional<std::string_view> next = Apply(rule, hand, in, out, values, block);
    if (!next) return;  // the saved flight ended inside the rule: every line it had is written
    hand = *next;
  }
  CopyLine(in, hand, out);
  if (key == kMainSectionNumber) out.WriteLine({kScriptLine, values.planName});
}

}  // namespace

std::string DescriptionLine(const AdventureValues& values) { return Compose(kDescription, values); }

void RewriteSavedFlight(const flightfiles::LineFiles& files, const CompileFiles& paths,
                        const AdventureValues& values, performance::TankBlockKind tankBlock,
                        PreparedFiles& outputs) {
  LineReader in = files.OpenForReading(paths.savedFlight.name);
  LineWriter out = files.OpenForWriting(paths.compiledFlight.name);
  const std::span<const TankLine> block = BlockOf(tankBlock);
  const flightfiles::KeySet keys = RuleKeys();
  // Lines that carry no key are most of a saved flight: they go through in runs.
  while (!in.AtEnd()) {
    CopyPassedLines(in, out, keys);
    if (!in.AtEnd()) RewritePass(in, out, values, block, keys);
  }
  // The simulator saving meanwhile would give a flight cut or mixed.
  in.RequireUnchanged();
  in.Close();
  outputs.Add(Output::CompiledFlight, std::move(out));
}

void RewriteSavedFlight(const flightfiles::LineFiles& files, std::string_view savedFlightFolder,
                        const AdventureValues& values, performance::TankBlockKind tankBlock,
                        PreparedFiles& outputs) {
  RewriteSavedFlight(files, ResolveCompileFiles(files, savedFlightFolder, values.planName), values, tankBlock,
                     outputs);
}

}  // namespace kestrune::builder
