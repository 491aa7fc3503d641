#include "DunkelBits.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace riq {

namespace {

// One bit per pixel from a question asked of each pixel: eins(c) for one pixel and, with SSE2,
// vier(q) for the four pixels at q at once, as lanes of all ones for yes. Sixteen pixels a
// step: four answers packed to bytes and gathered into bits by pmovmskb, so the picture is
// read once at the speed of memory.
template <class Eins, class Vier> std::vector<uint64_t> PixelBits(const Bitmap32& b, Eins eins, [[maybe_unused]] Vier vier)
{
    const std::size_t n = std::size_t(b.width()) * std::size_t(b.height());
    std::vector<uint64_t> bits((n + 63) / 64);
    const uint32_t* p = b.bits();
    std::size_t w = 0;
#if defined(__SSE2__)
    for (; (w + 1) * 64 <= n; ++w) {
        const uint32_t* q = p + w * 64;
        uint64_t wort = 0;
        for (int k = 0; k < 4; ++k, q += 16) {
            const __m128i a = _mm_packs_epi32(vier(q), vier(q + 4));
            const __m128i c = _mm_packs_epi32(vier(q + 8), vier(q + 12));
            wort |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, c)))) << (16 * k);
        }
        bits[w] = wort;
    }
#endif
    for (; w < bits.size(); ++w) {
        const std::size_t anfang = w * 64, anzahl = std::min<std::size_t>(64, n - anfang);
        uint64_t wort = 0;
        for (std::size_t i = 0; i < anzahl; ++i)
            wort |= uint64_t(eins(p[anfang + i])) << i;
        bits[w] = wort;
    }
    return bits;
}

} // namespace

std::vector<uint64_t> DunkelBits(const Bitmap32& b, int schwelle)
{
    const uint32_t grenze = uint32_t(schwelle) << 8;
    auto eins = [grenze](uint32_t c) {
        return (61 * ((c >> 16) & 0xFF) + 174 * ((c >> 8) & 0xFF) + 21 * (c & 0xFF)) < grenze;
    };
#if defined(__SSE2__)
    const __m128i grenzeV = _mm_set1_epi32(int(grenze));
    auto vier = [&](const uint32_t* q) { return _mm_cmplt_epi32(Intensitaet256x4(q), grenzeV); };
#else
    auto vier = nullptr;
#endif
    return PixelBits(b, eins, vier);
}

std::vector<uint64_t> SchwarzBits(const Bitmap32& b)
{
    auto eins = [](uint32_t c) { return c == 0xFF000000u; };
#if defined(__SSE2__)
    const __m128i schwarz = _mm_set1_epi32(int(0xFF000000u));
    auto vier = [&](const uint32_t* q) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), schwarz);
    };
#else
    auto vier = nullptr;
#endif
    return PixelBits(b, eins, vier);
}

} // namespace riq
