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

} // namespace riq::cli
