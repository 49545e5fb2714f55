// File text is bytes; the windows show them as Windows-1252 characters. The five bytes the
// code page leaves undefined show as the control characters of the same value, so every byte
// survives a round trip; a character outside the code page is written back as "?".
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kestrune::qt {

QString BytesToText(std::string_view bytes);
std::string TextToBytes(const QString& text);

}  // namespace kestrune::qt
