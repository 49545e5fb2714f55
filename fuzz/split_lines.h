// The plainest reading of line ends: CRLF, a lone LF or a lone CR ends a line, and a last line
// without an end counts. The targets hold the program's results against it.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace kestrune::fuzz {

// The next c at or after from, or size. memchr, which the libc does many bytes at a time: the
// models walk every byte of inputs past 64 KB, and are not the code under test.
inline std::size_t Next(const char* bytes, std::size_t from, std::size_t size, char c) {
  const void* found = std::memchr(bytes + from, c, size - from);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : size;
}

// The lines of bytes into lines, which keeps its storage from one input to the next. The next CR
// and the next LF are each sought again only once passed, so a file with one kind alone costs
// one pass, not one per line.
inline void SplitLinesInto(std::string_view bytes, std::vector<std::string_view>& lines) {
  lines.clear();
  if (bytes.empty()) return;
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t start = 0;
  std::size_t cr = Next(data, 0, size, '\r'), lf = Next(data, 0, size, '\n');
  while (start < size) {
    if (cr < start) cr = Next(data, start, size, '\r');
    if (lf < start) lf = Next(data, start, size, '\n');
    const std::size_t end = std::min(cr, lf);
    lines.emplace_back(data + start, end - start);
    if (end == size) break;
    const bool crlf = end == cr && lf == end + 1;
    start = end + (crlf ? 2 : 1);
  }
}

inline std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  SplitLinesInto(bytes, lines);
  return lines;
}

// A byte loop rather than memcmp, which the fuzzer's hooks make slow.
inline bool StartsWith(std::string_view line, std::string_view key) {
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
