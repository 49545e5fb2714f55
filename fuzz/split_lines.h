// The plainest reading of line ends: CRLF, a lone LF or a lone CR ends a line, and a last line
// without an end counts. The targets hold the program's results against it.
#pragma once

#include <string_view>
#include <vector>

namespace kestrune::fuzz {

// The models' own loops run without the address checks: they are not the code under test, and
// they walk every byte of inputs past 64 KB.
#define KESTRUNE_MODEL_LOOP __attribute__((no_sanitize("address")))

KESTRUNE_MODEL_LOOP inline std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  const std::size_t size = bytes.size();
  while (start < size) {
    std::size_t end = start;
    while (end < size && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    lines.push_back(bytes.substr(start, end - start));
    if (end == size) break;
    const bool crlf = bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
  return lines;
}

// A byte loop rather than memcmp, which the fuzzer's hooks make slow.
KESTRUNE_MODEL_LOOP inline bool StartsWith(std::string_view line, std::string_view key) {
  if (line.size() < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (line[i] != key[i]) return false;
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
