// The key-line rule of the simulator's files: a line carries a key when it begins with the
// key's characters exactly, case told apart; its value follows, at most a fixed length.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace kestrune::flightfiles {

inline bool CarriesKey(std::string_view line, std::string_view key) {
  // Lines that differ at the first character or at the key's "=" are the most: test those first.
  return line.size() >= key.size() &&
         (key.empty() || (line.front() == key.front() && line[key.size() - 1] == key.back())) &&
         line.starts_with(key);
}

// The keys a reader looks for, numbered in the order added and filed by their first
// character: a line is tested only against the keys that begin as it does, so most lines of a
// file are passed with one look, and a candidate by one compare of its first eight characters.
class KeySet {
 public:
  static constexpr std::size_t kMaxKeys = 32;

  KeySet() = default;
  KeySet(std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) Add(key);
  }
  // Keys are never empty and hold no line end: every key of the simulator's files has a first
  // character, and a line never holds a CR or LF. The set holds views of them, so they
  // outlive it.
  void Add(std::string_view key);
  std::string_view Key(std::size_t number) const { return keys_[number].text; }

  // Whether a line that begins with the two bytes at text can carry a key: false for most lines
  // of a file, with one look. A line shorter than two bytes is followed by its line end, which
  // stands in for its second byte.
  bool MayBeginKey(const char* text) const {
    return (byFirst_[static_cast<unsigned char>(text[0])] & bySecond_[static_cast<unsigned char>(text[1])]) != 0;
  }

  // The lowest-numbered key, from number from on, that line carries; none when it carries none.
  std::optional<std::size_t> FirstCarried(std::string_view line, std::size_t from = 0) const {
    if (line.empty() || from >= kMaxKeys) return std::nullopt;
    std::uint32_t candidates =
        byFirst_[static_cast<unsigned char>(line.front())] & (~std::uint32_t{0} << from);
    for (; candidates != 0; candidates &= candidates - 1) {
      const auto number = static_cast<std::size_t>(std::countr_zero(candidates));
      if (keys_[number].CarriedBy(line)) return number;
    }
    return std::nullopt;
  }

 private:
  static constexpr std::size_t kHead = sizeof(std::uint64_t);

  static std::uint64_t HeadOf(const char* text) {
    std::uint64_t head;
    std::memcpy(&head, text, kHead);
    return head;
  }

  struct Entry {
    std::string_view text;
    std::uint64_t head = 0;  // its first characters, as they lie in memory, up to eight
    std::uint64_t mask = 0;  // the bytes of head that hold them

    bool CarriedBy(std::string_view line) const {
      if (line.size() < text.size()) return false;
      if (line.size() < kHead) return line.starts_with(text);
      return (HeadOf(line.data()) & mask) == head &&
             (text.size() <= kHead ||
              std::memcmp(line.data() + kHead, text.data() + kHead, text.size() - kHead) == 0);
    }
  };

  std::array<Entry, kMaxKeys> keys_{};
  std::size_t count_ = 0;
  std::array<std::uint32_t, 256> byFirst_{};  // bit n: key n begins with this character
  // bit n: key n has this second character, or has none. With byFirst_ small enough to stay
  // in the cache while a file streams through it.
  std::array<std::uint32_t, 256> bySecond_{};
};

inline void KeySet::Add(std::string_view key) {
  if (key.empty() || count_ == kMaxKeys || key.find_first_of("\r\n") != std::string_view::npos)
    throw std::logic_error("a key set takes 32 non-empty keys without line ends");
  std::array<char, kHead> head{};
  std::array<unsigned char, kHead> mask{};
  const std::size_t known = std::min(key.size(), kHead);
  std::copy_n(key.data(), known, head.data());
  std::fill_n(mask.data(), known, 0xFF);
  keys_[count_] = {key, HeadOf(head.data()), HeadOf(reinterpret_cast<const char*>(mask.data()))};
  byFirst_[static_cast<unsigned char>(key.front())] |= std::uint32_t{1} << count_;
  if (key.size() > 1) {
    bySecond_[static_cast<unsigned char>(key[1])] |= std::uint32_t{1} << count_;
  } else {
    for (std::uint32_t& second : bySecond_) second |= std::uint32_t{1} << count_;
  }
  ++count_;
}

// The value of a line that carries key: the text after it, at most maxLength characters.
inline std::optional<std::string_view> KeyValue(std::string_view line, std::string_view key,
                                                std::size_t maxLength) {
  if (!CarriesKey(line, key)) return std::nullopt;
  return line.substr(key.size(), maxLength);
}

}  // namespace kestrune::flightfiles
