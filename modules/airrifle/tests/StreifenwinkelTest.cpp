#include "Streifenwinkel.h"

#include "NumberText.h"
#include "Programmordner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace riq::lg {
namespace {

constexpr uint32_t Deckel = 0xFF121212; // the scanner lid
constexpr uint32_t Papier = 0xFFF2F2F2;

// A strip of paper w × h turned by angle degrees (positive counterclockwise) about the middle
// of a width × height picture of the lid.
Bitmap32 papierstreifen(double angle, int w = 700, int h = 3400, int width = 2400, int height = 3900)
{
    Bitmap32 b(width, height, Deckel);
    std::vector<FloatPoint> ecken;
    for (const FloatPoint p : { FloatPoint { -w / 2.0, -h / 2.0 }, FloatPoint { w / 2.0, -h / 2.0 },
             FloatPoint { w / 2.0, h / 2.0 }, FloatPoint { -w / 2.0, h / 2.0 } })
        ecken.push_back(
            Bitmap32::rotatePoint({ width / 2.0 + p.x, height / 2.0 + p.y }, angle, width / 2.0, height / 2.0));
    b.fillPolygon(ecken, Papier);
    return b;
}

struct Kante {
    const char* name;
    double turn; // the paper turned counterclockwise by this
    double angle; // as measured
};

class StreifenwinkelKante : public ::testing::TestWithParam<Kante> { };

// Turned counterclockwise the left edge runs down to the right (−a), clockwise down to the left
// (−180 + a); whole-pixel edge positions of a slightly tilted edge do not disturb it.
TEST_P(StreifenwinkelKante, MeasuresTheLeftPaperEdge)
{
    EXPECT_NEAR(Streifenwinkel(papierstreifen(GetParam().turn)), GetParam().angle, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Winkel, StreifenwinkelKante,
    ::testing::Values(Kante { "rechts_0_3", 0.3, -0.3 }, Kante { "rechts_2", 2, -2 }, Kante { "rechts_5", 5, -5 },
        Kante { "rechts_20", 20, -20 }, Kante { "links_0_3", -0.3, -179.7 }, Kante { "links_2", -2, -178 },
        Kante { "links_5", -5, -175 }, Kante { "links_20", -20, -160 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Streifenwinkel, UprightEdgeIsExactlyZero)
{
    const double w = Streifenwinkel(papierstreifen(0));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(FloatToStr(w), "0");
    EXPECT_EQ(Streifenwinkel(Bitmap32(900, 3500, 0xFF000000)), 0); // nothing bright: nothing to turn
}

TEST(Streifenwinkel, UnmeasurableStrips)
{
    const auto nichtErfassbar = [](const Bitmap32& b) {
        try {
            Streifenwinkel(b);
        } catch (const std::runtime_error& e) {
            return std::string(e.what()) == StreifenNichtErfassbar;
        }
        return false;
    };
    EXPECT_TRUE(nichtErfassbar(papierstreifen(0, 700, 700, 1000, 799))); // too low to space the rows
    EXPECT_TRUE(nichtErfassbar(Bitmap32()));
    // Paper only in the upper half: the middle band holds rows without paper.
    Bitmap32 halb(2400, 3900, Deckel);
    halb.fillRect(800, 0, 1500, 1600, Papier);
    EXPECT_TRUE(nichtErfassbar(halb));
    // An edge that jumps sideways a quarter into the band (rows 1550 … 2525): half the pairs
    // run across the jump.
    Bitmap32 sprung(2400, 3900, Deckel);
    sprung.fillRect(800, 0, 1500, 1750, Papier);
    sprung.fillRect(1100, 1750, 1800, 3900, Papier);
    EXPECT_TRUE(nichtErfassbar(sprung));
}

TEST(Drehgroesse, SizeOfTheTurnedPicture)
{
    int w = 0, h = 0;
    EXPECT_TRUE(Drehgroesse(100, 50, 90, w, h));
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 100);
    EXPECT_TRUE(Drehgroesse(100, 50, 0, w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    EXPECT_TRUE(Drehgroesse(100, 50, 45, w, h));
    EXPECT_EQ(w, 106); // 150 · cos 45° = 106.07
    EXPECT_EQ(h, 106);
    EXPECT_FALSE(Drehgroesse(0, 50, 10, w, h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
}

TEST(Papierrahmen, MeanOfTheFirstPaperPixelsFromEachSide)
{
    // Pure white (the fill of a turned picture) is no paper.
    Bitmap32 b(600, 400, 0xFFFFFFFF);
    b.fillRect(100, 50, 500, 350, Papier);
    const PixelRect r = Papierrahmen(b);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 499); // the first paper pixel from the right, taken as the exclusive edge
    EXPECT_EQ(r.bottom, 349);
    EXPECT_EQ(b.pixel(100, 100), 0xFF00FF00u); // samples are painted green
    EXPECT_EQ(b.pixel(150, 50), 0xFF00FF00u);

    Bitmap32 leer(300, 200, 0xFFFFFFFF);
    const PixelRect ganz = Papierrahmen(leer);
    EXPECT_EQ(ganz.left, 0);
    EXPECT_EQ(ganz.top, 0);
    EXPECT_EQ(ganz.right, 300);
    EXPECT_EQ(ganz.bottom, 200);
}

struct Geradestellung {
    const char* name;
    double turn;
    bool gedreht;
};

class GeradestellenFall : public ::testing::TestWithParam<Geradestellung> { };

// Running down to the left, or more than 4 degrees down to the right, the strip is turned
// upright and cut to its paper; a small tilt down to the right stays as it is.
TEST_P(GeradestellenFall, TurnsAndCropsOnlyWhatItMust)
{
    const test::TempProgramFolder ordner;
    Bitmap32 b = papierstreifen(GetParam().turn);
    const Bitmap32 vorher = b;
    Geradestellen(b);
    if (!GetParam().gedreht) {
        EXPECT_TRUE(b == vorher);
        return;
    }
    EXPECT_NEAR(b.width(), 700, 4);
    EXPECT_NEAR(b.height(), 3400, 4);
    EXPECT_EQ(Streifenwinkel(b), 0);
}

INSTANTIATE_TEST_SUITE_P(Drehungen, GeradestellenFall,
    ::testing::Values(Geradestellung { "rechts_3_bleibt", 3, false }, Geradestellung { "rechts_5", 5, true },
        Geradestellung { "rechts_20", 20, true }, Geradestellung { "links_2", -2, true },
        Geradestellung { "links_20", -20, true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace riq::lg
