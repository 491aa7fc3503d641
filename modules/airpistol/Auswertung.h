#pragma once

#include "AuswertungsDaten.h"

#include <cstdint>

namespace riq::lp {

// The export auswertung of files.so: evaluates the card in image with the command text in
// text and the settings, and writes the result text (or "Error:" + message) back into text,
// never more than `length` characters plus the terminator. Returns true exactly when the text
// written back ends with "OK". Catches everything.
//
// Reads and writes "files.ini" ([Image] debug_1, dpi) and reads "RIQ.ini" ([dll.debug]) in the
// program folder; saves the upright picture there as "work.bmp".
bool auswertungAusfuehren(RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings) noexcept;

// The message an interactive run (command text beginning with ".") answers when no window
// can be shown.
inline constexpr const char* KeinFensterMeldung = "Interaktive Auswertung nicht möglich: kein Fenster verfügbar";

} // namespace riq::lp
