#include "Scheibensuche.h"

#include "AirRifleStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <numbers>
#include <vector>

namespace riq::lg {
namespace {

constexpr uint32_t Papier = 0xFFF2F2F2;
constexpr uint32_t Schwarz = 0xFF282828;

void scheibe(Bitmap32& b, double cx, double cy, double r)
{
    std::vector<FloatPoint> rand;
    for (int i = 0; i < 360; ++i) {
        const double a = i * std::numbers::pi / 180;
        rand.push_back({ cx + r * std::cos(a), cy + r * std::sin(a) });
    }
    b.fillPolygon(rand, Schwarz);
}

TListOfListOfPoints suchen(const Bitmap32& b)
{
    TListOfListOfPoints cluster;
    Scheibensuche(TDunkelMaske(b, Schwelle(b).value()), cluster);
    return cluster;
}

TEST(Pruefkreise, TenInnerCirclesAndOneOuterFromStraightBelow)
{
    const std::vector<TPoint> innen = CreateCircleArray2(R, { 0, 0 });
    ASSERT_EQ(innen.size(), 1000u);
    EXPECT_EQ(innen[0], (TPoint { 0, 160 }));
    EXPECT_EQ(innen[25], (TPoint { 160, 0 }));
    EXPECT_EQ(innen[100], (TPoint { 0, 155 }));
    EXPECT_EQ(innen[950], (TPoint { 0, -115 }));
    const std::vector<TPoint> aussen = CreateOuterCircleArray(R + 30, { 10, 20 });
    ASSERT_EQ(aussen.size(), 100u);
    EXPECT_EQ(aussen[0], (TPoint { 10, 210 }));
    EXPECT_EQ(aussen[75], (TPoint { -180, 20 }));
}

// The disc of an air-rifle card (30.5 mm: radius 180 pixels) is found near its centre: several
// grid points, one cluster.
TEST(Scheibensuche, OneClusterPerDisc)
{
    Bitmap32 b(1400, 800, Papier);
    scheibe(b, 400, 400, 180);
    scheibe(b, 1000, 410, 180); // 600 pixels on: more than 3R from every point of the first
    const TListOfListOfPoints cluster = suchen(b);
    ASSERT_EQ(cluster.count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(cluster.items(i).count(), 1);
        EXPECT_NEAR(cluster.items(i).Average().x, i ? 1000 : 400, 8);
        EXPECT_NEAR(cluster.items(i).Average().y, i ? 410 : 400, 8);
    }
}

TEST(Scheibensuche, LargeDarkAreaIsNoCard)
{
    Bitmap32 b(1000, 1000, Papier);
    scheibe(b, 500, 500, 320);
    EXPECT_EQ(suchen(b).count(), 0);
}

TEST(Scheibensuche, TooSmallForAGridPointHasNoThreshold)
{
    EXPECT_FALSE(Schwelle(Bitmap32(419, 2000, Papier)).has_value());
    EXPECT_FALSE(Schwelle(Bitmap32(2000, 419, Papier)).has_value());
    EXPECT_FALSE(Schwelle(Bitmap32()).has_value());
    // One grid point at (210, 210): the paper's intensity + 10.
    EXPECT_EQ(Schwelle(Bitmap32(420, 420, Papier)), Bitmap32::Intensity(Papier) + 10);
}

// The threshold and the points the ring test keeps are those of the test done the plain way,
// every circle pixel of every grid point read and counted, on a picture of odd size whose grey
// values are all over the place and whose discs lie near its edges.
TEST(Scheibensuche, ThresholdAndGridPointsAsCountedPixelByPixel)
{
    Bitmap32 b(1237, 1003, Papier);
    uint32_t zufall = 12345;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            zufall = zufall * 1664525u + 1013904223u;
            if (zufall >> 30 == 0)
                b.setPixel(x, y, 0xFF000000u | (zufall & 0xFFFFFFu));
        }
    scheibe(b, 420, 400, 180);
    scheibe(b, 1000, 770, 175);

    const std::vector<TPoint> innen = CreateCircleArray2(R, {}), aussen = CreateOuterCircleArray(R + 30, {});
    const auto grau = [&b](int x, int y) { return int(Bitmap32::Intensity(b.pixel(x, y))); };
    int64_t summe = 0, anzahl = 0;
    for (int y = Rand; y <= b.height() - Rand; y += Raster)
        for (int x = Rand; x <= b.width() - Rand; x += Raster)
            for (const TPoint d : innen) {
                summe += grau(x + d.x, y + d.y);
                ++anzahl;
            }
    const int T = int(std::nearbyint(double(summe) / double(anzahl))) + 10;
    ASSERT_EQ(Schwelle(b), T);

    std::vector<TPoint> erwartet;
    for (int y = Rand; y <= b.height() - Rand; y += Raster)
        for (int x = Rand; x <= b.width() - Rand; x += Raster) {
            int dunkel = 0, hell = 0;
            for (const TPoint d : innen)
                dunkel += grau(x + d.x, y + d.y) < T;
            for (std::size_t k = 1; k < aussen.size(); ++k)
                hell += grau(x + aussen[k].x, y + aussen[k].y) >= T;
            if (dunkel >= 666 && hell >= 66)
                erwartet.push_back({ x, y });
        }
    ASSERT_FALSE(erwartet.empty());
    TListOfListOfPoints cluster;
    Scheibensuche(TDunkelMaske(b, T), cluster);
    std::vector<TPoint> gefunden;
    for (int i = 0; i < cluster.count(); ++i)
        for (int j = 0; j < cluster.items(i).count(); ++j)
            gefunden.push_back({ int(cluster.items(i).items(j).x), int(cluster.items(i).items(j).y) });
    const auto kleiner = [](TPoint a, TPoint c) { return std::pair(a.y, a.x) < std::pair(c.y, c.x); };
    std::sort(gefunden.begin(), gefunden.end(), kleiner);
    EXPECT_EQ(gefunden, erwartet);
}

TEST(Ausschneiden, OutsideTheStripStaysWhite)
{
    Bitmap32 streifen(700, 700, Papier);
    streifen.setPixel(0, 0, 0xFF0000FF);
    const PixelRect q = Schnittquadrat({ 100, 200 });
    EXPECT_EQ(q.left, -190);
    EXPECT_EQ(q.bottom, 490);
    const Bitmap32 s = Ausschneiden(streifen, q);
    ASSERT_EQ(s.width(), Schnittgroesse);
    ASSERT_EQ(s.height(), Schnittgroesse);
    EXPECT_EQ(s.pixel(189, 100), 0xFFFFFFFFu);
    EXPECT_EQ(s.pixel(190, 90), 0xFF0000FFu); // strip pixel (0, 0)
    EXPECT_EQ(s.pixel(579, 579), Papier);
}

struct Reihenfolge {
    const char* name;
    std::vector<TPoint> karten;
    std::vector<int> sortiert; // indexes into karten
};

class ZeilenSortierung : public ::testing::TestWithParam<Reihenfolge> { };

// Reading order by Zeilenvergleich with the list's quicksort, exactly: where the rule is not
// transitive (rows that overlap in a chain) the outcome is the quicksort's.
TEST_P(ZeilenSortierung, SortsAsTheListsQuicksort)
{
    TListOfListOfPoints cluster;
    for (const TPoint p : GetParam().karten)
        cluster.add({ double(p.x), double(p.y) }, 1); // each card its own cluster
    cluster.Sort();
    ASSERT_EQ(cluster.count(), int(GetParam().karten.size()));
    for (int i = 0; i < cluster.count(); ++i)
        EXPECT_EQ(cluster.items(i).Average(), GetParam().karten[std::size_t(GetParam().sortiert[std::size_t(i)])]) << i;
}

INSTANTIATE_TEST_SUITE_P(Tabellen, ZeilenSortierung,
    ::testing::Values(
        // Two strips side by side, slightly tilted, the clusters met in scan order.
        Reihenfolge { "zwei_streifen",
            { { 1000, 320 }, { 330, 300 }, { 980, 970 }, { 310, 950 }, { 290, 1600 }, { 960, 1620 } },
            { 1, 0, 3, 2, 4, 5 } },
        // 159 pixels apart is one row (by x), 160 two rows (by y).
        Reihenfolge { "eine_zeile_159", { { 900, 100 }, { 100, 259 } }, { 1, 0 } },
        Reihenfolge { "zwei_zeilen_160", { { 900, 100 }, { 100, 260 } }, { 0, 1 } },
        // A chain of overlapping rows: c < b < a by x, a < c by y.
        Reihenfolge { "kette_abc", { { 1000, 0 }, { 500, 150 }, { 0, 300 } }, { 2, 1, 0 } },
        Reihenfolge { "kette_bca", { { 500, 150 }, { 0, 300 }, { 1000, 0 } }, { 2, 1, 0 } },
        Reihenfolge { "kette_cab", { { 0, 300 }, { 1000, 0 }, { 500, 150 } }, { 2, 1, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Zeilenvergleich, RowsByYWithinARowByX)
{
    EXPECT_LT(Zeilenvergleich({ 100, 100 }, { 300, 250 }), 0);
    EXPECT_GT(Zeilenvergleich({ 100, 100 }, { 50, 259 }), 0);
    EXPECT_LT(Zeilenvergleich({ 100, 100 }, { 50, 260 }), 0);
    EXPECT_GT(Zeilenvergleich({ 50, 260 }, { 100, 100 }), 0);
    EXPECT_EQ(Zeilenvergleich({ 100, 100 }, { 100, 200 }), 0);
}

// On a generated sheet of two strips every card is one cluster, and the sorted clusters follow
// the reading order of the ground truth.
TEST(Scheibensuche, GeneratedSheetInReadingOrder)
{
    testgen::StripSheetOptions o;
    o.strips = 2;
    o.tiltDegrees = -1.5;
    const auto& face = testgen::airRifleFace();
    const testgen::GeneratedStrip s = testgen::generateStrip(face, testgen::stripHoles(face, 10, 1, 7), o);
    TListOfListOfPoints cluster = suchen(s.picture);
    cluster.Sort();
    ASSERT_EQ(cluster.count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(cluster.items(i).Average().x, s.truth.cards[std::size_t(i)].centrePx.x, 10) << i;
        EXPECT_NEAR(cluster.items(i).Average().y, s.truth.cards[std::size_t(i)].centrePx.y, 10) << i;
    }
}

} // namespace
} // namespace riq::lg
