#pragma once

#include <QString>

namespace riq {

// Number texts of the evaluation page. They follow the process locale (LC_NUMERIC), exactly as
// the ring texts of the scoring model do, so that a table never mixes separators.

// printf-style text of one double ("%.1f", "%3.1f", "%.0f").
QString ZahlText(const char* format, double wert);
// The ring sum in the ring mode: "%.1f" for tenths, "%.0f" for whole rings.
QString SummenText(double summe, int ringAuswertung);

} // namespace riq
