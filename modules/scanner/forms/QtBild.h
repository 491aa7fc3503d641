#pragma once

#include "Bitmap32.h"

#include <QImage>

namespace riq::scanner {

// The scanned picture as Qt shows it (opaque, a copy of its own); a null image for an empty one.
QImage qtBild(const Bitmap32& bild);

} // namespace riq::scanner
