#include "SeitenFormat.h"

#include "AuswertungsDaten.h"
#include "TSchuss.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace riq {

QString ZahlText(const char* format, double wert)
{
    char puffer[64];
    const int n = std::snprintf(puffer, sizeof puffer, format, wert);
    if (n < 0)
        return {};
    return QString::fromLocal8Bit(puffer);
}

QString SummenText(double summe, int ringAuswertung)
{
    return ZahlText(ringAuswertung == raGanzeRinge ? "%.0f" : "%.1f", summe);
}

QString NachmessText(const TNachmessung& nachmessung)
{
    return "nachgemessen: " + ZahlText("%.2f", nachmessung.Ring) + " (" + ZahlText("%.2f", nachmessung.VerschiebungMm)
        + " mm verschoben, Güte " + ZahlText("%.2f", nachmessung.Guete) + ")";
}

QString UnsicherText(double guete)
{
    return "Treffer unsicher (Güte " + ZahlText("%.2f", guete) + ") – bitte prüfen";
}

std::optional<double> EingabeZahl(const QString& text)
{
    QString zahl = text.trimmed();
    zahl.replace(',', '.');
    bool ok = false;
    const double wert = QLocale::c().toDouble(zahl, &ok);
    if (!ok || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

} // namespace riq
