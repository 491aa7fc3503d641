#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace riq {

// Pieces of a module's result text that every module writes the same way.

// Distance (millimetres) and direction (degrees, 0 up, clockwise) of a hit.
struct PolarHit {
    double distanceMm = 0;
    double directionDeg = 0;
};

// The hit at integer pixel (hx, hy) seen from the exact centre (cx, cy) of a picture taken at
// `resolution` dots per inch, less the module's distance correction k in millimetres. A hit
// within 1/1000 pixel of the centre has direction 0; one on the centre's row 90 or 270.
PolarHit distanceAndDirection(double cx, double cy, int hx, int hy, int resolution, double k = 0);

// "NC:" + x + "/" + y and "NHD:" + d + "A:" + a, numbers rounded to two decimals and written
// with the locale's separator (so that under a comma locale the comma text quotes the item).
std::string ncItem(double x, double y);
std::string nhdItem(const PolarHit& hit);

// A completed call reports success exactly when its text ends with "OK".
bool endsWithOK(std::string_view text);

// Copies text into the caller's buffer of `length` characters plus the terminator, cutting it
// when it is longer; never writes past buffer[length]. Nothing happens without a buffer or
// with a negative length.
void writeResultBuffer(std::string_view text, char* buffer, std::int32_t length);

// The command text in the caller's buffer: up to the first zero, at most `length` characters.
std::string readCommandBuffer(const char* buffer, std::int32_t length);

} // namespace riq
