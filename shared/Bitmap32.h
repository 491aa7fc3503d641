#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace riq {

// A point with sub-pixel coordinates: x to the right, y downwards, (0, 0) the top-left
// corner of the top-left pixel, so the centre of pixel (i, j) is (i + 0.5, j + 0.5).
struct FloatPoint {
    double x = 0;
    double y = 0;
};

// A rectangle of pixels; right and bottom are exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// A picture of 32-bit pixels 0xAARRGGBB, rows stored one after the other from the top, so the
// neighbours of a pixel lie at index offsets ±1 and ±width. This is the picture every
// evaluation module works on directly; the operations are the few the modules need.
//
// Sizes are guarded: a side above MaxSide or more than MaxPixels pixels (1 GiB of pixel
// memory) is refused with std::length_error carrying a German message, because such a size
// only ever comes from a damaged file or a wrong computation and must not end in a crash.
class Bitmap32 {
public:
    static constexpr int MaxSide = 30000;
    static constexpr int64_t MaxPixels = int64_t(1) << 28;

    Bitmap32() = default;
    // Copies move the pixels as one block.
    Bitmap32(const Bitmap32& other);
    Bitmap32& operator=(const Bitmap32& other);
    Bitmap32(Bitmap32&&) noexcept = default;
    Bitmap32& operator=(Bitmap32&&) noexcept = default;
    // A width × height picture filled with color. Throws std::length_error for a bad size.
    Bitmap32(int width, int height, uint32_t color = 0xFF000000);
    // A width × height picture whose pixels are not set, for a caller that writes every pixel
    // before it reads any (decoders, turns, cuts): a 2000 × 2000 card saves a pass over 16 MB.
    // Throws std::length_error for a bad size.
    static Bitmap32 forOverwrite(int width, int height);

    // True when width × height is a size this class accepts (0 × 0 included).
    static bool isValidSize(int64_t width, int64_t height);
    // The message for a refused size ("Bildgröße ungültig: ...").
    static std::string sizeError(int64_t width, int64_t height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Resizes to width × height; every pixel becomes color. Throws std::length_error for a
    // bad size and leaves the picture unchanged then.
    void setSize(int width, int height, uint32_t color = 0xFF000000);

    // All pixels, row after row from the top.
    uint32_t* bits() { return m_pixels.data(); }
    const uint32_t* bits() const { return m_pixels.data(); }
    std::span<uint32_t> pixels() { return m_pixels; }
    std::span<const uint32_t> pixels() const { return m_pixels; }
    // Row y, unchecked: 0 <= y < height is the caller's promise.
    uint32_t* scanLine(int y) { return m_pixels.data() + std::size_t(y) * std::size_t(m_width); }
    const uint32_t* scanLine(int y) const { return m_pixels.data() + std::size_t(y) * std::size_t(m_width); }

    // Checked pixel access: outside the picture pixel() returns outside and setPixel() does nothing.
    uint32_t pixel(int x, int y, uint32_t outside = 0) const;
    void setPixel(int x, int y, uint32_t color);

    void fill(uint32_t color);
    // Fills x1 <= x < x2, y1 <= y < y2, clipped to the picture.
    void fillRect(int x1, int y1, int x2, int y2, uint32_t color);

    // The weighted grey value of a pixel, 0 … 255: (61 red + 174 green + 21 blue) >> 8.
    static uint8_t Intensity(uint32_t argb)
    {
        return uint8_t((61 * ((argb >> 16) & 0xFF) + 174 * ((argb >> 8) & 0xFF) + 21 * (argb & 0xFF)) >> 8);
    }

    // Quarter turns as seen on screen: Rotate90 turns a quarter turn clockwise (the top-left
    // pixel ends top right), Rotate270 a quarter turn counterclockwise, Rotate180 a half turn.
    // Quarter turns swap width and height. The forms with a destination leave this picture
    // as it is and replace dst (which may be this picture itself).
    void Rotate90();
    void Rotate180();
    void Rotate270();
    void Rotate90(Bitmap32& dst) const;
    void Rotate180(Bitmap32& dst) const;
    void Rotate270(Bitmap32& dst) const;

    // Where the rotation by angleDegrees about (cx, cy) takes point p. A positive angle turns
    // counterclockwise on screen: p relative to the centre, (x, y), goes to
    // (x cos a + y sin a, −x sin a + y cos a), relative to the centre again.
    static FloatPoint rotatePoint(FloatPoint p, double angleDegrees, double cx, double cy);

    // Draws this picture rotated by angleDegrees about (cx, cy) into dst, with nearest-neighbour
    // sampling: picture and dst share one coordinate system, so a point of this picture lands
    // in dst where rotatePoint takes it. Every dst pixel whose centre maps back inside this
    // picture gets that source pixel; dst pixels that no source pixel reaches keep their colour.
    void rotateInto(Bitmap32& dst, double angleDegrees, double cx, double cy) const;
    // The same into a new width × height picture filled with background first.
    // Throws std::length_error for a bad size.
    Bitmap32 rotated(double angleDegrees, double cx, double cy, int width, int height, uint32_t background) const;

    // Fills the polygon (closed implicitly) with color, even-odd rule, no anti-aliasing:
    // a pixel is filled when its centre lies inside. Parts outside the picture are clipped.
    void fillPolygon(std::span<const FloatPoint> vertices, uint32_t color);
    // Fills several closed contours as one shape under the even-odd rule (a ring is two
    // circles: the part covered twice stays unfilled).
    void fillPolyPolygon(std::span<const std::vector<FloatPoint>> contours, uint32_t color);

    // Block copy: copies src's pixels of srcRect so that its top-left pixel lands at
    // (dstX, dstY) in this picture. Both sides are clipped: what lies outside src is not
    // copied, what would land outside this picture is dropped; every copied pixel keeps its
    // position relative to srcRect. src may be this picture (overlapping blocks are safe).
    void Draw(int dstX, int dstY, const PixelRect& srcRect, const Bitmap32& src);
    // The whole of src with its top-left pixel at (dstX, dstY).
    void Draw(int dstX, int dstY, const Bitmap32& src);

    // Cuts the picture down to rect: its pixel (rect.left, rect.top) becomes (0, 0), and the
    // parts of rect outside the picture get the colour outside; an empty rect leaves an empty
    // picture. The same as drawing rect into a new picture filled with outside, but done in
    // place, without a second picture, when rect lies inside. Throws std::length_error for a
    // bad size and leaves the picture unchanged then.
    void crop(const PixelRect& rect, uint32_t outside);

    friend bool operator==(const Bitmap32& a, const Bitmap32& b) = default;

private:
    // A scanned picture is tens of megabytes touched once page by page: its memory comes in
    // the system's large pages where it has them (see Bitmap32.cpp).
    static void* allocatePixels(std::size_t bytes);
    static void freePixels(void* p, std::size_t bytes) noexcept;

    // Leaves new pixels unset where no value is given (vector(n) and resize(n)); every other
    // way of making or copying pixels sets them as usual.
    template <class T> struct OverwriteAllocator {
        using value_type = T;
        OverwriteAllocator() = default;
        template <class U> OverwriteAllocator(const OverwriteAllocator<U>&) noexcept { }
        T* allocate(std::size_t n)
        {
            if (n > std::allocator_traits<std::allocator<T>>::max_size(std::allocator<T>()))
                throw std::bad_array_new_length();
            return static_cast<T*>(allocatePixels(n * sizeof(T)));
        }
        void deallocate(T* p, std::size_t n) noexcept { freePixels(p, n * sizeof(T)); }
        template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <class U, class... Args> void construct(U* p, Args&&... args)
        {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
        friend bool operator==(const OverwriteAllocator&, const OverwriteAllocator&) { return true; }
    };
    using Pixels = std::vector<uint32_t, OverwriteAllocator<uint32_t>>;

    static void checkSize(int64_t width, int64_t height);
    void quarterTurn(Bitmap32& dst, bool clockwise) const;

    int m_width = 0;
    int m_height = 0;
    Pixels m_pixels;
};

// The largest picture the readers accept, from a file or from another deliverable: 5100 x 14000
// pixels (286 MB of pixels), a sheet of 21.6 x 59 cm at 600 dpi. The longest sheet a scanner
// delivers here is the air-rifle strip frame of A4 width and 59 cm; a card, an A4, Letter or
// Legal sheet is smaller, and twice the 300 dpi the modules work at leaves room for a scan at a
// wrong resolution to reach the evaluation and be told so there. A header that claims more is
// refused before any pixel memory is taken: a file of a few hundred bytes must not make the
// program take a gigabyte.
inline constexpr int64_t MaxPicturePixels = int64_t(5100) * 14000;

// The refusal of a picture of width x height pixels when it has more than maxPixels
// ("Bild ist zu groß: ..."); empty when it has not.
std::string pictureSizeError(int64_t width, int64_t height, int64_t maxPixels = MaxPicturePixels);

// The outcome of reading a picture: the bitmap, or a German error text saying why not.
struct ImageResult {
    Bitmap32 bitmap;
    std::string error; // empty on success
    bool ok() const { return error.empty(); }
};

// The outcome of encoding a picture into file bytes.
struct EncodeResult {
    std::vector<std::byte> bytes;
    std::string error; // empty on success
    bool ok() const { return error.empty(); }
};

// The outcome of writing a file.
struct SaveResult {
    std::string error; // empty on success
    bool ok() const { return error.empty(); }
};

} // namespace riq
