// A plain model of the number operations, written apart from the program's, for the targets
// to hold its results against. The fuzz processes never change the C locale, so snprintf is
// safe here.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace kestrune::model {

struct Parsed {
  double value = 0;
  bool outOfRange = false;  // the digits name a number beyond what a double holds
  bool overflow = false;    // ... and it is too large rather than too small
};

// Skip blanks, tabs and line feeds; a sign; digits with at most one "."; anything else ends it.
inline Parsed ParseNumberDetailed(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  bool point = false;
  bool anyDigit = false;
  bool wholeNonZero = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (!point && c != '0') wholeNonZero = true;
      digits += c;
    } else if (c == '.' && !point) {
      point = true;
      digits += c;
    } else {
      break;
    }
  }
  if (!anyDigit) return {};
  double value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  Parsed parsed;
  if (ec == std::errc::result_out_of_range) {
    parsed.outOfRange = true;
    parsed.overflow = wholeNonZero;
    value = wholeNonZero ? HUGE_VAL : 0.0;
  }
  parsed.value = negative ? -value : value;
  return parsed;
}

inline double ParseNumber(std::string_view text) { return ParseNumberDetailed(text).value; }

inline double WholePart(double value) { return std::floor(value); }

// The value rounded to 15 significant digits, as a text in exponent form.
inline std::string Rounded15(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  return buffer;
}

// The text a box shows for a value, where the form is fixed: a whole number of at most 15
// digits as its digits; otherwise, for values of a usual size, the value rounded to 15
// significant digits as a plain decimal without trailing zeros. Empty where any form that
// reads back is allowed (very large or very small values).
inline std::optional<std::string> NumberToText(double value, char separator) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return std::nullopt;
  const double magnitude = std::fabs(value);
  char buffer[400];
  if (value == std::floor(value) && magnitude < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  const std::string exponentForm = Rounded15(value);
  const double rounded = std::strtod(exponentForm.c_str(), nullptr);
  if (std::fabs(rounded) >= 1e15 || std::fabs(rounded) < 1e-4) return std::nullopt;
  if (rounded == std::floor(rounded)) {
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
  }
  // 15 significant digits: the exponent of the rounded digits says how many stand before
  // the point (no log10, which rounds 99999999999999.9 up to 14).
  const int exponent = std::atoi(exponentForm.c_str() + exponentForm.find('e') + 1);
  std::snprintf(buffer, sizeof buffer, "%.*f", 14 - exponent, rounded);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

// A box text read as a number, with the given separator; empty when it is none.
inline std::optional<double> ReadShown(std::string_view text, char separator) {
  std::string plain(text);
  for (char& c : plain)
    if (c == separator) c = '.';
  double value = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec != std::errc() || end != plain.data() + plain.size() || plain.empty()) return std::nullopt;
  return value;
}

// Within the 15 significant digits a shown number keeps.
inline bool Near(double shown, double value) {
  if (shown == value) return true;
  return std::fabs(shown - value) <= 2e-14 * std::fabs(value);
}

}  // namespace kestrune::model
