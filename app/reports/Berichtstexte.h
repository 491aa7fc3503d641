#pragma once

#include <QDate>
#include <QString>

#include <filesystem>

namespace riq {

// The line at the head of every report page: "Auswertung erstellt am dd.mm.yyyy mit " +
// ProductName + " Version:" + FileVersion + " " + LegalCopyright, the strings read from the
// program file's version strings (missing ones leave only the fixed parts).
QString Versionszeile(const std::filesystem::path& programmdatei, const QDate& datum);
// The same line for the league match sheet, which hangs on the notice board: the program's
// own legal notice stands in place of the blank and the copyright.
QString WettkampfVersionszeile(const std::filesystem::path& programmdatei, const QDate& datum);
// The legal notice of the match sheet.
extern const char* const RechtlicherHinweis;

// A ring sum in the ring mode: "%.1f" for tenths (0), "%.0f" for whole rings (1), with the
// process locale's decimal separator, as every ring text of the program.
QString RingFormat(double wert, int ringAuswertung);
// printf-style text of one number in the process locale ("%3d", "%.1f").
QString Formatiert(const char* format, double wert);
QString Formatiert(const char* format, int wert);

} // namespace riq
