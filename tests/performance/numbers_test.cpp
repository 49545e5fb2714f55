/*
 * Pins down how numbers are read from text and written to it, with the same results whatever the
 * process locale. One reader is lenient and takes the number a text starts with, while the other
 * is strict, wants the whole text in the written form and is told the decimal separator. The
 * writer keeps 15 significant digits, so the round trip tests compare texts exactly but values
 * only within a small tolerance. Large whole numbers are written without an exponent, since the
 * lenient reader stops at one.
 */
#include "performance/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace kestrune::performance {
namespace {

// Windows names locales its own way.
#ifdef _WIN32
constexpr const char* kCommaLocale = "German_Germany.1252";
#else
// This locale has to be installed on the machine; where it is not, the comma runs are skipped
// rather than failed.
constexpr const char* kCommaLocale = "de_DE.UTF-8";
#endif

// Every number test runs once in the C locale and once in a comma-decimal one: the
// conversions must not follow the process locale.
class NumbersUnderLocale : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // setlocale returns null for a locale it cannot set. Skipping in SetUp also keeps the test
    // body from running.
    if (!std::setlocale(LC_ALL, GetParam())) GTEST_SKIP() << "locale " << GetParam() << " missing";
    // Without this check a locale that still printed "1.5" would let the comma runs pass while
    // proving nothing.
    if (std::string(GetParam()) != "C") {
      char text[16];
      std::snprintf(text, sizeof text, "%.1f", 1.5);
      ASSERT_STREQ(text, "1,5") << "the locale must really use a decimal comma";
    }
  }
  // The locale belongs to the whole process, so it is put back before other tests run.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// The last argument names the runs. Test names may hold only letters, digits and underscores, so a
// locale name with a dot or hyphen cannot be used directly.
INSTANTIATE_TEST_SUITE_P(Locales, NumbersUnderLocale,
                         ::testing::Values("C", kCommaLocale),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param) == "C" ? "C" : "Comma"; });

// Reading skips leading white space, takes one sign and then digits with at most one point, and
// stops at the first character that does not fit. The sign must touch the number, so "- 5" gives
// 0. Unlike strtod, "0x10" is 0 and "12,5" is 12 even in the comma locale.
TEST_P(NumbersUnderLocale, ParseNumberTakesTheLeadingNumber) {
  const struct {
    std::string text;
    double number;
  } cases[] = {
      {"75", 75},       {"42abc", 42},        {"+000013.", 13}, {"-7.5", -7.5},  {"1.2.3", 1.2},
      {"12,5", 12},     {"abc", 0},           {"", 0},          {".5", 0.5},     {"5.", 5},
      {"  \t\n8", 8},   {"- 5", 0},           {"1 2", 1},       {"1e5", 1},      {"0x10", 0},
      {"100,5", 100},   {"-", 0},             {".", 0},         {"+.25x", 0.25}, {"75.9", 75.9},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST_P(NumbersUnderLocale, ParseNumberBeyondDoubleRangeNeverFails) {
  // That is 1e400, while the largest double is about 1.8e308.
  const std::string huge = "1" + std::string(400, '0');
  EXPECT_EQ(ParseNumber(huge), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseNumber("-" + huge), -std::numeric_limits<double>::infinity());
  // This is 1e-401, below the smallest positive double, so it becomes zero.
  EXPECT_EQ(ParseNumber("0." + std::string(400, '0') + "1"), 0.0);
  EXPECT_EQ(ParseNumber("1e400"), 1.0);  // no exponent is read
}

// Rounding goes towards minus infinity: a cast to an integer would turn -2.5 into -2, not -3.
TEST_P(NumbersUnderLocale, WholePartRoundsDown) {
  EXPECT_EQ(WholePart(2.9), 2);
  EXPECT_EQ(WholePart(-2.5), -3);
  EXPECT_EQ(WholePart(-0.5), -1);
  EXPECT_EQ(WholePart(-3), -3);
  EXPECT_EQ(WholePart(75.9), 75);
}

TEST_P(NumbersUnderLocale, NumberToTextWritesWholeNumbersAsDigitsAlone) {
  for (char separator : {'.', ','}) {
    EXPECT_EQ(NumberToText(3150, separator), "3150");
    EXPECT_EQ(NumberToText(-20, separator), "-20");
    EXPECT_EQ(NumberToText(57275, separator), "57275");
    // Fifteen nines are the largest whole number that fits in 15 digits without rounding.
    EXPECT_EQ(NumberToText(999999999999999, separator), "999999999999999");
    // The sign of a negative zero is dropped.
    EXPECT_EQ(NumberToText(-0.0, separator), "0");
    EXPECT_EQ(NumberToText(0.0, separator), "0");
  }
}

TEST_P(NumbersUnderLocale, NumberToTextUsesTheGivenSeparatorAnd15Digits) {
  EXPECT_EQ(NumberToText(532.8, '.'), "532.8");
  EXPECT_EQ(NumberToText(532.8, ','), "532,8");
  EXPECT_EQ(NumberToText(28580.225, ','), "28580,225");
  EXPECT_EQ(NumberToText(-7.5, '.'), "-7.5");
  EXPECT_EQ(NumberToText(0.1 + 0.2, '.'), "0.3");  // rounded to 15 significant digits
  EXPECT_EQ(NumberToText(1.0 / 3, '.'), "0.333333333333333");
  EXPECT_EQ(NumberToText(2.0 / 3 * 1000, ','), "666,666666666667");
  EXPECT_EQ(NumberToText(1234567.0000000001, '.'), "1234567");  // whole after the rounding
}

TEST_P(NumbersUnderLocale, NumberToTextWritesHugeWholeNumbersAsDigitsThatParseBack) {
  // An exponent would read back through ParseNumber as its mantissa alone.
  EXPECT_EQ(NumberToText(1e30, ','), "1" + std::string(30, '0'));
  EXPECT_EQ(NumberToText(-1.5e20, '.'), "-15" + std::string(19, '0'));
  // The first 15 digits round up to 123456789012346, and zeros fill the remaining four places.
  EXPECT_EQ(NumberToText(1234567890123456789.0, '.'), "1234567890123460000");
  // These values have at most 15 significant digits, so writing loses nothing and the value read
  // back must be exactly equal.
  for (double value : {1e15, 1e30, -2.5e200, 9.87654321e100})
    EXPECT_EQ(ParseNumber(NumberToText(value, ',')), value) << value;
}

TEST_P(NumbersUnderLocale, TextToNumberReadsBackWhatNumberToTextWrote) {
  const double values[] = {532.8, 3150, -20, 0.3, 1.0 / 3, 28580.225, 1e20, -1e-20, 123456.789012345};
  for (char separator : {'.', ','}) {
    for (double value : values) {
      const std::string text = NumberToText(value, separator);
      const auto back = TextToNumber(text, separator);
      ASSERT_TRUE(back) << text;
      // Texts are compared because 1.0 / 3 is cut to 15 digits and does not return as the same
      // double. Writing it a second time must change nothing more.
      EXPECT_EQ(NumberToText(*back, separator), text);
      // Rounding to 15 digits moves a value by at most 5e-15 of its size, so 1e-14 leaves some
      // room.
      EXPECT_NEAR(*back, value, std::fabs(value) * 1e-14) << text;
    }
  }
}

// Here trailing text is an error: "12 " fails, where the lenient reader would return 12.
TEST_P(NumbersUnderLocale, TextToNumberFailsOnTextNotOfThatForm) {
  EXPECT_FALSE(TextToNumber("", '.'));
  EXPECT_FALSE(TextToNumber("", ','));
  EXPECT_FALSE(TextToNumber("abc", '.'));
  EXPECT_FALSE(TextToNumber("532.8", ','));  // the other separator
  EXPECT_FALSE(TextToNumber("12 ", '.'));
  EXPECT_FALSE(TextToNumber("nan", '.'));
}

// At the very top of the range the 15-digit rounding would pass the largest double: the digits
// are cut there instead, so the text still reads back as a number.
TEST_P(NumbersUnderLocale, NumberToTextIsRightAtTheEdgesOfTheDoubleRange) {
  const double largest = std::numeric_limits<double>::max();
  // 15 digits and 294 zeros make the 309 digits of a number near 1.8e308. Ordinary rounding would
  // end in 232 instead of 231 and exceed the largest double.
  const std::string largestDigits = "179769313486231" + std::string(294, '0');
  const struct {
    double value;
    std::string text;
  } cases[] = {
      {largest, largestDigits},
      {-largest, "-" + largestDigits},
      {std::nextafter(largest, 0.0), largestDigits},
      {1.797693134862315e308, largestDigits},
      {1.79769313486231e308, largestDigits},
      {1.7976931348623e308, "17976931348623" + std::string(295, '0')},
      {std::numeric_limits<double>::min(), "2.2250738585072e-308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
      {-std::numeric_limits<double>::denorm_min(), "-4.94065645841247e-324"},
  };
  // Very small values do keep an exponent, and a zero at the end of the 15 digits is dropped, as
  // in 2.2250738585072e-308.
  for (const auto& c : cases) EXPECT_EQ(NumberToText(c.value, '.'), c.text) << c.value;
}

TEST_P(NumbersUnderLocale, EveryTextReadsBackToTheSameTextAcrossTheRange) {
  const double largest = std::numeric_limits<double>::max();
  // The values sit where the form of the text may change: both ends of the range, around 1e15 and
  // around 1e-15. 999999999999999.5 lies halfway to 1e15, where rounding can carry into one more
  // digit.
  const double values[] = {largest,
                           -largest,
                           std::nextafter(largest, 0.0),
                           1.797693134862315e308,
                           -1.2345678901234567e300,
                           9.999999999999999e299,
                           1e16,
                           999999999999999.5,
                           -0.000123456789012345678,
                           1e-15,
                           9.99999999999999e-16,
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min()};
  for (char separator : {'.', ','}) {
    for (double value : values) {
      const std::string text = NumberToText(value, separator);
      const auto back = TextToNumber(text, separator);
      ASSERT_TRUE(back) << text;
      EXPECT_TRUE(std::isfinite(*back)) << text;
      EXPECT_EQ(NumberToText(*back, separator), text);
      // For the smallest denormal this tolerance underflows to zero, so that value must come back
      // exactly.
      EXPECT_NEAR(*back, value, std::fabs(value) * 1e-14) << text;
      // From 1e15 up the text has no separator or exponent, so both readers must agree. A small
      // value such as 1e-15 is left out because the lenient reader would stop at its exponent.
      if (std::fabs(value) >= 1e15) {
        EXPECT_EQ(ParseNumber(text), *back) << text;  // digits alone, no exponent
      }
    }
  }
}

TEST_P(NumbersUnderLocale, OutOfRangeNumbersHaveATextThatReadsBack) {
  const double infinity = std::numeric_limits<double>::infinity();
  for (double value : {infinity, -infinity}) {
    const std::string text = NumberToText(value, ',');
    EXPECT_EQ(TextToNumber(text, ','), value) << text;
  }
  // NaN is unequal even to itself, so it is checked with isnan instead of joining the loop above.
  // Its text is not the plain "nan" that the strict reader refuses.
  const std::string notANumber = NumberToText(std::nan(""), '.');
  const auto back = TextToNumber(notANumber, '.');
  ASSERT_TRUE(back);
  EXPECT_TRUE(std::isnan(*back));
}

}  // namespace
}  // namespace kestrune::performance
