#pragma once

#include "AuswertungsDaten.h"

#include <string>
#include <string_view>

namespace riq {

// The code tables of the scoring model: target-type codes (one byte, as in the evaluation
// settings record) and ring-evaluation modes, with the German texts the settings files and
// windows use.

// "?", "Luftpistole", "Luftgewehr", "Zimmerstutzen", "Laufende Scheibe", "Kleinkaliber",
// "Großkaliber", "??" for the codes 0..7; "?" for any other code.
std::string ScheibentypText(int typ);
// Only "Luftpistole" (1), "Luftgewehr" (2) and "Kleinkaliber" (5) are known; every other text
// gives 0.
TScheibentyp ScheibentypAusText(std::string_view text);
// The name of the module that evaluates a type: "Luftpistole", "Luftgewehr", "Kleinkaliber"
// for 1, 2, 5; empty for every other code.
std::string ModulnameVonTyp(int typ);

// "zehntel Ringe" (0), "ganze Ringe" (1), "?" (2 and any other mode).
std::string RingAuswertungText(int ringAuswertung);
// "ganze Ringe" gives 1, "?" gives 2, every other text 0 (tenths).
TRingAuswertung RingAuswertungAusText(std::string_view text);

// Whether a target-type code has a ring geometry (LP, LG, KK).
bool HatGeometrie(int typ);

} // namespace riq
