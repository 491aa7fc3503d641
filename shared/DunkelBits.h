#pragma once

#include "Bitmap32.h"

#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace riq {

// One bit per pixel, row after row (pixel i is bit i % 64 of word i / 64): 1 where the
// intensity (Bitmap32::Intensity) is below schwelle. The target searches test rings of
// samples around thousands of points; an eighth of a byte a pixel keeps that in the caches.
std::vector<uint64_t> DunkelBits(const Bitmap32& b, int schwelle);

// The same layout: 1 where the pixel is exactly black (0xFF000000).
std::vector<uint64_t> SchwarzBits(const Bitmap32& b);

#if defined(__SSE2__)
// Bitmap32::Intensity of the four pixels at q before its final >> 8, as 32-bit lanes: the
// channels as 16-bit pairs (blue, red) and (green, alpha), weighted and added by pmaddwd.
inline __m128i Intensitaet256x4(const uint32_t* q)
{
    const __m128i niedrig = _mm_set1_epi32(0x00FF00FF);
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i br = _mm_and_si128(px, niedrig);
    const __m128i ga = _mm_and_si128(_mm_srli_epi32(px, 8), niedrig);
    return _mm_add_epi32(
        _mm_madd_epi16(br, _mm_set1_epi32(61 << 16 | 21)), _mm_madd_epi16(ga, _mm_set1_epi32(174)));
}
#endif

} // namespace riq
