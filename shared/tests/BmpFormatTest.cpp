#include "BmpFormat.h"

#include "Speicherzuwachs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>

#include <sys/stat.h>

using namespace riq;

namespace {

// A BMP file assembled field by field, independent of our writer (which writes 32 bit only).
struct BmpParts {
    uint32_t headerSize = 40; // 12 core, 40 info, 108 V4, 124 V5
    int32_t width = 0;
    int32_t height = 0; // negative: top-down
    int bits = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> headerMasks; // inside a V4/V5 header
    std::vector<uint8_t> extra; // masks after an info header, the palette
    std::vector<uint8_t> pixels;
};

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void patch32(std::vector<uint8_t>& file, std::size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        file[offset + i] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> makeBmp(const BmpParts& p)
{
    std::vector<uint8_t> f = { 'B', 'M' };
    const uint32_t offBits = 14 + p.headerSize + uint32_t(p.extra.size());
    put32(f, offBits + uint32_t(p.pixels.size()));
    put32(f, 0);
    put32(f, offBits);
    put32(f, p.headerSize);
    if (p.headerSize == 12) {
        put16(f, uint32_t(p.width));
        put16(f, uint32_t(p.height));
        put16(f, 1);
        put16(f, uint32_t(p.bits));
    } else {
        put32(f, uint32_t(p.width));
        put32(f, uint32_t(p.height));
        put16(f, 1);
        put16(f, uint32_t(p.bits));
        put32(f, p.compression);
        put32(f, uint32_t(p.pixels.size()));
        put32(f, 2835);
        put32(f, 2835);
        put32(f, p.colorsUsed);
        put32(f, 0);
        for (uint32_t m : p.headerMasks)
            put32(f, m);
        f.resize(14 + p.headerSize, 0);
    }
    f.insert(f.end(), p.extra.begin(), p.extra.end());
    f.insert(f.end(), p.pixels.begin(), p.pixels.end());
    return f;
}

// The test picture: 5 × 3 (odd width, so every depth needs row padding) of four colours whose
// channels are 0 or 255, exact in every depth, 16 bit included.
constexpr int W = 5, H = 3;
constexpr int Index[H][W] = { { 0, 1, 2, 3, 0 }, { 1, 1, 0, 2, 3 }, { 3, 2, 1, 0, 0 } };
constexpr uint32_t Colors[4] = { 0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF };

struct DepthCase {
    const char* name;
    uint32_t headerSize;
    int bits;
    uint32_t compression;
    std::vector<uint32_t> masks; // red, green, blue, alpha for 16 and 32 bit
};

int levels(const DepthCase& c)
{
    return c.bits == 1 ? 2 : 4;
}

Bitmap32 expectedPicture(const DepthCase& c)
{
    Bitmap32 b(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            b.scanLine(y)[x] = Colors[Index[y][x] % levels(c)];
    return b;
}

uint32_t maskedWord(uint32_t argb, const std::vector<uint32_t>& masks)
{
    constexpr int shifts[4] = { 16, 8, 0, 24 }; // red, green, blue, alpha
    uint32_t word = 0;
    for (int ch = 0; ch < 4; ++ch)
        if ((argb >> shifts[ch]) & 0xFF)
            word |= masks[ch];
    return word;
}

std::vector<uint8_t> encodeRow(const DepthCase& c, int y)
{
    std::vector<uint8_t> row;
    uint32_t acc = 0;
    int accBits = 0;
    for (int x = 0; x < W; ++x) {
        const int i = Index[y][x] % levels(c);
        const uint32_t argb = Colors[i];
        if (c.bits <= 8) {
            acc = acc << c.bits | uint32_t(i);
            accBits += c.bits;
            if (accBits == 8)
                row.push_back(uint8_t(acc)), acc = 0, accBits = 0;
        } else if (c.bits == 24) {
            row.insert(row.end(), { uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16) });
        } else if (c.bits == 16) {
            put16(row, maskedWord(argb, c.masks));
        } else {
            put32(row, maskedWord(argb, c.masks));
        }
    }
    if (accBits > 0)
        row.push_back(uint8_t(acc << (8 - accBits)));
    row.resize((row.size() + 3) / 4 * 4, 0);
    return row;
}

std::vector<uint8_t> encodeFile(const DepthCase& c, bool topDown)
{
    BmpParts p;
    p.headerSize = c.headerSize;
    p.width = W;
    p.height = topDown ? -H : H;
    p.bits = c.bits;
    p.compression = c.compression;
    if (c.bits <= 8) {
        p.colorsUsed = c.headerSize == 12 ? 0 : uint32_t(levels(c));
        for (int i = 0; i < levels(c); ++i) {
            p.extra.insert(p.extra.end(), { uint8_t(Colors[i]), uint8_t(Colors[i] >> 8), uint8_t(Colors[i] >> 16) });
            if (c.headerSize != 12)
                p.extra.push_back(0);
        }
    } else if (c.compression == 3 && c.headerSize == 40) {
        for (int i = 0; i < 3; ++i)
            put32(p.extra, c.masks[i]);
    } else if (c.headerSize > 40) {
        p.headerMasks = c.masks;
    }
    for (int r = 0; r < H; ++r) {
        const auto row = encodeRow(c, topDown ? r : H - 1 - r);
        p.pixels.insert(p.pixels.end(), row.begin(), row.end());
    }
    return makeBmp(p);
}

const std::vector<uint32_t> Masks555 = { 0x7C00, 0x03E0, 0x001F, 0 };
const std::vector<uint32_t> Masks565 = { 0xF800, 0x07E0, 0x001F, 0 };
const std::vector<uint32_t> MasksBGRX = { 0xFF0000, 0xFF00, 0xFF, 0 };
const std::vector<uint32_t> MasksRGBA = { 0xFF000000, 0xFF0000, 0xFF00, 0xFF };
const std::vector<uint32_t> MasksARGB = { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 };

class BmpDepth : public testing::TestWithParam<std::tuple<DepthCase, bool>> { };

// The bytes through the stream reader in pieces of the given size (0: all at once), with the
// total known beforehand or not.
ImageResult readInPieces(std::span<const uint8_t> file, std::size_t piece, bool withTotal = false)
{
    BmpStreamReader reader(withTotal ? std::optional<uint64_t>(file.size()) : std::nullopt);
    const std::size_t step = piece == 0 ? std::max<std::size_t>(file.size(), 1) : piece;
    for (std::size_t at = 0; at < file.size(); at += step)
        reader.feed(std::as_bytes(file.subspan(at, std::min(step, file.size() - at))));
    return reader.finish();
}

// Pieces of one byte, of sizes that cut rows and headers anywhere, and the whole.
constexpr std::size_t Pieces[] = { 1, 3, 7, 64, 0 };

} // namespace

TEST_P(BmpDepth, ReadsEveryDepthBothRowOrders)
{
    const auto& [c, topDown] = GetParam();
    const auto file = encodeFile(c, topDown);
    const ImageResult fromBytes = readBmp(file);
    ASSERT_TRUE(fromBytes.ok()) << fromBytes.error;
    EXPECT_EQ(fromBytes.bitmap, expectedPicture(c));
    for (std::size_t piece : Pieces) {
        const ImageResult streamed = readInPieces(file, piece);
        ASSERT_TRUE(streamed.ok()) << piece << ": " << streamed.error;
        EXPECT_EQ(streamed.bitmap, fromBytes.bitmap) << piece;
    }

    test::TempDir dir;
    test::writeFile(dir / "bild.bmp", std::string(file.begin(), file.end()));
    const ImageResult fromFile = readBmpFile(dir / "bild.bmp");
    ASSERT_TRUE(fromFile.ok()) << fromFile.error;
    EXPECT_EQ(fromFile.bitmap, fromBytes.bitmap);
}

const auto depthName = [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_topdown" : "_bottomup");
};

// OS/2 core headers cannot say top-down: their height is unsigned.
INSTANTIATE_TEST_SUITE_P(BmpCore, BmpDepth,
    testing::Combine(testing::Values(DepthCase { "core1", 12, 1, 0, {} }, DepthCase { "core8", 12, 8, 0, {} },
                         DepthCase { "core24", 12, 24, 0, {} }),
        testing::Values(false)),
    depthName);

INSTANTIATE_TEST_SUITE_P(BmpInfo, BmpDepth,
    testing::Combine(
        testing::Values(DepthCase { "info1", 40, 1, 0, {} }, DepthCase { "info4", 40, 4, 0, {} },
            DepthCase { "info8", 40, 8, 0, {} }, DepthCase { "info16", 40, 16, 0, Masks555 },
            DepthCase { "info16bitfields", 40, 16, 3, Masks565 }, DepthCase { "info24", 40, 24, 0, {} },
            DepthCase { "info32", 40, 32, 0, MasksBGRX }, DepthCase { "info32bitfields", 40, 32, 3, MasksRGBA },
            DepthCase { "v4_32bitfields", 108, 32, 3, MasksARGB }, DepthCase { "v5_8", 124, 8, 0, {} },
            DepthCase { "v5_24", 124, 24, 0, {} }),
        testing::Bool()),
    depthName);

TEST(BmpFormat, WriterRoundTripsAndWritesAPlainBottomUpFile)
{
    Bitmap32 picture(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            picture.scanLine(y)[x] = uint32_t(0x80000000u | (x * 37) << 16 | (y * 51) << 8 | (x * y * 9));
    const EncodeResult bmp32 = writeBmp(picture, 32);
    ASSERT_TRUE(bmp32.ok()) << bmp32.error;
    EXPECT_EQ(bmp32.bytes.size(), 14u + 40u + 7u * 5u * 4u);
    EXPECT_EQ(std::to_integer<int>(bmp32.bytes[28]), 32);
    // Bottom-up: the first stored pixel is the bottom-left one.
    EXPECT_EQ(std::to_integer<uint32_t>(bmp32.bytes[54]), picture.pixel(0, 4) & 0xFF);
    const ImageResult back32 = readBmp(bmp32.bytes);
    ASSERT_TRUE(back32.ok()) << back32.error;
    EXPECT_EQ(back32.bitmap, picture); // alpha kept

    const ImageResult back24 = readBmp(writeBmp(picture, 24).bytes);
    ASSERT_TRUE(back24.ok()) << back24.error;
    Bitmap32 opaque = picture;
    for (uint32_t& p : opaque.pixels())
        p |= 0xFF000000;
    EXPECT_EQ(back24.bitmap, opaque);

    // A picture transparent everywhere comes back opaque: most writers leave that byte 0.
    Bitmap32 clear(3, 2, 0x00123456);
    EXPECT_EQ(readBmp(writeBmp(clear).bytes).bitmap, Bitmap32(3, 2, 0xFF123456));

    EXPECT_FALSE(writeBmp(Bitmap32()).ok());
    EXPECT_FALSE(writeBmp(picture, 8).ok());
}

TEST(BmpFormat, FilesRoundTripAndFailuresKeepTheOldFile)
{
    test::TempDir dir;
    const Bitmap32 picture = expectedPicture(DepthCase { "", 40, 24, 0, {} });
    ASSERT_TRUE(writeBmpFile(picture, dir / "a.bmp").ok());
    const ImageResult back = readBmpFile(dir / "a.bmp");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.bitmap, picture);

    const SaveResult empty = writeBmpFile(Bitmap32(), dir / "a.bmp");
    EXPECT_FALSE(empty.ok());
    EXPECT_EQ(readBmpFile(dir / "a.bmp").bitmap, picture);

    std::filesystem::create_directory(dir / "ordner.bmp");
    const SaveResult onFolder = writeBmpFile(picture, dir / "ordner.bmp");
    EXPECT_NE(onFolder.error.find("kann nicht geschrieben werden"), std::string::npos) << onFolder.error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2); // no temporary left

    const ImageResult missing = readBmpFile(dir / "fehlt.bmp");
    EXPECT_NE(missing.error.find("nicht gefunden"), std::string::npos) << missing.error;
}

TEST(BmpFormat, DamagedFilesGiveClearErrors)
{
    const std::vector<uint8_t> valid24 = encodeFile(DepthCase { "", 40, 24, 0, {} }, false);
    const std::vector<uint8_t> valid8 = encodeFile(DepthCase { "", 40, 8, 0, {} }, false);
    ASSERT_TRUE(readBmp(valid24).ok());
    ASSERT_TRUE(readBmp(valid8).ok());
    struct Case {
        const char* name;
        const std::vector<uint8_t>& base;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* error;
    };
    const auto set32 = [](std::size_t offset, uint32_t v) { return [=](auto& f) { patch32(f, offset, v); }; };
    const auto set16 = [](std::size_t offset, uint16_t v) {
        return [=](auto& f) { f[offset] = uint8_t(v), f[offset + 1] = uint8_t(v >> 8); };
    };
    const Case cases[] = {
        { "empty", valid24, [](auto& f) { f.clear(); }, "Keine BMP-Datei" },
        { "signature", valid24, [](auto& f) { f[1] = 'X'; }, "Keine BMP-Datei" },
        { "file header cut", valid24, [](auto& f) { f.resize(12); }, "Dateikopf unvollständig" },
        { "info header cut", valid24, [](auto& f) { f.resize(30); }, "Bildkopf" },
        { "header size huge", valid24, set32(14, 0x7FFFFFFF), "Bildkopf" },
        { "header size tiny", valid24, set32(14, 4), "Bildkopf" },
        { "header size unknown", valid24, set32(14, 20), "nicht unterstützt" },
        { "width zero", valid24, set32(18, 0), "Bildgröße 0 x 3" },
        { "width negative", valid24, set32(18, uint32_t(-5)), "Bildgröße -5 x 3" },
        { "height zero", valid24, set32(22, 0), "Bildgröße 5 x 0" },
        { "height most negative", valid24, set32(22, 0x80000000u), "unzulässige Bildgröße" },
        { "huge size, tiny file", valid24, [](auto& f) { patch32(f, 18, 30000), patch32(f, 22, 30000); },
            "unzulässige Bildgröße" },
        { "large size, tiny file", valid24, [](auto& f) { patch32(f, 18, 20000), patch32(f, 22, 10000); },
            "Bild ist zu groß: 20000 x 10000 Pixel" },
        { "large 1 bit, tiny file", valid8, [](auto& f) { patch32(f, 18, 30000), patch32(f, 22, 8000), f[28] = 1; },
            "Bild ist zu groß: 30000 x 8000 Pixel" },
        { "largest size, tiny file", valid24, [](auto& f) { patch32(f, 18, 5100), patch32(f, 22, 14000); },
            "Bilddaten unvollständig" },
        { "largest 1 bit, tiny file", valid8, [](auto& f) { patch32(f, 18, 14000), patch32(f, 22, 5100), f[28] = 1; },
            "Bilddaten unvollständig" },
        { "depth 2", valid24, set16(28, 2), "Farbtiefe 2" },
        { "depth 0", valid24, set16(28, 0), "Farbtiefe 0" },
        { "rle", valid8, set32(30, 1), "nicht unterstützt" },
        { "png inside", valid24, set32(30, 5), "nicht unterstützt" },
        { "compression unknown", valid24, set32(30, 99), "unbekannte Kompression" },
        { "bitfields at 24 bit", valid24, set32(30, 3), "Farbmasken bei 24 Bit" },
        { "offset in header", valid24, set32(10, 20), "Bilddaten beginnen im Dateikopf" },
        { "offset past end", valid24, set32(10, 0xFFFFFFF0u), "hinter dem Dateiende" },
        { "pixels cut", valid24, [](auto& f) { f.erase(f.end() - 5, f.end()); }, "Bilddaten unvollständig" },
        { "palette missing", valid8, set32(10, 54), "Farbpalette fehlt" },
        { "index beyond palette", valid8, [](auto& f) { f[f.size() - 8] = 7; }, "Farbindex 7 außerhalb" },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = c.base;
        c.damage(file);
        const ImageResult r = readBmp(file);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        EXPECT_TRUE(r.bitmap.empty()) << c.name;
        // The same answer however the bytes arrive, and from a file.
        for (std::size_t piece : Pieces)
            for (bool withTotal : { false, true }) {
                const ImageResult streamed = readInPieces(file, piece, withTotal);
                EXPECT_EQ(streamed.error, r.error) << c.name << " in pieces of " << piece;
                EXPECT_TRUE(streamed.bitmap.empty()) << c.name;
            }
        test::TempDir dir;
        test::writeFile(dir / "bild.bmp", std::string(file.begin(), file.end()));
        EXPECT_EQ(readBmpFile(dir / "bild.bmp").error, r.error + " (" + (dir / "bild.bmp").string() + ")") << c.name;
    }
}

// A 1-bit file holds eight pixels a byte: 32 MiB claim a picture of 16384 x 16384, 1 GiB of
// pixels. Its size is judged from the header, before any pixel memory is taken, however its
// bytes arrive.
TEST(BmpFormat, RefusesAnOversizedPictureBeforeAllocating)
{
    BmpParts p;
    p.width = 16384;
    p.height = 16384;
    p.bits = 1;
    p.colorsUsed = 2;
    p.extra = { 0, 0, 0, 0, 255, 255, 255, 0 };
    p.pixels.assign(std::size_t(p.width / 8) * std::size_t(p.height), 0x5A);
    const std::vector<uint8_t> file = makeBmp(p);

    const ImageResult r = readBmp(file);
    EXPECT_TRUE(r.error.starts_with("Bild ist zu groß: 16384 x 16384 Pixel")) << r.error;
    EXPECT_TRUE(r.bitmap.empty());
    EXPECT_EQ(readInPieces(file, 1 << 16).error, r.error); // the size of the stream unknown
    EXPECT_EQ(readInPieces(file, 0, true).error, r.error);
    test::TempDir dir;
    test::writeFile(dir / "bild.bmp", std::string(file.begin(), file.end()));
    EXPECT_EQ(readBmpFile(dir / "bild.bmp").error, r.error + " (" + (dir / "bild.bmp").string() + ")");

    // Refused from the header, not by a failed allocation: nothing near the picture's gigabyte
    // is ever touched.
    const int64_t zuwachs = test::speicherZuwachs([&] {
        (void)readBmp(file);
        (void)readInPieces(file, 1 << 16);
        (void)readBmpFile(dir / "bild.bmp");
    });
    EXPECT_GE(zuwachs, 0);
    EXPECT_LT(zuwachs, int64_t(100) << 20);
}

TEST(BmpFormat, BadColourMasks)
{
    DepthCase c { "", 40, 32, 3, { 0xFF0000, 0xFF00, 0xFF, 0 } };
    std::vector<uint8_t> file = encodeFile(c, false);
    patch32(file, 54, 0x00F0F000); // red mask with a gap
    EXPECT_NE(readBmp(file).error.find("ungültige Farbmaske"), std::string::npos);
    file.resize(58); // masks cut off
    EXPECT_NE(readBmp(file).error.find("Farbmasken unvollständig"), std::string::npos);
    DepthCase wide { "", 40, 16, 3, { 0xF8000, 0x07E0, 0x001F, 0 } };
    EXPECT_NE(readBmp(encodeFile(wide, false)).error.find("breiter als 16 Bit"), std::string::npos);
}

TEST(BmpFormat, EveryTruncationFailsCleanly)
{
    for (const auto& c :
        { DepthCase { "", 40, 8, 0, {} }, DepthCase { "", 108, 32, 3, MasksARGB }, DepthCase { "", 12, 24, 0, {} } }) {
        const std::vector<uint8_t> file = encodeFile(c, false);
        ASSERT_TRUE(readBmp(file).ok());
        // The last row may lack its padding; shorter than that must fail.
        const std::size_t lastRowPadding = encodeRow(c, 0).size() - (std::size_t(W) * std::size_t(c.bits) + 7) / 8;
        for (std::size_t n = 0; n + lastRowPadding < file.size(); ++n) {
            const ImageResult r = readBmp(std::span(file.data(), n));
            EXPECT_FALSE(r.ok()) << c.headerSize << "/" << c.bits << " cut at " << n;
            EXPECT_EQ(readInPieces(std::span(file.data(), n), 3).error, r.error) << c.headerSize << " cut at " << n;
        }
    }
}

namespace {

// A picture of random colours whose alpha is neither all 0 nor all 255.
Bitmap32 randomPicture(int w, int h, uint32_t seed)
{
    Bitmap32 b(w, h);
    uint32_t state = seed * 2654435761u + 1;
    for (uint32_t& p : b.pixels()) {
        state = state * 1664525u + 1013904223u;
        p = state;
    }
    return b;
}

// The rows of a picture in BMP order (bottom-up unless topDown), each padded to four bytes,
// written byte by byte: blue, green, red (and alpha at 32 bit).
std::vector<uint8_t> plainRows(const Bitmap32& b, int bits, bool topDown)
{
    std::vector<uint8_t> out;
    for (int r = 0; r < b.height(); ++r) {
        const int y = topDown ? r : b.height() - 1 - r;
        std::size_t n = 0;
        for (int x = 0; x < b.width(); ++x) {
            const uint32_t p = b.pixel(x, y);
            for (int k = 0; k < bits / 8; ++k, ++n)
                out.push_back(uint8_t(p >> (8 * k)));
        }
        for (; n % 4 != 0; ++n)
            out.push_back(0);
    }
    return out;
}

} // namespace

// The whole-row paths for the common 24 and 32 bit files against the same pixels through the
// general channel-mask path (32 bit as bit fields in another byte order) and against the
// pixels themselves. Widths 1 to 4 and 67 cover the row ends of the four-byte reads; the
// files end right after the last pixel, so a read past a row shows under AddressSanitizer.
TEST(BmpFormat, WholeRowPathsMatchTheGeneralPath)
{
    for (auto [w, h] : { std::pair { 1, 3 }, { 2, 2 }, { 3, 5 }, { 4, 4 }, { 67, 9 } })
        for (bool topDown : { false, true }) {
            const Bitmap32 picture = randomPicture(w, h, uint32_t(w * 100 + h));
            Bitmap32 opaque = picture;
            for (uint32_t& p : opaque.pixels())
                p |= 0xFF000000u;
            const std::string where = std::to_string(w) + " x " + std::to_string(h) + (topDown ? " top-down" : "");

            BmpParts p32;
            p32.width = w;
            p32.height = topDown ? -h : h;
            p32.bits = 32;
            p32.pixels = plainRows(picture, 32, topDown);
            const ImageResult fast32 = readBmp(makeBmp(p32));
            ASSERT_TRUE(fast32.ok()) << where << ": " << fast32.error;
            EXPECT_EQ(fast32.bitmap, picture) << where;

            // The same pixels with the bytes in the order alpha, blue, green, red.
            BmpParts general = p32;
            general.compression = 3;
            general.headerSize = 108;
            general.headerMasks = { 0xFF, 0xFF00, 0xFF0000, 0xFF000000 };
            for (std::size_t i = 0; i + 3 < general.pixels.size(); i += 4)
                std::swap(general.pixels[i], general.pixels[i + 2]);
            const ImageResult slow32 = readBmp(makeBmp(general));
            ASSERT_TRUE(slow32.ok()) << where << ": " << slow32.error;
            EXPECT_EQ(slow32.bitmap, fast32.bitmap) << where;

            // Bit fields in the usual order and without alpha: the colours, made opaque.
            BmpParts noAlpha = p32;
            noAlpha.compression = 3;
            noAlpha.headerSize = 52;
            noAlpha.headerMasks = { 0xFF0000, 0xFF00, 0xFF };
            const ImageResult opaque32 = readBmp(makeBmp(noAlpha));
            ASSERT_TRUE(opaque32.ok()) << where << ": " << opaque32.error;
            EXPECT_EQ(opaque32.bitmap, opaque) << where;

            BmpParts p24 = p32;
            p24.bits = 24;
            p24.pixels = plainRows(picture, 24, topDown);
            const std::size_t padding = (4 - std::size_t(3 * w) % 4) % 4;
            p24.pixels.resize(p24.pixels.size() - padding); // the last row without its padding
            const ImageResult read24 = readBmp(makeBmp(p24));
            ASSERT_TRUE(read24.ok()) << where << ": " << read24.error;
            EXPECT_EQ(read24.bitmap, opaque) << where;
        }
}

// The writer's rows against rows written byte by byte, padding included.
TEST(BmpFormat, WriterRowsAreThePlainRows)
{
    for (int w : { 1, 2, 3, 5, 67 }) {
        const Bitmap32 picture = randomPicture(w, 7, uint32_t(w));
        for (int bits : { 24, 32 }) {
            const EncodeResult file = writeBmp(picture, bits);
            ASSERT_TRUE(file.ok()) << file.error;
            const std::vector<uint8_t> rows = plainRows(picture, bits, false);
            ASSERT_EQ(file.bytes.size(), 54 + rows.size()) << w << "/" << bits;
            EXPECT_EQ(file.bytes.capacity(), file.bytes.size()) << w << "/" << bits;
            EXPECT_TRUE(std::equal(rows.begin(), rows.end(), file.bytes.begin() + 54,
                [](uint8_t a, std::byte b) { return a == std::to_integer<uint8_t>(b); }))
                << w << "/" << bits;
        }
    }
}

// A working copy rewrites its predecessor in place (the same file, shorter or longer) and
// leaves nothing behind. A file with a second name, or a link, is not rewritten: the other
// name and the link's target keep their bytes. An error before writing keeps the old file.
TEST(BmpFormat, ScratchReplaceRewritesOnlyAPlainFileOfItsOwn)
{
    namespace fs = std::filesystem;
    test::TempDir dir;
    const fs::path work = dir / "work.bmp";
    const Bitmap32 first = randomPicture(9, 4, 1), second = randomPicture(5, 6, 2), third = randomPicture(40, 30, 3);
    auto inode = [](const fs::path& p) {
        struct stat st { };
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    ASSERT_TRUE(writeBmpFile(first, work, 32, FileReplace::Scratch).ok()); // no old file
    EXPECT_EQ(readBmpFile(work).bitmap, first);
    const ino_t erste = inode(work);
    ASSERT_TRUE(writeBmpFile(second, work, 32, FileReplace::Scratch).ok()); // shorter
    EXPECT_EQ(readBmpFile(work).bitmap, second);
    EXPECT_EQ(fs::file_size(work), writeBmp(second).bytes.size());
    ASSERT_TRUE(writeBmpFile(third, work, 24, FileReplace::Scratch).ok()); // longer
    EXPECT_EQ(readBmpFile(work).bitmap, readBmp(writeBmp(third, 24).bytes).bitmap);
    EXPECT_EQ(inode(work), erste);
    EXPECT_FALSE(writeBmpFile(Bitmap32(), work, 32, FileReplace::Scratch).ok());
    EXPECT_EQ(readBmpFile(work).bitmap, readBmp(writeBmp(third, 24).bytes).bitmap);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);

    fs::create_hard_link(work, dir / "zweiter.bmp");
    ASSERT_TRUE(writeBmpFile(first, work, 32, FileReplace::Scratch).ok());
    EXPECT_EQ(readBmpFile(work).bitmap, first);
    EXPECT_EQ(readBmpFile(dir / "zweiter.bmp").bitmap, readBmp(writeBmp(third, 24).bytes).bitmap);

    ASSERT_TRUE(writeBmpFile(second, dir / "ziel.bmp").ok());
    fs::create_symlink(dir / "ziel.bmp", dir / "link.bmp");
    ASSERT_TRUE(writeBmpFile(first, dir / "link.bmp", 32, FileReplace::Scratch).ok());
    EXPECT_EQ(readBmpFile(dir / "link.bmp").bitmap, first);
    EXPECT_FALSE(fs::is_symlink(dir / "link.bmp"));
    EXPECT_EQ(readBmpFile(dir / "ziel.bmp").bitmap, second);

    fs::create_directory(dir / "ordner.bmp");
    const SaveResult onFolder = writeBmpFile(first, dir / "ordner.bmp", 32, FileReplace::Scratch);
    EXPECT_NE(onFolder.error.find("kann nicht geschrieben werden"), std::string::npos) << onFolder.error;
    EXPECT_TRUE(fs::is_directory(dir / "ordner.bmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 5);
}
