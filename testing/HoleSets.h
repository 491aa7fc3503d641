#pragma once

#include "TargetFace.h"
#include "TargetGenerator.h"

#include <cstdint>
#include <span>
#include <vector>

namespace riq::testgen {

// Typical hole sets for tests and benchmarks. Holes lie anywhere from the ten to the outer
// rings: the distance from the centre is uniform between 0 and the largest distance at which
// the whole hole stays inside ring 1, the direction uniform. The same seed gives the same set.

// The smallest distance between the centres of two separate holes.
inline constexpr double SeparateHoleSpacingMm = 6.0;
// The centre distance of an overlapping pair, from … to.
inline constexpr double OverlapMinMm = 2.0;
inline constexpr double OverlapMaxMm = 4.0;

// The largest centre distance from the target centre at which a hole lies inside ring 1.
double maxHoleDistanceMm(const TargetFace& face);

// count holes, each at least SeparateHoleSpacingMm from every other and from every hole of
// keepClearOf (those are not part of the answer). Throws std::invalid_argument when count is
// negative or so large that the holes cannot be placed.
std::vector<HolePosition> separateHoles(
    const TargetFace& face, int count, uint64_t seed, std::span<const HolePosition> keepClearOf = {});

// count holes (count ≥ 2): one pair whose centres are OverlapMinMm to OverlapMaxMm apart (the
// first two holes of the answer), the others separate as in separateHoles, also from the pair.
// Throws std::invalid_argument as separateHoles does, and for count < 2.
std::vector<HolePosition> holesWithOverlappingPair(
    const TargetFace& face, int count, uint64_t seed, std::span<const HolePosition> keepClearOf = {});

} // namespace riq::testgen
