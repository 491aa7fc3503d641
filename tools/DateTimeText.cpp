/*
 * Turns a time point into local time and writes it after a small token pattern. Tokens are found
 * greedily from left to right, and every other character is copied unchanged.
 */
#include "DateTimeText.h"

#include <array>
#include <ctime>

namespace riq {

std::chrono::system_clock::time_point nowFrom(const NowFunction& now)
{
    // An empty std::function falls back to the system clock.
    return now ? now() : std::chrono::system_clock::now();
}

std::string FormatDateTime(std::string_view pattern, std::chrono::system_clock::time_point moment)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local {};
    // Conversion failure yields an empty text rather than a partial one.
    if (!localtime_r(&seconds, &local))
        return {};

    struct Token {
        std::string_view text;
        int value;
        int width;
    };
    // The first token that matches at the current position wins; e.g. "hh:nn" at 9:05 gives
    // "09:05", while a lone "y" is copied as it stands.
    const std::array<Token, 6> tokens
        = { { { "yyyy", local.tm_year + 1900, 4 }, { "dd", local.tm_mday, 2 }, { "mm", local.tm_mon + 1, 2 },
            { "hh", local.tm_hour, 2 }, { "nn", local.tm_min, 2 }, { "ss", local.tm_sec, 2 } } };
    std::string out;
    while (!pattern.empty()) {
        bool matched = false;
        for (const Token& token : tokens) {
            if (!pattern.starts_with(token.text))
                continue;
            std::string digits = std::to_string(token.value);
            // Values shorter than the width get leading zeros, and longer ones are never cut.
            if (digits.size() < static_cast<size_t>(token.width))
                digits.insert(0, static_cast<size_t>(token.width) - digits.size(), '0');
            out += digits;
            pattern.remove_prefix(token.text.size());
            matched = true;
            break;
        }
        if (!matched) {
            out += pattern.front();
            pattern.remove_prefix(1);
        }
    }
    return out;
}

} // namespace riq
