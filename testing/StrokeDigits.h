#pragma once

#include <span>

namespace riq::testgen {

// A straight stroke of a digit in its unit box: x 0 … 1 to the right, y 0 … 1 downwards.
struct Stroke {
    double x0, y0, x1, y1;
};

// The strokes of a plain upright digit 0 … 9 (an empty span for anything else). Printed ring
// numbers are drawn from these, away from the places where the orientation digit is searched,
// so that they look like a card's numbers without ever competing with that digit.
std::span<const Stroke> digitStrokes(int digit);

} // namespace riq::testgen
