// A sheet of ten air-rifle cards through the window, RIQ_LG.so and files.so. The modules look
// for each other in the folder of the running program, so the window runs in a copy of this
// test program placed beside them in a temporary program folder (the probe below), and the
// test reads what the probe reports.

#include "FensterTestHilfe.h"

#include "AirRifleStrip.h"
#include "Befehl.h"
#include "IniFile.h"
#include "TDataModule1.h"
#include "TMainForm.h"
#include "TZielKnoepfe.h"
#include "TZielStreifen.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

namespace {

// Replaces line breaks with '|' so that a multi-line message fits on one PROBE output line. The
// expected hint text further down shows the '|' in the place where the message had its break.
std::string einzeilig(const QString& text)
{
    return QString(text).replace('\n', '|').toStdString();
}

// The probe's report: "key=value" lines; a key may repeat.
std::multimap<std::string, std::string> bericht(const std::vector<std::string>& zeilen)
{
    // Only lines that start with "PROBE " count. The key is the text between that six-character
    // prefix and the first '=', and the value is everything after it. For example, "PROBE
    // knopf=4:255:1" gives the key "knopf" and the value "4:255:1".
    std::multimap<std::string, std::string> werte;
    for (const auto& zeile : zeilen)
        if (zeile.starts_with("PROBE ")) {
            const auto gleich = zeile.find('=');
            werte.emplace(zeile.substr(6, gleich - 6), zeile.substr(gleich + 1));
        }
    return werte;
}

// Collects every value of one key in the order the probe printed them. A multimap inserts equal
// keys after the ones already present, so the order of the report is kept.
std::vector<std::string> alle(const std::multimap<std::string, std::string>& werte, const std::string& key)
{
    std::vector<std::string> gefunden;
    const auto [von, bis] = werte.equal_range(key);
    for (auto it = von; it != bis; ++it)
        gefunden.push_back(it->second);
    return gefunden;
}

} // namespace

// Runs only inside the copy started by the test below.
TEST(LuftgewehrProbe, Blatt)
{
    // In the normal test run this probe skips itself. Only the copy that the test below starts
    // sets RIQ_FENSTER_PROBE.
    if (!std::getenv("RIQ_FENSTER_PROBE"))
        GTEST_SKIP() << "only in the probe copy";
    auto eigene = std::make_unique<TestDienste>();
    TestDienste& dienste = *eigene;
    {
        TMainForm form({ "RIQ" }, std::move(eigene));
        form.show();
        form.SetVorgabedatei(QString::fromStdString((programFolder() / "blatt.bmp").string()));
        form.neueScheibeAction();
        for (const QString& text : dienste.texte)
            std::cout << "PROBE text=" << einzeilig(text) << "\n";
        std::cout << "PROBE karten=" << form.Streifen().Count() << "\n";
        // Prints 1 when the window shows the strip's average target rather than a single card.
        std::cout << "PROBE kombiniert=" << (form.AktuelleScheibe() == &form.Streifen().Durchschnittsscheibe()) << "\n";
        auto* knoepfe = form.findChild<TZielKnoepfe*>();
        // For each card the probe prints its number, the colour of its last target button (-1 if
        // it has no button) and its shot count. If no TZielKnoepfe is found, no knopf lines are
        // printed at all.
        for (int k = 1; knoepfe && k <= form.Streifen().Count(); ++k) {
            const auto knopf = knoepfe->Knoepfe(k);
            std::cout << "PROBE knopf=" << k << ":"
                      << (knopf.empty() ? -1 : static_cast<long>(TZielKnoepfe::Farbe(*knopf.back()))) << ":"
                      << form.Streifen().Items(k - 1)->Schuesse().Count() << "\n";
        }
        if (const char* ordner = std::getenv("RIQ_FENSTER_SCREENSHOTS"))
            test::screenshot(form, "lg_blatt", ordner);

        dienste.texte.clear();
        // The single true answers the question "alle Scheiben auf einmal speichern ?". The remark
        // is written into the archive entry dialog, which TestDienste confirms for every card.
        dienste.antworten = { true };
        dienste.bemerkung = "Training";
        form.InsArchivBitBtnClick();
        for (const QString& text : dienste.texte)
            std::cout << "PROBE archiv=" << einzeilig(text) << "\n";
    }
    TDataModule1 daten;
    daten.open(programFolder());
    // Prints the remark of each archive record from the top to the end of the table.
    for (daten.ArchivCBTable.GoTop(); !daten.ArchivCBTable.Eof(); daten.ArchivCBTable.Skip())
        std::cout << "PROBE satz=" << daten.ArchivCBTable.FieldAsString("BEMERKUNG") << "\n";
    std::cout.flush();
}

// The outer test builds a program folder, starts the probe in it as a separate process and checks
// the PROBE lines that process prints.
TEST(Luftgewehr, TenCardSheetShowsGreenAndRedTargetButtonsAndArchivesEveryCard)
{
    if (std::getenv("RIQ_FENSTER_PROBE"))
        GTEST_SKIP();
    Programmordner ordner({ "files.so", "RIQ_LG.so", "scanner.so" });
    // This test program is copied into the folder as "RIQ", so the running program and the modules
    // it loads sit in the same folder.
    ordner.kopieren("/proc/self/exe", "RIQ");
    TIniFile einstellungen(ordner.pfad() / "Einstellungen.ini");
    // Settings for the air rifle with two cards per scan and two shots per card. Against these
    // settings the card with one hole counts as wrong.
    einstellungen.WriteString("ImageInterpreter", "ScheibenTyp", "Luftgewehr");
    einstellungen.WriteInteger("ImageInterpreter", "ScheibenProScan", 2);
    einstellungen.WriteInteger("ImageInterpreter", "SchussproScheibe", 2);

    testgen::StripSheetOptions optionen;
    optionen.seed = 21;
    optionen.strips = 2;
    optionen.cardsPerStrip = 5;
    // Holes for ten cards with two hits each, generated with seed 21. Cutting the fourth card's
    // list down to one entry leaves that card one hit short.
    auto loecher = testgen::stripHoles(testgen::airRifleFace(), 10, 2, 21);
    loecher[3].resize(1); // the fourth card lacks a hole
    const auto blatt = testgen::generateStrip(testgen::airRifleFace(), loecher, optionen);
    ASSERT_TRUE(savePictureFile(blatt.picture, ordner.pfad() / "blatt.bmp").ok());

    // The copy runs in the program folder with the offscreen platform and only the probe test
    // selected. Standard error is merged into the output, so sanitizer reports and the gtest
    // summary appear among the lines.
    const auto zeilen = riq::test::befehlAusfuehren("cd '" + ordner.pfad().string()
        + "' && RIQ_FENSTER_PROBE=1 QT_QPA_PLATFORM=offscreen RIQ_FENSTER_SCREENSHOTS='" + RIQ_TEST_DIR
        + "/screenshots' ./RIQ --gtest_filter=LuftgewehrProbe.* 2>&1")
                            .zeilen();
    const auto werte = bericht(zeilen);
    std::string alles;
    for (const auto& z : zeilen)
        alles += z + "\n";
    // The card count is asserted first, because the checks on buttons and records assume ten
    // cards. The whole output is attached to any failure.
    ASSERT_EQ(alle(werte, "karten"), std::vector<std::string> { "10" }) << alles;
    EXPECT_NE(alles.find("[  PASSED  ] 1 test"), std::string::npos) << alles;
    EXPECT_EQ(alles.find("Sanitizer"), std::string::npos) << alles;
    EXPECT_EQ(alle(werte, "kombiniert"), std::vector<std::string> { "1" });
    EXPECT_EQ(alle(werte, "text"),
        std::vector<std::string> {
            "Hinweis:Für eine oder mehrere Scheiben wurde die falsche Anzahl Schüsse detektiert !|"
            "Sie sind rot markiert !" });
    const auto knoepfe = alle(werte, "knopf");
    ASSERT_EQ(knoepfe.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
        // Green $00FF00 for two hits, red $0000FF for the card that lacks one.
        const std::string farbe = k == 4 ? std::to_string(0x0000FF) + ":1" : std::to_string(0x00FF00) + ":2";
        EXPECT_EQ(knoepfe[static_cast<size_t>(k - 1)], std::to_string(k) + ":" + farbe);
    }
    EXPECT_EQ(alle(werte, "archiv"),
        (std::vector<std::string> {
            "Frage:alle Scheiben auf einmal speichern ?", "Hinweis:Alle Scheiben gespeichert." }))
        << alles;
    std::vector<std::string> erwartet;
    // The expected remarks are "Training_10" down to "Training_1", in the order the probe reads
    // them from the top: one record per card, each with its card number appended.
    for (int i = 10; i >= 1; --i)
        erwartet.push_back("Training_" + std::to_string(i));
    EXPECT_EQ(alle(werte, "satz"), erwartet);
}
