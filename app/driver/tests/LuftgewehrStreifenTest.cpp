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
    for (const auto& zeile : zeilen) {
        std::istringstream felder(zeile);
        std::string art;
        std::getline(felder, art, '\t');
        ASSERT_NE(art, "FEHLER") << zeile;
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
}
