#include "ImageHandle.h"

#include "BmpFormat.h"
#include "JpegFormat.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace riq;

namespace {

Bitmap32 sample()
{
    Bitmap32 b(6, 4, 0xFFFFFFFF);
    b.fillRect(1, 1, 4, 3, 0xFF000000);
    b.setPixel(5, 0, 0xFFFF0000);
    return b;
}

} // namespace

TEST(ImageHandle, HostAndModuleExchangePictures)
{
    Bitmap32 hostPicture = sample();
    RiqImage image = makeRiqImage(hostPicture);

    // The module reads the host's picture...
    const ImageResult read = readRiqImage(&image);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.bitmap, hostPicture);

    // The host's picture arrives as the 32-bit BMP our writer makes, in pieces (header, rows).
    struct Collected {
        std::vector<std::byte> bytes;
        int pieces = 0;
    } collected;
    ASSERT_EQ(image.saveToBmp(
                  image.handle,
                  [](void* context, const void* data, size_t size) {
                      auto* c = static_cast<Collected*>(context);
                      const auto* begin = static_cast<const std::byte*>(data);
                      c->bytes.insert(c->bytes.end(), begin, begin + size);
                      ++c->pieces;
                      return 1;
                  },
                  &collected),
        1);
    EXPECT_EQ(collected.bytes, writeBmp(hostPicture, 32).bytes);
    EXPECT_GT(collected.pieces, 1);
    // A module that stops taking pieces stops the host.
    EXPECT_EQ(image.saveToBmp(
                  image.handle, [](void*, const void*, size_t) { return 0; }, nullptr),
        0);

    // ...and hands a turned one back, which replaces the host's.
    Bitmap32 turned = read.bitmap;
    turned.Rotate90();
    ASSERT_TRUE(writeRiqImage(&image, turned).ok());
    EXPECT_EQ(hostPicture, turned);
}

// A lent picture reads as the picture itself; what the callee hands back is its own from then
// on, and the lender's picture stays as it was, also after bad bytes.
TEST(ImageHandle, ALentPictureIsReadButNeverChanged)
{
    const Bitmap32 original = sample();
    TLeihbild leih(&original);
    RiqImage image = makeRiqImage(leih);
    ImageResult read = readRiqImage(&image);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.bitmap, original);

    const std::byte kaputt[3] {};
    EXPECT_EQ(image.loadFromBmp(image.handle, kaputt, sizeof kaputt), 0);
    Bitmap32 anders = original;
    anders.setPixel(0, 0, 0xFF00FF00);
    ASSERT_TRUE(writeRiqImage(&image, anders).ok());
    read = readRiqImage(&image);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.bitmap, anders);
    EXPECT_EQ(original, sample());

    TLeihbild leer;
    RiqImage ohneBild = makeRiqImage(leer);
    EXPECT_FALSE(readRiqImage(&ohneBild).ok());
}

TEST(ImageHandle, BadBytesLeaveTheHostPictureUntouched)
{
    Bitmap32 hostPicture = sample();
    RiqImage image = makeRiqImage(hostPicture);
    const char garbage[] = "BM this is no picture";
    EXPECT_EQ(image.loadFromBmp(image.handle, garbage, sizeof garbage), 0);
    EXPECT_EQ(image.loadFromBmp(image.handle, nullptr, 10), 0);
    EXPECT_EQ(hostPicture, sample());

    // An empty picture cannot be handed back either.
    EXPECT_FALSE(writeRiqImage(&image, Bitmap32()).ok());
    EXPECT_EQ(hostPicture, sample());
}

TEST(ImageHandle, BrokenHandlesGiveErrors)
{
    EXPECT_EQ(readRiqImage(nullptr).error, "Kein Bild übergeben");
    EXPECT_EQ(writeRiqImage(nullptr, sample()).error, "Kein Bild übergeben");
    RiqImage noCallbacks { nullptr, nullptr, nullptr };
    EXPECT_FALSE(readRiqImage(&noCallbacks).ok());
    EXPECT_FALSE(writeRiqImage(&noCallbacks, sample()).ok());

    // A host whose picture cannot be written, and one that sends bytes that are no BMP.
    RiqImage failing { nullptr, [](void*, RiqBmpSink, void*) { return 0; },
        [](void*, const void*, size_t) { return 0; } };
    EXPECT_EQ(readRiqImage(&failing).error, "Das übergebene Bild kann nicht gelesen werden");
    EXPECT_EQ(writeRiqImage(&failing, sample()).error, "Das Bild konnte nicht übergeben werden");
    RiqImage lying { nullptr,
        [](void*, RiqBmpSink sink, void* context) {
            const char bytes[] = "BM\x10\x00";
            return sink(context, bytes, 4);
        },
        nullptr };
    EXPECT_NE(readRiqImage(&lying).error.find("beschädigt"), std::string::npos);
}

TEST(ImageHandle, PictureFilesByExtension)
{
    test::TempDir dir;
    const Bitmap32 picture = sample();
    for (const char* name : { "a.bmp", "b.BMP", "c.jpg", "d.JPEG", "e.Jpg" }) {
        ASSERT_TRUE(savePictureFile(picture, dir / name).ok()) << name;
        const ImageResult back = loadPictureFile(dir / name);
        ASSERT_TRUE(back.ok()) << name << ": " << back.error;
        EXPECT_EQ(back.bitmap.width(), 6);
        EXPECT_EQ(back.bitmap.height(), 4);
    }
    EXPECT_EQ(loadPictureFile(dir / "a.bmp").bitmap, picture); // BMP is exact
    EXPECT_EQ(readBmpFile(dir / "b.BMP").bitmap, picture);
    EXPECT_TRUE(readJpegFile(dir / "d.JPEG").ok()); // really written as JPEG

    for (const char* name : { "f.png", "g", "h.bmp.txt" }) {
        EXPECT_NE(savePictureFile(picture, dir / name).error.find("nicht unterstützt"), std::string::npos) << name;
        test::writeFile(dir / name, "x");
        EXPECT_NE(loadPictureFile(dir / name).error.find("nicht unterstützt"), std::string::npos) << name;
    }
    EXPECT_NE(loadPictureFile(dir / "fehlt.jpg").error.find("nicht gefunden"), std::string::npos);

    // A BMP under a JPEG name is read as JPEG and refused.
    std::filesystem::copy_file(dir / "a.bmp", dir / "falsch.jpg");
    EXPECT_NE(loadPictureFile(dir / "falsch.jpg").error.find("beschädigt"), std::string::npos);
}
