/*
 * Simulates scanner effects on a float grey picture and turns it into an 8-bit bitmap at the end.
 * Blur runs as two one-dimensional passes of a normalised Gaussian kernel, first along rows and
 * then along columns. Noise adds seeded normal values to each pixel, and SmoothTexture fixes a
 * random grid up front and interpolates it on each lookup. Levels may leave 0 … 255 at any step
 * until quantise rounds and clamps them once.
 */
#include "PictureEffects.h"

#include "RandomSource.h"

#include <algorithm>
#include <cmath>

namespace riq::testgen {

Bitmap32 quantise(const LevelPicture& levels)
{
    Bitmap32 picture(levels.width, levels.height);
    uint32_t* out = picture.bits();
    for (const float v : levels.levels) {
        // The level is rounded to the nearest integer and then clamped, so 255.6 gives 255 and
        // -3.2 gives 0; the grey value fills all three colour channels of an opaque pixel.
        const auto g = uint32_t(std::clamp(std::lround(v), 0L, 255L));
        *out++ = 0xFF000000u | g << 16 | g << 8 | g;
    }
    return picture;
}

namespace {

// One pass of a 1-D kernel along rows (step 1) or columns (step width).
void convolve(LevelPicture& p, std::span<const double> kernel, bool alongRows)
{
    const int radius = int(kernel.size() / 2);
    const int lines = alongRows ? p.height : p.width;
    const int length = alongRows ? p.width : p.height;
    const std::size_t step = alongRows ? 1 : std::size_t(p.width);
    // Each line is copied out first, so the kernel reads only unblurred values while the results
    // overwrite the picture in place.
    std::vector<float> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        float* first = p.levels.data() + (alongRows ? std::size_t(l) * std::size_t(p.width) : std::size_t(l));
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = first[std::size_t(i) * step];
        for (int i = 0; i < length; ++i) {
            double sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += kernel[std::size_t(k + radius)] * line[std::size_t(std::clamp(i + k, 0, length - 1))];
            first[std::size_t(i) * step] = float(sum);
        }
    }
}

double smoothStep(double t)
{
    // The slope is zero at 0 and 1, so the interpolated texture shows no creases along the grid
    // lines.
    return t * t * (3 - 2 * t);
}

} // namespace

void gaussianBlur(LevelPicture& picture, double sigma)
{
    // The negated test also returns for a NaN sigma.
    if (!(sigma > 0) || picture.levels.empty())
        return;
    // Three sigma on each side holds nearly all of the kernel's weight; sigma 1.2 gives radius 4
    // and 9 taps, and even tiny sigmas get radius 1.
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<double> kernel(std::size_t(2 * radius + 1));
    double sum = 0;
    for (int k = -radius; k <= radius; ++k)
        sum += kernel[std::size_t(k + radius)] = std::exp(-0.5 * k * k / (sigma * sigma));
    for (double& k : kernel)
        k /= sum;
    convolve(picture, kernel, true);
    convolve(picture, kernel, false);
}

void addNoise(LevelPicture& picture, double sigma, uint64_t seed)
{
    if (!(sigma > 0))
        return;
    // Noise follows the pixel order, so a seed gives the same noise only for a picture of the same
    // size.
    RandomSource random(seed);
    for (float& v : picture.levels)
        v += float(sigma * random.normal());
}

SmoothTexture::SmoothTexture(int width, int height, double amplitude, uint64_t seed, int cell)
    : m_cell(std::max(1, cell))
    , m_columns(width / m_cell + 2)
{
    RandomSource random(seed);
    const int rows = height / m_cell + 2;
    m_grid.resize(std::size_t(m_columns) * std::size_t(rows));
    for (double& g : m_grid)
        g = random.uniform(-amplitude, amplitude);
}

double SmoothTexture::at(int x, int y) const
{
    const int gx = x / m_cell, gy = y / m_cell;
    // fx and fy are the position within the cell, from 0 at its left or top edge, eased by
    // smoothStep; at a grid point the result is exactly that grid value.
    const double fx = smoothStep(double(x % m_cell) / m_cell), fy = smoothStep(double(y % m_cell) / m_cell);
    const auto g = [&](int cx, int cy) { return m_grid[std::size_t(cy) * std::size_t(m_columns) + std::size_t(cx)]; };
    const double top = g(gx, gy) + (g(gx + 1, gy) - g(gx, gy)) * fx;
    const double bottom = g(gx, gy + 1) + (g(gx + 1, gy + 1) - g(gx, gy + 1)) * fx;
    return top + (bottom - top) * fy;
}

} // namespace riq::testgen
