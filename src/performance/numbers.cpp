#include "numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kestrune::performance {
namespace {

constexpr double kLargestExactWhole = 999'999'999'999'999.0;  // 15 digits
constexpr std::string_view kTooLarge = "overflow";
constexpr std::string_view kTooSmall = "-overflow";
constexpr std::string_view kNotANumber = "not a number";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithSeparator(std::string text, char decimalSeparator) {
  for (char& c : text)
    if (c == '.') c = decimalSeparator;
  return text;
}

std::string ShortestText(double value, std::chars_format format, int precision) {
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format,
                                 precision);
  if (ec != std::errc()) return std::string(kNotANumber);
  return std::string(buffer.data(), end);
}

// Drops trailing zeros after the point, and the point itself when nothing follows it.
std::string TrimFraction(std::string text) {
  const auto point = text.find('.');
  if (point == std::string::npos) return text;
  const auto exponent = text.find('e');
  std::string tail = exponent == std::string::npos ? "" : text.substr(exponent);
  std::string mantissa = text.substr(0, exponent);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa + tail;
}

// A number of 16 digits or more before the point, from its 15-digit scientific text, as
// digits alone: an exponent would read back through ParseNumber as its mantissa, and a tank
// fill far above 100 would pass the range check.
std::string WholeDigits(std::string_view scientific) {
  const auto exponentAt = scientific.find('e');
  int exponent = 0;
  std::from_chars(scientific.data() + exponentAt + 1 + (scientific[exponentAt + 1] == '+'),
                  scientific.data() + scientific.size(), exponent);
  std::string digits;
  for (char c : scientific.substr(0, exponentAt))
    if (c != '.') digits.push_back(c);
  const std::size_t significant = digits.size() - (digits.front() == '-');
  digits.append(static_cast<std::size_t>(exponent + 1) - significant, '0');
  return digits;
}

// Rounded to 15 significant digits, in scientific form. Where that rounding goes past the
// largest double (the very top of the range), the 15 digits are cut instead, so that the text
// still names a number that every reader takes back.
struct Rounded {
  std::string scientific;
  double value = 0.0;
};

Rounded RoundedTo15Digits(double value) {
  Rounded rounded{ShortestText(value, std::chars_format::scientific, 14)};
  const std::string& text = rounded.scientific;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rounded.value);
  if (ec != std::errc::result_out_of_range || std::fabs(value) < 1.0) return rounded;
  const std::string exact = ShortestText(value, std::chars_format::scientific, 30);
  const std::size_t exponentAt = exact.find('e');
  const std::size_t digitsKept = (exact.front() == '-') + 16;  // the sign, a digit, a point, 14 digits
  rounded.scientific = exact.substr(0, digitsKept) + exact.substr(exponentAt);
  std::from_chars(rounded.scientific.data(), rounded.scientific.data() + rounded.scientific.size(),
                  rounded.value);
  return rounded;
}

}  // namespace

double ParseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Collect the digits and the one point, then let from_chars do the exact conversion.
  std::string digits;
  bool point = false;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      anyDigit = true;
      digits.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      digits.push_back(c);
    } else {
      break;
    }
  }
  if (!anyDigit) return 0.0;

  double value = 0.0;
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();
  auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) {
    // Beyond double range: huge when the whole part has a digit other than 0, else tiny.
    const std::string_view whole = std::string_view(digits).substr(0, digits.find('.'));
    const bool huge = whole.find_first_not_of('0') != std::string_view::npos;
    value = huge ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

double WholePart(double value) { return std::floor(value); }

std::string NumberToText(double value, char decimalSeparator) {
  if (std::isnan(value)) return std::string(kNotANumber);
  if (std::isinf(value)) return std::string(value > 0 ? kTooLarge : kTooSmall);
  if (value == 0.0) return "0";  // also for a negative zero

  // Rounded to 15 significant digits, then written in the shortest form that reads back.
  const auto [scientific, rounded] = RoundedTo15Digits(value);
  if (rounded == 0.0) return "0";

  if (std::fabs(rounded) <= kLargestExactWhole && rounded == std::floor(rounded))
    return ShortestText(rounded, std::chars_format::fixed, 0);

  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
  if (magnitude >= 15) return WholeDigits(scientific);
  if (magnitude < -15) {
    // Far behind the point: an exponent form that TextToNumber reads back. Only fuel on board
    // can get there, and only TextToNumber reads it.
    return WithSeparator(TrimFraction(scientific), decimalSeparator);
  }
  const int decimals = 14 - magnitude;
  return WithSeparator(TrimFraction(ShortestText(rounded, std::chars_format::fixed, decimals)),
                       decimalSeparator);
}

std::optional<double> TextToNumber(std::string_view text, char decimalSeparator) {
  if (text.empty()) return std::nullopt;
  if (text == kTooLarge) return std::numeric_limits<double>::infinity();
  if (text == kTooSmall) return -std::numeric_limits<double>::infinity();
  if (text == kNotANumber) return std::numeric_limits<double>::quiet_NaN();

  std::string plain(text);
  for (char& c : plain) {
    if (c == decimalSeparator) {
      c = '.';
    } else if (c == '.') {
      return std::nullopt;  // not of the form NumberToText writes
    }
  }
  double value = 0.0;
  const char* first = plain.data();
  const char* last = plain.data() + plain.size();
  auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || end != last || std::isnan(value)) return std::nullopt;
  return value;
}

}  // namespace kestrune::performance
