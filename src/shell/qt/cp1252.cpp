/*
 * Converts between code page 1252 bytes and Qt text, one character per byte. Both directions share
 * one table for 0x80 to 0x9F, so every byte survives a round trip: 0x80 becomes 0x20AC and returns
 * as 0x80.
 */
#include "cp1252.h"

#include <array>

namespace kestrune::qt {
namespace {

// Bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CharacterOf(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// A character that the code page lacks becomes a question mark, so this direction can lose text.
char ByteOf(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
    return static_cast<char>(static_cast<unsigned char>(character));
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == character) return static_cast<char>(static_cast<unsigned char>(0x80 + i));
  return '?';
}

}  // namespace

QString BytesToText(std::string_view bytes) {
  std::u32string characters;
  characters.reserve(bytes.size());
  // Without the cast, a signed char would turn bytes from 0x80 up into negative values.
  for (char byte : bytes) characters.push_back(CharacterOf(static_cast<unsigned char>(byte)));
  return QString::fromStdU32String(characters);
}

std::string TextToBytes(const QString& text) {
  std::string bytes;
  for (char32_t character : text.toStdU32String()) bytes.push_back(ByteOf(character));
  return bytes;
}

}  // namespace kestrune::qt
