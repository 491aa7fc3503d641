/*
 * Reads typed values out of the raw bytes of one record, using the table's field list for each
 * field's offset, width and type. Each accessor looks up the field by name, cuts out its bytes
 * with Raw and converts them: dates to "DD.MM.YYYY", numbers after trimming, and text from
 * Windows-1252 to UTF-8. A wrong name or type raises EDbfError.
 */
#include "TDbfRecord.h"

#include "Cp1252.h"
#include "DbfValue.h"
#include "EDbfError.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <strings.h>

namespace riq {

namespace {

bool isNumeric(DbfFieldType type)
{
    return type == DbfFieldType::Numeric || type == DbfFieldType::Float;
}

} // namespace

TDbfRecord::TDbfRecord(std::span<const DbfFieldDef> fields, std::string_view bytes)
    : m_fields(fields)
    , m_bytes(bytes)
{
}

// Linear search that ignores case; the result is the index plus one, so 0 can mean "not found".
int TDbfRecord::FieldNo(std::string_view name) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const auto& n = m_fields[i].name;
        if (n.size() == name.size() && ::strncasecmp(n.data(), name.data(), n.size()) == 0)
            return static_cast<int>(i + 1);
    }
    return 0;
}

const DbfFieldDef& TDbfRecord::Field(std::string_view name) const
{
    const int no = FieldNo(name);
    if (no == 0)
        throw EDbfError("Feld " + std::string(name) + " nicht vorhanden.");
    return m_fields[static_cast<std::size_t>(no - 1)];
}

// An empty byte view, as for a record that is absent, reads as not deleted.
bool TDbfRecord::Deleted() const
{
    return !m_bytes.empty() && m_bytes[0] == '*';
}

std::string_view TDbfRecord::Raw(const DbfFieldDef& field) const
{
    return m_bytes.substr(static_cast<std::size_t>(field.offset), static_cast<std::size_t>(field.width));
}

std::string TDbfRecord::AsString(std::string_view name) const
{
    const auto& field = Field(name);
    const std::string_view raw = Raw(field);
    switch (field.type) {
    // A blank or invalid date cannot be parsed, so the trimmed raw text is returned, which is
    // empty for a blank field.
    case DbfFieldType::Date: {
        const auto date = parseDbfDate(raw);
        if (!date)
            return std::string(trimDbf(raw));
        char text[16];
        std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(date->day()),
            static_cast<unsigned>(date->month()), static_cast<int>(date->year()));
        return text;
    }
    case DbfFieldType::Numeric:
    case DbfFieldType::Float:
        return std::string(trimDbf(raw));
    // Character and other fields drop trailing blanks and NUL bytes before conversion; leading
    // blanks stay.
    default: {
        std::string_view text = raw;
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
            text.remove_suffix(1);
        return cp1252ToUtf8(text);
    }
    }
}

std::string TDbfRecord::AsPaddedString(std::string_view name) const
{
    return cp1252ToUtf8(Raw(Field(name)));
}

double TDbfRecord::AsFloat(std::string_view name) const
{
    const auto& field = Field(name);
    if (!isNumeric(field.type))
        throw EDbfError("Type Mismatch: " + std::string(name) + " is not a numeric field.");
    return parseDbfNumber(Raw(field)).value_or(0.0);
}

std::int64_t TDbfRecord::AsInteger(std::string_view name) const
{
    const auto& field = Field(name);
    if (!isNumeric(field.type))
        throw EDbfError("Type Mismatch: " + std::string(name) + " is not a numeric field.");
    std::string_view text = trimDbf(Raw(field));
    // from_chars does not accept a leading '+', so it is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t whole = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
    // Only a text that is an integer from end to end takes this path, for example "42". A text
    // such as "12.75" stops at the point and goes on to the fallback below.
    if (ec == std::errc() && end == text.data() + text.size())
        return whole;
    // The fallback parses the text as a decimal number and cuts the fraction toward zero, so
    // "12.75" gives 12 and "-12.75" gives -12. Unreadable text yields 0.
    const double value = std::trunc(parseDbfNumber(text).value_or(0.0));
    // a 20-digit field can hold more than 64 bits; clamp rather than overflow
    constexpr double lim = 9.2e18;
    // The limit lies just below the int64 range, so the cast below is always in range.
    if (value >= lim)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -lim)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::optional<std::chrono::year_month_day> TDbfRecord::AsDate(std::string_view name) const
{
    const auto& field = Field(name);
    if (field.type != DbfFieldType::Date)
        throw EDbfError("Type Mismatch: " + std::string(name) + " is not a date field.");
    return parseDbfDate(Raw(field));
}

} // namespace riq
