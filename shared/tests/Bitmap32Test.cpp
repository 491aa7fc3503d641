#include "Bitmap32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <stdexcept>

using riq::Bitmap32;
using riq::FloatPoint;
using riq::PixelRect;
using riq::pictureSizeError;

namespace {

// A picture whose pixel (x, y) holds 100 y + x + 1, so every pixel is told apart.
Bitmap32 numbered(int w, int h)
{
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.scanLine(y)[x] = uint32_t(100 * y + x + 1);
    return b;
}

Bitmap32 fromRows(std::initializer_list<std::initializer_list<uint32_t>> rows)
{
    Bitmap32 b(int(rows.begin()->size()), int(rows.size()));
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (uint32_t v : row)
            b.scanLine(y)[x++] = v;
        ++y;
    }
    return b;
}

int countColor(const Bitmap32& b, uint32_t color)
{
    int n = 0;
    for (uint32_t p : b.pixels())
        n += p == color;
    return n;
}

} // namespace

TEST(Bitmap32, IntensityOfKnownColours)
{
    struct Case {
        uint32_t argb;
        int intensity;
    };
    for (const Case& c :
        { Case { 0xFF000000, 0 }, Case { 0xFFFFFFFF, 255 }, Case { 0xFFFF0000, 60 }, Case { 0xFF00FF00, 173 },
            Case { 0xFF0000FF, 20 }, Case { 0xFF808080, 128 }, Case { 0x00FFFFFF, 255 }, Case { 0xFF102030, 29 } })
        EXPECT_EQ(int(Bitmap32::Intensity(c.argb)), c.intensity) << std::hex << c.argb;
}

TEST(Bitmap32, RefusesBadSizesAndKeepsItsPicture)
{
    Bitmap32 b = numbered(3, 2);
    const Bitmap32 before = b;
    for (auto [w, h] : { std::pair { -1, 5 }, { 5, -1 }, { Bitmap32::MaxSide + 1, 1 }, { 1, Bitmap32::MaxSide + 1 },
             { Bitmap32::MaxSide, Bitmap32::MaxSide }, { INT_MAX, INT_MAX }, { INT_MIN, INT_MIN } }) {
        EXPECT_FALSE(Bitmap32::isValidSize(w, h)) << w << " x " << h;
        try {
            b.setSize(w, h);
            ADD_FAILURE() << "accepted " << w << " x " << h;
        } catch (const std::length_error& e) {
            EXPECT_NE(std::string(e.what()).find("Bildgröße ungültig"), std::string::npos);
        }
        EXPECT_EQ(b, before);
    }
    EXPECT_TRUE(Bitmap32::isValidSize(0, 0));
    EXPECT_TRUE(Bitmap32(0, 7).empty());
}

// The readers' limit: a 59 cm sheet of A4 width at 600 dpi either way round, not a pixel more.
TEST(Bitmap32, PictureSizeLimitOfTheReaders)
{
    for (auto [w, h] : { std::pair { 5100, 14000 }, { 14000, 5100 }, { 4961, 7016 }, { 30000, 2380 }, { 0, 0 } })
        EXPECT_EQ(pictureSizeError(w, h), "") << w << " x " << h;
    EXPECT_EQ(pictureSizeError(5100, 14001),
        "Bild ist zu groß: 5100 x 14001 Pixel, erlaubt sind höchstens 71.400.000 Pixel (ein Bogen von 21,6 x 59 cm "
        "bei 600 dpi)");
    EXPECT_EQ(pictureSizeError(40, 30, 1199), "Bild ist zu groß: 40 x 30 Pixel, erlaubt sind höchstens 1.199 Pixel");
    EXPECT_NE(pictureSizeError(16384, 16384), "");
}

TEST(Bitmap32, CheckedAccessOutsideIsHarmless)
{
    Bitmap32 b(2, 2, 0xFF000000);
    b.setPixel(-1, 0, 1);
    b.setPixel(2, 1, 1);
    b.setPixel(0, 2, 1);
    b.setPixel(1, 1, 0xFFFFFFFF);
    EXPECT_EQ(countColor(b, 0xFF000000), 3);
    EXPECT_EQ(b.pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b.pixel(-1, 0, 7), 7u);
    EXPECT_EQ(b.pixel(0, INT_MAX, 7), 7u);
    b.fillRect(INT_MIN, 1, INT_MAX, INT_MAX, 5);
    EXPECT_EQ(b, fromRows({ { 0xFF000000, 0xFF000000 }, { 5, 5 } }));
}

TEST(Bitmap32, QuarterTurns)
{
    const Bitmap32 src = fromRows({ { 1, 2, 3 }, { 4, 5, 6 } });
    Bitmap32 cw, half, ccw;
    src.Rotate90(cw);
    src.Rotate180(half);
    src.Rotate270(ccw);
    EXPECT_EQ(cw, fromRows({ { 4, 1 }, { 5, 2 }, { 6, 3 } })); // clockwise: the top-left pixel ends top right
    EXPECT_EQ(half, fromRows({ { 6, 5, 4 }, { 3, 2, 1 } }));
    EXPECT_EQ(ccw, fromRows({ { 3, 6 }, { 2, 5 }, { 1, 4 } }));
    EXPECT_EQ(src, fromRows({ { 1, 2, 3 }, { 4, 5, 6 } }));

    Bitmap32 b = src;
    b.Rotate90();
    EXPECT_EQ(b, cw);
    b.Rotate270();
    EXPECT_EQ(b, src);
    b.Rotate180();
    EXPECT_EQ(b, half);
    for (int i = 0; i < 2; ++i)
        b.Rotate90();
    EXPECT_EQ(b, src);
}

TEST(Bitmap32, RotatePointTurnsCounterclockwiseOnScreen)
{
    // Right of the centre goes to above it (y grows downwards).
    const FloatPoint p = Bitmap32::rotatePoint({ 11, 5 }, 90, 10, 5);
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 4, 1e-12);
    const FloatPoint q = Bitmap32::rotatePoint({ 3, 4 }, 30, 0, 0);
    const double a = std::numbers::pi / 6;
    EXPECT_NEAR(q.x, 3 * std::cos(a) + 4 * std::sin(a), 1e-12);
    EXPECT_NEAR(q.y, -3 * std::sin(a) + 4 * std::cos(a), 1e-12);
}

TEST(Bitmap32, AffineRotationByQuarterTurnsMatchesTheQuarterTurns)
{
    const Bitmap32 src = numbered(5, 5);
    Bitmap32 ccw, cw, half;
    src.Rotate270(ccw);
    src.Rotate90(cw);
    src.Rotate180(half);
    EXPECT_EQ(src.rotated(90, 2.5, 2.5, 5, 5, 0), ccw);
    EXPECT_EQ(src.rotated(-90, 2.5, 2.5, 5, 5, 0), cw);
    EXPECT_EQ(src.rotated(180, 2.5, 2.5, 5, 5, 0), half);
    EXPECT_EQ(src.rotated(0, 0, 0, 5, 5, 0), src);
}

TEST(Bitmap32, AffineRotationSharesCoordinatesAndKeepsUncoveredPixels)
{
    const Bitmap32 src = numbered(2, 2);
    // Angle 0: the source lands at its own place; the rest keeps the white fill.
    Bitmap32 dst(4, 3, 0xFFFFFFFF);
    src.rotateInto(dst, 0, 3, 1.5);
    EXPECT_EQ(dst,
        fromRows({ { 1, 2, 0xFFFFFFFF, 0xFFFFFFFF }, { 101, 102, 0xFFFFFFFF, 0xFFFFFFFF },
            { 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF } }));
    // 45 degrees about the centre of a 10 × 10 square: the middle is covered, the corners not.
    const Bitmap32 square(10, 10, 0xFF000000);
    const Bitmap32 turned = square.rotated(45, 5, 5, 10, 10, 0xFFFFFFFF);
    EXPECT_EQ(turned.pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(turned.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(turned.pixel(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(turned.pixel(5, 0), 0xFF000000u);
    // Four corner triangles with legs 10 − 5√2 are cut off.
    EXPECT_NEAR(countColor(turned, 0xFF000000), 100 - 2 * std::pow(10 - 5 * std::sqrt(2.0), 2), 6);
}

TEST(Bitmap32, PolygonFillSamplesPixelCentres)
{
    Bitmap32 b(6, 6, 0);
    const FloatPoint square[] = { { 1, 1 }, { 4, 1 }, { 4, 4 }, { 1, 4 } };
    b.fillPolygon(square, 7);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(b.pixel(x, y), (x >= 1 && x < 4 && y >= 1 && y < 4) ? 7u : 0u) << x << "," << y;

    // Partly outside the picture: clipped, no crash; non-finite vertices are ignored.
    Bitmap32 c(4, 4, 0);
    const FloatPoint big[] = { { -100, -100 }, { 100, -100 }, { 100, 100 }, { -100, 100 } };
    c.fillPolygon(big, 1);
    EXPECT_EQ(countColor(c, 1), 16);
    const FloatPoint bad[] = { { NAN, 0 }, { 1e300, 2 }, { -1e300, 3 } };
    c.fillPolygon(bad, 2);
    EXPECT_EQ(countColor(c, 2), 0);
}

TEST(Bitmap32, PolygonFillIsEvenOdd)
{
    // A pentagram crosses itself: its inner pentagon is covered twice and stays empty.
    Bitmap32 star(50, 50, 0);
    std::vector<FloatPoint> points;
    for (int k = 0; k < 5; ++k) {
        const double a = (-90 + 144 * k) * std::numbers::pi / 180;
        points.push_back({ 25 + 20 * std::cos(a), 25 + 20 * std::sin(a) });
    }
    star.fillPolygon(points, 1);
    EXPECT_EQ(star.pixel(24, 24), 0u); // centre
    EXPECT_EQ(star.pixel(25, 9), 1u); // in the top tip
    EXPECT_EQ(star.pixel(2, 2), 0u);

    // Two nested circles as one shape make a ring, as the ring-zone mask needs.
    Bitmap32 ring(40, 40, 0);
    std::vector<std::vector<FloatPoint>> contours(2);
    for (int i = 0; i < 1000; ++i) {
        const double t = i * 2 * std::numbers::pi / 1000;
        contours[0].push_back({ 20 + 15 * std::sin(t), 20 + 15 * std::cos(t) });
        contours[1].push_back({ 20 + 8 * std::sin(t), 20 + 8 * std::cos(t) });
    }
    ring.fillPolyPolygon(contours, 1);
    EXPECT_EQ(ring.pixel(20, 20), 0u);
    EXPECT_EQ(ring.pixel(20, 8), 1u);
    EXPECT_EQ(ring.pixel(0, 0), 0u);
    EXPECT_NEAR(countColor(ring, 1), std::numbers::pi * (15 * 15 - 8 * 8), 12);
}

TEST(Bitmap32, BlockCopyClipsBothSides)
{
    const Bitmap32 src = numbered(4, 3);
    struct Case {
        int dstX, dstY;
        PixelRect rect;
    };
    const Case cases[] = {
        { 0, 0, { 0, 0, 4, 3 } },
        { 1, 1, { 0, 0, 4, 3 } },
        { -2, -1, { 0, 0, 4, 3 } },
        { 3, 4, { 1, 1, 3, 3 } },
        { 0, 0, { -2, -2, 2, 2 } },
        { 2, 2, { 2, 1, 10, 10 } },
        { 0, 0, { 3, 2, 1, 1 } },
        { 5, 0, { 0, 0, 4, 3 } },
        { -1, -1, { -3, -3, 10, 10 } },
        { INT_MAX, 0, { 0, 0, 4, 3 } },
        { INT_MIN, INT_MIN, { INT_MIN, INT_MIN, INT_MAX, INT_MAX } },
        { 0, 0, { INT_MIN, INT_MIN, INT_MAX, INT_MAX } },
    };
    for (const Case& c : cases) {
        Bitmap32 dst(5, 5, 0);
        dst.Draw(c.dstX, c.dstY, c.rect, src);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // Reference: the source pixel that keeps its position relative to the rectangle.
                const int64_t sx = int64_t(x) - c.dstX + c.rect.left, sy = int64_t(y) - c.dstY + c.rect.top;
                const bool inside = sx >= c.rect.left && sx < c.rect.right && sy >= c.rect.top && sy < c.rect.bottom
                    && sx >= 0 && sy >= 0 && sx < 4 && sy < 3;
                EXPECT_EQ(dst.pixel(x, y), inside ? src.pixel(int(sx), int(sy)) : 0u)
                    << "case at " << c.dstX << "," << c.dstY << " pixel " << x << "," << y;
            }
    }
}

TEST(Bitmap32, BlockCopyWithinOnePictureHandlesOverlap)
{
    Bitmap32 b = numbered(4, 4);
    const Bitmap32 original = b;
    b.Draw(1, 1, PixelRect { 0, 0, 3, 3 }, b);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(b.pixel(x, y), original.pixel(x - 1, y - 1));
    b = original;
    b.Draw(0, 0, PixelRect { 1, 1, 4, 4 }, b);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(b.pixel(x, y), original.pixel(x + 1, y + 1));
}

// The tiled turns (and the in-place turns of squares) against the turn written pixel by
// pixel, on sizes that end inside a tile or a block, span several tiles, or are a single row
// or column.
TEST(Bitmap32, TiledTurnsMatchThePixelByPixelTurn)
{
    for (auto [w, h] : { std::pair { 1, 1 }, { 1, 130 }, { 130, 1 }, { 64, 64 }, { 65, 63 }, { 200, 129 }, { 2, 2 },
             { 3, 3 }, { 5, 5 }, { 67, 67 }, { 130, 130 } }) {
        const Bitmap32 src = numbered(w, h);
        Bitmap32 cw(h, w, 0), ccw(h, w, 0), half(w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                cw.setPixel(h - 1 - y, x, src.pixel(x, y));
                ccw.setPixel(y, w - 1 - x, src.pixel(x, y));
                half.setPixel(w - 1 - x, h - 1 - y, src.pixel(x, y));
            }
        const std::string size = std::to_string(w) + " x " + std::to_string(h);
        Bitmap32 out;
        src.Rotate90(out);
        EXPECT_EQ(out, cw) << size;
        src.Rotate270(out);
        EXPECT_EQ(out, ccw) << size;
        src.Rotate180(out);
        EXPECT_EQ(out, half) << size;
        Bitmap32 inPlace = src;
        inPlace.Rotate90();
        EXPECT_EQ(inPlace, cw) << size;
        inPlace = src;
        inPlace.Rotate270();
        EXPECT_EQ(inPlace, ccw) << size;
        inPlace = src;
        inPlace.Rotate180();
        EXPECT_EQ(inPlace, half) << size;
    }
    Bitmap32 empty;
    empty.Rotate90();
    empty.Rotate180();
    EXPECT_TRUE(empty.empty());
}

TEST(Bitmap32, PictureForOverwriteHasItsSizeAndChecksIt)
{
    Bitmap32 b = Bitmap32::forOverwrite(7, 3);
    EXPECT_EQ(b.width(), 7);
    EXPECT_EQ(b.height(), 3);
    EXPECT_EQ(b.pixels().size(), 21u);
    b.fill(5);
    EXPECT_EQ(b, Bitmap32(7, 3, 5));
    EXPECT_TRUE(Bitmap32::forOverwrite(0, 0).empty());
    EXPECT_THROW(Bitmap32::forOverwrite(-1, 3), std::length_error);
    EXPECT_THROW(Bitmap32::forOverwrite(Bitmap32::MaxSide, Bitmap32::MaxSide), std::length_error);
}

// Cutting in place against drawing into a new picture, for rectangles inside, across the
// edges, outside and empty.
TEST(Bitmap32, CropMatchesDrawingIntoANewPicture)
{
    const Bitmap32 src = numbered(9, 7);
    const PixelRect rects[] = { { 0, 0, 9, 7 }, { 2, 1, 7, 6 }, { 0, 3, 9, 4 }, { 8, 6, 9, 7 }, { -2, -3, 5, 4 },
        { 4, 2, 12, 10 }, { -5, -5, 15, 15 }, { 20, 20, 23, 22 }, { 3, 3, 3, 5 }, { 5, 5, 2, 2 } };
    for (const PixelRect& r : rects) {
        Bitmap32 expected(std::max(0, r.width()), std::max(0, r.height()), 0xFF000000u);
        expected.Draw(0, 0, r, src);
        Bitmap32 cut = src;
        cut.crop(r, 0xFF000000u);
        EXPECT_EQ(cut, expected) << r.left << "," << r.top << " – " << r.right << "," << r.bottom;
    }
    Bitmap32 b = src;
    EXPECT_THROW(b.crop({ 0, 0, Bitmap32::MaxSide + 1, 1 }, 0), std::length_error);
    EXPECT_EQ(b, src);
}

// Scanned pictures live in memory of their own kind from 4 MiB on: pictures on either side of
// that size, made, copied, assigned across it, resized and cut down, keep their pixels and
// give their memory back the way they got it (the sanitizer build checks the last part).
TEST(Bitmap32, PicturesAroundTheLargeSizeKeepTheirPixels)
{
    const Bitmap32 klein = numbered(1000, 1000); // just under 4 MiB
    const Bitmap32 gross = numbered(1100, 1000);
    Bitmap32 b = gross;
    EXPECT_EQ(b, gross);
    b = klein;
    EXPECT_EQ(b, klein);
    b = gross;
    EXPECT_EQ(b, gross);
    b.crop({ 10, 20, 1010, 1020 }, 0);
    EXPECT_EQ(b.width(), 1000);
    EXPECT_EQ(b.scanLine(0)[0], gross.scanLine(20)[10]);
    EXPECT_EQ(b.scanLine(979)[999], gross.scanLine(999)[1009]);
    b.setSize(3000, 2000, 7);
    EXPECT_EQ(countColor(b, 7), 3000 * 2000);
    Bitmap32 c = Bitmap32::forOverwrite(2008, 2008);
    c.fill(9);
    c = std::move(b);
    EXPECT_EQ(c.width(), 3000);
}
