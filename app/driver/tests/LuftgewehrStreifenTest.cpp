// A generated sheet of two air-rifle strips through the sheet, RIQ_LG.so and files.so. The
// modules look for each other in the folder of the running program, so the evaluation runs in
// a probe program copied beside them into a temporary program folder.

#include "AirRifleStrip.h"
#include "Befehl.h"
#include "ImageHandle.h"
#include "Programmordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

using namespace riq;

namespace {

// The ring value the main program gives an air-rifle hit d millimetres from the centre.
double lgRing(double d)
{
    return std::min(10.999999999999 - std::max(d - 0.15, 0.0) / 2.5, 10.9);
}

} // namespace

TEST(LuftgewehrStreifen, TenCardsFillTheSheetInReadingOrderAndTheCombinedCard)
{
    riq::test::Programmordner ordner({ "files.so", "RIQ_LG.so" });
    std::filesystem::copy_file(std::filesystem::path(RIQ_TEST_DIR) / "riq_treiber_probe", ordner.pfad() / "RIQ");

    testgen::StripSheetOptions optionen;
    optionen.seed = 21;
    optionen.strips = 2;
    optionen.cardsPerStrip = 5;
    const auto loecher = testgen::stripHoles(testgen::airRifleFace(), 10, 2, 21);
    const auto blatt = testgen::generateStrip(testgen::airRifleFace(), loecher, optionen);
    ASSERT_EQ(blatt.truth.cards.size(), 10u);
    const auto bild = ordner.pfad() / "blatt.bmp";
    ASSERT_TRUE(savePictureFile(blatt.picture, bild).ok());

    const auto zeilen
        = riq::test::befehlAusfuehren("cd " + ordner.pfad().string() + " && ./RIQ Luftgewehr 2 2 blatt.bmp 2>&1")
              .zeilen();
    std::map<int, std::vector<double>> ringe;
    int gesamt = -1;
    std::vector<std::string> schritte; // what the progress window would show, with its bar
    for (const auto& zeile : zeilen) {
        std::istringstream felder(zeile);
        std::string art;
        std::getline(felder, art, '\t');
        ASSERT_NE(art, "FEHLER") << zeile;
        if (art == "BEGINN" || art == "ENDE" || art == "SCHRITT")
            schritte.push_back(zeile);
        if (art == "SCHUSS") {
            int t = 0;
            double ring = 0;
            felder >> t >> ring;
            ringe[t].push_back(ring);
        } else if (art == "GESAMT") {
            felder >> gesamt;
        }
    }
    ASSERT_EQ(ringe.size(), 10u) << zeilen.size();
    for (int t = 0; t < 10; ++t) {
        std::vector<double> erwartet;
        for (const auto& loch : blatt.truth.cards[size_t(t)].holes)
            erwartet.push_back(lgRing(loch.distanceMm));
        auto& gelesen = ringe[t];
        ASSERT_EQ(gelesen.size(), erwartet.size()) << "Karte " << t;
        std::sort(gelesen.begin(), gelesen.end());
        std::sort(erwartet.begin(), erwartet.end());
        for (size_t i = 0; i < erwartet.size(); ++i)
            EXPECT_NEAR(gelesen[i], erwartet[i], 0.3) << "Karte " << t;
    }
    EXPECT_EQ(gesamt, 20);

    // The strip module tells its steps, the bar counting the cards; files.so's own steps per
    // card stay inside it.
    ASSERT_GE(schritte.size(), 4u);
    EXPECT_EQ(schritte.front(), "BEGINN");
    EXPECT_EQ(schritte[1], "SCHRITT\tLagebestimmung\t-1\t-1");
    EXPECT_EQ(schritte[2], "SCHRITT\tOCR-Suche\t-1\t-1");
    EXPECT_EQ(schritte.back(), "ENDE");
    for (int karte = 1; karte <= 10; ++karte) {
        const std::string text = "bearbeite Scheibe " + std::to_string(karte);
        EXPECT_EQ(std::count(schritte.begin(), schritte.end(), "SCHRITT\t" + text + "\t" + std::to_string(karte) + "\t10"), 1)
            << text;
        EXPECT_EQ(std::count(schritte.begin(), schritte.end(), "SCHRITT\t" + text + " OK\t-1\t-1"), 1) << text;
    }
    EXPECT_EQ(std::count_if(schritte.begin(), schritte.end(), [](const std::string& z) { return z.find("Treffersuche") != std::string::npos; }), 0);
}

// What reaches the operator beside the result: a strip whose cards lie more than 5 degrees off
// on a symmetric scanner is reported (the cards still count), and why files.so could not find
// the centre is named in front of the centre search's own failure instead of hiding behind it.
TEST(LuftgewehrStreifen, NoticesOfTheModuleReachTheOperator)
{
    riq::test::Programmordner ordner({ "files.so", "RIQ_LG.so" });
    std::filesystem::copy_file(std::filesystem::path(RIQ_TEST_DIR) / "riq_treiber_probe", ordner.pfad() / "RIQ");
    riq::test::writeFile(ordner.pfad() / "Scanner.ini", "[Scanner]\nName=Einzug\n[Einzug]\nsymetrisch=1\n");

    // Lying against a bright guide, the paper edge reads straight while the cards are turned
    // by 7 degrees: nothing straightens them.
    testgen::StripSheetOptions optionen;
    optionen.seed = 5;
    optionen.tiltDegrees = -7;
    auto blatt = testgen::generateStrip(testgen::airRifleFace(), testgen::stripHoles(testgen::airRifleFace(), 5, 2, 5), optionen);
    for (int y = 0; y < blatt.picture.height(); ++y)
        for (int x = 0; x < 60; ++x)
            blatt.picture.setPixel(x, y, 0xFFFAFAFA);
    ASSERT_TRUE(savePictureFile(blatt.picture, ordner.pfad() / "blatt.bmp").ok());
    const std::string befehl = "cd " + ordner.pfad().string() + " && ./RIQ Luftgewehr 1 2 blatt.bmp 2>&1";

    const std::string schief = riq::test::befehlAusfuehren(befehl).ausgabe;
    EXPECT_NE(schief.find("MELDUNG\tScheibe(n) zu schräg eingelegt !\n"), std::string::npos) << schief;
    EXPECT_EQ(schief.find("FEHLER"), std::string::npos) << schief;
    EXPECT_NE(schief.find("SCHEIBE\t4\t2"), std::string::npos) << schief;

    // A files.so that cannot evaluate (picture files still open through it).
    std::filesystem::remove(ordner.pfad() / "files.so");
    ordner.kopieren("test:riq_testmodul_ohne.so=files.so");
    const std::string ohneFiles = riq::test::befehlAusfuehren(befehl).ausgabe;
    const std::string grund = "files.so hat keinen Einsprungpunkt \"auswertung\"";
    EXPECT_NE(ohneFiles.find("MELDUNG\t" + grund + "\n"), std::string::npos) << ohneFiles;
    EXPECT_NE(ohneFiles.find("FEHLER\t" + grund + "\nError:kein Zentrum für OCR-Suche erkannt !"), std::string::npos)
        << ohneFiles;
}
