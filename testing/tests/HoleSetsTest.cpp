/*
 * Checks the random hole sets on the air pistol face. Every hole must lie within the allowed
 * distance from the centre and keep the separate spacing from every other hole. The exceptions are
 * the leading pairs, which must overlap within OverlapMinMm to OverlapMaxMm. The holes must keep
 * clear of given holes and repeat exactly for a seed, and impossible requests must throw.
 * expectSpacing checks all of these rules on any list.
 */
#include "HoleSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace riq::testgen {
namespace {

double gap(const HolePosition& a, const HolePosition& b)
{
    return std::hypot(a.xMm - b.xMm, a.yMm - b.yMm);
}

// Every hole inside ring 1 and at least the separate spacing from every other hole, except
// the pairs the caller names as overlapping.
void expectSpacing(const std::vector<HolePosition>& holes, std::size_t overlappingPairs)
{
    const TargetFace& face = airPistolFace();
    // The largest allowed distance is pinned at 77.75 − 2.25 = 75.5 mm.
    EXPECT_DOUBLE_EQ(maxHoleDistanceMm(face), 77.75 - 2.25);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        EXPECT_LE(std::hypot(holes[i].xMm, holes[i].yMm), maxHoleDistanceMm(face));
        for (std::size_t j = i + 1; j < holes.size(); ++j) {
            // Overlapping pairs come first, as (0, 1), (2, 3) and so on; with one pair, only holes
            // 0 and 1 are held to the overlap range.
            if (i < 2 * overlappingPairs && j == i + 1 && i % 2 == 0) {
                EXPECT_GE(gap(holes[i], holes[j]), OverlapMinMm);
                EXPECT_LE(gap(holes[i], holes[j]), OverlapMaxMm);
            } else {
                EXPECT_GE(gap(holes[i], holes[j]), SeparateHoleSpacingMm) << i << ", " << j;
            }
        }
    }
}

TEST(HoleSets, SeparateHolesKeepTheirDistanceAndSpreadOverTheRings)
{
    double nearest = 1e9, farthest = 0;
    // Thirty seeds are pooled so that the spread checks below see enough holes.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        const auto holes = separateHoles(airPistolFace(), 12, seed);
        ASSERT_EQ(holes.size(), 12u);
        expectSpacing(holes, 0);
        for (const HolePosition& h : holes) {
            nearest = std::min(nearest, std::hypot(h.xMm, h.yMm));
            farthest = std::max(farthest, std::hypot(h.xMm, h.yMm));
        }
    }
    // Across all seeds, some hole must land under 5.75 mm and some beyond 61.75 mm, so the sets
    // reach both the centre and the outer rings.
    EXPECT_LT(nearest, 5.75); // some in the ten
    EXPECT_GT(farthest, 61.75); // some in the outer two rings
}

TEST(HoleSets, OverlappingPairAmongSeparateHoles)
{
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        const auto holes = holesWithOverlappingPair(airPistolFace(), 6, seed);
        ASSERT_EQ(holes.size(), 6u);
        expectSpacing(holes, 1);
    }
}

TEST(HoleSets, KeepClearOfGivenHolesAndRepeatForASeed)
{
    const std::vector<HolePosition> given = { { 0, 0 }, { 20, 0 }, { -30, 15 } };
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        auto separate = separateHoles(airPistolFace(), 8, seed, given);
        auto paired = holesWithOverlappingPair(airPistolFace(), 5, seed, given);
        for (auto* set : { &separate, &paired }) {
            std::vector<HolePosition> all = *set;
            // The given holes are appended after the drawn ones, so the drawn overlapping pair
            // still leads the list and expectSpacing finds it at index 0.
            all.insert(all.end(), given.begin(), given.end());
            expectSpacing(all, set == &paired ? 1 : 0);
        }
    }
    // Two draws with seed 99 must agree bit for bit.
    const auto a = separateHoles(airPistolFace(), 5, 99), b = separateHoles(airPistolFace(), 5, 99);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].xMm, b[i].xMm);
        EXPECT_EQ(a[i].yMm, b[i].yMm);
    }
}

TEST(HoleSets, RefusesImpossibleSets)
{
    // A negative count and 2000 holes throw. An overlapping pair cannot come from a single shot.
    // Zero holes gives an empty list.
    EXPECT_THROW(separateHoles(airPistolFace(), -1, 1), std::invalid_argument);
    EXPECT_THROW(separateHoles(airPistolFace(), 2000, 1), std::invalid_argument);
    EXPECT_THROW(holesWithOverlappingPair(airPistolFace(), 1, 1), std::invalid_argument);
    EXPECT_TRUE(separateHoles(airPistolFace(), 0, 1).empty());
}

} // namespace
} // namespace riq::testgen
