#pragma once

#include "Bitmap32.h"

namespace riq::lg {

// The first stage of a strip evaluation: the angle of the strip's left paper edge, and the
// straightening of a strip that lies more than a few degrees off.

inline constexpr const char* StreifenNichtErfassbar = "Streifen nicht erfassbar !";

// The angle of the left paper edge in degrees: 0 when the edge runs straight down, −a when it
// runs down to the right by a degrees, −180 + a when it runs down to the left by a. It is
// measured on 200 rows of the middle band (the first pixel brighter than 190 from x = 10 on),
// samples paired 99 apart. A band without any bright pixel measures 0. Throws
// std::runtime_error with StreifenNichtErfassbar when the strip is lower than 800 rows (the
// rows cannot be spaced), when rows of the band hold no bright pixel, and when the pairs
// disagree (standard deviation of their run in x per row above 0.15).
double Streifenwinkel(const Bitmap32& strip);

// The size of a width × height picture turned by angle degrees (positive counterclockwise)
// about its centre, rounded halves to even. False, with both sizes −1, for an empty size or a
// size that turns into less than one pixel.
bool Drehgroesse(int width, int height, double angle, int& newWidth, int& newHeight);

// Draws source turned by angle degrees (positive counterclockwise) about (cx, cy) into target,
// with nearest-neighbour sampling; source and target share one coordinate system, so (cx, cy)
// (the target's centre, as the straightening passes it) is a point of the source too. Target
// pixels that no source pixel reaches keep their colour.
void Drehen(const Bitmap32& source, Bitmap32& target, float angle, double cx, double cy);

// The paper's bounding box: each edge the rounded mean of up to 20 samples of the first pixel
// brighter than 190 and darker than 255 met from that side. Every sampled pixel is painted
// opaque green. An edge without a sample keeps the picture's edge.
PixelRect Papierrahmen(Bitmap32& bitmap);

// The straightening stage: measures the strip angle and, when the strip lies turned clockwise
// (its edge runs down to the left) or more than 4 degrees counterclockwise, turns it upright and
// crops it to the paper.
// Throws as Streifenwinkel does. Returns the angle measured.
double Geradestellen(Bitmap32& strip);

} // namespace riq::lg
