#pragma once

#include "Bitmap32.h"

#include <cstdint>
#include <vector>

namespace riq {

// One bit per pixel, row after row (pixel i is bit i % 64 of word i / 64): 1 where the
// intensity (Bitmap32::Intensity) is below schwelle. The target searches test rings of
// samples around thousands of points; an eighth of a byte a pixel keeps that in the caches.
std::vector<uint64_t> DunkelBits(const Bitmap32& b, int schwelle);

// The same layout: 1 where the pixel is exactly black (0xFF000000).
std::vector<uint64_t> SchwarzBits(const Bitmap32& b);

} // namespace riq
