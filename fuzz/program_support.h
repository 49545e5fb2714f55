// The whole program, made once per fuzz process in the shared scratch folder, and the checks
// that hold one aircraft form's load against the plain model.
#pragma once

#include <string>
#include <vector>

#include "flightfiles/line_files.h"
#include "fuzz_support.h"
#include "model_load.h"
#include "shell/program.h"

namespace kestrune::fuzz {

inline constexpr std::string_view kSavedFlightPath = "Flight Simulator Files/veltrana.FLT";
inline constexpr std::string_view kPlanPath = "Flight Simulator Files/FUZZ.pln";
inline constexpr std::string_view kTemplateHead = "// head\r\nBEGIN\r\n";
inline constexpr std::string_view kTemplateTail = "END\r\n// tail\r\n";

class Recorder : public toolkit::MessagePresenter {
 public:
  void Present(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

// Started once: the setup form hands over to the main interface, which stays on screen.
struct RunningProgram {
  explicit RunningProgram(char separator) : program(recorder, [this](int) { ended = true; }, separator, Prepared()) {
    program.Start();
    recorder.messages.clear();
  }
  static const std::filesystem::path& Prepared() {
    const Scratch& scratch = TheScratch();
    static const bool written = [&] {
      scratch.folder.Write("lib/veltrana.abl", kTemplateHead);
      scratch.folder.Write("lib/veltrana2.abl", kTemplateTail);
      scratch.folder.Write("veltrana.ini", scratch.savedFlightFolder + "\r\n");
      return true;
    }();
    (void)written;
    return scratch.folder.Path();
  }
  Recorder recorder;
  bool ended = false;
  shell::Program program;
};

inline RunningProgram& TheProgram(char separator) {
  static RunningProgram point('.');
  static RunningProgram comma(',');
  return separator == ',' ? comma : point;
}

inline constexpr std::string_view kFormBoxes[] = {"Text1", "Text2", "Text3", "Text4", "Text5",
                                                  "Text6", "Text7", "Text8", "Text9", "Text10",
                                                  "Text11", "Text12", "Text14", "Combo1",
                                                  "FuelOnBoard", "V1", "Vr", "V2"};

// Every box of the form as the model has it; a box the model never wrote is empty.
inline void ExpectBoxes(toolkit::Form& form, const model::LoadModel& expected, char separator) {
  for (std::string_view box : kFormBoxes) {
    if (!form.Has(box)) continue;
    const std::string& text = form.Text(box).Text();
    const auto found = expected.boxes.find(box);
    if (found == expected.boxes.end()) {
      Expect(text.empty(), "a box the load does not write stays empty");
    } else if (found->second.number) {
      const std::optional<double> shown = model::ReadShown(text, separator);
      Expect(shown && model::Near(*shown, *found->second.number), "a box with the model's number");
    } else {
      if (text != found->second.text)
        std::fprintf(stderr, "box %.*s: \"%s\", the model \"%s\"\n", static_cast<int>(box.size()),
                     box.data(), text.c_str(), found->second.text.c_str());
      Expect(text == found->second.text, "a box with the model's text");
    }
  }
}

// The input's first byte: the form, the user's separator, a reload after the first load, and
// how the rest reaches past the line reader's 64 KB buffer: its first line grown to end near
// the buffer's edge, or the whole repeated.
struct LoadChoice {
  explicit LoadChoice(unsigned char byte)
      : profile(model::Profiles()[(byte & 7) % 6]), separator((byte & 8) ? ',' : '.'),
        reload((byte & 0x30) == 0x30), pastTheBuffer((byte & 0xe0) == 0xe0), repeated((byte & 0xf0) == 0xf0) {}
  const model::Profile& profile;
  char separator;
  bool reload;
  bool pastTheBuffer;
  bool repeated;
};

inline constexpr std::size_t kReaderBuffer = flightfiles::kLineFileBufferSize;

// A piece repeated from a little before the buffer's edge to a little past it, after one filler
// line: the piece's own length sets where each repetition meets the edge, and the short lines
// on both sides of it cost what a few kilobytes do, not 64 KB of them.
inline std::string Repeated(std::string_view piece) {
  if (piece.empty()) return {};
  constexpr std::size_t kAround = 2048;
  std::string grown;
  grown.reserve(kReaderBuffer + kAround + piece.size());
  if (piece.size() < kAround) {
    grown.assign(kReaderBuffer - kAround - 2, 'x');
    grown.append("\r\n");
  }
  while (grown.size() < kReaderBuffer + kAround) grown.append(piece);
  return grown;
}

// The body with its first line grown to end within 128 bytes either side of the buffer's
// edge, as the body's first byte sets: filler after the line's first 24 bytes, so the key and
// the head of its value stay at the start and the line's own end at the end.
inline std::string WithLongLine(std::string_view body) {
  if (body.empty()) return {};
  const std::size_t length = kReaderBuffer - 128 + static_cast<unsigned char>(body.front());
  body.remove_prefix(1);
  std::size_t end = 0;
  while (end < body.size() && body[end] != '\r' && body[end] != '\n') ++end;
  const std::size_t head = std::min<std::size_t>(end, 24);
  std::string grown(body.substr(0, head));
  grown.append(length > end ? length - end : 0, 'x');
  grown.append(body.substr(head));
  return grown;
}

// The loads: a long line at the buffer's edge. Repeating short lines past 64 KB would send
// thousands of lines through the whole form, which only the rewrite can afford.
inline std::string ForLoad(const LoadChoice& choice, std::string_view body) {
  return choice.pastTheBuffer ? WithLongLine(body) : std::string(body);
}

// Pieces of at least 64 bytes: at most about sixty repetitions, so a run stays short.
inline std::string ForRewrite(const LoadChoice& choice, std::string_view body) {
  if (choice.repeated && body.size() >= 64) return Repeated(body);
  return ForLoad(choice, body);
}

inline bool IsFuzzPlan(std::string_view name) {
  if (name.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if ((name[i] | 0x20) != "fuzz"[i]) return false;
  return true;
}

// What one input made is gone again when it ends, so the fuzzer's leak check stays quiet.
inline void Unload(RunningProgram& running, toolkit::Form& form) {
  form.Close();
  running.recorder.messages = {};
}

// Shows the form afresh (the first load), then maybe reloads, each time against the model.
inline void CheckLoads(const LoadChoice& choice, std::string_view savedFlight, std::string_view plan) {
  const Scratch& scratch = TheScratch();
  scratch.Write(kSavedFlightPath, savedFlight);
  scratch.Write(kPlanPath, plan);

  RunningProgram& running = TheProgram(choice.separator);
  toolkit::Form& form = running.program.FormNamed(choice.profile.form);
  form.Close();
  running.recorder.messages.clear();

  model::LoadModel expected(choice.profile, choice.separator);
  bool planUnknown = false;
  auto planFile = [&](std::string_view name) -> std::optional<std::string> {
    if (IsFuzzPlan(name)) return std::string(plan);
    // A name with folders in it may still reach the plan; that is the plan-name target's part.
    if (name.find_first_of("\\/") != std::string_view::npos) planUnknown = true;
    return std::nullopt;
  };
  for (int run = 0; run < (choice.reload ? 2 : 1) && !planUnknown; ++run) {
    if (run == 0) form.Show();
    else form.Command("Command7").Click();
    expected.Load(savedFlight, planFile);
    Expect(!running.ended, "the program runs on");
    if (planUnknown) break;
    Expect(running.recorder.messages == expected.messages, "the messages the model shows");
    ExpectBoxes(form, expected, choice.separator);
    running.recorder.messages.clear();
    expected.messages.clear();
  }
  Expect(scratch.Read(kSavedFlightPath) == savedFlight, "the saved flight keeps every byte");
  Unload(running, form);
}

}  // namespace kestrune::fuzz
