#pragma once

#include "Bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace riq::testgen {

// What a scanner adds to the printed card, on a grey picture of float levels (0 … 255) stored
// row after row. The generator renders at float precision and quantises once, at the end.

// A level picture: width × height values, rows from the top.
struct LevelPicture {
    int width = 0;
    int height = 0;
    std::vector<float> levels;
    float& at(int x, int y) { return levels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The grey picture a scanner delivers: every level rounded and clamped to 0 … 255, opaque.
Bitmap32 quantise(const LevelPicture& levels);

// Gaussian blur with standard deviation sigma (pixels), separable, edges continued by their
// last value. sigma ≤ 0 does nothing.
void gaussianBlur(LevelPicture& picture, double sigma);

// Adds independent Gaussian noise of standard deviation sigma to every pixel. sigma ≤ 0 does
// nothing.
void addNoise(LevelPicture& picture, double sigma, uint64_t seed);

// A slowly varying offset in −amplitude … amplitude: random values on a coarse grid, smoothly
// interpolated (the uneven lid and lighting of a scanner).
class SmoothTexture {
public:
    SmoothTexture(int width, int height, double amplitude, uint64_t seed, int cell = 48);
    double at(int x, int y) const;

private:
    int m_cell;
    int m_columns;
    std::vector<double> m_grid;
};

} // namespace riq::testgen
