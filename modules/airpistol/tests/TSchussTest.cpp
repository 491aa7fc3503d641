#include "TSchuss.h"
#include "TSchwarzSicht.h"
#include "Fixtures.h"
#include "ModulGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace riq::lp {
namespace {

constexpr tAuswertungsDaten LP { stLP, 0, 0, 0, 10 };

TEST(TSchuss, RingsOfTheAirPistolPelletAt300Dpi)
{
    const TSchuss t(53, LP); // r = 26: rings 23.4, 28.6 and 11.7
    EXPECT_EQ((TPoint { 100, 129 }), t.a2tp(100, 100)[0]); // 26 + 28.6 → 55, moved by 100 − 26
    EXPECT_EQ((TPoint { 100, 123 }), t.a1tp(100, 100)[0]); // 49.4 → 49
    EXPECT_EQ((TPoint { 100, 112 }), t.itp(100, 100)[0]); // 37.7 → 38
    EXPECT_EQ((TPoint { 129, 100 }), t.a2tp(100, 100)[16]);
    // Coordinates are raised to at least 0.
    EXPECT_EQ((TPoint { 0, 0 }), t.a2tp(0, 0)[32]);
}

TEST(TSchuss, SmallBoreRingsFollowTestTrefferInnen)
{
    constexpr tAuswertungsDaten KK { stKK, 0, 0, 0, 10 };
    loadTreffersucheParameter(KK);
    const TSchuss t(64, KK); // r = 32: rings 22.4, 41.6 and 22.4 / 3
    EXPECT_EQ((TPoint { 32, 54 }), t.a1tp(32, 32)[0]);
    EXPECT_EQ((TPoint { 32, 74 }), t.a2tp(32, 32)[0]);
    EXPECT_EQ((TPoint { 32, 39 }), t.itp(32, 32)[0]);
    loadTreffersucheParameter(LP);
    EXPECT_EQ(90, TrefferSucheParameter.TestTrefferInnen);
}

// The hit search's view of the prepared picture: black exactly where a pixel is 0xFF000000,
// also in the last, partly filled word, and near-black or transparent black is not black.
TEST(TSchwarzSicht, BlackExactlyWhereThePictureIsBlack)
{
    riq::Bitmap32 b(67, 5, 0xFFFFFFFFu);
    const uint32_t farben[] = { 0xFF000000u, 0xFF000001u, 0x00000000u, 0xFE000000u, 0xFFFFFFFFu };
    uint32_t z = 99;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            z = z * 1664525u + 1013904223u;
            b.setPixel(x, y, farben[(z >> 24) % 5]);
        }
    b.setPixel(66, 4, 0xFF000000u);
    const riq::lp::TSchwarzSicht sicht(b);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            EXPECT_EQ(sicht.pixel(x, y, 7), b.pixel(x, y) == 0xFF000000u ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
    EXPECT_EQ(sicht.pixel(67, 0, 7), 7u);
}

TEST(Treffermoeglich, WantsAnAllBlackSquareInsideThePicture)
{
    Bitmap32 b(40, 40, Weiss);
    b.fillRect(10, 10, 21, 21, Schwarz);
    EXPECT_TRUE(Treffermoeglich(15, 15, b));
    EXPECT_FALSE(Treffermoeglich(16, 15, b));
    b.setPixel(20, 20, Weiss);
    EXPECT_FALSE(Treffermoeglich(15, 15, b));

    Bitmap32 schwarz(20, 20, Schwarz);
    EXPECT_TRUE(Treffermoeglich(5, 5, schwarz));
    EXPECT_FALSE(Treffermoeglich(4, 5, schwarz)); // the square would leave the picture
    EXPECT_FALSE(Treffermoeglich(14, 14, schwarz) && Treffermoeglich(15, 15, schwarz));
}

TEST(Treffermoeglich, AoiVariantWantsMoreThan109Of169)
{
    Bitmap32 b(40, 40, Weiss);
    int n = 0;
    for (int y = 14; y <= 26 && n < 110; ++y)
        for (int x = 14; x <= 26 && n < 110; ++x, ++n)
            b.setPixel(x, y, Schwarz);
    EXPECT_TRUE(TreffermoeglichAOI(20, 20, b, 6));
    b.setPixel(14, 14, Weiss);
    EXPECT_FALSE(TreffermoeglichAOI(20, 20, b, 6));
}

class EinzelLoch : public ::testing::Test {
protected:
    const TSchuss t { 53, LP };
    Bitmap32 b { 200, 200, Weiss };
};

TEST_F(EinzelLoch, CleanHoleIsASingleShot)
{
    test::loch(b, 100.5, 100.5);
    EXPECT_TRUE(t.IsEinzelschuss(100, 100, b));
    const TFehler e = t.getfehler(100, 100, b);
    EXPECT_EQ(0, e.e0);
    EXPECT_EQ(0, e.e1);
    EXPECT_EQ(0, e.e2);
    // Off centre the outer ring runs through the hole.
    EXPECT_FALSE(t.IsEinzelschuss(112, 100, b));
    EXPECT_GT(t.getfehler(112, 100, b).e0, 10);
}

TEST_F(EinzelLoch, FigureEightIsNoSingleShot)
{
    test::loch(b, 82, 100);
    test::loch(b, 118, 100);
    EXPECT_FALSE(t.IsEinzelschuss(82, 100, b));
    EXPECT_FALSE(t.IsEinzelschuss(118, 100, b));
}

TEST_F(EinzelLoch, RingPointsBeyondThePictureCountAsPaperOrAreLeftOut)
{
    Bitmap32 klein(40, 40, Schwarz);
    // Every a2tp index lies beyond (40 − 1) × (40 − 1): all points are left out.
    const TFehler e = t.getfehler(100, 100, klein);
    EXPECT_EQ(0, e.e0 + e.e1 + e.e2);
    // A hole cut by the right edge: the outer ring beyond the edge reads as paper.
    Bitmap32 rand(120, 200, Weiss);
    test::loch(rand, 100.5, 100.5);
    EXPECT_TRUE(t.IsEinzelschuss(100, 100, rand));
}

TEST_F(EinzelLoch, BestCentreLeansToTheTopLeft)
{
    test::loch(b, 100.5, 100.5);
    Bitmap32 K = b;
    TPoint res { -1, -1 };
    t.findbestSingleshot(100, 100, res, b, K);
    // The candidates are averaged in scan order, so the centre lands up and left of the
    // hole's centre, by about a pixel and a half.
    EXPECT_LE(res.x, 100);
    EXPECT_LE(res.y, 100);
    EXPECT_LE(std::hypot(res.x - 100, res.y - 100), 3.0);
    // Scored pixels are marked in the view picture (a perfect one stays black).
    int markiert = 0;
    for (uint32_t p : b.pixels())
        markiert += p != Schwarz && p != Weiss;
    EXPECT_GT(markiert, 100);
    EXPECT_EQ(K.pixel(100, 100), Schwarz); // the search copy is only read
}

TEST_F(EinzelLoch, BestCentreWithoutBlackStartLeavesTheResult)
{
    TPoint res { 7, 8 };
    Bitmap32 K = b;
    t.findbestSingleshot(100, 100, res, b, K);
    EXPECT_EQ((TPoint { 7, 8 }), res);
}

TEST_F(EinzelLoch, TapingPaintsTheHoleOut)
{
    test::loch(b, 100.5, 100.5);
    t.schussabkleben({ 100, 100 }, b);
    for (int y = 60; y < 140; ++y)
        for (int x = 60; x < 140; ++x) {
            const double d = std::hypot(x - 100, y - 100);
            if (d < 26) {
                EXPECT_NE(Schwarz, b.pixel(x, y)) << x << "," << y;
            } else if (d > 31) {
                EXPECT_EQ(Weiss, b.pixel(x, y)) << x << "," << y;
            }
        }
    EXPECT_EQ(0xFF0000FFu, b.pixel(100, 100)); // the inner ring is painted last
    EXPECT_FALSE(Treffermoeglich(100, 100, b));
}

struct Kandidaten {
    std::vector<std::pair<TPoint, int>> liste;
    TPoint best;
    friend std::ostream& operator<<(std::ostream& os, const Kandidaten& k)
    {
        for (auto [p, afc] : k.liste)
            os << "(" << p.x << "," << p.y << "):" << afc << " ";
        return os;
    }
};

class TschusslisteBest : public ::testing::TestWithParam<Kandidaten> { };

TEST_P(TschusslisteBest, AveragesTheCandidatesUpTo20OrTakesTheBest)
{
    Tschussliste l;
    for (auto [p, afc] : GetParam().liste)
        l.add(p, afc);
    TPoint res { -1, -1 };
    l.best(res);
    EXPECT_EQ(GetParam().best, res);
}

INSTANTIATE_TEST_SUITE_P(Listen, TschusslisteBest,
    ::testing::Values(Kandidaten { { { { 10, 10 }, 40 }, { { 12, 10 }, 30 }, { { 14, 12 }, 25 } }, { 14, 12 } },
        Kandidaten { { { { 10, 10 }, 30 }, { { 11, 10 }, 20 }, { { 12, 11 }, 15 }, { { 14, 12 }, 10 } }, { 12, 11 } },
        Kandidaten { { { { 1, 1 }, 20 }, { { 2, 2 }, 0 } }, { 2, 2 } }, // 1.5 → 2 (halves to even)
        Kandidaten { { { { 1, 3 }, 20 }, { { 4, 4 }, 0 } }, { 2, 4 } }, // 2.5 → 2, 3.5 → 4
        Kandidaten { {}, { -1, -1 } }));

} // namespace
} // namespace riq::lp
