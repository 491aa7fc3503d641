// How exactly the hits come out, the modules' own and measured again, on generated cards with
// known holes: per scan condition, air pistol (one card a picture, through files.so) and air
// rifle (sheets of 5-card strips, through RIQ_LG.so and files.so), each evaluated through the
// sheet exactly as riqcli evaluates a picture. Prints one table; not a benchmark of speed.
//
// Both modules look for each other in the folder of the running program: the build copies them
// beside this program (build/bench), and the run writes its pictures and settings there.
//
//   build/bench/nachmess_genauigkeit [cards per condition, default 20]
//
// Measures, each over every hole of the condition that the module reported:
//  Lage: how far the hit lies from the true hole, as the card holds it (distance and angle
//   from the target centre the module found), in mm; this includes the module's error of the
//   target centre and of a strip's tilt, the same for both.
//  Loch: (air pistol) the hole centre in the picture against the true one, in mm, without the
//   target centre: what the re-measurement itself changes.
//  Ring: the decimal ring value against the one of the true distance; Ganz: hits whose whole
//   ring differs.
//  Guete: the mean confidence, for the holes of an overlapping pair and for the others;
//   unsicher: the share of holes below NachmessGueteSchwelle, which the window marks for a look.

#include "AirRifleStrip.h"
#include "HoleSets.h"
#include "JpegFormat.h"
#include "Nachmessung.h"
#include "RandomSource.h"
#include "ResultText.h"
#include "Ringwerte.h"
#include "TModulListe.h"
#include "TMultiScheibenModul.h"
#include "TOhneFenster.h"
#include "TZielStreifen.h"
#include "TargetGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace riq;

namespace {

constexpr double PxProMm = 300 / 25.4;

struct Reihe {
    std::vector<double> lage, loch, ring;
    int ganz = 0;
    int treffer = 0;
};

struct Zeile {
    std::string name;
    int karten = 0, loecher = 0, gemeldet = 0, gefunden = 0;
    Reihe modul, neu;
    std::vector<double> gueteEinzeln, guetePaar;
};

double Mittel(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

double P99(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(std::ceil(0.99 * double(v.size()))) - 1)];
}

FloatPoint Polar(double d, double w)
{
    const double a = w * std::numbers::pi / 180;
    return { d * std::sin(a), -d * std::cos(a) };
}

double Abstand(FloatPoint a, FloatPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The module's value is held against the design's rule, allowance included; the re-measured one
// against the plain value of the true distance, which is what it claims to be.
void Werten(Reihe& r, FloatPoint v, double ring, const testgen::HoleTruth& wahr, int typ, bool nachgemessen)
{
    const double wahrRing
        = nachgemessen ? RingwertAusGemessenemAbstand(wahr.distanceMm, typ) : RingwertAusAbstand(wahr.distanceMm, typ);
    r.lage.push_back(Abstand(v, { wahr.xMm, wahr.yMm }));
    r.ring.push_back(std::fabs(ring - wahrRing));
    if (GanzerRing(ring) != GanzerRing(wahrRing))
        ++r.ganz;
}

// One card's shots against its true holes: each true hole takes the nearest hit.
void KarteWerten(Zeile& z, const TScheibe& scheibe, const std::vector<testgen::HoleTruth>& wahr, int paarLoecher,
    const Bitmap32* bild, const std::string& roh)
{
    z.loecher += int(wahr.size());
    const TSchussListe& schuesse = scheibe.Schuesse();
    z.gemeldet += schuesse.Count();
    // Picture positions of the module's hits and the re-measured ones (air pistol only).
    std::vector<FloatPoint> modulPx, neuPx;
    if (bild) {
        const ResultItems items = readResultText(roh);
        if (items.exactCentre && items.polarHits.size() == std::size_t(schuesse.Count())) {
            const FloatPoint nc { items.exactCentre->x, items.exactCentre->y };
            const auto rahmen = LPRahmenFinden(*bild, 300, nc, items.offset.value_or(TPoint {}), 1890, items.polarHits,
                KaliberMm(scheibe.Typ()), SpiegelRadiusMm(scheibe.Typ()));
            // The re-measured distances are taken from the re-measured target centre.
            FloatPoint mitte = nc;
            if (rahmen)
                if (const auto m
                    = ScheibenmitteVermessen(*bild, rahmen->Abbilden(nc), SpiegelRadiusMm(scheibe.Typ()) * PxProMm))
                    mitte = rahmen->Zurueck(*m);
            if (rahmen)
                for (int i = 0; i < schuesse.Count(); ++i) {
                    const PolarHit& h = items.polarHits[std::size_t(i)];
                    const FloatPoint m = Polar(h.distanceMm * PxProMm, h.directionDeg);
                    modulPx.push_back(rahmen->Abbilden({ nc.x + m.x, nc.y + m.y }));
                    const auto& n = schuesse.Items(i).Nachmessung();
                    const double w = n ? h.directionDeg + (n->Winkel - schuesse.Items(i).Winkel()) : h.directionDeg;
                    const FloatPoint q = Polar((n ? n->AbstandMm : h.distanceMm) * PxProMm, w);
                    neuPx.push_back(rahmen->Abbilden({ mitte.x + q.x, mitte.y + q.y }));
                }
        }
    }
    for (std::size_t k = 0; k < wahr.size(); ++k) {
        int beste = -1;
        double besterAbstand = 3; // mm: farther is another hole
        for (int i = 0; i < schuesse.Count(); ++i) {
            const TSchuss& s = schuesse.Items(i);
            const double a = Abstand(Polar(s.AbstandMm(), s.Winkel()), { wahr[k].xMm, wahr[k].yMm });
            if (a < besterAbstand)
                besterAbstand = a, beste = i;
        }
        if (beste < 0)
            continue;
        const TSchuss& s = schuesse.Items(beste);
        const auto& n = s.Nachmessung();
        Werten(z.modul, Polar(s.AbstandMm(), s.Winkel()), s.Ring(), wahr[k], scheibe.Typ(), false);
        ++z.modul.treffer;
        if (n) {
            Werten(z.neu, Polar(n->AbstandMm, n->Winkel), n->Ring, wahr[k], scheibe.Typ(), true);
            ++z.neu.treffer;
            if (n->Guete > 0)
                ++z.gefunden;
            (int(k) < paarLoecher ? z.guetePaar : z.gueteEinzeln).push_back(n->Guete);
        }
        if (beste < int(modulPx.size())) {
            // Generated positions are pixel areas (a pixel's centre at +0.5), the modules'
            // are pixel indices.
            const FloatPoint w { wahr[k].px.x - 0.5, wahr[k].px.y - 0.5 };
            z.modul.loch.push_back(Abstand(modulPx[std::size_t(beste)], w) / PxProMm);
            z.neu.loch.push_back(Abstand(neuPx[std::size_t(beste)], w) / PxProMm);
        }
    }
}

// Separate holes all inside the black disc of the face.
std::vector<testgen::HolePosition> LoecherImSchwarzen(const testgen::TargetFace& face, int anzahl, uint64_t seed)
{
    testgen::RandomSource zufall(seed);
    const double r = face.discDiameterMm / 2 - face.holeDiameterMm / 2 - 0.3;
    std::vector<testgen::HolePosition> loecher;
    for (int versuch = 0; versuch < 10000 && int(loecher.size()) < anzahl; ++versuch) {
        const auto h = testgen::polarHole(r * std::sqrt(zufall.uniform(0, 1)), zufall.uniform(0, 360));
        bool frei = true;
        for (const auto& o : loecher)
            frei = frei && std::hypot(h.xMm - o.xMm, h.yMm - o.yMm) >= testgen::SeparateHoleSpacingMm;
        if (frei)
            loecher.push_back(h);
    }
    return loecher;
}

void Jpeg(Bitmap32& bild, int qualitaet)
{
    EncodeResult e = writeJpeg(bild, qualitaet);
    if (e.ok())
        if (ImageResult r = readJpeg(std::span<const std::byte>(e.bytes)); r.ok())
            bild = std::move(r.bitmap);
}

struct LPBedingung {
    const char* name;
    std::function<void(testgen::GeneratorOptions&)> setze;
    enum { Verteilt, Schwarz, Paar } loecher = Verteilt;
};

struct LGBedingung {
    const char* name;
    std::function<void(testgen::StripSheetOptions&)> setze;
    bool jpeg = false;
    enum { Verteilt, Schwarz, Paar } loecher = Verteilt;
};

void Drucken(const Zeile& z)
{
    const auto reihe = [&](const char* wer, const Reihe& r, bool mitGuete) {
        std::printf("%-16s %-11s %4d %7.3f %7.3f", wer == std::string("Modul") ? z.name.c_str() : "", wer, r.treffer,
            Mittel(r.lage), P99(r.lage));
        if (r.loch.empty())
            std::printf("       -       -");
        else
            std::printf(" %7.3f %7.3f", Mittel(r.loch), P99(r.loch));
        std::printf(" %7.4f %5d", Mittel(r.ring), r.ganz);
        if (mitGuete)
        {
            int unsicher = 0;
            for (const auto* g : { &z.gueteEinzeln, &z.guetePaar })
                unsicher += int(std::count_if(g->begin(), g->end(), [](double w) { return w < NachmessGueteSchwelle; }));
            std::printf("   %5.2f  %5.2f  %d/%d   %3.0f %%", Mittel(z.gueteEinzeln),
                z.guetePaar.empty() ? 0.0 : Mittel(z.guetePaar), z.gefunden, z.neu.treffer,
                100.0 * unsicher / std::max(1, z.neu.treffer));
        }
        std::printf("\n");
    };
    reihe("Modul", z.modul, false);
    reihe("Nachmessung", z.neu, true);
}

} // namespace

int main(int argc, char** argv)
{
    const int karten = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    try {
        TOhneFenster fenster;
        TModulListe module = TModulListe::Registrieren();
        TZielStreifen streifen(fenster);
        streifen.SetNachmessModus(TNachmessModus::Anzeigen);

        std::printf("%-16s %-11s %4s %7s %7s %7s %7s %7s %5s   %5s  %5s  %-9s %s\n", "Bedingung", "", "n", "Lage", "p99",
            "Loch", "p99", "|Ring|", "Ganz", "Güte1", "GüteP", "gefunden", "unsicher");

        const auto& lp = testgen::airPistolFace();
        const std::vector<LPBedingung> lpBedingungen {
            { "LP sauber", [](auto&) {} },
            { "LP gestört", [](auto& o) { o.noiseSigma = 6, o.blurSigmaPx = 1.0, o.jpegQuality = 85; } },
            { "LP gedreht", [](auto& o) { o.quarterTurns = 1 + int(o.seed % 3); } },
            { "LP im Schwarzen", [](auto&) {}, LPBedingung::Schwarz },
            { "LP Schwarz gest.", [](auto& o) { o.noiseSigma = 6, o.blurSigmaPx = 1.0, o.jpegQuality = 85; },
                LPBedingung::Schwarz },
            { "LP Paar", [](auto&) {}, LPBedingung::Paar },
            { "LP Paar gestört", [](auto& o) { o.noiseSigma = 6, o.blurSigmaPx = 1.0, o.jpegQuality = 85; },
                LPBedingung::Paar },
        };
        for (const LPBedingung& b : lpBedingungen) {
            const int schuss = b.loecher == LPBedingung::Schwarz ? 6 : 10;
            streifen.EinstellungenUebernehmen({ std::to_string(schuss), "Luftpistole", 0, 1 }, module);
            Zeile z;
            z.name = b.name;
            for (int k = 0; k < karten; ++k) {
                testgen::GeneratorOptions o;
                o.seed = uint64_t(5000 + k);
                b.setze(o);
                const auto loecher = b.loecher == LPBedingung::Paar
                    ? testgen::holesWithOverlappingPair(lp, schuss, o.seed)
                    : b.loecher == LPBedingung::Schwarz ? LoecherImSchwarzen(lp, schuss, o.seed)
                                                        : testgen::separateHoles(lp, schuss, o.seed);
                auto karte = testgen::generateTarget(lp, loecher, o);
                try {
                    streifen.Auswerten(karte.picture);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "%s Karte %d: %s\n", b.name, k, e.what());
                    continue;
                }
                ++z.karten;
                KarteWerten(z, *streifen.Items(0), karte.truth.holes, b.loecher == LPBedingung::Paar ? 2 : 0,
                    &karte.picture, streifen.Rohtexte().front());
            }
            Drucken(z);
        }

        const auto& lg = testgen::airRifleFace();
        const std::vector<LGBedingung> lgBedingungen {
            { "LG sauber", [](auto&) {} },
            { "LG gestört", [](auto& o) { o.noiseSigma = 6, o.blurSigmaPx = 1.0; }, true },
            { "LG gedreht", [](auto& o) { o.tiltDegrees = o.seed % 2 ? 2 : -2, o.upsideDown = o.seed % 3 == 0; } },
            { "LG im Schwarzen", [](auto&) {}, false, LGBedingung::Schwarz },
            { "LG Paar", [](auto&) {}, false, LGBedingung::Paar },
        };
        for (const LGBedingung& b : lgBedingungen) {
            const int schuss = b.loecher == LGBedingung::Paar ? 2 : b.loecher == LGBedingung::Schwarz ? 1 : 2;
            streifen.EinstellungenUebernehmen({ std::to_string(schuss), "Luftgewehr", 1, 1 }, module);
            Zeile z;
            z.name = b.name;
            for (int bogen = 0; bogen * 5 < karten; ++bogen) {
                testgen::StripSheetOptions o;
                o.seed = uint64_t(7000 + bogen);
                b.setze(o);
                std::vector<std::vector<testgen::HolePosition>> loecher;
                for (int c = 0; c < 5; ++c) {
                    const uint64_t s = o.seed * 10 + uint64_t(c);
                    loecher.push_back(b.loecher == LGBedingung::Paar ? testgen::holesWithOverlappingPair(lg, 2, s)
                            : b.loecher == LGBedingung::Schwarz      ? LoecherImSchwarzen(lg, 1, s)
                                                                     : testgen::separateHoles(lg, schuss, s));
                }
                auto blatt = testgen::generateStrip(lg, loecher, o);
                if (b.jpeg)
                    Jpeg(blatt.picture, 85);
                try {
                    streifen.Auswerten(blatt.picture);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "%s Bogen %d: %s\n", b.name, bogen, e.what());
                    continue;
                }
                for (const auto& karte : blatt.truth.cards) {
                    if (karte.index >= streifen.Count())
                        continue;
                    ++z.karten;
                    KarteWerten(z, *streifen.Items(karte.index), karte.holes, b.loecher == LGBedingung::Paar ? 2 : 0,
                        nullptr, {});
                }
            }
            Drucken(z);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
