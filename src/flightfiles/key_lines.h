// The key-line rule of the simulator's files: a line carries a key when it begins with the
// key's characters exactly, case told apart; its value follows, at most a fixed length.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kestrune::flightfiles {

inline bool CarriesKey(std::string_view line, std::string_view key) {
  // Lines that differ at the first character or at the key's "=" are the most: test those first.
  return line.size() >= key.size() &&
         (key.empty() || (line.front() == key.front() && line[key.size() - 1] == key.back())) &&
         line.starts_with(key);
}

// The first characters of a reader's keys: a line that begins with none of them carries none,
// so most lines of a file are passed with one look.
class KeyStarts {
 public:
  void Add(std::string_view key) {
    if (!key.empty()) starts_[static_cast<unsigned char>(key.front())] = true;
  }
  bool MayCarryKey(std::string_view line) const {
    return !line.empty() && starts_[static_cast<unsigned char>(line.front())];
  }

 private:
  std::array<bool, 256> starts_{};
};

// The value of a line that carries key: the text after it, at most maxLength characters.
inline std::optional<std::string_view> KeyValue(std::string_view line, std::string_view key,
                                                std::size_t maxLength) {
  if (!CarriesKey(line, key)) return std::nullopt;
  return line.substr(key.size(), maxLength);
}

}  // namespace kestrune::flightfiles
