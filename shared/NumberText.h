#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace riq {

// Numbers in result texts, ini files and logs use the decimal separator of the process
// locale (LC_NUMERIC, taken from the environment at start): a comma on a German system.

// The decimal separator of the current LC_NUMERIC locale.
char decimalSeparator();

// The shortest form with up to 15 significant digits: no trailing zeros, no separator for
// whole values, the locale's decimal separator.
std::string FloatToStr(double value);

// A decimal number of a result text: first rounded to two decimals as
// trunc(v / 0.01 + 0.5) * 0.01, then written as FloatToStr does.
std::string formatResultNumber(double value);

// Reads a decimal number written with the locale's separator (blanks around it allowed,
// an exponent allowed). Nothing when the text is not a number.
std::optional<double> StrToFloat(std::string_view text);

// Reads a 32-bit integer: decimal with an optional sign, or hexadecimal after "$" or "0x";
// leading blanks allowed. Nothing when the text is not an integer or does not fit.
std::optional<int> StrToInt(std::string_view text);

} // namespace riq
