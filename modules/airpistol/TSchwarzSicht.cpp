#include "TSchwarzSicht.h"

namespace riq::lp {

TSchwarzSicht::TSchwarzSicht(const Bitmap32& bild)
    : m_width(bild.width())
    , m_height(bild.height())
    , m_bits((bild.pixels().size() + 63) / 64, 0)
{
    const uint32_t* p = bild.bits();
    const std::size_t n = bild.pixels().size();
    for (std::size_t i = 0; i < n; ++i)
        m_bits[i / 64] |= uint64_t(p[i] == 0xFF000000u) << (i % 64);
}

} // namespace riq::lp
