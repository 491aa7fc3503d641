#include "Ringwerte.h"

#include "AuswertungsDaten.h"
#include "TKorrekturGlobals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace riq {

namespace {

// Calibre, radial ring spacing and diameter of the ten, all in millimetres.
struct Masse {
    double kaliber;
    double ringAbstand;
    double zehnerDurchmesser;
};

double bogen(double grad)
{
    return grad * (std::numbers::pi / 180.0);
}

} // namespace

double Runden(double x)
{
    // std::nearbyint follows the current rounding mode, which is to-nearest-even unless a
    // program changes it (none of ours does).
    return std::nearbyint(x);
}

double AufHundertstel(double x)
{
    return Runden(x / 0.01) * 0.01;
}

double AufZehntel(double x)
{
    return Runden(x / 0.1) * 0.1;
}

std::optional<TScheibenGeometrie> GeometrieFuerTyp(int typ)
{
    Masse m {};
    switch (typ) {
    case stLP:
        m = { 4.5, 8, 11.5 };
        break;
    case stLG:
        m = { 4.5, 2.5, 0.5 };
        break;
    case stKK:
        m = { 5.6, 8, 10.4 };
        break;
    default:
        return std::nullopt;
    }
    const double r = Aufloesung;
    TScheibenGeometrie g;
    g.KaliberMm = m.kaliber;
    g.SchussRad = Runden(m.kaliber / 2 * r / 25.4 / 2);
    g.RingBreite = static_cast<int>(Runden(r * m.ringAbstand / 25.4));
    for (size_t i = 0; i < g.Radien.size(); ++i) {
        const double mm = m.zehnerDurchmesser / 2 + m.ringAbstand * static_cast<double>(i);
        g.Radien[i] = static_cast<int>(Runden(r * mm / 25.4));
        g.RadienMM[i] = mm;
    }
    return g;
}

double RingwertAusVektor(const TScheibenGeometrie& geometrie, const TVektor& v, bool fein)
{
    const double w = geometrie.RingBreite;
    if (w <= 0)
        return 0;
    const double e = Laenge(v);
    // The distance of the hole's inner edge from the centre.
    const double a = e - 2 * geometrie.SchussRad;
    const double kappe = fein ? 0.99 : 0.9;
    const auto& radien = geometrie.Radien;
    double wert = 0;
    if (a <= radien[0]) {
        // A hole touching the ten counts from its centre distance, not from its edge.
        wert = 10 + std::min((w - e) / w, kappe);
    } else {
        int i = 9;
        while (i > 0 && !(radien[static_cast<size_t>(i)] < a))
            --i;
        wert = (9 - i) + std::min((radien[static_cast<size_t>(i) + 1] - a) / w, kappe);
    }
    return std::max(wert, 0.0);
}

namespace {

// The decimal ring value of a distance less the allowance of its type (korrekturLP for LP and
// KK, korrekturLG for LG); -1 for any other type.
double ringwertMitKorrektur(double abstandMM, int typ, double korrekturLP, double korrekturLG)
{
    double korr = 0;
    double h = 0;
    double r10 = 0;
    double w = 0;
    switch (typ) {
    case stLP:
        korr = korrekturLP, h = 2.25, r10 = 5.75, w = 8;
        break;
    case stLG:
        korr = korrekturLG, h = 2.25, r10 = 0.25, w = 2.5;
        break;
    case stKK:
        korr = korrekturLP, h = 2.8, r10 = 5.2, w = 8;
        break;
    default:
        return -1;
    }
    const double c = std::max(abstandMM - korr, 0.0);
    const double g = c - h;
    // The ring number is held as a double: a whole number either way, and a far distance
    // cannot overflow an integer.
    double n = 10;
    if (g > r10)
        n = 9 - std::trunc((g - r10) / w);
    const double f = n + 0.999999999999 - (g - r10 - (9 - n) * w) / w;
    return std::min(AufHundertstel(f), 10.9);
}

} // namespace

double RingwertAusAbstand(double abstandMM, int typ)
{
    // Every call replaces the ini file's corrections by the fixed ones the modules' distances
    // are measured against.
    const double korrekturLP = 0;
    const double korrekturLG = 0.15;
    if (KorrekturGlobals) {
        KorrekturGlobals->SetKorrekturLP(korrekturLP);
        KorrekturGlobals->SetKorrekturLG(korrekturLG);
    }
    return ringwertMitKorrektur(abstandMM, typ, korrekturLP, korrekturLG);
}

double RingwertAusGemessenemAbstand(double abstandMM, int typ)
{
    return ringwertMitKorrektur(abstandMM, typ, 0, 0);
}

double WinkelAusVektor(const TVektor& v)
{
    if (v.Y == 0)
        return v.X > 0 ? 90 : 270;
    if (v.X == 0)
        return v.Y > 0 ? 180 : 0;
    const double grad = std::atan(v.Y / v.X) * (180.0 / std::numbers::pi);
    const double winkel = v.X > 0 ? grad + 90 : grad + 270;
    // Just left of straight up the sum can round to 360, which is straight up.
    return winkel >= 360 ? winkel - 360 : winkel;
}

TVektor VektorAusSchuss(int ringBreite, double winkel, double ring)
{
    // The same count of ring widths in both of the original's branches: 11 - ring.
    const double d = ring >= 10 ? 1 - (ring - 10) : 11 - ring;
    double g = std::fmod(winkel - 90, 360.0);
    if (g < 0)
        g += 360;
    return TVektor { std::cos(bogen(g)) * ringBreite * d, std::sin(bogen(g)) * ringBreite * d };
}

double Teiler(double ring, int ringBreite)
{
    return (10.99 - ring) * ringBreite / 10 * 100;
}

} // namespace riq
