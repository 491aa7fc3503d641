#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace riq {

// Where the logs take "now" from. Every user defaults to the system clock; tests hand in a
// fixed moment so that day file names and time stamps are known in advance.
using NowFunction = std::function<std::chrono::system_clock::time_point()>;

// The system clock, or the given function when it is set.
std::chrono::system_clock::time_point nowFrom(const NowFunction& now);

// The moment in local time, written after a pattern of the tokens "yyyy", "dd", "mm" (month),
// "hh", "nn" (minutes) and "ss", each with leading zeros; every other character is copied as
// it stands. Gives an empty text when the moment cannot be converted to local time.
std::string FormatDateTime(std::string_view pattern, std::chrono::system_clock::time_point moment);

} // namespace riq
