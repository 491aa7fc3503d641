#include "Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace riq {

Bitmap32::Bitmap32(int width, int height, uint32_t color)
{
    setSize(width, height, color);
}

bool Bitmap32::isValidSize(int64_t width, int64_t height)
{
    return width >= 0 && height >= 0 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

std::string Bitmap32::sizeError(int64_t width, int64_t height)
{
    return "Bildgröße ungültig: " + std::to_string(width) + " x " + std::to_string(height) + " Pixel";
}

void Bitmap32::checkSize(int64_t width, int64_t height)
{
    if (!isValidSize(width, height))
        throw std::length_error(sizeError(width, height));
}

void Bitmap32::setSize(int width, int height, uint32_t color)
{
    checkSize(width, height);
    std::vector<uint32_t> pixels(std::size_t(width) * std::size_t(height), color);
    m_pixels.swap(pixels);
    m_width = width;
    m_height = height;
}

uint32_t Bitmap32::pixel(int x, int y, uint32_t outside) const
{
    return contains(x, y) ? scanLine(y)[x] : outside;
}

void Bitmap32::setPixel(int x, int y, uint32_t color)
{
    if (contains(x, y))
        scanLine(y)[x] = color;
}

void Bitmap32::fill(uint32_t color)
{
    std::fill(m_pixels.begin(), m_pixels.end(), color);
}

void Bitmap32::fillRect(int x1, int y1, int x2, int y2, uint32_t color)
{
    const int left = std::max(x1, 0), right = std::min(x2, m_width);
    const int top = std::max(y1, 0), bottom = std::min(y2, m_height);
    if (left >= right)
        return;
    for (int y = top; y < bottom; ++y)
        std::fill(scanLine(y) + left, scanLine(y) + right, color);
}

// ---- quarter turns ----

// map(x, y) gives the index in the turned picture that source pixel (x, y) goes to.
template <class Map> void Bitmap32::quarterTurn(Bitmap32& dst, int newWidth, int newHeight, Map map) const
{
    std::vector<uint32_t> out(m_pixels.size());
    for (int y = 0; y < m_height; ++y) {
        const uint32_t* row = scanLine(y);
        for (int x = 0; x < m_width; ++x)
            out[map(x, y)] = row[x];
    }
    dst.m_pixels.swap(out);
    dst.m_width = newWidth;
    dst.m_height = newHeight;
}

void Bitmap32::Rotate90(Bitmap32& dst) const
{
    // Clockwise: (x, y) goes to (H − 1 − y, x) in a picture H wide.
    const std::size_t w = std::size_t(m_height);
    quarterTurn(dst, m_height, m_width, [&](int x, int y) { return std::size_t(x) * w + (w - 1 - std::size_t(y)); });
}

void Bitmap32::Rotate270(Bitmap32& dst) const
{
    // Counterclockwise: (x, y) goes to (y, W − 1 − x) in a picture H wide.
    const std::size_t w = std::size_t(m_height);
    const int last = m_width - 1;
    quarterTurn(dst, m_height, m_width, [&](int x, int y) { return std::size_t(last - x) * w + std::size_t(y); });
}

void Bitmap32::Rotate180(Bitmap32& dst) const
{
    if (&dst != this)
        dst = *this;
    std::reverse(dst.m_pixels.begin(), dst.m_pixels.end());
}

void Bitmap32::Rotate90()
{
    Rotate90(*this);
}
void Bitmap32::Rotate180()
{
    Rotate180(*this);
}
void Bitmap32::Rotate270()
{
    Rotate270(*this);
}

// ---- affine rotation ----

FloatPoint Bitmap32::rotatePoint(FloatPoint p, double angleDegrees, double cx, double cy)
{
    const double a = angleDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double x = p.x - cx, y = p.y - cy;
    return { cx + x * c + y * s, cy - x * s + y * c };
}

void Bitmap32::rotateInto(Bitmap32& dst, double angleDegrees, double cx, double cy) const
{
    if (empty() || dst.empty() || !std::isfinite(angleDegrees) || !std::isfinite(cx) || !std::isfinite(cy))
        return;
    if (&dst == this) {
        const Bitmap32 copy(*this);
        copy.rotateInto(dst, angleDegrees, cx, cy);
        return;
    }
    // Each target pixel centre is taken back through the inverse rotation (the transpose)
    // and picks the source pixel it falls in: nearest-neighbour sampling.
    const double a = angleDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    for (int y = 0; y < dst.m_height; ++y) {
        const double dy = y + 0.5 - cy;
        const double rowU = cx - s * dy, rowV = cy + c * dy;
        uint32_t* out = dst.scanLine(y);
        for (int x = 0; x < dst.m_width; ++x) {
            const double dx = x + 0.5 - cx;
            const double u = std::floor(rowU + c * dx), v = std::floor(rowV + s * dx);
            if (u >= 0 && v >= 0 && u < m_width && v < m_height)
                out[x] = scanLine(int(v))[int(u)];
        }
    }
}

Bitmap32 Bitmap32::rotated(double angleDegrees, double cx, double cy, int width, int height, uint32_t background) const
{
    Bitmap32 dst(width, height, background);
    rotateInto(dst, angleDegrees, cx, cy);
    return dst;
}

// ---- polygon fill ----

void Bitmap32::fillPolygon(std::span<const FloatPoint> vertices, uint32_t color)
{
    const std::vector<FloatPoint> contour(vertices.begin(), vertices.end());
    fillPolyPolygon(std::span(&contour, 1), color);
}

void Bitmap32::fillPolyPolygon(std::span<const std::vector<FloatPoint>> contours, uint32_t color)
{
    struct Edge {
        double x0, y0, x1, y1; // y0 < y1
    };
    std::vector<Edge> edges;
    double minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (const auto& contour : contours) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            FloatPoint a = contour[i], b = contour[(i + 1) % contour.size()];
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
                continue;
            if (a.y == b.y)
                continue; // horizontal edges never cross a scanline through pixel centres
            if (a.y > b.y)
                std::swap(a, b);
            edges.push_back({ a.x, a.y, b.x, b.y });
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, b.y);
        }
    }
    if (edges.empty() || empty())
        return;
    const int firstRow = int(std::clamp(std::ceil(minY - 0.5), 0.0, double(m_height)));
    const int endRow = int(std::clamp(std::ceil(maxY - 0.5), 0.0, double(m_height)));
    std::vector<double> crossings;
    for (int y = firstRow; y < endRow; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (const Edge& e : edges)
            if (yc >= e.y0 && yc < e.y1)
                crossings.push_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
        std::sort(crossings.begin(), crossings.end());
        uint32_t* row = scanLine(y);
        // Even-odd: the centre lies inside between crossing 2k and 2k + 1.
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const double from = std::clamp(std::ceil(crossings[k] - 0.5), 0.0, double(m_width));
            const double to = std::clamp(std::ceil(crossings[k + 1] - 0.5), 0.0, double(m_width));
            std::fill(row + int(from), row + std::max(int(from), int(to)), color);
        }
    }
}

// ---- block copy ----

void Bitmap32::Draw(int dstX, int dstY, const PixelRect& srcRect, const Bitmap32& src)
{
    // 64-bit arithmetic: rectangles far outside either picture must not overflow.
    int64_t left = std::max<int64_t>(srcRect.left, 0), top = std::max<int64_t>(srcRect.top, 0);
    int64_t right = std::min<int64_t>(srcRect.right, src.m_width);
    int64_t bottom = std::min<int64_t>(srcRect.bottom, src.m_height);
    int64_t x = int64_t(dstX) + (left - srcRect.left), y = int64_t(dstY) + (top - srcRect.top);
    if (x < 0) {
        left -= x;
        x = 0;
    }
    if (y < 0) {
        top -= y;
        y = 0;
    }
    right = std::min<int64_t>(right, left + (m_width - x));
    bottom = std::min<int64_t>(bottom, top + (m_height - y));
    if (left >= right || top >= bottom)
        return;
    const std::size_t count = std::size_t(right - left) * sizeof(uint32_t);
    const int rows = int(bottom - top);
    // Within one picture a block moved downwards must be copied from its last row up.
    const bool upwards = &src == this && y > top;
    for (int i = 0; i < rows; ++i) {
        const int r = upwards ? rows - 1 - i : i;
        std::memmove(scanLine(int(y) + r) + x, src.scanLine(int(top) + r) + left, count);
    }
}

void Bitmap32::Draw(int dstX, int dstY, const Bitmap32& src)
{
    Draw(dstX, dstY, PixelRect { 0, 0, src.m_width, src.m_height }, src);
}

} // namespace riq
