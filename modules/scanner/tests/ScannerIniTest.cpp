// The scanner's settings in Scanner.ini, the scan frame, and handing a picture to the host.

#include "ScannerIni.h"
#include "BildUebergabe.h"
#include "ImageHandle.h"
#include "IniFile.h"
#include "SaneUmgebung.h"

#include <gtest/gtest.h>

using namespace riq;
using namespace riq::scanner;

namespace {

struct BereichFall {
    double x, y;
    bool symmetrisch;
    Scanbereich erwartet;
};

class ScanbereichTest : public ::testing::TestWithParam<BereichFall> { };

TEST_P(ScanbereichTest, FrameForTheRequestedArea)
{
    const BereichFall f = GetParam();
    const Scanbereich b = scanbereichBerechnen(f.x, f.y, f.symmetrisch);
    EXPECT_NEAR(b.links, f.erwartet.links, 1e-9);
    EXPECT_EQ(b.oben, 0);
    EXPECT_NEAR(b.rechts, f.erwartet.rechts, 1e-9);
    EXPECT_NEAR(b.unten, f.erwartet.unten, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(ScannerIni, ScanbereichTest,
    ::testing::Values(BereichFall { 7, 7, false, { 0, 0, 7, 7 } }, BereichFall { 17, 17, false, { 0, 0, 17, 17 } },
        BereichFall { 17, 17, true, { 2.0029, 0, 19.0029, 59 } }, // centred on an A4-wide sheet
        BereichFall { 3, 17, true, { 9.0029, 0, 15.0, 59 } }, // at least 15 cm to the right edge
        BereichFall { 25, 7, true, { 0, 0, 21.0058, 59 } }), // never past the sheet
    [](const auto& info) {
        return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y))
            + (info.param.symmetrisch ? "Symmetrisch" : "");
    });

TEST(ScannerIni, PlustekD430FamilyByName)
{
    EXPECT_EQ(ScannerTyp("Plustek MobileOffice D430"), 1);
    EXPECT_EQ(ScannerTyp("D430"), 1);
    EXPECT_EQ(ScannerTyp("Plustek MobileOffice d430"), 0);
    EXPECT_EQ(ScannerTyp("Noname frontend-tester"), 0);
}

TEST(ScannerIni, WarningKeysShareTheSectionWithTheValues)
{
    scanner::test::SaneUmgebung umgebung;
    riq::test::writeFile(
        umgebung.scannerIni(), "[Epson]\nScannbereich=\nPixel_RGB=0\nGamma=1\nkontrast=25\nHelligkeit=5\n");
    TIniFile ini(umgebung.scannerIni());
    EXPECT_TRUE(warnungAnzeigen(ini, "Epson", "Einheit:Inches")); // absent
    EXPECT_TRUE(warnungAnzeigen(ini, "Epson", "Scannbereich")); // empty
    EXPECT_FALSE(warnungAnzeigen(ini, "Epson", "Pixel_RGB"));
    EXPECT_TRUE(warnungAnzeigen(ini, "Epson", "Gamma"));
    EXPECT_TRUE(warnungAnzeigen(ini, "Epson", "Kontrast")); // the contrast value 25 reads as true

    // Silencing the brightness warning (key "Kontrast") sets the contrast value to 0 as well:
    // the keys are one entry, and contrast 0 is then no longer sent.
    warnungAbschalten(ini, "Epson", "Kontrast");
    EXPECT_FALSE(warnungAnzeigen(ini, "Epson", "Kontrast"));
    EXPECT_EQ(ini.ReadFloat("Epson", "kontrast", -1), 0);
    EXPECT_EQ(ini.ReadFloat("Epson", "Helligkeit", -1), 5);
}

TEST(BildUebergabe, MoreThanThousandBytesMakeAScan)
{
    EXPECT_FALSE(genugBildDaten(1000));
    EXPECT_TRUE(genugBildDaten(1001));

    // A 32-bit BMP has 54 header bytes: 236 pixels make 998 bytes, 237 make 1002.
    Bitmap32 host(2, 2, 0xFF123456u);
    const Bitmap32 vorher = host;
    RiqImage handle = makeRiqImage(host);
    EXPECT_FALSE(bildUebergeben(Bitmap32(4, 59, 0xFFFFFFFFu), &handle));
    EXPECT_TRUE(host == vorher);
    EXPECT_FALSE(bildUebergeben(Bitmap32(), &handle));
    EXPECT_FALSE(bildUebergeben(Bitmap32(3, 79), nullptr));
    EXPECT_TRUE(host == vorher);

    const Bitmap32 scan(3, 79, 0xFF00FF00u);
    EXPECT_TRUE(bildUebergeben(scan, &handle));
    EXPECT_TRUE(host == scan);
}

} // namespace
