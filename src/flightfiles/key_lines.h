// The key-line rule of the simulator's files: a line carries a key when it begins with the
// key's characters exactly, case told apart; its value follows, at most a fixed length.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kestrune::flightfiles {

inline bool CarriesKey(std::string_view line, std::string_view key) {
  // Most lines differ at their first character: test it before comparing the whole key.
  return line.size() >= key.size() && (key.empty() || line.front() == key.front()) &&
         line.starts_with(key);
}

// The value of a line that carries key: the text after it, at most maxLength characters.
inline std::optional<std::string_view> KeyValue(std::string_view line, std::string_view key,
                                                std::size_t maxLength) {
  if (!CarriesKey(line, key)) return std::nullopt;
  return line.substr(key.size(), maxLength);
}

}  // namespace kestrune::flightfiles
