#include "TSchwarzSicht.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace riq::lp {

TSchwarzSicht::TSchwarzSicht(const Bitmap32& bild)
    : m_width(bild.width())
    , m_height(bild.height())
    , m_bits((bild.pixels().size() + 63) / 64, 0)
{
    const uint32_t* p = bild.bits();
    const std::size_t n = bild.pixels().size();
    std::size_t wort = 0;
#if defined(__SSE2__)
    // Sixteen pixels per step, compared at once and their answers gathered into bits by
    // pmovmskb, so the picture is read once at the speed of memory.
    const __m128i schwarz = _mm_set1_epi32(int(0xFF000000u));
    auto schwarz4 = [&](const uint32_t* q) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), schwarz);
    };
    for (; (wort + 1) * 64 <= n; ++wort) {
        const uint32_t* q = p + wort * 64;
        uint64_t bits = 0;
        for (int k = 0; k < 4; ++k, q += 16) {
            const __m128i a = _mm_packs_epi32(schwarz4(q), schwarz4(q + 4));
            const __m128i c = _mm_packs_epi32(schwarz4(q + 8), schwarz4(q + 12));
            bits |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, c)))) << (16 * k);
        }
        m_bits[wort] = bits;
    }
#endif
    for (; wort < m_bits.size(); ++wort) {
        const std::size_t von = wort * 64, bis = std::min(n, von + 64);
        uint64_t bits = 0;
        for (std::size_t i = von; i < bis; ++i)
            bits |= uint64_t(p[i] == 0xFF000000u) << (i - von);
        m_bits[wort] = bits;
    }
}

} // namespace riq::lp
