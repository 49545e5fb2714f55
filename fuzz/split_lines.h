// The plainest reading of line ends: CRLF, a lone LF or a lone CR ends a line, and a last line
// without an end counts. The targets hold the program's results against it.
#pragma once

#include <string_view>
#include <vector>

namespace kestrune::fuzz {

// The models' own loops run without the address checks: they are not the code under test, and
// they walk every byte of inputs past 64 KB. They index raw pointers only: a checked function
// such as string_view's operator[] cannot be inlined into an unchecked one, and a call per byte
// would cost more than the checks saved.
#define KESTRUNE_MODEL_LOOP __attribute__((no_sanitize("address")))

KESTRUNE_MODEL_LOOP inline std::size_t LineEnd(const char* bytes, std::size_t from, std::size_t size) {
  while (from < size && bytes[from] != '\r' && bytes[from] != '\n') ++from;
  return from;
}

// The lines of bytes into lines, which keeps its storage from one input to the next.
inline void SplitLinesInto(std::string_view bytes, std::vector<std::string_view>& lines) {
  lines.clear();
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t start = 0;
  while (start < size) {
    const std::size_t end = LineEnd(data, start, size);
    lines.emplace_back(data + start, end - start);
    if (end == size) break;
    const bool crlf = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
}

inline std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  SplitLinesInto(bytes, lines);
  return lines;
}

// A byte loop rather than memcmp, which the fuzzer's hooks make slow. Checked, so that it
// inlines: keys are short.
inline bool StartsWith(std::string_view line, std::string_view key) {
  const std::size_t size = key.size();
  if (line.size() < size) return false;
  const char* have = line.data();
  const char* want = key.data();
  for (std::size_t i = 0; i < size; ++i)
    if (have[i] != want[i]) return false;
  return true;
}

// True when every line ends with CRLF and no CR or LF stands anywhere else.
inline bool AllCrLf(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos || bytes.substr(end, 2) != "\r\n") return false;
    bytes.remove_prefix(end + 2);
  }
  return true;
}

}  // namespace kestrune::fuzz
