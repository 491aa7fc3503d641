#pragma once

#include "Bitmap32.h"
#include "TPoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace riq::lp {

// Filling and marking on the working picture. Polygons are given in pixel coordinates of
// Bitmap32 (pixel (i, j) covers i ≤ x < i + 1); the module's own point lists name pixels, so
// their vertices are taken at the pixel centres (+ 0.5).

// The pixel runs [from, to) of each row that the even-odd fill of the polygon covers, with the
// same rule as Bitmap32::fillPolygon (a pixel is inside when its centre is). Rows outside the
// picture are left out.
class TPolygonZeilen {
public:
    TPolygonZeilen(std::span<const FloatPoint> polygon, int width, int height);
    int ersteZeile() const { return m_erste; }
    int endZeile() const { return m_ende; } // exclusive
    // The runs of row y, left to right; empty for a row outside [ersteZeile, endZeile).
    std::span<const std::pair<int, int>> laeufe(int y) const;

private:
    int m_erste = 0;
    int m_ende = 0;
    std::vector<std::size_t> m_start; // index into m_laeufe per row, one more than rows
    std::vector<std::pair<int, int>> m_laeufe;
};

// Fills the polygon with color, anti-aliased: a pixel is blended with color in proportion to
// the part of it the polygon covers (four sub-rows, exact across), so a covered pixel gets
// exactly color and the edge pixels get mixtures. Clipped to the picture.
void fillPolygonAA(Bitmap32& bild, std::span<const FloatPoint> polygon, uint32_t color);

// A red cross: x − 5 … x + 5 on row y and y − 5 … y + 5 in column x, clipped.
void markpoint(TPoint p, Bitmap32& b);
// The red outline of the ellipse in the rectangle (x1, y1) – (x2, y2), not filled.
void ellipse(Bitmap32& b, int x1, int y1, int x2, int y2);
// ellipse(b, x − r, y − r, x + r, y + r).
void circleOnBitmap(TPoint c, Bitmap32& b, int r);

} // namespace riq::lp
