#pragma once

// Helpers the files of the re-measurement share (it is split into the holes' fit and the
// card's hits); not part of any interface.

#include "Bitmap32.h"
#include "ResultText.h"

#include <cmath>
#include <numbers>

namespace riq::nachmessung {

constexpr double Pi = std::numbers::pi;

// Whether p lies on the picture or within rand of it: anything farther has nothing to measure,
// and its pixel index would not even fit an int.
inline bool BeimBild(const Bitmap32& bild, FloatPoint p, double rand)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x > -rand && p.y > -rand && p.x < bild.width() + rand
        && p.y < bild.height() + rand;
}

} // namespace riq::nachmessung
