/*
 * Turns polygons into pixels in two ways. TPolygonZeilen fills by the even-odd rule and stores the
 * covered pixels of each row as runs. fillPolygonAA blends a fill colour by the part of each pixel
 * the polygon covers. Both first reduce the polygon with kanten to downward-pointing,
 * non-horizontal edges. They then intersect these with horizontal sample lines, sort the crossings
 * and pair them. The file also holds plain red drawing helpers for crosses, ellipses and circles.
 */
#include "Zeichnen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace riq::lp {

namespace {

// Oriented so that y0 < y1. With this order, the half-open test y0 ≤ yc < y1 counts a shared
// vertex for only one of the two edges meeting there.
struct Kante {
    double x0, y0, x1, y1; // y0 < y1
};

// The non-horizontal edges of a closed polygon, each pointing downwards.
std::vector<Kante> kanten(std::span<const FloatPoint> polygon, double& minY, double& maxY)
{
    std::vector<Kante> result;
    minY = HUGE_VAL;
    maxY = -HUGE_VAL;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        FloatPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) || a.y == b.y)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        result.push_back({ a.x, a.y, b.x, b.y });
        minY = std::min(minY, a.y);
        maxY = std::max(maxY, b.y);
    }
    return result;
}

// Per-channel rounded blend of vorn over hinten, weighted a/255. Example: h = 0, v = 255 and a =
// 128 give (32640 + 127) / 255 = 128. The result is always opaque.
uint32_t mische(uint32_t hinten, uint32_t vorn, unsigned a)
{
    auto kanal = [&](int shift) {
        const unsigned h = (hinten >> shift) & 0xFF, v = (vorn >> shift) & 0xFF;
        return ((v * a + h * (255 - a) + 127) / 255) << shift;
    };
    return 0xFF000000u | kanal(16) | kanal(8) | kanal(0);
}

} // namespace

TPolygonZeilen::TPolygonZeilen(std::span<const FloatPoint> polygon, int width, int height)
{
    double minY = 0, maxY = 0;
    const std::vector<Kante> edges = kanten(polygon, minY, maxY);
    if (edges.empty() || width <= 0 || height <= 0)
        return;
    // Row y counts when its centre y + 0.5 lies in [minY, maxY). Example: minY 2.3 gives ceil(1.8)
    // = 2, while minY 2.6 gives 3, because centre 2.5 < 2.6. Likewise maxY 7.5 gives end 7, so row
    // 7 with centre 7.5 is left out.
    m_erste = int(std::clamp(std::ceil(minY - 0.5), 0.0, double(height)));
    m_ende = int(std::clamp(std::ceil(maxY - 0.5), 0.0, double(height)));
    if (m_ende <= m_erste) {
        // With no rows, m_start stays empty. laeufe then returns early for every y and never reads
        // it.
        m_erste = m_ende = 0;
        return;
    }
    // Crossings per row, each edge entered only into the rows whose centre line it crosses.
    std::vector<std::vector<double>> kreuzungen(std::size_t(m_ende - m_erste));
    for (const Kante& e : edges) {
        const int von = std::max(m_erste, int(std::clamp(std::ceil(e.y0 - 0.5), 0.0, double(height))));
        const int bis = std::min(m_ende, int(std::clamp(std::ceil(e.y1 - 0.5), 0.0, double(height))));
        for (int y = von; y < bis; ++y) {
            const double yc = y + 0.5;
            // Repeats the half-open rule on the exact centre, so rounding in von and bis cannot
            // enter a crossing the edge does not make.
            if (yc >= e.y0 && yc < e.y1)
                kreuzungen[std::size_t(y - m_erste)].push_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
        }
    }
    m_start.reserve(kreuzungen.size() + 1);
    for (auto& row : kreuzungen) {
        m_start.push_back(m_laeufe.size());
        std::sort(row.begin(), row.end());
        // Crossings pair up in order for the even-odd rule; an odd last crossing is dropped.
        // Example: 3.2 and 7.6 give from = ceil(2.7) = 3 and to = ceil(7.1) = 8, which covers
        // pixels 3 to 7, whose centres 3.5 to 7.5 lie inside.
        for (std::size_t k = 0; k + 1 < row.size(); k += 2) {
            const int from = int(std::clamp(std::ceil(row[k] - 0.5), 0.0, double(width)));
            const int to = int(std::clamp(std::ceil(row[k + 1] - 0.5), 0.0, double(width)));
            if (to > from)
                m_laeufe.emplace_back(from, to);
        }
    }
    // Closing entry, so that m_start[i + 1] exists for the last row.
    m_start.push_back(m_laeufe.size());
}

std::span<const std::pair<int, int>> TPolygonZeilen::laeufe(int y) const
{
    if (y < m_erste || y >= m_ende)
        return {};
    const std::size_t i = std::size_t(y - m_erste);
    // The span points into m_laeufe and stays valid only while this object lives.
    return std::span(m_laeufe).subspan(m_start[i], m_start[i + 1] - m_start[i]);
}

// The work is limited to the edges' bounding box, floored and ceiled, then clamped to the picture.
// Each row is sampled on four sub-rows at y + 0.125, 0.375, 0.625 and 0.875.
void fillPolygonAA(Bitmap32& bild, std::span<const FloatPoint> polygon, uint32_t color)
{
    double minY = 0, maxY = 0;
    const std::vector<Kante> edges = kanten(polygon, minY, maxY);
    if (edges.empty() || bild.empty())
        return;
    double minX = HUGE_VAL, maxX = -HUGE_VAL;
    for (const Kante& e : edges) {
        minX = std::min({ minX, e.x0, e.x1 });
        maxX = std::max({ maxX, e.x0, e.x1 });
    }
    const int x0 = int(std::clamp(std::floor(minX), 0.0, double(bild.width())));
    const int x1 = int(std::clamp(std::ceil(maxX), 0.0, double(bild.width())));
    const int y0 = int(std::clamp(std::floor(minY), 0.0, double(bild.height())));
    const int y1 = int(std::clamp(std::ceil(maxY), 0.0, double(bild.height())));
    if (x1 <= x0 || y1 <= y0)
        return;
    constexpr int Unterzeilen = 4;
    std::vector<double> deckung(std::size_t(x1 - x0));
    std::vector<double> kreuzungen;
    for (int y = y0; y < y1; ++y) {
        std::fill(deckung.begin(), deckung.end(), 0.0);
        for (int s = 0; s < Unterzeilen; ++s) {
            const double yc = y + (s + 0.5) / Unterzeilen;
            kreuzungen.clear();
            for (const Kante& e : edges)
                if (yc >= e.y0 && yc < e.y1)
                    kreuzungen.push_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
            std::sort(kreuzungen.begin(), kreuzungen.end());
            for (std::size_t k = 0; k + 1 < kreuzungen.size(); k += 2) {
                const double a = std::max(kreuzungen[k], double(x0));
                const double b = std::min(kreuzungen[k + 1], double(x1));
                // Exact horizontal overlap of the span with each pixel, a quarter weight per
                // sub-row. Example: a span from 3.25 to 5.5 adds 0.75/4 to pixel 3, 1/4 to pixel 4
                // and 0.5/4 to pixel 5.
                for (int px = int(std::floor(a)); px < b && px < x1; ++px) {
                    const double teil = std::min(b, px + 1.0) - std::max(a, double(px));
                    if (teil > 0)
                        deckung[std::size_t(px - x0)] += teil / Unterzeilen;
                }
            }
        }
        uint32_t* row = bild.scanLine(y);
        for (int x = x0; x < x1; ++x) {
            // Capped at 1 against rounding in the sums. Full coverage writes color unchanged,
            // alpha included, while partial coverage goes through mische and is made opaque.
            const unsigned a = unsigned(std::lround(std::min(1.0, deckung[std::size_t(x - x0)]) * 255));
            if (a == 255)
                row[x] = color;
            else if (a > 0)
                row[x] = mische(row[x], color, a);
        }
    }
}

// Each arm is 11 pixels long; the centre pixel is set twice.
void markpoint(TPoint p, Bitmap32& b)
{
    for (int x = p.x - 5; x <= p.x + 5; ++x)
        b.setPixel(x, p.y, 0xFFFF0000u);
    for (int y = p.y - 5; y <= p.y + 5; ++y)
        b.setPixel(p.x, y, 0xFFFF0000u);
}

// The point count is ceil(4π · max radius), clamped to 8 … 2^20. The ellipse's circumference is at
// most 2π · max radius, so samples lie at most half a pixel apart. Example: r = 10 gives 126
// points on about 62.8 pixels. Each sample sets the pixel containing it, taken by floor.
void ellipse(Bitmap32& b, int x1, int y1, int x2, int y2)
{
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    const double rx = std::abs(x2 - x1) / 2.0, ry = std::abs(y2 - y1) / 2.0;
    // Enough steps that neighbouring samples are less than a pixel apart.
    const int schritte = int(std::clamp(std::ceil(4 * std::numbers::pi * std::max(rx, ry)), 8.0, double(1 << 20)));
    for (int i = 0; i < schritte; ++i) {
        const double t = i * 2 * std::numbers::pi / schritte;
        b.setPixel(int(std::floor(cx + rx * std::cos(t))), int(std::floor(cy + ry * std::sin(t))), 0xFFFF0000u);
    }
}

void circleOnBitmap(TPoint c, Bitmap32& b, int r)
{
    ellipse(b, c.x - r, c.y - r, c.x + r, c.y + r);
}

} // namespace riq::lp
