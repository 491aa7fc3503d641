#pragma once

// Qt side of the developer window; included only inside this folder and its tests.

#include <QImage>

#include <cstdint>

namespace riq::lp {

// The picture of width × height words 0xAARRGGBB (rows from the top) as a QImage of its own
// (Format_RGB32), converted in one bulk operation: the words are already Qt's ARGB32 layout,
// and alpha is dropped so that marker colours and half-transparent areas of interest show as
// the colours they are. No pixels or an empty size give a null image.
QImage werkbankBild(const uint32_t* pixels, int width, int height);

} // namespace riq::lp
