#pragma once

#include "TDbfTable.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

// Typed filters for TDbfTable::SetFilter, built in code from values; a search text is only
// ever compared with, never turned into an expression.

// Passes records whose field, in upper case, begins with the text in upper case: the dBASE
// condition upper(FIELD) = 'TEXT', which compares over the length of the text, so "mü" finds
// "Müller" and "Münz" but not "Amüller". Upper case is that of Windows-1252.
DbfFilter fieldBeginsWithUpper(std::string field, std::string_view text);

// Passes records whose character field equals the text as a whole, without regard to case and
// to trailing blanks (the field pads with blanks, so they cannot tell two remarks apart):
// "training" finds "Training" but not "Training 2". Upper case is that of Windows-1252.
DbfFilter fieldEqualsUpper(std::string field, std::string_view text);

// Passes records whose date field holds the date; a blank or unreadable date never passes.
DbfFilter fieldDateEquals(std::string field, std::chrono::year_month_day date);

// Passes records whose numeric field holds the value.
DbfFilter fieldEquals(std::string field, std::int64_t value);

// Passes records that every filter passes (all records when the list is empty).
DbfFilter allOf(std::vector<DbfFilter> filters);

} // namespace riq
