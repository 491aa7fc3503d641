/*
 * Checks the scale conversions at 300 dpi: scale with halves rounded to even, pixels to
 * millimetres and back with the global korrekturfaktor applied, the clockwise angle from straight
 * up, hits kept relative to a float centre, and ring values per card type.
 */
#include "TScale.h"
#include "ModulGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace riq::lp {
namespace {

TEST(TScale, RaisesWhileNoResolutionIsSet)
{
    TScale s;
    try {
        s.scale(5);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("resolution not set!", e.what());
    }
    // A resolution of 0 counts as not set.
    s.SetResolutin(0);
    EXPECT_THROW(s.scale(5), std::runtime_error);
}

struct Skalierung {
    int a;
    int pixel;
    friend std::ostream& operator<<(std::ostream& os, const Skalierung& s) { return os << "scale(" << s.a << ")"; }
};

class TScaleBei300 : public ::testing::TestWithParam<Skalierung> { };

TEST_P(TScaleBei300, RoundsHalvesToEven)
{
    TScale s;
    s.SetResolutin(300);
    // Each value is a × 300 / 256: 850 gives 996.09, so 996, and 32 gives 37.5, so the even 38.
    EXPECT_EQ(GetParam().pixel, s.scale(GetParam().a));
    EXPECT_EQ(6, s.const_5());
}

// 32 and 96 give 37.5 and 112.5: halves go to the even neighbour.
INSTANTIATE_TEST_SUITE_P(Konstanten, TScaleBei300,
    ::testing::Values(Skalierung { 32, 38 }, Skalierung { 96, 112 }, Skalierung { 850, 996 }, Skalierung { 250, 293 },
        Skalierung { 300, 352 }, Skalierung { 152, 178 }, Skalierung { 568, 666 }, Skalierung { 45, 53 },
        Skalierung { 55, 64 }, Skalierung { 24, 28 }, Skalierung { 201, 236 }, Skalierung { 400, 469 },
        Skalierung { 100, 117 }, Skalierung { 200, 234 }, Skalierung { 5, 6 }));

class MitKorrektur : public ::testing::Test {
protected:
    // The free functions read the global theScaling, and korrekturfaktor is global too, so it is
    // reset after each test to leave no correction for the next.
    void SetUp() override { theScaling.SetResolutin(300); }
    void TearDown() override { korrekturfaktor = 0; }
};

TEST_F(MitKorrektur, ConvertsBetweenPixelsAndMillimetres)
{
    EXPECT_EQ(118, mmToPixel(10));
    EXPECT_DOUBLE_EQ(118 / 300.0 * 25.4, PixelTomm(118));
    korrekturfaktor = 0.5;
    // The correction is added to the millimetres before converting: 10.5 mm × 300 / 25.4 = 124.0.
    EXPECT_EQ(124, mmToPixel(10)); // 10.5 mm
    EXPECT_NEAR(118 / 300.0 * 25.4 - 0.5, PixelTomm(118), 1e-12);
}

struct Richtung {
    double x, y;
    double winkel;
    friend std::ostream& operator<<(std::ostream& os, const Richtung& r)
    {
        return os << "(" << r.x << ", " << r.y << ")";
    }
};

class Winkel : public MitKorrektur, public ::testing::WithParamInterface<Richtung> { };

TEST_P(Winkel, PointsUpAndTurnsClockwise)
{
    // Zero degrees is straight up, toward negative y, and angles grow clockwise; a zero or tiny
    // offset such as 0.0005 gives 0.
    EXPECT_NEAR(GetParam().winkel, winkel({ GetParam().x, GetParam().y }), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Richtungen, Winkel,
    ::testing::Values(Richtung { 0, -100, 0 }, Richtung { 100, 0, 90 }, Richtung { 0, 100, 180 },
        Richtung { -100, 0, 270 }, Richtung { 0, 0, 0 }, Richtung { 0.0005, 0, 0 }, Richtung { 100, -100, 45 },
        Richtung { -100, -100, 315 }));

TEST_F(MitKorrektur, DistanceOf118PixelsIsTenMillimetres)
{
    EXPECT_NEAR(10.00, abstand({ 118.11, 0 }), 0.005);
    EXPECT_NEAR(10.00, abstand({ 0, -118.11 }), 0.005);
    korrekturfaktor = 1;
    // abstand subtracts korrekturfaktor from the distance in millimetres: 10 − 1 = 9.
    EXPECT_NEAR(9.00, abstand({ 118.11, 0 }), 0.005);
}

TEST(TFloatTrefferList, KeepsHitsRelativeToTheFloatCentre)
{
    TFloatTrefferList list;
    list.add({ 100, 50 }, 99.25f, 60.5f);
    list.add({ 10, 10 }, 10.0f, 10.0f);
    ASSERT_EQ(2, list.GetItemCount());
    // Each stored value is the integer point minus the float centre: 100 − 99.25 = 0.75 and 50 −
    // 60.5 = −10.5.
    EXPECT_DOUBLE_EQ(0.75, list.GetItems(0).x);
    EXPECT_DOUBLE_EQ(-10.5, list.GetItems(0).y);
    EXPECT_EQ((TPoint { 1, -10 }), list.GetItems(0).point()); // halves to even
    EXPECT_EQ((TPoint { 0, 0 }), list.GetItems(1).point());
}

struct Ringwert {
    int typ;
    double mm;
    double wert;
    friend std::ostream& operator<<(std::ostream& os, const Ringwert& r)
    {
        return os << "Typ " << r.typ << ", " << r.mm << " mm";
    }
};

class RingWertTest : public ::testing::TestWithParam<Ringwert> { };

TEST_P(RingWertTest, RoundsToTwoDecimals)
{
    // Type 1 loses one ring per 8 mm, 11 − 2.25 / 8 = 10.71875 → 10.72; type 2 loses one per 2.5
    // mm; types 3 and 5 give −1.
    EXPECT_DOUBLE_EQ(GetParam().wert, RingWert(GetParam().mm, GetParam().typ));
}

INSTANTIATE_TEST_SUITE_P(Werte, RingWertTest,
    ::testing::Values(Ringwert { 1, 0, 11 }, // not capped at 10.9
        Ringwert { 1, 2.25, 10.72 }, Ringwert { 1, 8, 10 }, Ringwert { 1, 16, 9 }, Ringwert { 1, 12, 9.5 },
        Ringwert { 2, 2.5, 10 }, Ringwert { 2, 5, 9 }, Ringwert { 3, 2, -1 }, Ringwert { 5, 2, -1 }));

} // namespace
} // namespace riq::lp
