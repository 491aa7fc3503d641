#include "DunkelBits.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace riq {

std::vector<uint64_t> DunkelBits(const Bitmap32& b, int schwelle)
{
    const std::size_t n = std::size_t(b.width()) * std::size_t(b.height());
    std::vector<uint64_t> bits((n + 63) / 64);
    const uint32_t* p = b.bits();
    const uint32_t grenze = uint32_t(schwelle) << 8;
    std::size_t w = 0;
#if defined(__SSE2__)
    // Sixteen pixels per step: the channels as 16-bit pairs (blue, red) and (green, alpha),
    // weighted and added pairwise by pmaddwd, compared, and the sixteen answers gathered into
    // bits by pmovmskb.
    const __m128i niedrig = _mm_set1_epi32(0x00FF00FF);
    const __m128i gewichtBR = _mm_set1_epi32(61 << 16 | 21);
    const __m128i gewichtGA = _mm_set1_epi32(174);
    const __m128i grenzeV = _mm_set1_epi32(int(grenze));
    auto dunkel4 = [&](const uint32_t* q) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i br = _mm_and_si128(px, niedrig);
        const __m128i ga = _mm_and_si128(_mm_srli_epi32(px, 8), niedrig);
        const __m128i summe = _mm_add_epi32(_mm_madd_epi16(br, gewichtBR), _mm_madd_epi16(ga, gewichtGA));
        return _mm_cmplt_epi32(summe, grenzeV);
    };
    for (; (w + 1) * 64 <= n; ++w) {
        const uint32_t* q = p + w * 64;
        uint64_t wort = 0;
        for (int k = 0; k < 4; ++k, q += 16) {
            const __m128i a = _mm_packs_epi32(dunkel4(q), dunkel4(q + 4));
            const __m128i c = _mm_packs_epi32(dunkel4(q + 8), dunkel4(q + 12));
            wort |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, c)))) << (16 * k);
        }
        bits[w] = wort;
    }
#endif
    for (; w < bits.size(); ++w) {
        const std::size_t anfang = w * 64, anzahl = std::min<std::size_t>(64, n - anfang);
        uint64_t wort = 0;
        for (std::size_t i = 0; i < anzahl; ++i) {
            const uint32_t c = p[anfang + i];
            wort |= uint64_t((61 * ((c >> 16) & 0xFF) + 174 * ((c >> 8) & 0xFF) + 21 * (c & 0xFF)) < grenze) << i;
        }
        bits[w] = wort;
    }
    return bits;
}

} // namespace riq
