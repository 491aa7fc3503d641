#pragma once

#include "IErgebnisBogen.h"

#include <span>
#include <string>
#include <string_view>

namespace riq {

// Turns an evaluation module's result text into shots of target t of the sheet. The first item
// decides the form: "V 2.0" (distances in millimetres and directions; "NC:" and "NHD:" items)
// or the plain form (pixels; "dpi:", "Center:" and "Hit:" items); the items are read by the
// readers of ResultText.h. Every shot keeps its measured distance from the centre in
// millimetres (TSchuss::AbstandMm): the "NHD:" distance, or for a plain hit its pixel distance
// from the centre at the result's resolution. Shots appended before a failure stay. Returns
// whether a plain result reported a centre ("V 2.0" results never do).
//
// Throws EAuswertungsFehler with the whole text when it contains "Error:", and EConvertError
// for a number that does not convert in a "dpi:", "Center:", "Hit:" or "NHD:" item (a bad
// "NC:" item is only logged and skipped).
bool ErgebnisEinlesen(std::string_view ergebnis, IErgebnisBogen& bogen, int t);

// The same for a result already split into its items (riq::splitCommaText). An item holding
// "Error:" raises EAuswertungsFehler with the items joined by blanks.
bool ErgebnisEinlesen(std::span<const std::string> zeilen, IErgebnisBogen& bogen, int t);

} // namespace riq
