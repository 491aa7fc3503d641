#include "DbfValue.h"

#include "EDbfError.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace riq {

namespace {

std::string rightAlign(const DbfFieldDef& field, std::string text, const std::string& shown)
{
    if (text.size() > static_cast<std::size_t>(field.width))
        throw EDbfError("Der Wert " + shown + " passt nicht in das Feld " + field.name + " (Breite "
            + std::to_string(field.width) + ").");
    return std::string(static_cast<std::size_t>(field.width) - text.size(), ' ') + text;
}

// "-0" and "-0.00" are zero: dBASE writes no sign for them
void dropNegativeZero(std::string& text)
{
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
}

} // namespace

std::string_view trimDbf(std::string_view raw)
{
    const auto isPad = [](char c) { return c == ' ' || c == '\0'; };
    while (!raw.empty() && isPad(raw.front()))
        raw.remove_prefix(1);
    while (!raw.empty() && isPad(raw.back()))
        raw.remove_suffix(1);
    return raw;
}

std::optional<double> parseDbfNumber(std::string_view raw)
{
    raw = trimDbf(raw);
    if (raw.empty())
        return std::nullopt;
    if (raw.front() == '+')
        raw.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    if (ec != std::errc() || end != raw.data() + raw.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatDbfInteger(const DbfFieldDef& field, std::int64_t value)
{
    std::string text = std::to_string(value);
    if (field.decimals > 0)
        text += '.' + std::string(static_cast<std::size_t>(field.decimals), '0');
    return rightAlign(field, std::move(text), std::to_string(value));
}

std::string formatDbfFloat(const DbfFieldDef& field, double value)
{
    if (!std::isfinite(value))
        throw EDbfError("Das Feld " + field.name + " kann nur endliche Zahlen aufnehmen.");
    char buffer[400];
    const auto [end, ec]
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, field.decimals);
    if (ec != std::errc())
        throw EDbfError("Der Wert passt nicht in das Feld " + field.name + ".");
    std::string text(buffer, end);
    dropNegativeZero(text);
    return rightAlign(field, text, text);
}

std::string formatDbfDate(const DbfFieldDef& field, std::optional<std::chrono::year_month_day> value)
{
    if (!value)
        return std::string(8, ' ');
    const int year = static_cast<int>(value->year());
    if (!value->ok() || year < 1 || year > 9999)
        throw EDbfError("Ungültiges Datum für das Feld " + field.name + ".");
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", year, static_cast<unsigned>(value->month()),
        static_cast<unsigned>(value->day()));
    return std::string(text, 8);
}

std::optional<std::chrono::year_month_day> parseDbfDate(std::string_view raw)
{
    if (raw.size() < 8)
        return std::nullopt;
    int parts[3] = {};
    const std::size_t from[3] = { 0, 4, 6 };
    const std::size_t len[3] = { 4, 2, 2 };
    for (int i = 0; i < 3; ++i) {
        const char* b = raw.data() + from[i];
        const auto [end, ec] = std::from_chars(b, b + len[i], parts[i]);
        if (ec != std::errc() || end != b + len[i])
            return std::nullopt;
    }
    const std::chrono::year_month_day date { std::chrono::year(parts[0]),
        std::chrono::month(static_cast<unsigned>(parts[1])), std::chrono::day(static_cast<unsigned>(parts[2])) };
    if (!date.ok())
        return std::nullopt;
    return date;
}

std::string padDbfText(std::string_view cp1252, int width)
{
    const auto w = static_cast<std::size_t>(width);
    std::string text(cp1252.substr(0, w));
    text.resize(w, ' ');
    return text;
}

} // namespace riq
