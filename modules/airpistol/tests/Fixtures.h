#pragma once

// Small prepared pictures for the hit search: holes black on white paper.

#include "Bildvorbereitung.h"

#include <cmath>

namespace riq::test {

// Paints the pixels whose centres lie within r of (cx, cy) black: a pellet hole of a
// prepared picture (r = 26.6 for 4.5 mm at 300 dpi).
inline void loch(Bitmap32& b, double cx, double cy, double r = 26.6)
{
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < r)
                b.setPixel(x, y, lp::Schwarz);
}

} // namespace riq::test
