#pragma once

// Qt side of the developer window; included only inside this folder and its tests.

#include "Bitmap32.h"

#include <QImage>

namespace riq {

// The picture as a QImage of its own (Format_RGB32), converted in one bulk operation: the
// words 0xAARRGGBB are already Qt's ARGB32 layout, and alpha is dropped so that marker colours
// and half-transparent areas of interest show as the colours they are. An empty picture gives
// a null image.
QImage werkbankBild(const Bitmap32& bitmap);

} // namespace riq
