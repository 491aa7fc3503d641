#pragma once

#include "Bitmap32.h"
#include "GroundTruth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace riq::testgen::probe {

// Looks at a generated picture from the outside, through its ground truth only: where a point
// of the upright card (mm from the centre) lies in the final picture, and what is there.

inline constexpr double PxPerMm = 300.0 / 25.4;

// The card vector turned by the skew (clockwise) and by the quarter turns (clockwise each),
// added to the true centre.
inline FloatPoint cardToPicture(const GroundTruth& t, double xMm, double yMm)
{
    const double a = t.skewDegrees * std::numbers::pi / 180;
    double vx = (xMm * std::cos(a) - yMm * std::sin(a)) * PxPerMm;
    double vy = (xMm * std::sin(a) + yMm * std::cos(a)) * PxPerMm;
    for (int i = 0; i < t.quarterTurns; ++i) {
        const double x = vx;
        vx = -vy;
        vy = x;
    }
    return { t.centrePx.x + vx, t.centrePx.y + vy };
}

inline int levelAt(const Bitmap32& b, FloatPoint p)
{
    return Bitmap32::Intensity(b.pixel(int(std::floor(p.x)), int(std::floor(p.y))));
}

// The darkest and brightest intensity of the 3 × 3 pixels around p.
struct Range {
    int low = 255;
    int high = 0;
};
inline Range rangeAround(const Bitmap32& b, FloatPoint p)
{
    Range r;
    const int cx = int(std::floor(p.x)), cy = int(std::floor(p.y));
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x) {
            const int v = Bitmap32::Intensity(b.pixel(x, y));
            r.low = std::min(r.low, v);
            r.high = std::max(r.high, v);
        }
    return r;
}

} // namespace riq::testgen::probe
