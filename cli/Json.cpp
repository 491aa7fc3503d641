#include "Json.h"

#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace riq::cli {

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string jsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "null";
}

} // namespace riq::cli

namespace riq::cli {

double gerundet(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

std::string jsonNumber(double value, int decimals)
{
    return jsonNumber(gerundet(value, decimals));
}

std::string zahlText(double value, int decimals)
{
    // The result texts' own formatting adds half a step and cuts toward zero, which shows a
    // negative value one step too close to zero; riqcli's text and JSON must agree.
    return FloatToStr(gerundet(value, decimals));
}

} // namespace riq::cli
