/*
 * Holds the stroke shapes of the digits 0 to 9 as polylines in a unit box. They are turned into
 * straight strokes once, on first use, kept in a static table and handed out as spans.
 */
#include "StrokeDigits.h"

#include <array>
#include <vector>

namespace riq::testgen {

namespace {

struct Point {
    double x, y;
};

// Polylines turned into strokes, so digits are written the way one would draw them.
std::vector<Stroke> polylines(std::initializer_list<std::initializer_list<Point>> lines)
{
    // Each polyline of n points gives n − 1 strokes, and separate polylines are never joined. The
    // three points of the "1" give two strokes; a polyline with one point gives none.
    std::vector<Stroke> strokes;
    for (const auto& line : lines) {
        const Point* previous = nullptr;
        for (const Point& p : line) {
            if (previous)
                strokes.push_back({ previous->x, previous->y, p.x, p.y });
            // Points into the initializer list, which lives for the whole call.
            previous = &p;
        }
    }
    return strokes;
}

const std::array<std::vector<Stroke>, 10>& allDigits()
{
    // Built on the first call only, so the returned spans stay valid for the rest of the program.
    // The index is the digit, so entry 0 is the closed outline of the "0".
    static const std::array<std::vector<Stroke>, 10> digits = {
        polylines({ { { 0.3, 0 }, { 0.7, 0 }, { 1, 0.2 }, { 1, 0.8 }, { 0.7, 1 }, { 0.3, 1 }, { 0, 0.8 }, { 0, 0.2 },
            { 0.3, 0 } } }),
        polylines({ { { 0.2, 0.25 }, { 0.6, 0 }, { 0.6, 1 } } }),
        polylines({ { { 0, 0.2 }, { 0.3, 0 }, { 0.7, 0 }, { 1, 0.2 }, { 1, 0.4 }, { 0, 1 }, { 1, 1 } } }),
        polylines({ { { 0, 0.1 }, { 0.3, 0 }, { 0.75, 0 }, { 1, 0.15 }, { 1, 0.35 }, { 0.75, 0.48 }, { 0.35, 0.48 } },
            { { 0.75, 0.48 }, { 1, 0.62 }, { 1, 0.85 }, { 0.75, 1 }, { 0.3, 1 }, { 0, 0.9 } } }),
        polylines({ { { 0.75, 1 }, { 0.75, 0 }, { 0, 0.7 }, { 1, 0.7 } } }),
        polylines({ { { 0.95, 0 }, { 0.1, 0 }, { 0.05, 0.45 }, { 0.6, 0.4 }, { 0.95, 0.55 }, { 1, 0.8 }, { 0.75, 1 },
            { 0.3, 1 }, { 0, 0.88 } } }),
        polylines({ { { 0.9, 0.05 }, { 0.5, 0 }, { 0.15, 0.15 }, { 0, 0.5 }, { 0, 0.8 }, { 0.25, 1 }, { 0.75, 1 },
            { 1, 0.8 }, { 1, 0.6 }, { 0.75, 0.45 }, { 0.3, 0.45 }, { 0, 0.6 } } }),
        polylines({ { { 0, 0 }, { 1, 0 }, { 0.4, 1 } } }),
        polylines({ { { 0.3, 0 }, { 0.7, 0 }, { 0.9, 0.12 }, { 0.9, 0.34 }, { 0.7, 0.47 }, { 0.3, 0.47 }, { 0.1, 0.34 },
                        { 0.1, 0.12 }, { 0.3, 0 } },
            { { 0.3, 0.47 }, { 0, 0.62 }, { 0, 0.87 }, { 0.25, 1 }, { 0.75, 1 }, { 1, 0.87 }, { 1, 0.62 },
                { 0.7, 0.47 } } }),
        polylines({ { { 0.1, 0.95 }, { 0.5, 1 }, { 0.85, 0.85 }, { 1, 0.5 }, { 1, 0.2 }, { 0.75, 0 }, { 0.25, 0 },
            { 0, 0.2 }, { 0, 0.4 }, { 0.25, 0.55 }, { 0.7, 0.55 }, { 1, 0.4 } } }),
    };
    return digits;
}

} // namespace

std::span<const Stroke> digitStrokes(int digit)
{
    // Anything outside 0 … 9 gives an empty span, not an error.
    if (digit < 0 || digit > 9)
        return {};
    return allDigits()[std::size_t(digit)];
}

} // namespace riq::testgen
