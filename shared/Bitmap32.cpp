#include "Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace riq {

namespace {

// Every 4 KiB page a picture touches the first time is a trip into the kernel, which zeroes
// and accounts it: a 16 MB card is 4,000 trips, about as much time as reading the file. In
// 2 MiB pages the same memory is eight. Such a page must lie on a 2 MiB boundary, so large
// pictures are placed on one, and the kernel is told (it only uses large pages for memory it
// is asked to, on our systems); where it has none, the advice changes nothing.
constexpr std::size_t GrosseSeite = std::size_t(2) << 20;
constexpr std::size_t GrossesBild = 2 * GrosseSeite;

// The last large page is whole too, or its part would be hundreds of small ones.
constexpr std::size_t ganzeSeiten(std::size_t bytes)
{
    return (bytes + GrosseSeite - 1) & ~(GrosseSeite - 1);
}

} // namespace

void* Bitmap32::allocatePixels(std::size_t bytes)
{
    if (bytes < GrossesBild)
        return ::operator new(bytes);
    const std::size_t ganz = ganzeSeiten(bytes);
    void* p = ::operator new(ganz, std::align_val_t { GrosseSeite });
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    (void)::madvise(p, ganz, MADV_HUGEPAGE);
#endif
    return p;
}

void Bitmap32::freePixels(void* p, std::size_t bytes) noexcept
{
    if (bytes < GrossesBild)
        ::operator delete(p, bytes);
    else
        ::operator delete(p, ganzeSeiten(bytes), std::align_val_t { GrosseSeite });
}

Bitmap32::Bitmap32(int width, int height, uint32_t color)
{
    setSize(width, height, color);
}

// The pixel vector's own copy would go element by element through the allocator.
Bitmap32::Bitmap32(const Bitmap32& other)
    : m_width(other.m_width)
    , m_height(other.m_height)
    , m_pixels(other.m_pixels.size())
{
    std::copy(other.m_pixels.begin(), other.m_pixels.end(), m_pixels.begin());
}

Bitmap32& Bitmap32::operator=(const Bitmap32& other)
{
    if (this != &other) {
        if (m_pixels.size() != other.m_pixels.size()) {
            Pixels pixels(other.m_pixels.size());
            m_pixels.swap(pixels);
        }
        std::copy(other.m_pixels.begin(), other.m_pixels.end(), m_pixels.begin());
        m_width = other.m_width;
        m_height = other.m_height;
    }
    return *this;
}

bool Bitmap32::isValidSize(int64_t width, int64_t height)
{
    return width >= 0 && height >= 0 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

std::string Bitmap32::sizeError(int64_t width, int64_t height)
{
    return "Bildgröße ungültig: " + std::to_string(width) + " x " + std::to_string(height) + " Pixel";
}

namespace {

// 71400000 as "71.400.000": the operator reads the limit, not a row of digits.
std::string mitTausendern(int64_t n)
{
    std::string ziffern = std::to_string(n);
    for (int i = int(ziffern.size()) - 3; i > (n < 0 ? 1 : 0); i -= 3)
        ziffern.insert(std::size_t(i), ".");
    return ziffern;
}

} // namespace

std::string pictureSizeError(int64_t width, int64_t height, int64_t maxPixels)
{
    if (width < 0 || height < 0 || width * height <= maxPixels)
        return {};
    std::string text = "Bild ist zu groß: " + std::to_string(width) + " x " + std::to_string(height)
        + " Pixel, erlaubt sind höchstens " + mitTausendern(maxPixels) + " Pixel";
    if (maxPixels == MaxPicturePixels)
        text += " (ein Bogen von 21,6 x 59 cm bei 600 dpi)";
    return text;
}

void Bitmap32::checkSize(int64_t width, int64_t height)
{
    if (!isValidSize(width, height))
        throw std::length_error(sizeError(width, height));
}

Bitmap32 Bitmap32::forOverwrite(int width, int height)
{
    checkSize(width, height);
    Bitmap32 b;
    b.m_pixels.resize(std::size_t(width) * std::size_t(height)); // left unset by the allocator
    b.m_width = width;
    b.m_height = height;
    return b;
}

void Bitmap32::setSize(int width, int height, uint32_t color)
{
    checkSize(width, height);
    Pixels pixels(std::size_t(width) * std::size_t(height), color);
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

void Bitmap32::quarterTurn(Bitmap32& dst, bool clockwise) const
{
    // Square tiles: a tile's source rows and its target rows both stay in the first-level
    // cache, where a plain row-by-row turn would touch a new cache line for every pixel it
    // writes. Inside a tile, blocks of 4 × 4 pixels are turned in registers. Clockwise,
    // (x, y) goes to (H − 1 − y, x) in a picture H wide; counterclockwise to (y, W − 1 − x).
    constexpr int Kachel = 32;
    const int W = m_width, H = m_height;
    const std::size_t w = std::size_t(W), outW = std::size_t(H);
    Bitmap32 out = forOverwrite(H, W);
    const uint32_t* src = m_pixels.data();
    uint32_t* o = out.m_pixels.data();
    auto ziel = [&](int x, int y) -> uint32_t& {
        return clockwise ? o[std::size_t(x) * outW + (outW - 1 - std::size_t(y))]
                         : o[std::size_t(W - 1 - x) * outW + std::size_t(y)];
    };
    for (int y0 = 0; y0 < H; y0 += Kachel) {
        const int y1 = std::min(y0 + Kachel, H);
        for (int x0 = 0; x0 < W; x0 += Kachel) {
            const int x1 = std::min(x0 + Kachel, W);
            int y = y0;
#if defined(__SSE2__)
            for (; y + 4 <= y1; y += 4) {
                const uint32_t* s = src + std::size_t(y) * w;
                int x = x0;
                for (; x + 4 <= x1; x += 4) {
                    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
                    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + w + x));
                    const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * w + x));
                    const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * w + x));
                    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
                    const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
                    // Column x + k of the block, rows y … y + 3.
                    const __m128i spalte[4] = { _mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                        _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3) };
                    for (int k = 0; k < 4; ++k) {
                        if (clockwise) // rows y + 3 … y land left to right
                            _mm_storeu_si128(
                                reinterpret_cast<__m128i*>(&ziel(x + k, y + 3)), _mm_shuffle_epi32(spalte[k], 0x1B));
                        else
                            _mm_storeu_si128(reinterpret_cast<__m128i*>(&ziel(x + k, y)), spalte[k]);
                    }
                }
                for (; x < x1; ++x)
                    for (int k = 0; k < 4; ++k)
                        ziel(x, y + k) = s[std::size_t(k) * w + std::size_t(x)];
            }
#endif
            for (; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    ziel(x, y) = src[std::size_t(y) * w + std::size_t(x)];
        }
    }
    dst = std::move(out);
}

namespace {

#if defined(__SSE2__)
// The 4 × 4 block in r0 … r3 (one row each) transposed in registers.
inline void transpose4(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3)
{
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
    const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
    r0 = _mm_unpacklo_epi64(t0, t1);
    r1 = _mm_unpackhi_epi64(t0, t1);
    r2 = _mm_unpacklo_epi64(t2, t3);
    r3 = _mm_unpackhi_epi64(t2, t3);
}
#endif

// Mirrors an n × n picture at its main diagonal in place: (x, y) and (y, x) swap. Tiles of
// 32 × 32 keep both partners of a swap in the first-level cache; inside them 4 × 4 blocks are
// transposed in registers and swapped whole.
void transposeSquare(uint32_t* p, std::size_t n)
{
    constexpr std::size_t Kachel = 32;
    std::size_t bloecke = 0; // the part covered by whole 4 × 4 blocks
#if defined(__SSE2__)
    bloecke = n / 4 * 4;
    auto laden = [n](const uint32_t* q, __m128i(&r)[4]) {
        for (std::size_t k = 0; k < 4; ++k)
            r[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + k * n));
        transpose4(r[0], r[1], r[2], r[3]);
    };
    auto speichern = [n](uint32_t* q, const __m128i(&r)[4]) {
        for (std::size_t k = 0; k < 4; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(q + k * n), r[k]);
    };
    for (std::size_t i0 = 0; i0 < bloecke; i0 += Kachel)
        for (std::size_t j0 = i0; j0 < bloecke; j0 += Kachel)
            for (std::size_t i = i0; i < std::min(i0 + Kachel, bloecke); i += 4)
                for (std::size_t j = j0 == i0 ? i : j0; j < std::min(j0 + Kachel, bloecke); j += 4) {
                    __m128i a[4], b[4];
                    laden(p + i * n + j, a);
                    if (i == j) {
                        speichern(p + i * n + j, a);
                        continue;
                    }
                    laden(p + j * n + i, b);
                    speichern(p + j * n + i, a);
                    speichern(p + i * n + j, b);
                }
#endif
    // The pairs with a partner past the blocks, or all of them without SSE2.
    for (std::size_t i = bloecke; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            std::swap(p[i * n + j], p[j * n + i]);
}

} // namespace

void Bitmap32::Rotate90(Bitmap32& dst) const
{
    if (&dst == this && m_width == m_height) {
        // A square turns in place: mirrored at the diagonal, each row then reads backwards.
        const std::size_t n = std::size_t(m_width);
        uint32_t* p = dst.m_pixels.data();
        transposeSquare(p, n);
        for (std::size_t y = 0; y < n; ++y)
            std::reverse(p + y * n, p + (y + 1) * n);
        return;
    }
    quarterTurn(dst, true);
}

void Bitmap32::Rotate270(Bitmap32& dst) const
{
    if (&dst == this && m_width == m_height) {
        // Mirrored at the diagonal, the rows then in reverse order.
        const std::size_t n = std::size_t(m_width);
        uint32_t* p = dst.m_pixels.data();
        transposeSquare(p, n);
        for (std::size_t y = 0; y < n / 2; ++y)
            std::swap_ranges(p + y * n, p + (y + 1) * n, p + (n - 1 - y) * n);
        return;
    }
    quarterTurn(dst, false);
}

void Bitmap32::Rotate180(Bitmap32& dst) const
{
    if (&dst == this) {
        std::reverse(dst.m_pixels.begin(), dst.m_pixels.end());
        return;
    }
    Bitmap32 out = forOverwrite(m_width, m_height);
    std::reverse_copy(m_pixels.begin(), m_pixels.end(), out.m_pixels.begin());
    dst = std::move(out);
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

void Bitmap32::crop(const PixelRect& rect, uint32_t outside)
{
    const int64_t w = std::max<int64_t>(0, int64_t(rect.right) - rect.left);
    const int64_t h = std::max<int64_t>(0, int64_t(rect.bottom) - rect.top);
    checkSize(w, h);
    const bool inside = rect.left >= 0 && rect.top >= 0 && rect.right <= m_width && rect.bottom <= m_height;
    if (!inside || w == 0 || h == 0) {
        Bitmap32 cut(int(w), int(h), outside);
        cut.Draw(0, 0, rect, *this);
        *this = std::move(cut);
        return;
    }
    // Row r moves from (top + r) × W + left to r × w; as w ≤ W no row lands on a source row
    // still to be moved, so the rows can go in order, each as one block.
    for (int64_t r = 0; r < h; ++r)
        std::memmove(m_pixels.data() + r * w, scanLine(int(rect.top + r)) + rect.left, std::size_t(w) * 4);
    m_pixels.resize(std::size_t(w * h));
    m_width = int(w);
    m_height = int(h);
}

} // namespace riq
