#pragma once

#include "TDbfTable.h"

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

// Passes records whose numeric field holds the value.
DbfFilter fieldEquals(std::string field, std::int64_t value);

// Passes records that every filter passes (all records when the list is empty).
DbfFilter allOf(std::vector<DbfFilter> filters);

} // namespace riq
