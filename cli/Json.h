#pragma once

#include <string>
#include <string_view>

namespace riq::cli {

// Minimal JSON text helpers for riqcli's output: strings escaped as JSON requires (UTF-8
// passes through), numbers always with a decimal point whatever the locale.
std::string jsonString(std::string_view text);
std::string jsonNumber(double value);
// The number rounded to that many decimals first, so that a sum of tenths prints as 60.6
// rather than with the noise of binary fractions.
std::string jsonNumber(double value, int decimals);

// How riqcli rounds a number for either form of output: to that many decimals, halves away
// from zero, so that -3.72 stays -3.72 and -0.005 becomes -0.01 in both.
double gerundet(double value, int decimals);
// A number of riqcli's text output: rounded as in JSON (to two decimals unless told), written
// with the locale's decimal separator and without trailing zeros.
std::string zahlText(double value, int decimals = 2);

} // namespace riq::cli
