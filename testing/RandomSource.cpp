/*
 * Implements a seeded xoshiro256** generator whose four state words come from successive
 * splitmix64 outputs of the seed, along with uniform and normal draws and derived seeds. normal()
 * keeps a spare value between calls, so the order of normal and uniform calls shapes the sequence.
 */
#include "RandomSource.h"

#include <cmath>
#include <numbers>

namespace riq::testgen {

namespace {

uint64_t splitmix64(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

RandomSource::RandomSource(uint64_t seed)
{
    // splitmix64 advances seed on each call, so the four state words come out different.
    for (uint64_t& s : m_state)
        s = splitmix64(seed);
}

uint64_t RandomSource::next()
{
    const uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

double RandomSource::uniform()
{
    // The top 53 bits scaled by 2⁻⁵³ fill a double's mantissa exactly, giving multiples of 2⁻⁵³
    // from 0 to just below 1.
    return double(next() >> 11) * 0x1.0p-53;
}

double RandomSource::normal()
{
    if (m_hasSpare) {
        m_hasSpare = false;
        return m_spare;
    }
    const double u = 1.0 - uniform(); // (0, 1]: log stays finite
    const double v = uniform();
    const double radius = std::sqrt(-2.0 * std::log(u));
    m_spare = radius * std::sin(2 * std::numbers::pi * v);
    // The sine value is saved for the next call, so every second call uses no new draws.
    m_hasSpare = true;
    return radius * std::cos(2 * std::numbers::pi * v);
}

uint64_t deriveSeed(uint64_t seed, uint64_t purpose)
{
    // Purpose is mixed into the seed before splitmix64, so each purpose gets its own seed from the
    // same base.
    uint64_t x = seed ^ (purpose * 0xD1B54A32D192ED03ull);
    return splitmix64(x);
}

} // namespace riq::testgen
