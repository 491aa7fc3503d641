#pragma once

#include "Bitmap32.h"

#include <cstdint>
#include <vector>

namespace riq::lp {

// The single-hit search's view picture reduced to what the search reads of it: which pixels
// are still exactly black. The view starts as a copy of the prepared picture and gets the
// search's marks (scored pixels in their error colours, found hits crossed in red, grid points
// in green); only whether a pixel is black decides anything. A bit per pixel instead of a
// second picture of 16 MB, for a run whose view nobody looks at.
class TSchwarzSicht {
public:
    // Black where bild is exactly black (0xFF000000).
    explicit TSchwarzSicht(const Bitmap32& bild);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Black (0xFF000000) for a black pixel, white for any other colour, outside beyond the
    // picture: the answer Bitmap32::pixel gives on the view for every question the search asks.
    uint32_t pixel(int x, int y, uint32_t outside) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return outside;
        const std::size_t i = std::size_t(y) * std::size_t(m_width) + std::size_t(x);
        return (m_bits[i / 64] >> (i % 64)) & 1u ? 0xFF000000u : 0xFFFFFFFFu;
    }
    // The pixel takes color: black stays black, every other colour is not black. Outside the
    // picture nothing happens.
    void setPixel(int x, int y, uint32_t color)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        const std::size_t i = std::size_t(y) * std::size_t(m_width) + std::size_t(x);
        const uint64_t bit = uint64_t(1) << (i % 64);
        m_bits[i / 64] = color == 0xFF000000u ? m_bits[i / 64] | bit : m_bits[i / 64] & ~bit;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint64_t> m_bits;
};

} // namespace riq::lp
