// The re-measurement of hits on generated cards whose true holes are known: the fit from a start
// 2 px off (where the modules' hit search tends to put a hole), on white paper, in the black,
// for an overlapping pair and through blur, noise and JPEG; what it does without a hole; the
// module frames; and what a shot makes of the result.

#include "Nachmessung.h"
#include "HoleSets.h"
#include "Ringwerte.h"
#include "TargetGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace riq;

namespace {

constexpr double PxProMm = 300 / 25.4;
constexpr double Radius = 2.25 * PxProMm;

void Gestoert(testgen::GeneratorOptions& o)
{
    o.noiseSigma = 6;
    o.blurSigmaPx = 1.0;
    o.jpegQuality = 85;
}

// Generated positions are pixel areas (a pixel's centre at +0.5); the fit works in pixel indices.
FloatPoint Index(FloatPoint p)
{
    return { p.x - 0.5, p.y - 0.5 };
}

double FehlerMm(FloatPoint a, FloatPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y) / PxProMm;
}

struct Vermessen {
    testgen::GeneratedTarget karte;
    std::vector<TLochBefund> befunde;
};

Vermessen Vermessen_(const std::vector<testgen::HolePosition>& loecher,
    const std::function<void(testgen::GeneratorOptions&)>& setze, uint64_t seed = 7)
{
    testgen::GeneratorOptions o;
    o.seed = seed;
    setze(o);
    Vermessen v { testgen::generateTarget(testgen::airPistolFace(), loecher, o), {} };
    std::vector<FloatPoint> starts;
    for (const auto& h : v.karte.truth.holes)
        starts.push_back({ h.px.x - 2.5, h.px.y - 2.5 });
    v.befunde = LoecherVermessen(v.karte.picture, starts, Radius);
    return v;
}

// Inside the air-pistol disc (59.5 mm) and on the paper around it.
const std::vector<testgen::HolePosition> ImSchwarzen { testgen::polarHole(4, 30), testgen::polarHole(12, 150),
    testgen::polarHole(20, 250), testgen::polarHole(26, 340) };
const std::vector<testgen::HolePosition> AufWeiss { testgen::polarHole(34, 45), testgen::polarHole(45, 170),
    testgen::polarHole(58, 280), testgen::polarHole(70, 10) };

struct Fall {
    const char* name;
    const std::vector<testgen::HolePosition>* loecher;
    void (*setze)(testgen::GeneratorOptions&);
    double grenzeMm; // the largest error of any hole
};

class LochFit : public ::testing::TestWithParam<Fall> { };

TEST_P(LochFit, FindsEachHoleCentreFromAStartOffToTheTopLeft)
{
    const Fall& f = GetParam();
    const Vermessen v = Vermessen_(*f.loecher, f.setze);
    ASSERT_EQ(v.befunde.size(), f.loecher->size());
    for (std::size_t i = 0; i < v.befunde.size(); ++i) {
        const TLochBefund& b = v.befunde[i];
        EXPECT_TRUE(b.Gefunden) << i;
        EXPECT_LT(FehlerMm(b.Mitte, Index(v.karte.truth.holes[i].px)), f.grenzeMm) << i;
        EXPECT_NEAR(b.RadiusPx, Radius, 1.0) << i;
        EXPECT_GT(b.Guete, 0) << i;
        EXPECT_LE(b.Guete, 1) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Bedingungen, LochFit,
    ::testing::Values(Fall { "weiss", &AufWeiss, [](auto&) {}, 0.03 },
        Fall { "schwarz", &ImSchwarzen, [](auto&) {}, 0.03 }, Fall { "weiss_gestoert", &AufWeiss, Gestoert, 0.06 },
        Fall { "schwarz_gestoert", &ImSchwarzen, Gestoert, 0.08 },
        Fall { "viertel", &AufWeiss, [](auto& o) { o.quarterTurns = 1; }, 0.03 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Nachmessung, OverlappingPairIsFittedTogetherAndLessSure)
{
    const auto& face = testgen::airPistolFace();
    for (uint64_t seed : { 3, 4, 5 }) {
        const auto loecher = testgen::holesWithOverlappingPair(face, 4, seed);
        const Vermessen v = Vermessen_(
            loecher, [](auto&) {}, seed);
        for (std::size_t i = 0; i < loecher.size(); ++i) {
            ASSERT_TRUE(v.befunde[i].Gefunden) << seed << " " << i;
            EXPECT_LT(FehlerMm(v.befunde[i].Mitte, Index(v.karte.truth.holes[i].px)), 0.08) << seed << " " << i;
        }
        // The first two are the pair: each sees only part of its rim.
        const double paar = std::max(v.befunde[0].Guete, v.befunde[1].Guete);
        const double einzeln = std::min(v.befunde[2].Guete, v.befunde[3].Guete);
        EXPECT_LT(paar, einzeln) << seed;
    }
}

TEST(Nachmessung, BlurAndNoiseLowerTheConfidence)
{
    const Vermessen sauber = Vermessen_(AufWeiss, [](auto&) {});
    const Vermessen gestoert = Vermessen_(AufWeiss, Gestoert);
    for (std::size_t i = 0; i < AufWeiss.size(); ++i) {
        EXPECT_GE(sauber.befunde[i].Guete, NachmessGueteSchwelle) << i;
        EXPECT_LT(gestoert.befunde[i].Guete, sauber.befunde[i].Guete) << i;
    }
}

// Where there is no hole, or nothing to measure in, the start stays and nothing is claimed.
TEST(Nachmessung, NoHoleGivesNotFound)
{
    const Vermessen v = Vermessen_(AufWeiss, [](auto&) {});
    const Bitmap32& bild = v.karte.picture;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const FloatPoint leer { 300, 1000 }; // blank paper between rings 2 and 3
    struct Ohne {
        const char* name;
        const Bitmap32* bild;
        FloatPoint start;
        double radius;
    };
    const Bitmap32 nichts;
    Bitmap32 weiss(200, 200, 0xFFF2F2F2);
    for (const Ohne& o : { Ohne { "Papier", &bild, leer, Radius },
             Ohne { "schwarze Scheibe", &bild, Index(v.karte.truth.centrePx), Radius },
             Ohne { "ausserhalb", &bild, { -500, 40 }, Radius }, Ohne { "NaN", &bild, { nan, 3 }, Radius },
             Ohne { "weit weg", &bild, { 1e300, -1e300 }, Radius }, Ohne { "leeres Bild", &nichts, { 10, 10 }, Radius },
             Ohne { "weisses Bild", &weiss, { 100, 100 }, Radius },
             Ohne { "Radius 0", &bild, Index(v.karte.truth.holes[0].px), 0 },
             Ohne { "Radius NaN", &bild, Index(v.karte.truth.holes[0].px), nan } }) {
        const FloatPoint starts[] = { o.start };
        const auto b = LoecherVermessen(*o.bild, starts, o.radius);
        ASSERT_EQ(b.size(), 1u) << o.name;
        EXPECT_FALSE(b[0].Gefunden) << o.name;
        EXPECT_EQ(b[0].Guete, 0) << o.name;
        if (!std::isnan(o.start.x)) {
            EXPECT_EQ(b[0].Mitte.x, o.start.x) << o.name;
            EXPECT_EQ(b[0].Mitte.y, o.start.y) << o.name;
        }
    }
    // A hole's neighbour without a hole of its own does not drag the hole's fit along.
    const FloatPoint zwei[] = { Index(v.karte.truth.holes[0].px), leer };
    const auto b = LoecherVermessen(bild, zwei, Radius);
    EXPECT_TRUE(b[0].Gefunden);
    EXPECT_FALSE(b[1].Gefunden);
}

TEST(Nachmessung, ModuleFrameMapsBothWays)
{
    for (int drehungen = 0; drehungen < 4; ++drehungen) {
        TModulRahmen r { drehungen, 12.5, -7, 300, 200 };
        for (FloatPoint q : { FloatPoint { 0, 0 }, FloatPoint { 17.25, 3.5 }, FloatPoint { 150, 90 } }) {
            const FloatPoint p = r.Zurueck(r.Abbilden(q));
            EXPECT_NEAR(p.x, q.x, 1e-9) << drehungen;
            EXPECT_NEAR(p.y, q.y, 1e-9) << drehungen;
        }
    }
    // A clockwise quarter turn of a 300 × 200 picture took its top-left pixel to (199, 0).
    const TModulRahmen einmal { 1, 0, 0, 300, 200 };
    const FloatPoint p = einmal.Abbilden({ 199, 0 });
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
}

// The module turned a card that was scanned a quarter turn clockwise back by three quarter
// turns; the hits tell which turn it was. Hits where the picture shows no holes tell nothing.
TEST(Nachmessung, FrameOfTheModuleIsFoundByItsHoles)
{
    testgen::GeneratorOptions o;
    o.seed = 9;
    o.quarterTurns = 1;
    const auto karte = testgen::generateTarget(testgen::airPistolFace(), AufWeiss, o);
    const TModulRahmen modul { 3, 0, 0, karte.picture.width(), karte.picture.height() };
    const FloatPoint zentrum = modul.Zurueck(Index(karte.truth.centrePx));
    std::vector<PolarHit> treffer, daneben;
    for (const auto& h : karte.truth.holes) {
        treffer.push_back({ h.distanceMm, h.angleDegrees });
        daneben.push_back({ h.distanceMm + 9, h.angleDegrees + 20 });
    }
    const auto rahmen = LPRahmenFinden(karte.picture, 300, zentrum, {}, 1890, treffer, 4.5);
    ASSERT_TRUE(rahmen);
    EXPECT_EQ(rahmen->Vierteldrehungen, 3);
    EXPECT_FALSE(LPRahmenFinden(karte.picture, 300, zentrum, {}, 1890, daneben, 4.5));
    EXPECT_FALSE(LPRahmenFinden(Bitmap32 {}, 300, zentrum, {}, 1890, treffer, 4.5));

    // Measured in that frame, every hit comes back at its true distance and direction.
    const auto neu = TrefferNachmessen(karte.picture, *rahmen, 300, zentrum, treffer, 4.5);
    ASSERT_EQ(neu.size(), treffer.size());
    for (std::size_t i = 0; i < neu.size(); ++i) {
        EXPECT_TRUE(neu[i].Gefunden);
        EXPECT_NEAR(neu[i].AbstandMm, treffer[i].distanceMm, 0.03);
        EXPECT_NEAR(neu[i].RichtungGrad, treffer[i].directionDeg, 0.2);
    }
    // A bad resolution measures nothing and keeps the module's values.
    const auto ohne = TrefferNachmessen(karte.picture, *rahmen, 0, zentrum, treffer, 4.5);
    EXPECT_FALSE(ohne[0].Gefunden);
    EXPECT_EQ(ohne[0].AbstandMm, treffer[0].distanceMm);
}

// A lone hit in the ten of a target near the middle of the picture shows as a hole under
// several turns; the aiming disc tells the turn. With the target right in the middle nothing
// tells, and no frame is taken. A module that does not turn has only the one frame.
TEST(Nachmessung, FrameOfAHitInTheMiddleIsToldByTheDisc)
{
    for (const double rand : { 6.0, 0.06 }) {
        testgen::GeneratorOptions o;
        o.seed = 4;
        o.quarterTurns = 1;
        o.borderLeftPx = rand; // the target centre this far right of the middle of the picture
        o.borderTopPx = 0.06;
        const testgen::HolePosition zehn[] = { testgen::polarHole(0.4, 100) };
        const auto karte = testgen::generateTarget(testgen::airPistolFace(), zehn, o);
        const TModulRahmen modul { 3, 0, 0, karte.picture.width(), karte.picture.height() };
        const FloatPoint zentrum = modul.Zurueck(Index(karte.truth.centrePx));
        const PolarHit treffer[] = { { karte.truth.holes[0].distanceMm, karte.truth.holes[0].angleDegrees } };

        const auto rahmen = LPRahmenFinden(karte.picture, 300, zentrum, {}, 1890, treffer, 4.5, 29.75);
        if (rand > 1) {
            ASSERT_TRUE(rahmen);
            EXPECT_EQ(rahmen->Vierteldrehungen, 3);
        } else {
            EXPECT_FALSE(rahmen);
            const auto ohneDrehung = LPRahmenFinden(karte.picture, 300, Index(karte.truth.centrePx), {}, 1890,
                std::vector<PolarHit> { { treffer[0].distanceMm, treffer[0].directionDeg + 90 } }, 4.5, 29.75, false);
            ASSERT_TRUE(ohneDrehung);
            EXPECT_EQ(ohneDrehung->Vierteldrehungen, 0);
        }
    }
}

TEST(Nachmessung, ShotTakesTheMeasurementInItsOwnFrame)
{
    // The reading added a strip tilt of 2 degrees to the module's direction.
    TSchuss schuss("", true, 52, RingwertAusAbstand(10, 2));
    schuss.SetAbstandMm(10);
    const PolarHit modul { 10, 50 };
    TTrefferNachmessung neu;
    neu.Gefunden = true;
    neu.AbstandMm = 9.9;
    neu.RichtungGrad = 49.5;
    neu.VerschiebungMm = 0.12;
    neu.Guete = 0.8;
    const TNachmessung n = NachmessungFuerSchuss(schuss, modul, neu, 2);
    EXPECT_NEAR(n.Winkel, 51.5, 1e-9);
    EXPECT_NEAR(n.Ring, 7.04, 1e-9); // 9.9 mm as measured, no allowance
    EXPECT_EQ(n.AbstandMm, 9.9);
    EXPECT_EQ(n.VerschiebungMm, 0.12);
    EXPECT_EQ(n.Guete, 0.8);

    // A hit that could not be measured keeps the shot's own values, with confidence 0.
    const TNachmessung keine = NachmessungFuerSchuss(schuss, modul, TTrefferNachmessung {}, 2);
    EXPECT_EQ(keine.Ring, schuss.Ring());
    EXPECT_EQ(keine.Winkel, schuss.Winkel());
    EXPECT_EQ(keine.Guete, 0);

    TSchuss ohne = schuss;
    EXPECT_FALSE(NachmessungUebernehmen(ohne));
    ohne.SetNachmessung(keine);
    EXPECT_FALSE(NachmessungUebernehmen(ohne));
    EXPECT_FALSE(ohne.Korrigiert());

    // Taken over by hand: a sure one settles the borderline hit, an unsure one leaves it.
    for (double guete : { 0.8, 0.3 }) {
        TSchuss s = schuss;
        TNachmessung m = n;
        m.Guete = guete;
        s.SetNachmessung(m);
        ASSERT_TRUE(NachmessungUebernehmen(s));
        EXPECT_EQ(s.Ring(), n.Ring);
        EXPECT_EQ(s.Winkel(), n.Winkel);
        EXPECT_EQ(s.AbstandMm(), 9.9);
        EXPECT_TRUE(s.Korrigiert());
        EXPECT_EQ(s.Grenzwertig(), guete < NachmessGueteSchwelle) << guete;
    }
}

// A re-measured distance is exact, so its ring value is the decimal value of that distance:
// the module's own air-rifle values take 0.15 mm off first (a sixteenth of a ring), the
// re-measured ones must not. Air pistol and small bore have no allowance, so both agree there.
TEST(Nachmessung, RingIsTheValueOfTheMeasuredDistance)
{
    struct Fall {
        int typ;
        double mm, ring, modul;
    };
    const Fall faelle[] = {
        { 2, 0, 10.9, 10.9 },
        { 2, 0.4, 10.84, 10.9 },
        { 2, 2.5, 10.0, 10.06 },
        { 2, 2.65, 9.94, 10.0 },
        { 2, 9.9, 7.04, 7.1 },
        { 2, 26.0, 0.6, 0.66 },
        { 1, 8, 10.0, 10.0 },
        { 1, 8.4, 9.95, 9.95 },
        { 5, 8, 10.0, 10.0 },
    };
    for (const Fall& f : faelle) {
        TSchuss schuss("", true, 90, RingwertAusAbstand(f.mm + 0.3, f.typ));
        TTrefferNachmessung neu;
        neu.Gefunden = true;
        neu.AbstandMm = f.mm;
        neu.RichtungGrad = 90;
        neu.Guete = 0.9;
        const TNachmessung n = NachmessungFuerSchuss(schuss, { f.mm + 0.3, 90 }, neu, f.typ);
        EXPECT_NEAR(n.Ring, f.ring, 1e-9) << f.typ << " " << f.mm;
        // The module's value of the same distance keeps its allowance.
        EXPECT_NEAR(RingwertAusAbstand(f.mm, f.typ), f.modul, 1e-9) << f.typ << " " << f.mm;
    }
}

TEST(Nachmessung, CalibreAndDiscOfTheTargetType)
{
    EXPECT_EQ(KaliberMm(1), 4.5);
    EXPECT_EQ(KaliberMm(2), 4.5);
    EXPECT_EQ(KaliberMm(5), 5.6);
    EXPECT_EQ(KaliberMm(0), 4.5);
    EXPECT_EQ(KaliberMm(99), 4.5);
    EXPECT_EQ(SpiegelRadiusMm(1), 29.75);
    EXPECT_EQ(SpiegelRadiusMm(2), 15.25);
    EXPECT_EQ(SpiegelRadiusMm(5), 0);
}

// The target centre from the disc's edge, with holes on the edge and inside it, through blur
// and noise; nothing where no disc is.
TEST(Nachmessung, TargetCentreFromTheDiscEdge)
{
    const std::vector<testgen::HolePosition> amRand { testgen::polarHole(29, 60), testgen::polarHole(31, 250),
        testgen::polarHole(20, 150) };
    for (auto setze : { +[](testgen::GeneratorOptions&) {}, +Gestoert }) {
        testgen::GeneratorOptions o;
        o.seed = 12;
        o.shiftXMm = 2.3;
        o.skewDegrees = 0.7;
        setze(o);
        const auto karte = testgen::generateTarget(testgen::airPistolFace(), amRand, o);
        const FloatPoint wahr = Index(karte.truth.centrePx);
        const auto mitte = ScheibenmitteVermessen(karte.picture, { wahr.x + 1.5, wahr.y - 1 }, 29.75 * PxProMm);
        ASSERT_TRUE(mitte);
        EXPECT_LT(FehlerMm(*mitte, wahr), 0.01);
        EXPECT_FALSE(ScheibenmitteVermessen(karte.picture, { 300, 1000 }, 29.75 * PxProMm));
    }
    EXPECT_FALSE(ScheibenmitteVermessen(Bitmap32(800, 800, 0xFFF2F2F2), { 400, 400 }, 29.75 * PxProMm));
    EXPECT_FALSE(ScheibenmitteVermessen(Bitmap32 {}, { 400, 400 }, 29.75 * PxProMm));
    EXPECT_FALSE(ScheibenmitteVermessen(Bitmap32(800, 800), { 1e300, 400 }, 29.75 * PxProMm));
    EXPECT_EQ(LochHinweis(Bitmap32(800, 800), { 400, -1e300 }, Radius), 0);
}

} // namespace
