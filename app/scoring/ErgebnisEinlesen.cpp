#include "ErgebnisEinlesen.h"

#include "AppLog.h"
#include "CommaText.h"
#include "Logger.h"
#include "NumberText.h"
#include "ResultText.h"
#include "Ringwerte.h"
#include "ScheibenFehler.h"
#include "ScheibenInfoFile.h"

#include <cmath>
#include <memory>

namespace riq {

namespace {

constexpr std::string_view V20 = "V 2.0";

// The conversion errors with which a bad item has always ended the reading.
[[noreturn]] void Umwandlungsfehler(const ResultItemError& e)
{
    switch (e.problem()) {
    case ResultItemError::Problem::NotAnInteger:
        throw EConvertError::KeinInteger(e.value());
    case ResultItemError::Problem::NotANumber:
        throw EConvertError::KeinGleitkommawert(e.value());
    case ResultItemError::Problem::BadResolution:
        break;
    }
    throw EConvertError("Ungültige Auflösung im Auswertungsergebnis: " + e.item());
}

// An item reader of ResultText.h whose failure raises the conversion error.
template <class Leser> auto Gelesen(Leser lesen, std::string_view zeile)
{
    try {
        return lesen(zeile);
    } catch (const ResultItemError& e) {
        Umwandlungsfehler(e);
    }
}

// Appends a shot to target t when the sheet has it; hits for targets beyond the sheet are
// dropped.
void SchussAnhaengen(IErgebnisBogen& bogen, int t, double winkel, double ring, double abstandMm)
{
    if (TScheibe* scheibe = bogen.Scheiben().Items(t))
        scheibe->NeuerSchuss("", false, winkel, ring).SetAbstandMm(abstandMm);
}

bool PixelErgebnis(std::span<const std::string> zeilen, IErgebnisBogen& bogen, int t)
{
    if (zeilen.empty())
        return false;
    if (zeilen[0] == "RM III result") {
        bogen.RMIIIErgebnis(zeilen.subspan(1));
        return false;
    }
    const bool einzeln = !bogen.MehrereScheiben();
    if (einzeln)
        for (const auto& zeile : zeilen)
            Logamsg(zeile);

    int dpi = 300;
    size_t zentrumsZeile = 0;
    if (const auto aufloesung = Gelesen(readResolutionItem, zeilen[0])) {
        dpi = *aufloesung;
        zentrumsZeile = 1;
    }
    const auto skaliert = [dpi](double pixel) { return Runden(pixel * Aufloesung / dpi); };

    bool zentrumGefunden = false;
    // The centre in picture pixels, for the shots' distances in millimetres.
    TVektor zentrumPixel = Skaliert(bogen.Zentrum(), static_cast<double>(dpi) / Aufloesung);
    if (zentrumsZeile < zeilen.size()) {
        if (const auto mitte = Gelesen(readCentreItem, zeilen[zentrumsZeile])) {
            bogen.SetZentrum(TVektor { skaliert(mitte->x), skaliert(mitte->y) });
            zentrumPixel = TVektor { static_cast<double>(mitte->x), static_cast<double>(mitte->y) };
            zentrumGefunden = true;
        }
    }

    const TVektor zentrum = bogen.Zentrum();
    const TScheibe* erste = bogen.Scheiben().Items(0);
    for (size_t i = 1; i < zeilen.size(); ++i) {
        const auto treffer = Gelesen(readHitItem, zeilen[i]);
        if (!treffer)
            continue;
        const int x = treffer->position.x;
        const int y = treffer->position.y;
        if (!erste)
            continue; // a sheet without targets has no geometry and nowhere to put the hit

        const TVektor v { skaliert(x) - Runden(zentrum.X), skaliert(y) - Runden(zentrum.Y) };
        const double ring = erste->RingwertAusVektor(v, false);
        const double mm
            = Abstand(TVektor { static_cast<double>(x), static_cast<double>(y) }, zentrumPixel) / dpi * 25.4;
        SchussAnhaengen(bogen, t, WinkelAusVektor(v), ring, mm);
        if (einzeln) {
            Logamsg("treffer:" + std::to_string(i) + " abstand in mm:" + FloatToStr(mm));
            Logamsg("treffer:" + std::to_string(i) + " ring:" + FloatToStr(ring));
            Logamsg("abstand zum zentrum [pixel]:" + FloatToStr(Laenge(v)));
        }
    }
    return zentrumGefunden;
}

bool V20Ergebnis(std::span<const std::string> zeilen, IErgebnisBogen& bogen, int t)
{
    const double kippwinkel = StrToFloat(TScheibenInfoFile::GetLine("kippwinkel")).value_or(0);
    doLog("auswertung meldet kippwinkel:" + FloatToStr(kippwinkel));
    // A symmetric scanner feeds the strip straight, so only a small reported tilt is believed.
    const bool korrigieren = bogen.ScannerSymmetrisch() ? kippwinkel != 0 && std::fabs(kippwinkel) <= 5 : true;

    for (const std::string& zeile : zeilen) {
        std::optional<ExactCentre> zentrum;
        try {
            zentrum = readExactCentreItem(zeile);
        } catch (const ResultItemError&) {
            // The sheet keeps its previous centre; the shots are read from their distances.
            doLog("Zentrum nicht lesbar: " + zeile);
            continue;
        }
        if (zentrum) {
            bogen.SetZentrum(TVektor { zentrum->x, zentrum->y });
        } else if (const auto treffer = Gelesen(readPolarHitItem, zeile)) {
            double winkel = treffer->directionDeg;
            const double abstand = treffer->distanceMm;
            if (korrigieren) {
                winkel += kippwinkel;
                // Kept within [0, 360) like every other direction of a shot.
                winkel = std::fmod(winkel, 360.0);
                if (winkel < 0)
                    winkel += 360;
                doLog("schusswinkel korrigiert !");
            }
            const double ring = RingwertAusAbstand(abstand, bogen.Scheibentyp());
            doLog(zeile + "->" + FloatToStr(ring));
            SchussAnhaengen(bogen, t, winkel, ring, abstand);
        }
    }
    return false;
}

std::string Verbunden(std::span<const std::string> zeilen)
{
    std::string text;
    for (const auto& z : zeilen) {
        if (!text.empty())
            text += ' ';
        text += z;
    }
    return text;
}

} // namespace

bool ErgebnisEinlesen(std::string_view ergebnis, IErgebnisBogen& bogen, int t)
{
    if (reportsError(ergebnis))
        throw EAuswertungsFehler(std::string(ergebnis));
    const auto zeilen = splitCommaText(ergebnis);
    return ErgebnisEinlesen(std::span<const std::string>(zeilen), bogen, t);
}

bool ErgebnisEinlesen(std::span<const std::string> zeilen, IErgebnisBogen& bogen, int t)
{
    for (const auto& z : zeilen)
        if (reportsError(z))
            throw EAuswertungsFehler(Verbunden(zeilen));
    if (!zeilen.empty() && zeilen[0] == V20)
        return V20Ergebnis(zeilen, bogen, t);
    return PixelErgebnis(zeilen, bogen, t);
}

} // namespace riq
