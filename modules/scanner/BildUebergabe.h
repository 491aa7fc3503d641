#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"

#include <cstddef>

namespace riq::scanner {

// A scan counts as delivered only when its picture stream holds more than 1000 bytes; a
// smaller one is a failed scan, whatever the device said.
bool genugBildDaten(size_t bytes);

// Hands a scanned picture to the host through its image handle as a 32-bit BMP. False, with
// the host's picture untouched, when there is no handle, the picture is empty, its BMP stream
// is 1000 bytes or less, or the host refuses the bytes.
bool bildUebergeben(const Bitmap32& bild, RiqImage* image);

} // namespace riq::scanner
