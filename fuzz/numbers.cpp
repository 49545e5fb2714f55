// The number operations against a plain model: ParseNumber of any text, WholePart, and the
// round trip NumberToText -> TextToNumber over the whole double range, with either separator.
#include <cmath>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "model_numbers.h"
#include "performance/numbers.h"

namespace {

using namespace kestrune;

void CheckParse(std::string_view text) {
  const model::Parsed expected = model::ParseNumberDetailed(text);
  const double parsed = performance::ParseNumber(text);
  if (expected.outOfRange) {
    if (expected.overflow)
      fuzz::Expect(std::isinf(parsed) && std::signbit(parsed) == std::signbit(expected.value),
                   "a number too large parses as an infinity of its sign");
    else
      fuzz::Expect(std::fabs(parsed) <= 1e-300, "a number too small parses as about 0");
    return;
  }
  fuzz::Expect(parsed == expected.value, "ParseNumber as the model reads the text");
}

void CheckWholePart(double value) {
  const double whole = performance::WholePart(value);
  fuzz::Expect(std::isnan(value) ? std::isnan(whole) : whole == std::floor(value),
               "WholePart rounds down");
}

void CheckRoundTrip(double value, char separator) {
  const std::string text = performance::NumberToText(value, separator);
  if (!std::isfinite(value)) return;  // the text says so; it need not read back
  const std::optional<std::string> expected = model::NumberToText(value, separator);
  if (expected) fuzz::Expect(text == *expected, "NumberToText as the model writes it");
  const std::optional<double> back = performance::TextToNumber(text, separator);
  fuzz::Expect(back.has_value(), "TextToNumber reads what NumberToText wrote");
  fuzz::Expect(model::Near(*back, value), "the same number back, to 15 significant digits");
  fuzz::Expect(text.find(separator == '.' ? ',' : '.') == std::string::npos,
               "only the user's separator");
  // What the box shows is also what the next reading of that box takes as its number.
  if (expected && separator == '.') CheckParse(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) ? ',' : '.';
  const std::string_view text = fuzz::Bytes(data + 1, size - 1);

  CheckParse(text);
  const double parsed = performance::ParseNumber(text);
  CheckWholePart(parsed);
  CheckRoundTrip(parsed, separator);
  CheckRoundTrip(performance::WholePart(parsed), separator);

  // The same bytes as a double: every corner of the range, subnormals and infinities too.
  if (size >= 9) {
    double raw = 0;
    std::memcpy(&raw, data + 1, sizeof raw);
    CheckWholePart(raw);
    CheckRoundTrip(raw, separator);
  }

  fuzz::Expect(!performance::TextToNumber("", separator).has_value(), "an empty box is no number");
  return 0;
}
