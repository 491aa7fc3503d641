/*
 * Converts numbers to and from text with the decimal separator of the current LC_NUMERIC locale.
 * Formatting writes with std::to_chars and then swaps '.' for that separator. Parsing maps the
 * separator back to '.' and lets std::from_chars do the reading, so both directions agree on one
 * separator.
 */
#include "NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>

namespace riq {

char decimalSeparator()
{
    const std::lconv* conv = std::localeconv();
    // Falls back to '.' when the locale gives no separator or an empty one.
    return conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
}

std::string FloatToStr(double value)
{
    if (value == 0)
        return "0"; // no "-0"
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    // If to_chars fails, the text is empty rather than a partial buffer.
    std::string text(buffer, ec == std::errc() ? end : buffer);
    const char separator = decimalSeparator();
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

std::string formatResultNumber(double value)
{
    const double step = 0.01;
    // Example: 7.126 gives 712.6 + 0.5 = 713.1, truncated to 713, times 0.01, written as "7,13"
    // under a comma locale.
    return FloatToStr(std::trunc(value / step + 0.5) * step);
}

std::optional<double> StrToFloat(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // std::from_chars accepts no leading '+', so it is dropped here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;

    // Only the locale's separator counts; a point under a comma locale is not a number.
    const char separator = decimalSeparator();
    std::string plain;
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
            plain += c;
        } else if (c == separator) {
            plain += '.';
        } else if (c == 'e' || c == 'E' || c == '+' || c == '-') {
            plain += c;
        } else {
            return std::nullopt;
        }
    }
    if (!digit)
        return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The whole text must be consumed and the value must be finite; "1e400" is out of range and
    // gives nothing.
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> StrToInt(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    bool negative = false;
    // The sign is taken off by hand because from_chars into an unsigned type takes none; "-$FF"
    // gives -255.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // The 2^32 bound keeps the negation above from wrapping; "2147483648" exceeds int and gives
    // nothing, while "-2147483648" fits.
    if (magnitude > std::uint64_t(1) << 32 || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace riq
