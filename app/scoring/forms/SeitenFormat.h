#pragma once

#include <QString>

#include <optional>

namespace riq {

struct TNachmessung;

// Number texts of the evaluation page. They follow the process locale (LC_NUMERIC), exactly as
// the ring texts of the scoring model do, so that a table never mixes separators.

// printf-style text of one double ("%.1f", "%3.1f", "%.0f").
QString ZahlText(const char* format, double wert);
// The ring sum in the ring mode: "%.1f" for tenths, "%.0f" for whole rings.
QString SummenText(double summe, int ringAuswertung);

// The re-measurement of a hit as the operator reads it beside the hit:
// "nachgemessen: 9,87 (0,12 mm verschoben, Güte 0,93)".
QString NachmessText(const TNachmessung& nachmessung);
// The note on a card or hit whose re-measurement is too unsure to trust without a look:
// "Treffer unsicher (Güte 0,42) – bitte prüfen".
QString UnsicherText(double guete);

// A number the operator typed: blanks around it, a decimal comma or a point; nothing for
// anything else (also for an empty text, infinity and NaN).
std::optional<double> EingabeZahl(const QString& text);

} // namespace riq
