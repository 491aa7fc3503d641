#pragma once

#include "Bitmap32.h"
#include "TPoint.h"
#include "TScale.h"

#include <array>
#include <cstdint>
#include <vector>

namespace riq::lp {

// Turning a card picture into holes (black) on paper (white), and the circle outlines the
// module builds its masks and test rings from.

// Marker colours of the prepared picture; comparisons are on the whole word.
inline constexpr uint32_t Schwarz = 0xFF000000u; // hole pixel
inline constexpr uint32_t Weiss = 0xFFFFFFFFu; // paper pixel
inline constexpr uint32_t Blau = 0xFF0000FFu; // mask: outside the evaluated disc
inline constexpr uint32_t Rot = 0xFFFF0000u; // mask: ring zone; marking colour
inline constexpr uint32_t Gruen = 0xFF00FF00u; // marking of grid points
inline constexpr uint32_t Grau = 0xFFBFBFBFu; // scanner border, empty parts of an AOI

// A point in 16.16 fixed point.
struct TFixedPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// Each of red, green and blue plus a, clamped to 0 … 255; alpha kept.
uint32_t Lighten(uint32_t p, int a);

// The sum of the intensities of all pixels divided (integer division) by the pixel count less
// one. 0 for a picture of fewer than two pixels.
int AverageIntensity(const Bitmap32& b);

// 1000 points on the circle of radius r around c, in 16.16 fixed point, point i at the angle
// i × 2π / 1000 (x = sin, y = cos), halves to even.
std::vector<TFixedPoint> CreateCircleArray(double r, TPoint c);
// 1000 points on the ten circles of radius r, r − 5, …, r − 45 around c, 100 per circle.
std::vector<TPoint> CreateCircleArray2(int r, TPoint c);
// 100 points on the circle of radius r around c.
std::vector<TPoint> CreateOuterCircleArray(int r, TPoint c);

// The adaptive two-colour thresholding of a card picture, in place. cp is the target centre,
// aimRadius the radius of the aiming area (white in the mask), durchmesser the diameter of
// the outermost ring found by center (the ring zone reaches to 1.1 times its radius); typ
// chooses the sample size and the thresholds. Pixels outside the ring zone keep their colours.
// Throws only what scale throws ("resolution not set!").
void zweifarbig(Bitmap32& bild, TPoint cp, int aimRadius, int durchmesser, int typ, const TScale& scale);

// The darkening of the aiming area that zweifarbig applies: the total shift (0 or a negative
// multiple of 4) that brings the average intensity of the sample to 30 or less, and that
// average.
struct TAbdunkelung {
    int shift = 0;
    int m = 0;
};
TAbdunkelung abdunkeln(const Bitmap32& sample);
// abdunkeln of the sample that rect cuts from the picture, parts outside the picture black,
// read in place.
TAbdunkelung abdunkelnImBild(const Bitmap32& bild, const PixelRect& rect);

// The majority filter, in place: every pixel from index width + 1 to width × (height − 1) − 10
// (linear indices, so the first and last columns see across the row ends) becomes black when
// at least 5 of its 8 neighbours are exactly black, white otherwise.
void glaetten(Bitmap32& bild);
// Two passes of glaetten, with the same result, in one sweep over black flags.
void glaettenZweimal(Bitmap32& bild);

// zweifarbig followed by two passes of glaetten, with the same result, in one sweep: the
// picture is read once into black flags (a bit per pixel), smoothed twice on the bits and
// written once. The preparation of the hit search; when kopie is given, it becomes a copy of
// the prepared picture, written in the same sweep (the hit search's working copy).
void vorbereiten(
    Bitmap32& bild, TPoint cp, int aimRadius, int durchmesser, int typ, const TScale& scale, Bitmap32* kopie = nullptr);

} // namespace riq::lp
