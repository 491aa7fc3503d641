#include "Bildvorbereitung.h"
#include "HoleSets.h"
#include "ModulGlobals.h"
#include "TargetGenerator.h"
#include "Zielsuche.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace riq::lp {
namespace {

uint32_t grau(int v)
{
    return 0xFF000000u | uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(v);
}

TEST(Bildvorbereitung, LightenClampsEachChannelAndKeepsAlpha)
{
    EXPECT_EQ(0x80FF2414u, Lighten(0x80F01000u, 20));
    EXPECT_EQ(0xFF000000u, Lighten(0xFF030201u, -4));
    EXPECT_EQ(grau(26), Lighten(grau(90), -64));
}

TEST(Bildvorbereitung, AverageIntensityDividesByOneLessThanThePixels)
{
    EXPECT_EQ(90 * 16 / 15, AverageIntensity(Bitmap32(4, 4, grau(90))));
    EXPECT_EQ(0, AverageIntensity(Bitmap32(1, 1, grau(90))));
    EXPECT_EQ(0, AverageIntensity(Bitmap32()));
}

TEST(Bildvorbereitung, DarkensTheSampleOnlyWhenItIsBrighterThan30)
{
    const TAbdunkelung schon = abdunkeln(Bitmap32(100, 100, grau(30)));
    EXPECT_EQ(0, schon.shift);
    EXPECT_EQ(30, schon.m);
    // Grey 90: fifteen steps of 4 reach 30 (the average divides by n − 1 and so lands on 30).
    const TAbdunkelung grau90 = abdunkeln(Bitmap32(468, 468, grau(90)));
    EXPECT_EQ(-60, grau90.shift);
    EXPECT_EQ(30, grau90.m);
}

TEST(Bildvorbereitung, BisectionFindsTheSameStepAsDarkeningStepByStep)
{
    std::mt19937 zufall(3);
    for (int runde = 0; runde < 20; ++runde) {
        Bitmap32 sample(60, 60);
        const int hell = int(zufall() % 256);
        for (uint32_t& p : sample.pixels())
            p = 0xFF000000u | (zufall() % (hell + 1)) << 16 | (zufall() % 256) << 8 | (zufall() % (hell + 1));
        Bitmap32 schritt = sample;
        int shift = 0, m = AverageIntensity(schritt);
        while (m > 30) {
            shift -= 4;
            for (uint32_t& p : schritt.pixels())
                p = Lighten(p, -4);
            m = AverageIntensity(schritt);
        }
        const TAbdunkelung e = abdunkeln(sample);
        EXPECT_EQ(shift, e.shift);
        EXPECT_EQ(m, e.m);
    }
}

// The sample read in place, across the picture's edges, against the copied sample.
TEST(Bildvorbereitung, SampleInPlaceEqualsTheCopiedSample)
{
    std::mt19937 zufall(4);
    Bitmap32 b(90, 70);
    for (uint32_t& p : b.pixels())
        p = 0xFF000000u | (zufall() & 0xFFFFFFu);
    for (const PixelRect& r : { PixelRect { 10, 10, 50, 40 }, PixelRect { -30, -20, 30, 20 },
             PixelRect { 60, 50, 130, 100 }, PixelRect { -10, -10, 100, 80 }, PixelRect { 200, 200, 210, 210 } }) {
        Bitmap32 sample(r.width(), r.height(), Schwarz);
        sample.Draw(0, 0, r, b);
        const TAbdunkelung kopie = abdunkeln(sample), vorOrt = abdunkelnImBild(b, r);
        EXPECT_EQ(kopie.shift, vorOrt.shift) << r.left << "," << r.top;
        EXPECT_EQ(kopie.m, vorOrt.m) << r.left << "," << r.top;
    }
}

class ZweifarbigGrau90 : public ::testing::Test {
protected:
    void SetUp() override { theScaling.SetResolutin(300); }
};

// A uniformly grey card of intensity 90: the aiming area is darkened by 60 to 30, so t = 21;
// paper (30 after darkening) lies between 21 and 63 and stays white, markedly brighter or
// darker pixels become black.
TEST_F(ZweifarbigGrau90, ThresholdsTheAimingAreaAroundThePaper)
{
    Bitmap32 b(800, 800, grau(90));
    const TPoint cp { 400, 400 };
    b.setPixel(400, 400, grau(160)); // 100 > 63
    b.setPixel(410, 400, grau(40)); // 0 < 21
    b.setPixel(420, 400, grau(110)); // 50: paper
    b.setPixel(400, 420, grau(84)); // 24: paper
    b.setPixel(400, 430, grau(80)); // 20 < 21
    zweifarbig(b, cp, 352, 0, stLP, theScaling);
    EXPECT_EQ(Schwarz, b.pixel(400, 400));
    EXPECT_EQ(Schwarz, b.pixel(410, 400));
    EXPECT_EQ(Weiss, b.pixel(420, 400));
    EXPECT_EQ(Weiss, b.pixel(400, 420));
    EXPECT_EQ(Schwarz, b.pixel(400, 430));
    EXPECT_EQ(Weiss, b.pixel(400, 50));
    // Without an outer ring (durchmesser 0) nothing outside the aim radius is touched.
    EXPECT_EQ(grau(90), b.pixel(400, 400 - 360));
    EXPECT_EQ(grau(90), b.pixel(5, 5));
}

TEST_F(ZweifarbigGrau90, RingZoneBecomesBlackBelow100)
{
    Bitmap32 b(1200, 1200, grau(90));
    b.setPixel(600, 600 - 500, grau(110)); // ring zone: 110 − 60 = 50 < 100
    b.setPixel(600, 600 + 500, grau(200)); // 140: paper
    zweifarbig(b, { 600, 600 }, 352, 1000, stLP, theScaling);
    EXPECT_EQ(Schwarz, b.pixel(600, 100));
    EXPECT_EQ(Weiss, b.pixel(600, 1100));
    EXPECT_EQ(Schwarz, b.pixel(600, 600 - 400)); // 30 < 100
    // 1.1 × 500 = 550: beyond it the mask is blue and the picture keeps its colours.
    EXPECT_EQ(grau(90), b.pixel(600, 600 - 560));
    EXPECT_EQ(grau(90), b.pixel(5, 5));
}

TEST_F(ZweifarbigGrau90, SmallBoreUsesItsOwnThresholds)
{
    Bitmap32 b(1600, 1600, grau(90));
    // Typ 5: sample 469, f = 50: m = 30 → t = 15, t15 = 22, t5 = 75.
    b.setPixel(800, 800, grau(150)); // 90 > 75
    b.setPixel(810, 800, grau(80)); // 20 < 22
    b.setPixel(820, 800, grau(140)); // 80 > 75
    b.setPixel(830, 800, grau(130)); // 70: paper
    b.setPixel(800, 800 - 700, grau(205)); // ring zone: 145 < 150
    zweifarbig(b, { 800, 800 }, 666, 1400, stKK, theScaling);
    EXPECT_EQ(Schwarz, b.pixel(800, 800));
    EXPECT_EQ(Schwarz, b.pixel(810, 800));
    EXPECT_EQ(Schwarz, b.pixel(820, 800));
    EXPECT_EQ(Weiss, b.pixel(830, 800));
    EXPECT_EQ(Schwarz, b.pixel(800, 800 - 700));
}

Bitmap32 weissMit(std::initializer_list<std::pair<int, int>> schwarz, int w = 20, int h = 20)
{
    Bitmap32 b(w, h, Weiss);
    for (auto [x, y] : schwarz)
        b.setPixel(x, y, Schwarz);
    return b;
}

TEST(Glaetten, LonePixelVanishesAndFiveBlackNeighboursFill)
{
    Bitmap32 b = weissMit({ { 10, 10 } });
    glaetten(b);
    EXPECT_EQ(Weiss, b.pixel(10, 10));

    Bitmap32 c = weissMit({ { 9, 9 }, { 10, 9 }, { 11, 9 }, { 9, 10 }, { 11, 10 } });
    glaetten(c);
    EXPECT_EQ(Schwarz, c.pixel(10, 10));
    Bitmap32 d = weissMit({ { 9, 9 }, { 10, 9 }, { 11, 9 }, { 9, 10 } });
    glaetten(d);
    EXPECT_EQ(Weiss, d.pixel(10, 10));
}

TEST(Glaetten, OnePixelLineVanishesTwoPixelLineSurvives)
{
    Bitmap32 eins(40, 20, Weiss), zwei(40, 20, Weiss);
    for (int x = 0; x < 40; ++x) {
        eins.setPixel(x, 10, Schwarz);
        zwei.setPixel(x, 10, Schwarz);
        zwei.setPixel(x, 11, Schwarz);
    }
    glaetten(eins);
    glaetten(zwei);
    for (int x = 2; x < 38; ++x) {
        EXPECT_EQ(Weiss, eins.pixel(x, 10)) << x;
        EXPECT_EQ(Schwarz, zwei.pixel(x, 10)) << x;
        EXPECT_EQ(Schwarz, zwei.pixel(x, 11)) << x;
    }
}

TEST(Glaetten, LeavesTheEdgesOfTheRangeAndTurnsOtherColoursWhite)
{
    Bitmap32 b(30, 30, Blau);
    glaetten(b);
    // The range runs from index width + 1 to width × (height − 1) − 10 = 860: the first row,
    // the first pixel of the second, the last row and the nine pixels before it stay.
    EXPECT_EQ(Blau, b.pixel(29, 0));
    EXPECT_EQ(Blau, b.pixel(0, 1));
    EXPECT_EQ(Weiss, b.pixel(1, 1));
    EXPECT_EQ(Weiss, b.pixel(20, 28));
    EXPECT_EQ(Blau, b.pixel(21, 28));
    EXPECT_EQ(Blau, b.pixel(5, 29));

    Bitmap32 winzig(1, 1, Schwarz), leer;
    glaetten(winzig);
    glaetten(leer);
    EXPECT_EQ(Schwarz, winzig.pixel(0, 0));
}

TEST(Glaetten, TwoPassesInOneSweepEqualTwoPasses)
{
    std::mt19937 zufall(11);
    for (auto [w, h] : { std::pair { 37, 23 }, std::pair { 64, 64 }, std::pair { 3, 9 }, std::pair { 200, 5 } }) {
        Bitmap32 b(w, h);
        const uint32_t farben[] = { Schwarz, Schwarz, Weiss, Blau, Rot };
        for (uint32_t& p : b.pixels())
            p = farben[zufall() % 5];
        Bitmap32 zweimal = b;
        glaetten(zweimal);
        glaetten(zweimal);
        glaettenZweimal(b);
        EXPECT_EQ(zweimal, b) << w << " x " << h;
    }
}

// The preparation in one sweep (and the copy it makes) against zweifarbig and two passes of
// glaetten, step by step:
// on prepared cards of every type and on random pictures of awkward sizes (widths below,
// at and above a multiple of 64, rows shorter than the ten pixels glaetten leaves at the
// end, circles reaching over the edges, and pictures too small for glaetten).
TEST(Bildvorbereitung, OneSweepEqualsTheSteps)
{
    theScaling.SetResolutin(300);
    auto vergleiche = [](const Bitmap32& bild, TPoint cp, int aim, int durchmesser, int typ, const std::string& fall) {
        Bitmap32 schritte = bild;
        zweifarbig(schritte, cp, aim, durchmesser, typ, theScaling);
        glaetten(schritte);
        glaetten(schritte);
        Bitmap32 einmal = bild, kopie;
        vorbereiten(einmal, cp, aim, durchmesser, typ, theScaling, &kopie);
        EXPECT_EQ(schritte, einmal) << fall;
        EXPECT_EQ(kopie, einmal) << fall;
    };

    for (int seed : { 3, 8 }) {
        testgen::GeneratorOptions o;
        o.seed = uint32_t(seed);
        o.noiseSigma = seed == 8 ? 6 : 0;
        const auto& face = testgen::airPistolFace();
        Bitmap32 karte
            = testgen::generateTarget(face, testgen::holesWithOverlappingPair(face, 10, uint32_t(seed)), o).picture;
        const TCenterErgebnis c = center(karte);
        for (int typ : { int(stLP), int(stLG), int(stKK) })
            vergleiche(karte, c.p, typ == stLG ? 178 : 352, c.durchmesser, typ,
                "Karte " + std::to_string(seed) + " Typ " + std::to_string(typ));
    }

    std::mt19937 zufall(17);
    const uint32_t farben[] = { Schwarz, Weiss, grau(20), grau(60), grau(90), grau(140), grau(230), Blau, 0x80000000u };
    for (auto [w, h] : { std::pair { 63, 40 }, std::pair { 64, 33 }, std::pair { 65, 70 }, std::pair { 130, 129 },
             std::pair { 200, 3 }, std::pair { 5, 60 }, std::pair { 9, 9 }, std::pair { 3, 2 }, std::pair { 1, 1 } }) {
        Bitmap32 b(w, h);
        for (uint32_t& p : b.pixels())
            p = farben[zufall() % std::size(farben)];
        const TPoint cp { w / 2, h / 3 };
        const std::string fall = std::to_string(w) + " x " + std::to_string(h);
        vergleiche(b, cp, std::max(1, w / 4), w + h / 2, stLP, fall + " LP");
        vergleiche(b, cp, 3, 2 * w, stKK, fall + " KK");
        vergleiche(b, { -5, h + 5 }, w, 0, stLG, fall + " LG");
    }
}

TEST(Kreise, PointsLieOnTheirCircles)
{
    const auto fest = CreateCircleArray(100, { 50, 60 });
    ASSERT_EQ(1000u, fest.size());
    EXPECT_EQ(50 * 65536, fest[0].X); // θ = 0: x = sin 0
    EXPECT_EQ((60 + 100) * 65536, fest[0].Y); // y = cos 0
    EXPECT_EQ((50 + 100) * 65536, fest[250].X); // θ = π/2

    const auto zehn = CreateCircleArray2(336, { 0, 0 });
    ASSERT_EQ(1000u, zehn.size());
    EXPECT_EQ((TPoint { 0, 336 }), zehn[0]);
    EXPECT_EQ((TPoint { 0, 336 - 45 }), zehn[900]);
    EXPECT_EQ((TPoint { 336 - 5, 0 }), zehn[125]);

    const auto aussen = CreateOuterCircleArray(366, { 10, 20 });
    ASSERT_EQ(100u, aussen.size());
    EXPECT_EQ((TPoint { 10, 20 + 366 }), aussen[0]);
    EXPECT_EQ((TPoint { 10, 20 - 366 }), aussen[50]);
}

} // namespace
} // namespace riq::lp
