#include "Berichtstexte.h"

#include "VersionInfo.h"

#include <algorithm>
#include <cstdio>

namespace riq {

const char* const RechtlicherHinweis = " - Ergebnisse ohne Gewähr, maßgeblich ist die Liste der Wettkampfleitung";

namespace {

QString Lese(const std::filesystem::path& datei, int index)
{
    // A version string that cannot be read becomes empty text rather than an error.
    return QString::fromStdString(LeseVersionsString(datei, index).value_or(""));
}

QString Anfang(const std::filesystem::path& programmdatei, const QDate& datum)
{
    return "Auswertung erstellt am " + datum.toString(QStringLiteral("dd.MM.yyyy")) + " mit "
        + Lese(programmdatei, viProductName) + " Version:" + Lese(programmdatei, viFileVersion);
}

} // namespace

QString Versionszeile(const std::filesystem::path& programmdatei, const QDate& datum)
{
    return Anfang(programmdatei, datum) + " " + Lese(programmdatei, viLegalCopyright);
}

QString WettkampfVersionszeile(const std::filesystem::path& programmdatei, const QDate& datum)
{
    // No separator is added here because the notice text starts with " - " itself.
    return Anfang(programmdatei, datum) + QString::fromUtf8(RechtlicherHinweis);
}

QString Formatiert(const char* format, double wert)
{
    char puffer[64];
    const int n = std::snprintf(puffer, sizeof puffer, format, wert);
    // snprintf returns the length it would have needed. For a 70-character result the buffer holds
    // only 63, and min keeps to that. A result of 0 or an error gives an empty string.
    return n > 0 ? QString::fromLocal8Bit(puffer, std::min<int>(n, sizeof puffer - 1)) : QString();
}

QString Formatiert(const char* format, int wert)
{
    char puffer[64];
    const int n = std::snprintf(puffer, sizeof puffer, format, wert);
    return n > 0 ? QString::fromLocal8Bit(puffer, std::min<int>(n, sizeof puffer - 1)) : QString();
}

QString RingFormat(double wert, int ringAuswertung)
{
    // Whole-ring scoring prints 9.7 as "10"; any other mode prints "9.7".
    return Formatiert(ringAuswertung == 1 ? "%.0f" : "%.1f", wert);
}

} // namespace riq
