#pragma once

#include <QString>

#include <optional>

namespace riq {

// Number texts of the evaluation page. They follow the process locale (LC_NUMERIC), exactly as
// the ring texts of the scoring model do, so that a table never mixes separators.

// printf-style text of one double ("%.1f", "%3.1f", "%.0f").
QString ZahlText(const char* format, double wert);
// The ring sum in the ring mode: "%.1f" for tenths, "%.0f" for whole rings.
QString SummenText(double summe, int ringAuswertung);

// A number the operator typed: blanks around it, a decimal comma or a point; nothing for
// anything else (also for an empty text, infinity and NaN).
std::optional<double> EingabeZahl(const QString& text);

} // namespace riq
