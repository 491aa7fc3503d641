// A card from the scanner through the window: scanner.so scans through SANE's pnm device (which
// "scans" a PPM file) and files.so evaluates it. Like the air-rifle sheet, the window runs in a
// copy of this test program beside the modules, so that scanner.so reads the Scanner.ini of
// the temporary program folder; the operator types the file name into the device's options
// dialog ("GUI-aktiv").

#include "FensterTestHilfe.h"

#include "Befehl.h"
#include "PictureFiles.h"
#include "TDatenquelleSeite.h"
#include "TMainForm.h"
#include "TScheibe.h"
#include "TZielStreifen.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

// Runs only inside the copy started by the test below.
TEST(ScannerProbe, Karte)
{
    if (!std::getenv("RIQ_FENSTER_PROBE"))
        GTEST_SKIP() << "only in the probe copy";
    const QString ppm = QString::fromStdString((programFolder() / "karte.ppm").string());
    QTimer eingabe;
    test::scanDateiEingeben(eingabe, ppm);

    auto eigene = std::make_unique<TestDienste>();
    TestDienste& dienste = *eigene;
    TMainForm form({ "RIQ" }, std::move(eigene));
    form.show();
    form.DatenquelleSeite().SetQuellenIndex(1); // "Scanner"
    form.neueScheibeAction();
    for (const QString& text : dienste.texte)
        std::cout << "PROBE text=" << text.toStdString() << "\n";
    std::cout << "PROBE treffer=" << form.Streifen().Items(0)->Schuesse().Count() << "\n";
    std::cout << "PROBE gezeigt=" << (form.AktuelleScheibe() == form.Streifen().Items(0)) << "\n";
    std::cout << "PROBE scan=" << std::filesystem::exists(programFolder() / "Luftpistole.bmp") << "\n";
    std::cout << "PROBE work=" << std::filesystem::exists(programFolder() / "work.bmp") << "\n";
    std::cout.flush();
}

TEST(Scanner, CardFromThePnmDeviceIsEvaluatedAndShown)
{
    if (std::getenv("RIQ_FENSTER_PROBE"))
        GTEST_SKIP();
    Programmordner ordner({ "files.so", "scanner.so" });
    ordner.kopieren("/proc/self/exe", "RIQ");
    riq::test::writeFile(ordner.pfad() / "Scanner.ini", "[Scanner]\nName=pnm:0\nHinweis anzeigen=0\nGUI-aktiv=1\n");
    riq::test::writeFile(
        ordner.pfad() / "Einstellungen.ini", "[ImageInterpreter]\nScheibenTyp=Luftpistole\nSchussproScheibe=5\n");
    const auto sane = ordner.pfad() / "sane";
    std::filesystem::create_directory(sane);
    riq::test::writeFile(sane / "dll.conf", "pnm\n");
    // The window's probe reads the card from karte.ppm; lpKarte writes BMP, so convert.
    riq::test::lpKarte(ordner.pfad() / "karte.bmp", 5);
    const auto karte = loadPictureFile(ordner.pfad() / "karte.bmp");
    ASSERT_TRUE(karte.ok());
    ASSERT_TRUE(testgen::writePpmFile(karte.bitmap, ordner.pfad() / "karte.ppm").ok());

    const std::string alles
        = riq::test::befehlAusfuehren("cd '" + ordner.pfad().string() + "' && RIQ_FENSTER_PROBE=1 SANE_CONFIG_DIR='"
            + sane.string() + "' QT_QPA_PLATFORM=offscreen ./RIQ --gtest_filter=ScannerProbe.* 2>&1")
              .ausgabe;
    EXPECT_NE(alles.find("[  PASSED  ] 1 test"), std::string::npos) << alles;
    EXPECT_EQ(alles.find("Sanitizer"), std::string::npos) << alles;
    EXPECT_EQ(alles.find("PROBE text="), std::string::npos) << alles; // no message, no question
    EXPECT_NE(alles.find("PROBE treffer=5\n"), std::string::npos) << alles;
    EXPECT_NE(alles.find("PROBE gezeigt=1\n"), std::string::npos) << alles;
    EXPECT_NE(alles.find("PROBE scan=1\n"), std::string::npos) << alles;
    EXPECT_NE(alles.find("PROBE work=1\n"), std::string::npos) << alles;
}
