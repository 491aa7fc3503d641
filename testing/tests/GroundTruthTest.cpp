/*
 * Checks the direction convention of the ground truth and its JSON form, and checks that pictures
 * save and read back. Directions start at 0 pointing up (negative y) and run clockwise, and
 * polarHole must invert directionDegrees. The JSON must use decimal points under any locale, and
 * writing fails into a missing folder. savePicture must round-trip BMP and PPM pixel for pixel,
 * decode JPEG, and refuse PNG without creating a file. readPpmFile must reject broken files.
 */
#include "GroundTruth.h"
#include "BmpFormat.h"
#include "JpegFormat.h"
#include "NumericLocale.h"
#include "PictureFiles.h"
#include "TargetGenerator.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace riq::testgen {
namespace {

TEST(GroundTruth, DirectionIsZeroUpAndClockwise)
{
    struct Case {
        double x, y, degrees;
    };
    // The last case lies a hair left of straight up. An offset of 1e-12 at distance 1 is about
    // 5.73e-11 degrees, so the direction is just under 360.
    for (const Case& c : { Case { 0, -1, 0 }, Case { 1, -1, 45 }, Case { 1, 0, 90 }, Case { 0, 2, 180 },
             Case { -1, 0, 270 }, Case { -1e-12, -1, 360 - 5.7e-11 } }) {
        EXPECT_NEAR(directionDegrees(c.x, c.y), c.degrees, 1e-9) << c.x << ", " << c.y;
        // Turning each direction back into a position must give the same point to 1e-9 mm.
        const HolePosition back = polarHole(std::hypot(c.x, c.y), c.degrees);
        EXPECT_NEAR(back.xMm, c.x, 1e-9);
        EXPECT_NEAR(back.yMm, c.y, 1e-9);
    }
    // A tiny negative x must not round up to a full 360.
    EXPECT_LT(directionDegrees(-1e-300, -1), 360.0);
    // The origin has no direction and reports 0.
    EXPECT_EQ(directionDegrees(0, 0), 0.0);
}

TEST(GroundTruth, JsonUsesPointsWhateverTheLocale)
{
    GroundTruth t;
    // The quotes in the name must come out escaped in the JSON.
    t.picture = "karte \"1\".bmp";
    t.face = "LP";
    t.width = 2008;
    t.height = 2000;
    t.seed = 7;
    t.quarterTurns = 1;
    t.shiftXMm = 2.5;
    t.shiftYMm = -1;
    t.skewDegrees = 0.25;
    t.centrePx = { 1004.5, 990 };
    // Each hole lists its pixel position, its mm offset, its distance and its angle; a 3, -4
    // offset gives distance 5.
    t.holes = { { { 100.75, 200 }, 3, -4, 5, 143.13 }, { { 1, 2 }, 0, 0, 0, 0 } };
    const std::string expected
        = "{\"bild\": \"karte \\\"1\\\".bmp\", \"scheibe\": \"LP\", \"dpi\": 300, \"breite\": 2008, \"hoehe\": 2000, "
          "\"startwert\": 7, \"drehung\": 1, \"verschiebung_mm\": [2.5, -1], \"schraeg_grad\": 0.25, "
          "\"zentrum_px\": [1004.5, 990], \"loecher\": [{\"px\": [100.75, 200], \"mm\": [3, -4], \"abstand_mm\": 5, "
          "\"winkel\": 143.13}, {\"px\": [1, 2], \"mm\": [0, 0], \"abstand_mm\": 0, \"winkel\": 0}]}";
    EXPECT_EQ(toJson(t), expected);
    test::NumericLocale german(test::germanLocale);
    // Under a comma-decimal locale, 2.5 must still print with a point.
    EXPECT_EQ(toJson(t), expected);

    test::TempDir dir;
    ASSERT_TRUE(writeGroundTruthFile(t, dir / "karte.json").ok());
    EXPECT_EQ(test::readFile(dir / "karte.json"), expected + "\n");
    // Writing into a folder that does not exist reports a failure instead of throwing.
    EXPECT_FALSE(writeGroundTruthFile(t, dir / "fehlt" / "karte.json").ok());
}

TEST(PictureFiles, WritesEachFormatAndReadsItBack)
{
    GeneratorOptions o;
    o.width = 300;
    o.height = 200;
    o.borderLeftPx = -700;
    o.borderTopPx = -800;
    // With noise, the pixels vary, so an exact round-trip proves that every pixel is stored.
    o.noiseSigma = 3;
    const GeneratedTarget t = generateTarget(airPistolFace(), {}, o);
    test::TempDir dir;

    // The extension is matched without regard to case.
    ASSERT_TRUE(savePicture(t.picture, dir / "karte.BMP").ok());
    const ImageResult bmp = readBmpFile(dir / "karte.BMP");
    ASSERT_TRUE(bmp.ok()) << bmp.error;
    EXPECT_TRUE(bmp.bitmap == t.picture);

    ASSERT_TRUE(savePicture(t.picture, dir / "karte.ppm").ok());
    const std::string ppm = test::readFile(dir / "karte.ppm");
    // The header "P6\n300 200\n255\n" has 15 bytes, followed by 3 bytes per pixel.
    EXPECT_EQ(ppm.substr(0, 15), "P6\n300 200\n255\n");
    EXPECT_EQ(ppm.size(), 15u + 300 * 200 * 3);
    const ImageResult back = readPpmFile(dir / "karte.ppm");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_TRUE(back.bitmap == t.picture);

    // JPEG loses detail, so only the decoded size is checked.
    ASSERT_TRUE(savePicture(t.picture, dir / "karte.jpg", {}, 90).ok());
    const ImageResult jpeg = readJpegFile(dir / "karte.jpg");
    ASSERT_TRUE(jpeg.ok()) << jpeg.error;
    EXPECT_EQ(jpeg.bitmap.width(), 300);

    const SaveResult png = savePicture(t.picture, dir / "karte.png");
    EXPECT_FALSE(png.ok());
    // The error names the refused extension.
    EXPECT_NE(png.error.find(".png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "karte.png"));
}

TEST(PictureFiles, RefusesDamagedPpm)
{
    test::TempDir dir;
    const std::pair<const char*, std::string> cases[] = {
        { "truncated", "P6\n4 4\n255\n" + std::string(40, 'x') },
        { "ascii", "P3\n1 1\n255\n0 0 0\n" },
        { "sixteen bit", "P6\n1 1\n65535\n" + std::string(6, 'x') },
        { "no size", "P6\n# nur ein Kommentar\n" },
        { "empty", "" },
    };
    // Each damaged file must fail with a message, never succeed empty.
    for (const auto& [what, content] : cases) {
        test::writeFile(dir / "kaputt.ppm", content);
        const ImageResult r = readPpmFile(dir / "kaputt.ppm");
        EXPECT_FALSE(r.ok()) << what;
        EXPECT_FALSE(r.error.empty()) << what;
    }
    // The comment line is skipped. Each pixel's three bytes become opaque RGB, so 01 02 03 reads
    // as 0xFF010203.
    test::writeFile(dir / "gut.ppm", "P6\n# Kommentar\n2 1\n255\n\x01\x02\x03\x04\x05\x06");
    const ImageResult good = readPpmFile(dir / "gut.ppm");
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.bitmap.pixel(0, 0), 0xFF010203u);
    EXPECT_EQ(good.bitmap.pixel(1, 0), 0xFF040506u);
}

} // namespace
} // namespace riq::testgen
