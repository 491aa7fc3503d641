#include "ErgebnisEinlesen.h"

#include "AppLog.h"
#include "CommaText.h"
#include "Logger.h"
#include "NumberText.h"
#include "Ringwerte.h"
#include "ScheibenFehler.h"
#include "ScheibenInfoFile.h"

#include <cmath>
#include <memory>

namespace riq {

namespace {

constexpr std::string_view V20 = "V 2.0";

int GanzeZahl(std::string_view text)
{
    const auto zahl = StrToInt(text);
    if (!zahl)
        throw EConvertError::KeinInteger(text);
    return *zahl;
}

std::optional<double> Zahl(std::string_view text)
{
    const auto zahl = StrToFloat(text);
    if (!zahl || !std::isfinite(*zahl))
        return std::nullopt;
    return zahl;
}

double Gleitkommazahl(std::string_view text)
{
    const auto zahl = Zahl(text);
    if (!zahl)
        throw EConvertError::KeinGleitkommawert(text);
    return *zahl;
}

// The text after the first occurrence of key, or nothing when key is missing.
std::optional<std::string_view> Nach(std::string_view zeile, std::string_view key)
{
    const auto p = zeile.find(key);
    if (p == std::string_view::npos)
        return std::nullopt;
    return zeile.substr(p + key.size());
}

// Appends a shot to target t when the sheet has it; hits for targets beyond the sheet are
// dropped.
void SchussAnhaengen(IErgebnisBogen& bogen, int t, double winkel, double ring)
{
    if (TScheibe* scheibe = bogen.Scheiben().Items(t))
        scheibe->NeuerSchuss("", false, winkel, ring);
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
    if (auto wert = Nach(zeilen[0], "dpi:")) {
        dpi = GanzeZahl(*wert);
        if (dpi <= 0)
            throw EConvertError("Ungültige Auflösung im Auswertungsergebnis: " + zeilen[0]);
        zentrumsZeile = 1;
    }
    const auto skaliert = [dpi](double pixel) { return Runden(pixel * Aufloesung / dpi); };

    bool zentrumGefunden = false;
    // The centre in picture pixels, for the log's distances.
    TVektor zentrumPixel = Skaliert(bogen.Zentrum(), static_cast<double>(dpi) / Aufloesung);
    if (zentrumsZeile < zeilen.size()) {
        if (auto wert = Nach(zeilen[zentrumsZeile], "Center:")) {
            const auto strich = wert->find('/');
            const int x = GanzeZahl(wert->substr(0, strich));
            const int y = GanzeZahl(strich == std::string_view::npos ? std::string_view() : wert->substr(strich + 1));
            bogen.SetZentrum(TVektor { skaliert(x), skaliert(y) });
            zentrumPixel = TVektor { static_cast<double>(x), static_cast<double>(y) };
            zentrumGefunden = true;
        }
    }

    const TVektor zentrum = bogen.Zentrum();
    const TScheibe* erste = bogen.Scheiben().Items(0);
    for (size_t i = 1; i < zeilen.size(); ++i) {
        const std::string_view zeile = zeilen[i];
        if (zeile.find("Hit:") == std::string_view::npos)
            continue;
        const auto gleich = zeile.find('=');
        const std::string_view wert = gleich == std::string_view::npos ? zeile : zeile.substr(gleich + 1);
        const auto strich = wert.find('/');
        if (strich == std::string_view::npos)
            throw EConvertError::KeinInteger(wert);
        const int x = GanzeZahl(wert.substr(0, strich));
        std::string_view rest = wert.substr(strich + 1);
        if (const auto kommentar = rest.find("C:"); kommentar != std::string_view::npos)
            rest = rest.substr(0, kommentar);
        const int y = GanzeZahl(rest);
        if (!erste)
            continue; // a sheet without targets has no geometry and nowhere to put the hit

        const TVektor v { skaliert(x) - Runden(zentrum.X), skaliert(y) - Runden(zentrum.Y) };
        const double ring = erste->RingwertAusVektor(v, false);
        SchussAnhaengen(bogen, t, WinkelAusVektor(v), ring);
        if (einzeln) {
            const double mm
                = Abstand(TVektor { static_cast<double>(x), static_cast<double>(y) }, zentrumPixel) / dpi * 25.4;
            Logamsg("treffer:" + std::to_string(i) + " abstand in mm:" + FloatToStr(mm));
            Logamsg("treffer:" + std::to_string(i) + " ring:" + FloatToStr(ring));
            Logamsg("abstand zum zentrum [pixel]:" + FloatToStr(Laenge(v)));
        }
    }
    return zentrumGefunden;
}

bool V20Ergebnis(std::span<const std::string> zeilen, IErgebnisBogen& bogen, int t)
{
    const double kippwinkel = Zahl(TScheibenInfoFile::GetLine("kippwinkel")).value_or(0);
    doLog("auswertung meldet kippwinkel:" + FloatToStr(kippwinkel));
    // A symmetric scanner feeds the strip straight, so only a small reported tilt is believed.
    const bool korrigieren = bogen.ScannerSymmetrisch() ? kippwinkel != 0 && std::fabs(kippwinkel) <= 5 : true;

    for (const std::string& zeile : zeilen) {
        const std::string_view z = zeile;
        if (z.starts_with("NC:")) {
            const auto strich = z.find('/');
            const auto x = strich == std::string_view::npos ? std::nullopt : Zahl(z.substr(3, strich - 3));
            const auto y = strich == std::string_view::npos ? std::nullopt : Zahl(z.substr(strich + 1, 10));
            if (!x || !y) {
                doLog("Zentrum nicht lesbar: " + zeile);
                continue;
            }
            bogen.SetZentrum(TVektor { *x, *y });
        } else if (z.starts_with("NHD:")) {
            const auto a = z.find("A:");
            if (a == std::string_view::npos)
                throw EConvertError::KeinGleitkommawert(z.substr(4));
            double winkel = Gleitkommazahl(z.substr(a + 2, 10));
            const double abstand = Gleitkommazahl(z.substr(4, a - 4));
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
            SchussAnhaengen(bogen, t, winkel, ring);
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
    if (ergebnis.find("Error:") != std::string_view::npos)
        throw EAuswertungsFehler(std::string(ergebnis));
    const auto zeilen = splitCommaText(ergebnis);
    return ErgebnisEinlesen(std::span<const std::string>(zeilen), bogen, t);
}

bool ErgebnisEinlesen(std::span<const std::string> zeilen, IErgebnisBogen& bogen, int t)
{
    for (const auto& z : zeilen)
        if (z.find("Error:") != std::string::npos)
            throw EAuswertungsFehler(Verbunden(zeilen));
    if (!zeilen.empty() && zeilen[0] == V20)
        return V20Ergebnis(zeilen, bogen, t);
    return PixelErgebnis(zeilen, bogen, t);
}

} // namespace riq
