// The re-measurement of a card's hits: the frame of the module's result in the picture, each
// hit measured again in it, and the re-measured values taken over by a shot.

#include "Nachmessung.h"

#include "NachmessungIntern.h"
#include "Ringwerte.h"

#include <algorithm>
#include <cmath>

namespace riq {

using namespace nachmessung;

namespace {

double Normiert(double grad)
{
    double w = std::fmod(grad, 360.0);
    if (w < 0)
        w += 360;
    return w;
}

} // namespace

double LochHinweis(const Bitmap32& bild, FloatPoint p, double radiusPx)
{
    if (bild.empty() || !(radiusPx >= 2 && radiusPx < 2000) || !BeimBild(bild, p, 2 * radiusPx))
        return 0;
    const auto grau = [&](double x, double y, int& aus) {
        const int ix = int(std::lround(x)), iy = int(std::lround(y));
        if (!bild.contains(ix, iy))
            return false;
        aus = Bitmap32::Intensity(bild.scanLine(iy)[ix]);
        return true;
    };
    int innen = 0;
    if (!grau(p.x, p.y, innen))
        return 0;
    constexpr int N = 16;
    int dunkler = 0, heller = 0;
    for (int k = 0; k < N; ++k) {
        const double a = 2 * Pi * k / N, ux = std::cos(a), uy = std::sin(a);
        int i, o;
        if (!grau(p.x + 0.5 * radiusPx * ux, p.y + 0.5 * radiusPx * uy, i)
            || !grau(p.x + 1.5 * radiusPx * ux, p.y + 1.5 * radiusPx * uy, o))
            continue;
        if (o - i > 15 && o - innen > 15)
            ++dunkler;
        else if (i - o > 15 && innen - o > 15)
            ++heller;
    }
    return double(std::max(dunkler, heller)) / N;
}

FloatPoint TModulRahmen::Abbilden(FloatPoint q) const
{
    // Into the turned picture, then each clockwise quarter turn undone: a turn took (x, y) of
    // a picture of height h to (h - 1 - y, x).
    FloatPoint p { q.x + SchnittX, q.y + SchnittY };
    const int n = ((Vierteldrehungen % 4) + 4) % 4;
    for (int i = n; i > 0; --i) {
        // Before the i-th turn the picture had the original size when i - 1 is even.
        const int hoehe = (i - 1) % 2 == 0 ? BildHoehe : BildBreite;
        p = { p.y, hoehe - 1 - p.x };
    }
    return p;
}

FloatPoint TModulRahmen::Zurueck(FloatPoint p) const
{
    const int n = ((Vierteldrehungen % 4) + 4) % 4;
    for (int i = 1; i <= n; ++i) {
        const int hoehe = (i - 1) % 2 == 0 ? BildHoehe : BildBreite;
        p = { hoehe - 1 - p.y, p.x };
    }
    return { p.x - SchnittX, p.y - SchnittY };
}

double SpiegelRadiusMm(int typ)
{
    switch (typ) {
    case 1:
        return 29.75;
    case 2:
        return 15.25;
    default:
        return 0;
    }
}

std::vector<TTrefferNachmessung> TrefferNachmessen(const Bitmap32& bild, const TModulRahmen& rahmen, int dpi,
    FloatPoint zentrum, std::span<const PolarHit> treffer, double kaliberMm, double spiegelRadiusMm)
{
    std::vector<TTrefferNachmessung> ergebnis(treffer.size());
    for (std::size_t i = 0; i < treffer.size(); ++i) {
        ergebnis[i].AbstandMm = treffer[i].distanceMm;
        ergebnis[i].RichtungGrad = treffer[i].directionDeg;
    }
    try {
        if (dpi <= 0 || dpi > 10000 || bild.empty() || !(kaliberMm > 0 && kaliberMm < 50))
            return ergebnis;
        const double pxProMm = dpi / 25.4;
        std::vector<FloatPoint> starts;
        for (const PolarHit& h : treffer) {
            const double a = h.directionDeg * Pi / 180, r = h.distanceMm * pxProMm;
            starts.push_back(rahmen.Abbilden({ zentrum.x + r * std::sin(a), zentrum.y - r * std::cos(a) }));
        }
        const std::vector<TLochBefund> befunde = LoecherVermessen(bild, starts, kaliberMm / 2 * pxProMm);
        FloatPoint mitte = zentrum;
        if (spiegelRadiusMm > 0 && spiegelRadiusMm < 1000)
            if (const auto m = ScheibenmitteVermessen(bild, rahmen.Abbilden(zentrum), spiegelRadiusMm * pxProMm))
                mitte = rahmen.Zurueck(*m);
        for (std::size_t i = 0; i < treffer.size(); ++i) {
            const TLochBefund& b = befunde[i];
            if (!b.Gefunden)
                continue;
            const FloatPoint q = rahmen.Zurueck(b.Mitte);
            const FloatPoint s = rahmen.Zurueck(starts[i]);
            const double dx = q.x - mitte.x, dy = q.y - mitte.y;
            TTrefferNachmessung& n = ergebnis[i];
            n.Gefunden = true;
            n.Guete = b.Guete;
            n.AbstandMm = std::hypot(dx, dy) / pxProMm;
            n.RichtungGrad = n.AbstandMm < 1e-6 ? 0 : Normiert(std::atan2(dx, -dy) * 180 / Pi);
            n.VerschiebungMm = std::hypot(q.x - s.x, q.y - s.y) / pxProMm;
        }
    } catch (...) {
        for (TTrefferNachmessung& n : ergebnis)
            n.Gefunden = false, n.Guete = 0, n.VerschiebungMm = 0;
    }
    return ergebnis;
}

std::optional<TModulRahmen> LPRahmenFinden(const Bitmap32& bild, int dpi, FloatPoint zentrum, TPoint versatz,
    int schnittSeite, std::span<const PolarHit> treffer, double kaliberMm, double spiegelRadiusMm, bool drehen)
{
    try {
        if (bild.empty() || dpi <= 0 || dpi > 10000 || treffer.empty())
            return std::nullopt;
        const double pxProMm = dpi / 25.4;
        const double radius = kaliberMm / 2 * pxProMm;
        struct Kandidat {
            TModulRahmen rahmen;
            double wertung;
        };
        std::vector<Kandidat> kandidaten;
        double beste = 0;
        for (int drehungen = 0; drehungen < (drehen ? 4 : 1); ++drehungen) {
            TModulRahmen r;
            r.Vierteldrehungen = drehungen;
            r.BildBreite = bild.width();
            r.BildHoehe = bild.height();
            if (versatz.x != 0 || versatz.y != 0) {
                r.SchnittX = versatz.x - schnittSeite / 2;
                r.SchnittY = versatz.y - schnittSeite / 2;
            }
            double summe = 0;
            for (const PolarHit& h : treffer) {
                const double a = h.directionDeg * Pi / 180, d = h.distanceMm * pxProMm;
                summe += LochHinweis(
                    bild, r.Abbilden({ zentrum.x + d * std::sin(a), zentrum.y - d * std::cos(a) }), radius);
            }
            kandidaten.push_back({ r, summe / double(treffer.size()) });
            beste = std::max(beste, kandidaten.back().wertung);
        }
        // The hits must show as holes. Where they do under several turns (hits close to a
        // target centre near the middle of the picture: a turn moves them about the middle by
        // little), the module's centre lies on the centre of the aiming disc under the right
        // one; without a disc to tell, one turn must show them plainly better than the others.
        // Otherwise no frame is taken: a wrong one would turn the directions.
        if (beste < 0.5)
            return std::nullopt;
        std::erase_if(kandidaten, [](const Kandidat& k) { return k.wertung < 0.5; });
        if (kandidaten.size() == 1)
            return kandidaten.front().rahmen;
        if (!(spiegelRadiusMm > 0)) {
            const auto erster = std::max_element(kandidaten.begin(), kandidaten.end(),
                [](const Kandidat& a, const Kandidat& b) { return a.wertung < b.wertung; });
            for (auto it = kandidaten.begin(); it != kandidaten.end(); ++it)
                if (it != erster && it->wertung > erster->wertung - 0.2)
                    return std::nullopt;
            return erster->rahmen;
        }
        std::vector<double> abstaende;
        for (const Kandidat& k : kandidaten) {
            const FloatPoint m = k.rahmen.Abbilden(zentrum);
            const auto scheibe = ScheibenmitteVermessen(bild, m, spiegelRadiusMm * pxProMm);
            abstaende.push_back(scheibe ? std::hypot(scheibe->x - m.x, scheibe->y - m.y) : 1e9);
        }
        const auto naechster = std::min_element(abstaende.begin(), abstaende.end());
        for (auto it = abstaende.begin(); it != abstaende.end(); ++it)
            if (it != naechster && *it < *naechster + 2)
                return std::nullopt;
        if (*naechster > 1e8)
            return std::nullopt;
        return kandidaten[std::size_t(naechster - abstaende.begin())].rahmen;
    } catch (...) {
        return std::nullopt;
    }
}

TNachmessung NachmessungFuerSchuss(
    const TSchuss& schuss, const PolarHit& modul, const TTrefferNachmessung& neu, int typ)
{
    TNachmessung n;
    if (!neu.Gefunden) {
        n.Ring = schuss.Ring();
        n.Winkel = schuss.Winkel();
        n.AbstandMm = schuss.AbstandGemessen() ? schuss.AbstandMm() : modul.distanceMm;
        return n;
    }
    n.Winkel = Normiert(schuss.Winkel() + (neu.RichtungGrad - modul.directionDeg));
    n.AbstandMm = neu.AbstandMm;
    // The module's own air-rifle values take an allowance of 0.15 mm off its distance; this
    // distance is measured to a few hundredths, so it is scored as it stands.
    n.Ring = RingwertAusGemessenemAbstand(neu.AbstandMm, typ);
    n.VerschiebungMm = neu.VerschiebungMm;
    n.Guete = neu.Guete;
    return n;
}

bool NachmessungUebernehmen(TSchuss& schuss)
{
    const std::optional<TNachmessung> n = schuss.Nachmessung();
    if (!n || !(n->Guete > 0))
        return false;
    schuss.SetRing(n->Ring);
    schuss.SetWinkel(n->Winkel);
    schuss.SetAbstandMm(n->AbstandMm);
    schuss.SetKorrigiert(true);
    if (n->Guete >= NachmessGueteSchwelle)
        schuss.SetGrenzwertig(false);
    return true;
}

} // namespace riq
