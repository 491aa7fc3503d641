// What the operator sees of the modules while they evaluate: the progress window "Treffersuche
// ..." during a sheet, and the notices of the strip module after it. The modules look for each
// other in the folder of the running program, so the window runs in a copy of this test program
// placed beside them (the probes below), and the tests read what the probes report.

#include "Hauptfenster.h"

#include "AirRifleStrip.h"
#include "Befehl.h"
#include "IniFile.h"
#include "PictureFiles.h"
#include "TDatenquelleSeite.h"
#include "TInfoForm.h"
#include "TZielStreifen.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

using namespace riq;
using riq::test::Programmordner;

namespace {

bool inDerProbe()
{
    return std::getenv("RIQ_FENSTER_PROBE") != nullptr;
}

std::string probeStarten(const Programmordner& ordner, const std::string& filter, const std::string& umgebung = {})
{
    return riq::test::befehlAusfuehren("cd '" + ordner.pfad().string() + "' && RIQ_FENSTER_PROBE=1 " + umgebung
        + " QT_QPA_PLATFORM=offscreen RIQ_FENSTER_SCREENSHOTS='" + RIQ_TEST_DIR + "/screenshots' ./RIQ --gtest_filter="
        + filter + " 2>&1")
        .ausgabe;
}

void einstellungen(const Programmordner& ordner, int layout, int schuss)
{
    TIniFile ini(ordner.pfad() / "Einstellungen.ini");
    ini.WriteString("ImageInterpreter", "ScheibenTyp", "Luftgewehr");
    ini.WriteInteger("ImageInterpreter", "ScheibenProScan", layout);
    ini.WriteInteger("ImageInterpreter", "SchussproScheibe", schuss);
}

// The operator's notices of the last probe run, one line each.
void texteMelden(const test::TestDienste& dienste)
{
    for (const QString& text : dienste.texte)
        std::cout << "PROBE text=" << QString(text).replace('\n', '|').toStdString() << "\n";
}

} // namespace

// Runs only inside the copy started by the test below.
TEST(FortschrittProbe, Blatt)
{
    if (!inDerProbe())
        GTEST_SKIP() << "only in the probe copy";
    test::Fenster f;
    TMainForm& form = *f.form;
    TInfoForm& info = form.InfoForm();
    QObject::connect(&info, &TInfoForm::schrittGezeigt, [&](const QString& text, int position, int maximum) {
        // What stands in the window as the module reports the step.
        std::cout << "PROBE schritt=" << text.toStdString() << "|" << position << "/" << maximum << "|"
                  << info.isVisible() << "|" << (info.Label1->text() == text) << "\n";
        if (text == "bearbeite Scheibe 5")
            if (const char* ordner = std::getenv("RIQ_FENSTER_SCREENSHOTS")) {
                QDir().mkpath(ordner);
                info.grab().save(QString(ordner) + "/fortschritt_blatt.png");
            }
    });
    form.SetVorgabedatei(QString::fromStdString((programFolder() / "blatt.bmp").string()));
    form.neueScheibeAction();
    std::cout << "PROBE karten=" << form.Streifen().Count() << "\n";
    std::cout << "PROBE danach_sichtbar=" << info.isVisible() << "\n";
    texteMelden(*f.dienste);
    std::cout.flush();
}

// The progress window shows the strip module's steps while a 10-card sheet is evaluated, the
// bar counting the cards, and is gone once the result stands.
TEST(Fortschritt, SheetShowsItsStepsInTheProgressWindow)
{
    if (inDerProbe())
        GTEST_SKIP();
    Programmordner ordner({ "files.so", "RIQ_LG.so", "scanner.so" });
    ordner.kopieren("/proc/self/exe", "RIQ");
    einstellungen(ordner, 2, 2);
    testgen::StripSheetOptions optionen;
    optionen.seed = 31;
    optionen.strips = 2;
    const auto blatt
        = testgen::generateStrip(testgen::airRifleFace(), testgen::stripHoles(testgen::airRifleFace(), 10, 2, 31), optionen);
    ASSERT_TRUE(savePictureFile(blatt.picture, ordner.pfad() / "blatt.bmp").ok());

    const std::string alles = probeStarten(ordner, "FortschrittProbe.Blatt");
    EXPECT_NE(alles.find("[  PASSED  ] 1 test"), std::string::npos) << alles;
    EXPECT_NE(alles.find("PROBE karten=10\n"), std::string::npos) << alles;
    EXPECT_NE(alles.find("PROBE schritt=Lagebestimmung|"), std::string::npos) << alles;
    EXPECT_NE(alles.find("PROBE schritt=OCR-Suche|"), std::string::npos) << alles;
    for (int karte = 1; karte <= 10; ++karte) {
        const std::string zeile
            = "PROBE schritt=bearbeite Scheibe " + std::to_string(karte) + "|" + std::to_string(karte) + "/10|1|1\n";
        EXPECT_NE(alles.find(zeile), std::string::npos) << zeile << alles;
    }
    EXPECT_NE(alles.find("PROBE danach_sichtbar=0\n"), std::string::npos) << alles;
    EXPECT_EQ(alles.find("PROBE text="), std::string::npos) << alles; // no notice, no error
}

// Runs only inside the copy started by the test below: the strip comes from SANE's pnm device.
TEST(FortschrittProbe, SchraegerStreifen)
{
    if (!inDerProbe())
        GTEST_SKIP() << "only in the probe copy";
    const QString ppm = QString::fromStdString((programFolder() / "streifen.ppm").string());
    QTimer eingabe;
    test::scanDateiEingeben(eingabe, ppm);
    test::Fenster f;
    TMainForm& form = *f.form;
    form.DatenquelleSeite().SetQuellenIndex(1); // "Scanner"
    form.neueScheibeAction();
    std::cout << "PROBE karten=" << form.Streifen().Count() << "\n";
    std::cout << "PROBE treffer=" << form.Streifen().Items(4)->Schuesse().Count() << "\n";
    texteMelden(*f.dienste);
    std::cout.flush();
}

// On a symmetric scanner a strip whose cards lie 7 degrees off is reported to the operator;
// its cards are evaluated all the same.
TEST(Fortschritt, TooTiltedStripOnASymmetricScannerIsReported)
{
    if (inDerProbe())
        GTEST_SKIP();
    Programmordner ordner({ "files.so", "RIQ_LG.so", "scanner.so" });
    ordner.kopieren("/proc/self/exe", "RIQ");
    einstellungen(ordner, 1, 2);
    riq::test::writeFile(ordner.pfad() / "Scanner.ini",
        "[Scanner]\nName=pnm:0\nHinweis anzeigen=0\nGUI-aktiv=1\n[pnm:0]\nsymetrisch=1\n");
    const auto sane = ordner.pfad() / "sane";
    std::filesystem::create_directory(sane);
    riq::test::writeFile(sane / "dll.conf", "pnm\n");
    // Lying against a bright guide, the paper edge reads straight while the cards are turned.
    testgen::StripSheetOptions optionen;
    optionen.seed = 5;
    optionen.tiltDegrees = -7;
    auto blatt
        = testgen::generateStrip(testgen::airRifleFace(), testgen::stripHoles(testgen::airRifleFace(), 5, 2, 5), optionen);
    for (int y = 0; y < blatt.picture.height(); ++y)
        for (int x = 0; x < 60; ++x)
            blatt.picture.setPixel(x, y, 0xFFFAFAFA);
    ASSERT_TRUE(testgen::writePpmFile(blatt.picture, ordner.pfad() / "streifen.ppm").ok());

    const std::string alles = probeStarten(ordner, "FortschrittProbe.SchraegerStreifen", "SANE_CONFIG_DIR='" + sane.string() + "'");
    EXPECT_NE(alles.find("[  PASSED  ] 1 test"), std::string::npos) << alles;
    EXPECT_NE(alles.find("PROBE text=Hinweis:Scheibe(n) zu schräg eingelegt !\n"), std::string::npos) << alles;
    EXPECT_NE(alles.find("PROBE karten=5\n"), std::string::npos) << alles;
    EXPECT_NE(alles.find("PROBE treffer=2\n"), std::string::npos) << alles;
}
