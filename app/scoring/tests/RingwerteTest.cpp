/*
 * Checks the ring-value arithmetic: per-type card geometry from GeometrieFuerTyp, ring values from
 * a hole's vector or its millimetre distance, the correction globals read from RIQ.ini, shot
 * angles and vectors, Teiler and the rounding helpers. Each parameterised suite pairs a small case
 * struct with an operator<< so gtest names a failing case readably, and a TEST_P that runs the
 * case through one function. The correction test replaces the process-wide KorrekturGlobals and
 * resets it at its end, so no later test sees its values.
 */
#include "Ringwerte.h"
#include "AuswertungsDaten.h"
#include "TKorrekturGlobals.h"

#include "NumericLocale.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace riq {
namespace {

// One expected geometry: the type code, SchussRad, RingBreite and the eleven Radien, innermost
// first.
struct GeometrieFall {
    int typ;
    double schussRad;
    int ringBreite;
    std::array<int, 11> radien;
};

// Prints only the type, which is enough to tell the three cases apart.
std::ostream& operator<<(std::ostream& os, const GeometrieFall& f)
{
    return os << "Typ " << f.typ;
}

class GeometrieTest : public ::testing::TestWithParam<GeometrieFall> { };

TEST_P(GeometrieTest, FollowsCalibreSpacingAndTen)
{
    const auto& f = GetParam();
    const auto g = GeometrieFuerTyp(f.typ);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->SchussRad, f.schussRad);
    EXPECT_EQ(g->RingBreite, f.ringBreite);
    // Radien is compared as a whole array, so any single wrong radius fails the case.
    EXPECT_EQ(g->Radien, f.radien);
}

INSTANTIATE_TEST_SUITE_P(Typen, GeometrieTest,
    ::testing::Values(GeometrieFall { stLP, 11, 81, { 58, 139, 219, 300, 380, 461, 542, 622, 703, 784, 864 } },
        GeometrieFall { stLG, 11, 25, { 3, 28, 53, 78, 103, 129, 154, 179, 204, 229, 254 } },
        GeometrieFall { stKK, 14, 81, { 52, 133, 214, 294, 375, 456, 536, 617, 697, 778, 859 } }));

TEST(Geometrie, OnlyLpLgKkHaveOne)
{
    // Every code other than stLP, stLG and stKK, negative ones included, gives an empty result.
    for (int typ : { 0, 3, 4, 6, 7, 8, -1 })
        EXPECT_FALSE(GeometrieFuerTyp(typ)) << typ;
    // The outermost LG entry of RadienMM is expected at exactly 25 plus 0.25.
    EXPECT_DOUBLE_EQ(GeometrieFuerTyp(stLG)->RadienMM[10], 0.25 + 25);
}

// Ring values of an LP card from the hole centre's distance (internal units) along the x axis.
struct VektorFall {
    double laenge;
    bool fein;
    double ring;
};

std::ostream& operator<<(std::ostream& os, const VektorFall& f)
{
    return os << "Laenge " << f.laenge << (f.fein ? " fein" : "");
}

class RingwertAusVektorTest : public ::testing::TestWithParam<VektorFall> { };

TEST_P(RingwertAusVektorTest, Lp)
{
    const auto& f = GetParam();
    const auto lp = *GeometrieFuerTyp(stLP);
    // The distance lies on the x axis here and on the negative y axis below.
    EXPECT_NEAR(RingwertAusVektor(lp, TVektor { f.laenge, 0 }, f.fein), f.ring, 1e-12) << f.laenge;
    // Only the length counts, not the direction.
    EXPECT_NEAR(RingwertAusVektor(lp, TVektor { 0, -f.laenge }, f.fein), f.ring, 1e-12) << f.laenge;
}

// The expected values put the hole's edge 22 units (twice SchussRad 11) inside the centre's
// distance and count one ring per RingBreite 81: at 845.5 the edge sits at 823.5, and (864 −
// 823.5) / 81 = 0.5 of ring 0.
INSTANTIATE_TEST_SUITE_P(Grenzen, RingwertAusVektorTest,
    ::testing::Values(VektorFall { 0, false, 10.9 }, VektorFall { 0, true, 10.99 },
        VektorFall { 40, false, 10 + 41.0 / 81 },
        // the hole's inner edge exactly on the ten's border still touches the ten
        VektorFall { 80, false, 10 + 1.0 / 81 },
        // just beyond: ring 9 with its fraction capped at .9 (.99 fine)
        VektorFall { 81, false, 9.9 }, VektorFall { 81, true, 9.9876543209876543 },
        // edge exactly on Radien[1]: still ring 9, fraction 0
        VektorFall { 161, false, 9.0 }, VektorFall { 161.5, false, 8.9 },
        // beyond ring 1 a fraction of ring 0, beyond Radien[10] nothing
        VektorFall { 845.5, false, 0.5 }, VektorFall { 900, false, 0 }, VektorFall { 5000, true, 0 }));

TEST(RingwertAusVektor, WithoutGeometryIsZero)
{
    // A default TScheibenGeometrie has no radii, so any vector scores 0.
    EXPECT_EQ(RingwertAusVektor(TScheibenGeometrie {}, TVektor { 1, 1 }, false), 0);
}

struct AbstandFall {
    int typ;
    double mm;
    double ring;
};

std::ostream& operator<<(std::ostream& os, const AbstandFall& f)
{
    return os << "Typ " << f.typ << " " << f.mm << " mm";
}

class RingwertAusAbstandTest : public ::testing::TestWithParam<AbstandFall> { };

TEST_P(RingwertAusAbstandTest, RoundedToHundredths)
{
    const auto& f = GetParam();
    EXPECT_DOUBLE_EQ(RingwertAusAbstand(f.mm, f.typ), f.ring) << f.typ << " " << f.mm;
}

INSTANTIATE_TEST_SUITE_P(Typen, RingwertAusAbstandTest,
    ::testing::Values(AbstandFall { stLP, 0, 10.9 }, AbstandFall { stLP, 8, 10.0 }, AbstandFall { stLP, 8.4, 9.95 },
        AbstandFall { stLP, 100, -1.5 }, AbstandFall { stLP, 16, 9.0 }, AbstandFall { stLP, 15.96, 9.0 },
        AbstandFall { stLP, 15.95, 9.01 },
        // LG is measured against its fixed correction of 0.15 mm
        AbstandFall { stLG, 0.15, 10.9 }, AbstandFall { stLG, 2.65, 10.0 }, AbstandFall { stLG, 0, 10.9 },
        AbstandFall { stLG, 5.15, 9.0 }, AbstandFall { stKK, 8, 10.0 }, AbstandFall { stKK, 0, 10.9 },
        AbstandFall { stNone, 1, -1 }, AbstandFall { 3, 1, -1 }));

TEST(RingwertAusAbstand, ReplacesTheIniCorrections)
{
    test::TempDir dir;
    test::writeFile(dir / "RIQ.ini", "[Korrektur]\nLG=1\nLP=2\n");
    KorrekturGlobals = std::make_unique<TKorrekturGlobals>(dir / "RIQ.ini");
    EXPECT_EQ(KorrekturGlobals->KorrekturLP(), 2);
    // This call overwrites the corrections just read: LP's 2 becomes 0 and LG's 1 becomes 0.15.
    EXPECT_DOUBLE_EQ(RingwertAusAbstand(8, stLP), 10.0);
    EXPECT_EQ(KorrekturGlobals->KorrekturLP(), 0);
    EXPECT_EQ(KorrekturGlobals->KorrekturLG(), 0.15);
    // Drops the global so later tests start without it.
    KorrekturGlobals.reset();
}

TEST(KorrekturGlobals, ReadsTheLocaleNumbersAndDefaultsToZero)
{
    test::NumericLocale de(test::germanLocale);
    test::TempDir dir;
    // Under the German locale "0,25" is read with a decimal comma; a missing key or a missing file
    // reads as 0.
    test::writeFile(dir / "RIQ.ini", "[Korrektur]\nLG=0,25\n");
    TKorrekturGlobals k(dir / "RIQ.ini");
    EXPECT_EQ(k.KorrekturLG(), 0.25);
    EXPECT_EQ(k.KorrekturLP(), 0);
    TKorrekturGlobals ohne(dir / "fehlt.ini");
    EXPECT_EQ(ohne.KorrekturLG(), 0);
}

struct WinkelFall {
    double x;
    double y;
    double winkel;
};

std::ostream& operator<<(std::ostream& os, const WinkelFall& f)
{
    return os << "(" << f.x << ", " << f.y << ")";
}

class WinkelAusVektorTest : public ::testing::TestWithParam<WinkelFall> { };

TEST_P(WinkelAusVektorTest, ClockwiseFromStraightUp)
{
    const auto& f = GetParam();
    // Angles run clockwise from the negative y axis: (0, −5) is 0°, (5, 0) is 90°, (0, 5) is 180°.
    EXPECT_NEAR(WinkelAusVektor(TVektor { f.x, f.y }), f.winkel, 1e-9) << f.x << "," << f.y;
}

INSTANTIATE_TEST_SUITE_P(Quadranten, WinkelAusVektorTest,
    ::testing::Values(WinkelFall { 0, -5, 0 }, WinkelFall { 5, 0, 90 }, WinkelFall { 0, 5, 180 },
        WinkelFall { -5, 0, 270 }, WinkelFall { 5, -5, 45 }, WinkelFall { 5, 5, 135 }, WinkelFall { -5, 5, 225 },
        WinkelFall { -5, -5, 315 },
        // beside the axes the angle stays continuous across the quadrant borders
        WinkelFall { 1e-6, -5, 1e-6 / 5 * 180 / 3.141592653589793 },
        WinkelFall { -1e-6, -5, 360 - 1e-6 / 5 * 180 / 3.141592653589793 }, WinkelFall { 5, 1e-6, 90 + 1.1459e-5 },
        WinkelFall { -1e-6, 5, 180 + 1.1459e-5 },
        // no direction at all reads as 270 (x is not > 0)
        WinkelFall { 0, 0, 270 }));

TEST(WinkelAusVektor, StaysBelow360)
{
    // A tiny negative x with negative y lies just left of straight up, where the angle nears 360;
    // every result must still fall in [0, 360).
    for (double x : { -1e-300, -1e-12, -1.0 })
        for (double y : { -1e300, -1.0, 1.0 }) {
            const double w = WinkelAusVektor(TVektor { x, y });
            EXPECT_GE(w, 0);
            EXPECT_LT(w, 360);
        }
}

struct PositionFall {
    double ring;
    double winkel;
    double x;
    double y;
};

std::ostream& operator<<(std::ostream& os, const PositionFall& f)
{
    return os << f.ring << " @ " << f.winkel;
}

class VektorAusSchussTest : public ::testing::TestWithParam<PositionFall> { };

TEST_P(VektorAusSchussTest, ElevenMinusRingWidthsOut)
{
    const auto& f = GetParam();
    // The distance out is (11 − ring) × 81: ring 10.9 lies 8.1 out, 9.0 lies 162 out and 5.0 lies
    // 486 out, along the shot's angle.
    const TVektor v = VektorAusSchuss(81, f.winkel, f.ring);
    EXPECT_NEAR(v.X, f.x, 1e-9);
    EXPECT_NEAR(v.Y, f.y, 1e-9);
    // and back: the direction is the shot's
    EXPECT_NEAR(WinkelAusVektor(v), std::fmod(f.winkel, 360), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Lp, VektorAusSchussTest,
    ::testing::Values(PositionFall { 10.9, 0, 0, -8.1 }, PositionFall { 5.0, 90, 486, 0 },
        PositionFall { 10.0, 180, 0, 81 }, PositionFall { 9.0, 270, -162, 0 },
        PositionFall { 10.0, 45, 81 / std::sqrt(2.0), -81 / std::sqrt(2.0) }, PositionFall { 10.0, 450, 81, 0 }));

TEST(Teiler, GrowsWithTheDistance)
{
    // Teiler is (10.99 − ring) × width × 10: (10.99 − 10.9) × 81 × 10 = 72.9 and (10.99 − 10.0) ×
    // 25 × 10 = 247.5, so a 10.99 scores 0.
    EXPECT_NEAR(Teiler(10.9, 81), 72.9, 1e-9);
    EXPECT_NEAR(Teiler(10.0, 25), 247.5, 1e-9);
    EXPECT_NEAR(Teiler(10.99, 81), 0, 1e-9);
}

TEST(Runden, HalfToEven)
{
    EXPECT_EQ(Runden(2.5), 2);
    EXPECT_EQ(Runden(3.5), 4);
    EXPECT_EQ(Runden(-2.5), -2);
    // 19 / 3 = 6.333… is expected as 6.3, and 9.949999999999 as 9.95.
    EXPECT_DOUBLE_EQ(AufZehntel(19.0 / 3), 6.3);
    EXPECT_DOUBLE_EQ(AufHundertstel(9.949999999999), 9.95);
}

} // namespace
} // namespace riq
