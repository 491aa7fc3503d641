// riqcli auswerten --export: the export plug-ins of riqcli's program folder get every evaluated
// card, as in the window after an evaluation, with no current shooter and no dialog.

#include "Befehl.h"
#include "HoleSets.h"
#include "PictureFiles.h"
#include "TargetGenerator.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace riq;

TEST(RiqcliExport, EveryCardOfEveryPictureGoesToTheCsvFile)
{
    test::TempDir ordner;
    for (const char* name : { "riqcli", "files.so", "RIQ_LG.so", "RIQExCSV.so" })
        std::filesystem::copy_file(std::filesystem::path(RIQ_PROGRAM_DIR) / name, ordner / name);
    const auto face = testgen::airPistolFace();
    auto karte = testgen::generateTarget(face, testgen::separateHoles(face, 4, 9), {});
    ASSERT_TRUE(testgen::savePicture(karte.picture, ordner / "karte.bmp", karte.jpegBytes).ok());
    // Exporting on request only: the automatic export writes nothing.
    std::ofstream(ordner / "RIQExCSV.ini") << "[ExportOn]\nValue=2\n";

    const auto lauf = [&] {
        return test::befehlAusfuehren("cd '" + ordner.path().string()
                                      + "' && LC_ALL=C ./riqcli auswerten --export --schuss 4 karte.bmp karte.bmp >/dev/null 2>&1");
    };
    EXPECT_EQ(lauf().status, 0);
    EXPECT_FALSE(std::filesystem::exists(ordner / "tmp"));

    std::ofstream(ordner / "RIQExCSV.ini") << "[ExportOn]\nValue=1\n";
    EXPECT_EQ(lauf().status, 0);
    const std::vector<std::string> zeilen = test::readLines(ordner / "tmp");
    ASSERT_EQ(zeilen.size(), 3u); // the header and one line per picture
    EXPECT_NE(zeilen[1].find(",-1,,,,1,0,0,4,"), std::string::npos) << zeilen[1];
}
