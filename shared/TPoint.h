#pragma once

namespace riq {

// A whole-pixel position: x to the right, y downwards.
struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

} // namespace riq
