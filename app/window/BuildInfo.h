#pragma once

namespace riq {

// The build this program reports as its own: the start page's version line, the "Info über ..."
// dialog and "/svn" name it.
inline constexpr const char* BuildNummer = "193";
inline constexpr const char* BuildDatum = "2014/10/01 21:40:14";

} // namespace riq
