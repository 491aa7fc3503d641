// The input kind "Scanner": a generated card goes through scanner.so, SANE's pnm device and
// files.so in a probe program beside the modules, and its shots land on the sheet.

#include "Befehl.h"
#include "PictureFiles.h"
#include "Programmordner.h"
#include "TargetGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace riq;

TEST(ScannerAnsteuerung, PnmScanReachesTheSheetThroughScannerSo)
{
    riq::test::Programmordner ordner({ "files.so", "scanner.so" });
    std::filesystem::copy_file(std::filesystem::path(RIQ_TEST_DIR) / "riq_scanner_probe", ordner.pfad() / "RIQ");
    // The operator's scanner is SANE's pnm device; its options dialog asks for the file.
    riq::test::writeFile(ordner.pfad() / "Scanner.ini",
        "[Scanner]\nName=pnm:0\nHinweis anzeigen=0\nGUI-aktiv=1\nParametereinstellung uebergehen=0\n");
    const auto sane = ordner.pfad() / "sane";
    std::filesystem::create_directory(sane);
    riq::test::writeFile(sane / "dll.conf", "pnm\n");

    const testgen::HolePosition loecher[]
        = { testgen::polarHole(3, 40), testgen::polarHole(11, 200), testgen::polarHole(30, 300) };
    testgen::GeneratorOptions optionen;
    optionen.seed = 11;
    const auto karte = testgen::generateTarget(testgen::airPistolFace(), loecher, optionen);
    ASSERT_TRUE(testgen::writePpmFile(karte.picture, ordner.pfad() / "karte.ppm").ok());

    const auto zeilen = riq::test::befehlAusfuehren("cd '" + ordner.pfad().string() + "' && SANE_CONFIG_DIR='"
        + sane.string() + "' QT_QPA_PLATFORM=offscreen ./RIQ Luftpistole 3 karte.ppm")
                            .zeilen();
    std::ostringstream alles;
    for (const auto& z : zeilen)
        alles << z << '\n';
    ASSERT_NE(std::find(zeilen.begin(), zeilen.end(), "ANSTEUERUNG\t1"), zeilen.end()) << alles.str();
    const std::string bild
        = "BILD\t" + std::to_string(karte.picture.width()) + "\t" + std::to_string(karte.picture.height());
    ASSERT_NE(std::find(zeilen.begin(), zeilen.end(), bild), zeilen.end()) << alles.str();
    ASSERT_NE(std::find(zeilen.begin(), zeilen.end(), "SCHEIBE\t0\t3"), zeilen.end()) << alles.str();

    std::vector<double> ringe;
    for (const auto& z : zeilen)
        if (z.rfind("SCHUSS\t0\t", 0) == 0)
            ringe.push_back(std::stod(z.substr(9)));
    ASSERT_EQ(ringe.size(), 3u) << alles.str();
    std::sort(ringe.rbegin(), ringe.rend());
    // The same card as from a picture file: 10.999 - d / 8 for the three distances.
    EXPECT_NEAR(ringe[0], 10.62, 0.15);
    EXPECT_NEAR(ringe[1], 9.62, 0.15);
    EXPECT_NEAR(ringe[2], 7.25, 0.15);

    // A scan that fails is told once, by the scan dialog that knows why; the driver adds no
    // second message of its own.
    const std::string fehlt = riq::test::befehlAusfuehren("cd '" + ordner.pfad().string() + "' && SANE_CONFIG_DIR='"
        + sane.string() + "' QT_QPA_PLATFORM=offscreen ./RIQ Luftpistole 3 fehlt.ppm")
                                  .ausgabe;
    const std::size_t meldung = fehlt.find("MELDUNG\t");
    EXPECT_NE(meldung, std::string::npos) << fehlt;
    EXPECT_EQ(fehlt.find("MELDUNG\t", meldung + 1), std::string::npos) << fehlt;
    EXPECT_NE(fehlt.find("ABBRUCH\tFehler beim scannen / Benutzerabbruch !"), std::string::npos) << fehlt;
    EXPECT_EQ(fehlt.find("FEHLER"), std::string::npos) << fehlt;
}
