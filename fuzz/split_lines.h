// The plainest reading of line ends: CRLF, a lone LF or a lone CR ends a line, and a last line
// without an end counts. The targets hold the program's results against it.
#pragma once

#include <string_view>
#include <vector>

namespace kestrune::fuzz {

inline std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back(bytes);
      break;
    }
    lines.push_back(bytes.substr(0, end));
    const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    bytes.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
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
