#include "flightfiles/key_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrune::flightfiles {
namespace {

// Keys short and long, one of exactly eight characters, several sharing a first character,
// one that differs from another only past its eighth character, and one with high bytes.
const std::vector<std::string> kKeys{
    "[GPS",          "Center=",         "Center 2=", "LeftMain=",  "LeftAux=",
    "departure_id=", "departure_name=", "LeftMai=",  "\xE9t\xE9=", "Z"};

std::optional<std::size_t> PlainFirstCarried(const std::string& line, std::size_t from) {
  for (std::size_t n = from; n < kKeys.size(); ++n)
    if (line.starts_with(kKeys[n])) return n;
  return std::nullopt;
}

// Every key, every prefix of it, and every key with each of its characters changed in turn,
// with and without a value after it.
std::vector<std::string> Lines() {
  std::vector<std::string> lines{"", "x", "[", "[GP", "[gps", "Centre=5", "\xE9", "Zebra"};
  for (const std::string& key : kKeys) {
    for (std::size_t length = 0; length <= key.size(); ++length)
      lines.push_back(key.substr(0, length));
    for (std::size_t at = 0; at < key.size(); ++at) {
      std::string changed = key;
      changed[at] = static_cast<char>(changed[at] ^ 0x20);
      lines.push_back(changed);
      lines.push_back(changed + "50");
    }
    lines.push_back(key + "50");
    lines.push_back(key + std::string(40, 'v'));
  }
  return lines;
}

TEST(KeySet, FindsWhatATestOfEveryKeyInOrderFinds) {
  KeySet keys;
  for (const std::string& key : kKeys) keys.Add(key);
  for (const std::string& line : Lines()) {
    for (std::size_t from = 0; from <= kKeys.size() + 1; ++from) {
      EXPECT_EQ(keys.FirstCarried(line, from), PlainFirstCarried(line, from))
          << "line \"" << line << "\" from " << from;
    }
  }
}

TEST(KeySet, ALineCutShortOfTheKeyCarriesNone) {
  KeySet keys{"LeftMain=", "Center="};
  // A line cut from a longer text: the key goes on past its end.
  const std::string text = "LeftMain=50";
  for (std::size_t length = 0; length < 9; ++length)
    EXPECT_EQ(keys.FirstCarried(std::string_view(text).substr(0, length)), std::nullopt) << length;
  EXPECT_EQ(keys.FirstCarried(std::string_view(text).substr(0, 9)), 0u);
}

// A line holds no line end, so such a key could never be carried; a refused key takes no place.
TEST(KeySet, RefusesAnEmptyKeyAKeyWithALineEndAndAThirtyThirdKey) {
  std::vector<std::string> names;
  for (std::size_t n = 0; n < KeySet::kMaxKeys; ++n) names.push_back("k" + std::to_string(n) + "=");
  KeySet keys;
  EXPECT_THROW(keys.Add(""), std::logic_error);
  for (const char* withLineEnd : {"\r", "\n", "Center=\r\n", "a\nb"})
    EXPECT_THROW(keys.Add(withLineEnd), std::logic_error) << withLineEnd;
  for (const std::string& name : names) keys.Add(name);
  EXPECT_THROW(keys.Add("last="), std::logic_error);
  EXPECT_EQ(keys.FirstCarried("k31=1"), 31u);
}

}  // namespace
}  // namespace kestrune::flightfiles
