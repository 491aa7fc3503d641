/*
 * Places random hole positions on a target face for tests, either all of them separate or with one
 * overlapping pair first. Each hole gets a uniform distance and direction and is kept only if it
 * clears every position already in the placed list. That list starts as a copy of keepClearOf, so
 * those positions are respected but cut from the answer. A fixed budget of tries ends a hopeless
 * search with the same exception that the packing estimate raises up front.
 */
#include "HoleSets.h"

#include "RandomSource.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace riq::testgen {

namespace {

// Random draws per hole before a set counts as impossible; dense sets need many tries.
constexpr int TriesPerHole = 20000;

double distance(const HolePosition& a, const HolePosition& b)
{
    return std::hypot(a.xMm - b.xMm, a.yMm - b.yMm);
}

bool clearOf(const HolePosition& h, std::span<const HolePosition> others, double spacing)
{
    for (const HolePosition& o : others)
        if (distance(h, o) < spacing)
            return false;
    return true;
}

HolePosition randomHole(const TargetFace& face, RandomSource& random)
{
    // The radius, not the area, is uniform, so holes crowd the centre more than an even spread
    // over the disc would.
    return polarHole(random.uniform(0, maxHoleDistanceMm(face)), random.uniform(0, 360));
}

[[noreturn]] void refuse(int count)
{
    throw std::invalid_argument("Für " + std::to_string(count) + " getrennte Löcher ist auf der Scheibe kein Platz");
}

// Adds count separate holes to placed (which already holds keepClearOf and earlier holes).
void addSeparate(const TargetFace& face, int count, RandomSource& random, std::vector<HolePosition>& placed)
{
    for (int i = 0; i < count; ++i) {
        int tries = 0;
        for (;;) {
            const HolePosition h = randomHole(face, random);
            if (clearOf(h, placed, SeparateHoleSpacingMm)) {
                placed.push_back(h);
                break;
            }
            // The budget counts tries for the current hole only and starts again for each hole;
            // the message names the requested count, not how many holes were placed.
            if (++tries == TriesPerHole)
                refuse(count);
        }
    }
}

// More holes than the densest (hexagonal) packing holds can never be placed; saying so at
// once spares the random search its hopeless tries.
int packingLimit(const TargetFace& face)
{
    // Each hole claims a circle of half the spacing, so the disc that holds them reaches half the
    // spacing past the largest centre distance.
    const double reach = maxHoleDistanceMm(face) + SeparateHoleSpacingMm / 2;
    // Hexagonal packing gives each centre spacing² · √3 / 2 of area; with spacing 6 that is about
    // 31.2 mm², and the disc area divided by it, truncated, is the limit.
    return int(std::numbers::pi * reach * reach / (SeparateHoleSpacingMm * SeparateHoleSpacingMm * std::sqrt(3.0) / 2));
}

} // namespace

double maxHoleDistanceMm(const TargetFace& face)
{
    // Taking away half a hole diameter keeps the whole hole inside ring 1, not just its centre.
    return face.ringRadiusMm(1) - face.holeDiameterMm / 2;
}

std::vector<HolePosition> separateHoles(
    const TargetFace& face, int count, uint64_t seed, std::span<const HolePosition> keepClearOf)
{
    if (count < 0)
        throw std::invalid_argument("Anzahl der Löcher darf nicht negativ sein");
    if (count > packingLimit(face))
        refuse(count);
    RandomSource random(deriveSeed(seed, 10));
    std::vector<HolePosition> placed(keepClearOf.begin(), keepClearOf.end());
    addSeparate(face, count, random, placed);
    // Only the new holes are returned, because the first keepClearOf.size() entries are the copies
    // made above.
    return { placed.begin() + std::ptrdiff_t(keepClearOf.size()), placed.end() };
}

std::vector<HolePosition> holesWithOverlappingPair(
    const TargetFace& face, int count, uint64_t seed, std::span<const HolePosition> keepClearOf)
{
    if (count < 2)
        throw std::invalid_argument("Ein überlappendes Paar braucht mindestens zwei Löcher");
    RandomSource random(deriveSeed(seed, 11));
    std::vector<HolePosition> placed(keepClearOf.begin(), keepClearOf.end());
    const double reach = maxHoleDistanceMm(face);
    // Here the budget of tries covers the whole pair, not each hole.
    for (int tries = 0;; ++tries) {
        if (tries == TriesPerHole)
            refuse(count);
        const HolePosition first = randomHole(face, random);
        const double gap = random.uniform(OverlapMinMm, OverlapMaxMm);
        const HolePosition step = polarHole(gap, random.uniform(0, 360));
        // The second hole is the first moved by OverlapMinMm to OverlapMaxMm, so the two overlap
        // by construction and are never tested against each other's spacing.
        const HolePosition second { first.xMm + step.xMm, first.yMm + step.yMm };
        // Only the second hole needs the reach test, because randomHole already keeps the first
        // within reach.
        if (std::hypot(second.xMm, second.yMm) > reach || !clearOf(first, placed, SeparateHoleSpacingMm)
            || !clearOf(second, placed, SeparateHoleSpacingMm))
            continue;
        placed.push_back(first);
        placed.push_back(second);
        break;
    }
    // count ≥ 2 was checked, so count - 2 is never negative; the remaining holes must also clear
    // the pair, which is now in placed.
    addSeparate(face, count - 2, random, placed);
    return { placed.begin() + std::ptrdiff_t(keepClearOf.size()), placed.end() };
}

} // namespace riq::testgen
