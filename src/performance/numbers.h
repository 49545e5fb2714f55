// Numbers as text. Conversions never depend on the process locale: the decimal separator of
// the user's number format is handed in where it matters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrune::performance {

// The number at the start of a text: blanks, tabs and line feeds skipped, one optional sign,
// digits with at most one "." anywhere among them. 0 when no digit is read.
double ParseNumber(std::string_view text);

// The largest whole number not above the value.
double WholePart(double value);

// The text a box shows for a number: a whole number of at most 15 digits as its digits, any
// other number rounded to 15 significant digits with the given decimal separator.
std::string NumberToText(double value, char decimalSeparator);

// Reads back what NumberToText wrote; empty when the text is no such number.
std::optional<double> TextToNumber(std::string_view text, char decimalSeparator);

}  // namespace kestrune::performance
