#pragma once

#include "DbfField.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace riq {

// How values stand in the fields of a record: numbers as right-aligned ASCII with a point,
// dates as "YYYYMMDD", text blank-padded; blank fields are blank.

// The number in a numeric field; nothing when it is blank or not a number.
std::optional<double> parseDbfNumber(std::string_view raw);

// The field's bytes for a value. Throws EDbfError when the value does not fit the width (or
// is not finite); field is used in the message.
std::string formatDbfInteger(const DbfFieldDef& field, std::int64_t value);
std::string formatDbfFloat(const DbfFieldDef& field, double value);

// "YYYYMMDD" for a valid date, eight blanks for none. Throws EDbfError for an invalid date or
// a year outside 1-9999.
std::string formatDbfDate(const DbfFieldDef& field, std::optional<std::chrono::year_month_day> value);
std::optional<std::chrono::year_month_day> parseDbfDate(std::string_view raw);

// Windows-1252 text cut to the width and padded with blanks.
std::string padDbfText(std::string_view cp1252, int width);

// The raw field without leading and trailing blanks (and NULs, which some writers leave).
std::string_view trimDbf(std::string_view raw);

} // namespace riq
