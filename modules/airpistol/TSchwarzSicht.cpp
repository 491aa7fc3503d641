#include "TSchwarzSicht.h"

#include <algorithm>

namespace riq::lp {

TSchwarzSicht::TSchwarzSicht(const Bitmap32& bild)
    : m_width(bild.width())
    , m_height(bild.height())
    , m_bits((bild.pixels().size() + 63) / 64, 0)
{
    const uint32_t* p = bild.bits();
    const std::size_t n = bild.pixels().size();
    // A word at a time in a register: the picture is read once at the speed of memory.
    for (std::size_t wort = 0; wort < m_bits.size(); ++wort) {
        const std::size_t von = wort * 64, bis = std::min(n, von + 64);
        uint64_t bits = 0;
        for (std::size_t i = von; i < bis; ++i)
            bits |= uint64_t(p[i] == 0xFF000000u) << (i - von);
        m_bits[wort] = bits;
    }
}

} // namespace riq::lp
