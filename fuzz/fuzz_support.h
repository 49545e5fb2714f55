// What every fuzz target shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flightfiles/line_files.h"
#include "testing/temp_folder.h"

namespace kestrune::fuzz {

// One working folder for the whole run, with its saved-flight folder as the program names it.
struct Scratch {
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

}  // namespace kestrune::fuzz
