// What every fuzz target shares.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "flightfiles/line_files.h"
#include "testing/temp_folder.h"

namespace kestrune::fuzz {

// One working folder for the whole run, with its saved-flight folder as the program names it.
// Write and Read are the plainest calls, a file in one call: the targets use them on every
// input, where the scratch folder's streams would cost more than the code under test.
struct Scratch {
  Scratch() { std::filesystem::create_directories(folder / "Flight Simulator Files"); }

  // Over the file's old bytes, then cut to length: the pages it already has are used again,
  // where truncating first would free them all and take them anew on every input.
  void Write(std::string_view relative, std::string_view bytes) const {
    const int file = ::open((folder / relative).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) std::abort();
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = ::write(file, bytes.data() + done, bytes.size() - done);
      if (wrote <= 0) std::abort();
      done += static_cast<std::size_t>(wrote);
    }
    if (::ftruncate(file, static_cast<off_t>(bytes.size())) != 0 || ::close(file) != 0) std::abort();
  }
  // "(none)" for a missing file.
  std::string Read(std::string_view relative) const {
    std::FILE* file = std::fopen((folder / relative).c_str(), "rb");
    if (!file) return "(none)";
    std::string bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
      const long size = std::ftell(file);
      if (size > 0) bytes.resize(static_cast<std::size_t>(size));
      std::rewind(file);
    }
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
  }

  testing::TempFolder folder;
  flightfiles::LineFiles files{folder.Path()};
  std::string savedFlightFolder = (folder / "Flight Simulator Files").string() + "\\";
};

inline const Scratch& TheScratch() {
  static const Scratch scratch;
  return scratch;
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the run when an expectation fails; the fuzzer then keeps the input that broke it.
inline void Expect(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "expectation failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// As Expect, for two texts: says where they part, so a crash names the bytes at fault.
inline void ExpectSame(std::string_view actual, std::string_view expected, std::string_view what) {
  if (actual == expected) return;
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const std::size_t from = at < 40 ? 0 : at - 40;
  const auto show = [&](const char* name, std::string_view text) {
    const std::string_view near = text.substr(std::min(from, text.size()), 120);
    std::fprintf(stderr, "%s (%zu bytes) from byte %zu: \"", name, text.size(), from);
    for (char c : near) std::fprintf(stderr, (c >= 32 && c < 127) ? "%c" : "\\x%02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\"\n");
  };
  show("program", actual);
  show("model  ", expected);
  Expect(false, what);
}

}  // namespace kestrune::fuzz
