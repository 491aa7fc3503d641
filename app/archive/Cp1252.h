#pragma once

#include <string>
#include <string_view>

namespace riq {

// Text is UTF-8 in memory and Windows-1252 in the tables, as the program always stored it.

// UTF-8 to Windows-1252. A character that Windows-1252 lacks, and every byte that is not part
// of valid UTF-8, becomes '?'.
std::string utf8ToCp1252(std::string_view utf8);

// Windows-1252 to UTF-8. The five unassigned bytes map to the control characters of the same
// number, as Windows converts them, so they survive a round trip.
std::string cp1252ToUtf8(std::string_view cp1252);

// Upper case of one Windows-1252 character as Windows makes it: a-z, the accented letters,
// š, œ, ž and ÿ; ß and µ stay.
char cp1252Upper(char c);

} // namespace riq
