#include "shell/qt/cp1252.h"

#include <gtest/gtest.h>

namespace kestrune::qt {
namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const QString text = BytesToText(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(TextToBytes(text), all);
}

TEST(Cp1252, BytesShowAsTheCodePageCharacters) {
  struct Case {
    unsigned char byte;
    char32_t character;
  };
  for (const Case& c : {Case{'A', U'A'}, Case{0x80, U'€'}, Case{0x8A, U'Š'}, Case{0x92, U'\u2019'},
                        Case{0x9F, U'Ÿ'}, Case{0xA0, U'\u00A0'}, Case{0xE9, U'é'}, Case{0xFF, U'ÿ'},
                        // Undefined in the code page: the control character of the same value.
                        Case{0x81, U'\u0081'}, Case{0x8D, U'\u008D'}, Case{0x8F, U'\u008F'},
                        Case{0x90, U'\u0090'}, Case{0x9D, U'\u009D'}}) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(BytesToText(byte).toStdU32String(), std::u32string(1, c.character)) << int(c.byte);
  }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // A C1 control the code page gives to a printable character, a Polish letter, a CJK
  // character and one beyond the basic plane (one character, one mark).
  EXPECT_EQ(TextToBytes(QString::fromStdU32String(U"a\u0080b\u0142c\u4E2D\U0001F600d")), "a?b?c??d");
  EXPECT_EQ(TextToBytes(QString::fromStdU32String(U"Caf\u00E9 \u20AC5")), "Caf\xE9 \x80" "5");
}

}  // namespace
}  // namespace kestrune::qt
