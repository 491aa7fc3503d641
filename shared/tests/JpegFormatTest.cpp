#include "JpegFormat.h"

#include "Speicherzuwachs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

using namespace riq;

namespace {

// Smooth colour gradients: what a scan looks like, and what JPEG keeps well.
Bitmap32 gradient(int w, int h)
{
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.scanLine(y)[x] = 0xFF000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 128u;
    return b;
}

int largestChannelDifference(const Bitmap32& a, const Bitmap32& b)
{
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        for (int shift : { 0, 8, 16, 24 })
            worst = std::max(
                worst, std::abs(int((a.pixels()[i] >> shift) & 0xFF) - int((b.pixels()[i] >> shift) & 0xFF)));
    return worst;
}

// A grey JPEG made with libjpeg itself, since our writer writes colour only.
std::vector<std::byte> greyJpeg(int w, int h)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(w), 0);
    while (cinfo.next_scanline < cinfo.image_height) {
        std::fill(row.begin(), row.end(), static_cast<unsigned char>(cinfo.next_scanline * 4));
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::byte> bytes(reinterpret_cast<std::byte*>(out), reinterpret_cast<std::byte*>(out) + size);
    std::free(out);
    return bytes;
}

} // namespace

TEST(JpegFormat, ColourRoundTripStaysClose)
{
    const Bitmap32 picture = gradient(64, 48);
    const EncodeResult jpeg = writeJpeg(picture, 95);
    ASSERT_TRUE(jpeg.ok()) << jpeg.error;
    const ImageResult back = readJpeg(jpeg.bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    ASSERT_EQ(back.bitmap.width(), 64);
    ASSERT_EQ(back.bitmap.height(), 48);
    EXPECT_LE(largestChannelDifference(back.bitmap, picture), 8); // alpha included: read opaque

    // A lower quality makes a smaller file of the same picture.
    EXPECT_LT(writeJpeg(picture, 20).bytes.size(), jpeg.bytes.size());
}

TEST(JpegFormat, GreyPicturesReadAsGreyPixels)
{
    const ImageResult grey = readJpeg(greyJpeg(16, 40));
    ASSERT_TRUE(grey.ok()) << grey.error;
    for (int y = 0; y < 40; ++y) {
        const uint32_t p = grey.bitmap.pixel(5, y);
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
        EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
        EXPECT_NEAR(int(p & 0xFF), y * 4, 6) << y;
    }
}

TEST(JpegFormat, DamagedDataGivesErrorsNotExit)
{
    const std::vector<std::byte> good = writeJpeg(gradient(40, 40), 90).bytes;
    ASSERT_TRUE(readJpeg(good).ok());
    std::vector<std::vector<std::byte>> bad = { {}, std::vector<std::byte>(100, std::byte(0x42)) };
    for (std::size_t n : { std::size_t(2), std::size_t(20), good.size() / 2, good.size() - 2 })
        bad.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(n));
    std::vector<std::byte> scrambled = good;
    for (std::size_t i = good.size() / 2; i < good.size() / 2 + 40; ++i)
        scrambled[i] = std::byte(0xFF); // markers in the middle of the scan data
    bad.push_back(scrambled);
    for (const auto& bytes : bad) {
        const ImageResult r = readJpeg(bytes);
        EXPECT_FALSE(r.ok()) << bytes.size() << " bytes";
        EXPECT_NE(r.error.find("beschädigt"), std::string::npos) << r.error;
        EXPECT_TRUE(r.bitmap.empty());
    }
}

// The reasons an operator meets most are told in German, not in libjpeg's English.
TEST(JpegFormat, CommonReasonsAreGerman)
{
    const std::string text = "Das ist kein Bild";
    std::vector<std::byte> keinJpeg;
    for (char c : text)
        keinJpeg.push_back(std::byte(c));
    EXPECT_EQ(readJpeg(keinJpeg).error,
        "Bilddatei ist beschädigt: JPEG-Daten nicht lesbar (keine JPEG-Datei, sie beginnt mit 0x44 0x61)");
    const std::vector<std::byte> good = writeJpeg(gradient(40, 40), 90).bytes;
    const std::vector<std::byte> halb(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    EXPECT_EQ(readJpeg(halb).error, "Bilddatei ist beschädigt: JPEG-Daten nicht lesbar (die Datei endet vorzeitig)");
}

TEST(JpegFormat, RefusesPicturesAboveTheLimitBeforeDecoding)
{
    const std::vector<std::byte> jpeg = writeJpeg(gradient(40, 30), 90).bytes;
    const ImageResult r = readJpeg(jpeg, 40 * 30 - 1);
    EXPECT_NE(r.error.find("Bild ist zu groß: 40 x 30 Pixel"), std::string::npos) << r.error;
    EXPECT_TRUE(readJpeg(jpeg, 40 * 30).ok());
}

namespace {

// The bytes of a baseline JPEG whose frame header claims width x height; its scan data stays
// that of the small picture, so the file ends long before such a picture would.
std::vector<std::byte> claimingSize(std::vector<std::byte> jpeg, int width, int height)
{
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == std::byte(0xFF) && jpeg[i + 1] == std::byte(0xC0)) {
            jpeg[i + 5] = std::byte(height >> 8), jpeg[i + 6] = std::byte(height & 0xFF);
            jpeg[i + 7] = std::byte(width >> 8), jpeg[i + 8] = std::byte(width & 0xFF);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

} // namespace

// A JPEG of a few hundred bytes may claim any size. Above the limit it is refused from its
// header, before any pixel memory is taken; within the limit a file that ends early touches
// only the rows it holds, not the whole picture.
TEST(JpegFormat, RefusesAnOversizedHeaderBeforeAllocating)
{
    const std::vector<std::byte> klein = writeJpeg(gradient(16, 16), 90).bytes;
    const std::vector<std::byte> riesig = claimingSize(klein, 16384, 16384);
    ASSERT_LT(riesig.size(), 1000u);
    const ImageResult r = readJpeg(riesig);
    EXPECT_TRUE(r.error.starts_with("Bild ist zu groß: 16384 x 16384 Pixel")) << r.error;
    EXPECT_TRUE(r.bitmap.empty());
    test::TempDir dir;
    test::writeFile(dir / "bild.jpg", std::string(reinterpret_cast<const char*>(riesig.data()), riesig.size()));
    EXPECT_EQ(readJpegFile(dir / "bild.jpg").error, r.error + " (" + (dir / "bild.jpg").string() + ")");

    const std::vector<std::byte> groesstes = claimingSize(klein, 5100, 14000);
    const ImageResult abgebrochen = readJpeg(groesstes);
    EXPECT_NE(abgebrochen.error.find("beschädigt"), std::string::npos) << abgebrochen.error;

    const int64_t zuwachs = test::speicherZuwachs([&] {
        (void)readJpeg(riesig);
        (void)readJpegFile(dir / "bild.jpg");
        (void)readJpeg(groesstes);
    });
    EXPECT_GE(zuwachs, 0);
    EXPECT_LT(zuwachs, int64_t(100) << 20);
}

TEST(JpegFormat, FilesRoundTrip)
{
    test::TempDir dir;
    const Bitmap32 picture = gradient(33, 17);
    ASSERT_TRUE(writeJpegFile(picture, dir / "karte.jpg", 95).ok());
    const ImageResult back = readJpegFile(dir / "karte.jpg");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_LE(largestChannelDifference(back.bitmap, picture), 8);

    EXPECT_FALSE(writeJpegFile(Bitmap32(), dir / "leer.jpg").ok());
    EXPECT_FALSE(std::filesystem::exists(dir / "leer.jpg"));
    const ImageResult missing = readJpegFile(dir / "fehlt.jpg");
    EXPECT_NE(missing.error.find("nicht gefunden"), std::string::npos) << missing.error;
}
