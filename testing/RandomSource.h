#pragma once

#include <cstdint>

namespace riq::testgen {

// A small seeded random source (xoshiro256** seeded through splitmix64) with its own uniform
// and normal distributions. The standard library's distributions differ between library
// versions; this one gives the same picture for the same seed on every build.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed);

    uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [low, high).
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    // Standard normal (Box–Muller; the second value of each pair is kept for the next call).
    double normal();

private:
    uint64_t m_state[4];
    double m_spare = 0;
    bool m_hasSpare = false;
};

// A seed derived from a base seed and a purpose, so that independent parts of one picture
// (texture, noise, hole edges) do not share a sequence.
uint64_t deriveSeed(uint64_t seed, uint64_t purpose);

} // namespace riq::testgen
