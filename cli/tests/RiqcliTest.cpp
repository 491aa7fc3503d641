// riqcli as an operator runs it: a real process in a program folder of its own, with the real
// files.so, on cards from the synthetic generator.

#include "AirRifleStrip.h"
#include "Befehl.h"
#include "HoleSets.h"
#include "IniFile.h"
#include "PictureFiles.h"
#include "TArchivScheibe.h"
#include "TDataModule1.h"
#include "TSchuss.h"
#include "TargetGenerator.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

using namespace riq;

namespace {

struct Lauf {
    int status = -1;
    std::string ausgabe;
};

class Riqcli : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_ordner = std::make_unique<test::TempDir>();
        for (const char* name : { "riqcli", "files.so", "RIQ_LG.so" })
            std::filesystem::copy_file(std::filesystem::path(RIQ_PROGRAM_DIR) / name, s_ordner->path() / name);
    }
    static void TearDownTestSuite() { s_ordner.reset(); }

    // Runs riqcli with the words given (shell-quoted by the caller), standard output captured.
    static Lauf riqcli(const std::string& worte)
    {
        // The program's own leak report is not what these tests are about.
        const std::string befehl = "cd '" + s_ordner->path().string()
            + "' && ASAN_OPTIONS=detect_leaks=0 LC_ALL=C ./riqcli " + worte + " 2>/dev/null";
        const riq::test::BefehlsLauf befehlsLauf = riq::test::befehlAusfuehren(befehl);
        return { befehlsLauf.status, befehlsLauf.ausgabe };
    }

    static std::filesystem::path karte(const std::string& name, int loecher, uint64_t seed)
    {
        const auto face = testgen::airPistolFace();
        const auto holes = testgen::separateHoles(face, loecher, seed);
        testgen::GeneratorOptions options;
        options.seed = seed;
        auto target = testgen::generateTarget(face, holes, options);
        const auto datei = s_ordner->path() / name;
        EXPECT_TRUE(testgen::savePicture(target.picture, datei, target.jpegBytes).ok());
        s_wahrheit = target.truth;
        return datei;
    }

    static inline std::unique_ptr<test::TempDir> s_ordner;
    static inline testgen::GroundTruth s_wahrheit;
};

// The numbers of every "key": value pair of that key in riqcli's JSON, in order.
std::vector<double> zahlen(const std::string& text, const std::string& schluessel)
{
    std::vector<double> werte;
    const std::string marke = "\"" + schluessel + "\": ";
    for (size_t at = text.find(marke); at != std::string::npos; at = text.find(marke, at + 1))
        werte.push_back(std::strtod(text.c_str() + at + marke.size(), nullptr));
    return werte;
}

} // namespace

TEST_F(Riqcli, EvaluatesAGeneratedCardWithRingsTeilerAndSum)
{
    const auto bild = karte("karte.bmp", 10, 11);
    const auto lauf = riqcli("auswerten --typ LP --schuss 10 --json karte.bmp");
    ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
    EXPECT_NE(lauf.ausgabe.find("\"fehler\": null"), std::string::npos);
    const auto ringe = zahlen(lauf.ausgabe, "ring");
    const auto abstaende = zahlen(lauf.ausgabe, "abstand_mm");
    const auto teiler = zahlen(lauf.ausgabe, "teiler");
    ASSERT_EQ(ringe.size(), 10u);
    ASSERT_EQ(abstaende.size(), 10u);
    ASSERT_EQ(teiler.size(), 10u);

    // Every hole of the truth has a shot at its distance; rings follow from the distances.
    for (const auto& loch : s_wahrheit.holes) {
        auto naechster = std::min_element(abstaende.begin(), abstaende.end(),
            [&](double a, double b) { return std::fabs(a - loch.distanceMm) < std::fabs(b - loch.distanceMm); });
        EXPECT_NEAR(*naechster, loch.distanceMm, 0.7);
    }
    double summe = 0;
    for (size_t i = 0; i < ringe.size(); ++i) {
        EXPECT_GE(ringe[i], 0.0);
        EXPECT_LE(ringe[i], 10.99);
        EXPECT_GT(teiler[i], 0.0);
        summe += std::trunc(ringe[i] * 10 + 1e-9) / 10; // the sum counts tenths
    }
    const auto summen = zahlen(lauf.ausgabe, "summe");
    ASSERT_EQ(summen.size(), 1u);
    EXPECT_NEAR(summen[0], summe, 0.051);

    const auto text = riqcli("auswerten --schuss 10 karte.bmp");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.ausgabe.find("Summe: "), std::string::npos);
    EXPECT_NE(text.ausgabe.find("\"V 2.0\""), std::string::npos);
}

TEST_F(Riqcli, EvaluatesAnAirRifleSheetCardByCard)
{
    const auto face = testgen::airRifleFace();
    testgen::StripSheetOptions options;
    options.seed = 5;
    options.strips = 2;
    const auto holes = testgen::stripHoles(face, 10, 1, 5);
    const auto sheet = testgen::generateStrip(face, holes, options);
    ASSERT_TRUE(testgen::savePicture(sheet.picture, s_ordner->path() / "streifen.bmp", {}).ok());

    const auto lauf = riqcli("auswerten --typ LG --scheiben 10 --schuss 1 --json streifen.bmp");
    ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
    EXPECT_EQ(zahlen(lauf.ausgabe, "index"), (std::vector<double> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    const auto abstaende = zahlen(lauf.ausgabe, "abstand_mm");
    ASSERT_EQ(abstaende.size(), 10u);
    for (size_t i = 0; i < abstaende.size(); ++i)
        EXPECT_NEAR(abstaende[i], sheet.truth.cards[i].holes.at(0).distanceMm, 0.4) << "Scheibe " << i;

    // Each card's hit measured again on its own cut of the sheet, closer to the truth.
    const auto nachgemessen = riqcli("auswerten --typ LG --scheiben 10 --schuss 1 --json --nachmessen streifen.bmp");
    const auto beide = zahlen(nachgemessen.ausgabe, "abstand_mm");
    const auto guete = zahlen(nachgemessen.ausgabe, "guete");
    ASSERT_EQ(beide.size(), 20u) << nachgemessen.ausgabe;
    ASSERT_EQ(guete.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(beide[2 * i], abstaende[i]) << "Scheibe " << i;
        EXPECT_NEAR(beide[2 * i + 1], sheet.truth.cards[i].holes.at(0).distanceMm, 0.1) << "Scheibe " << i;
        EXPECT_GT(guete[i], 0.0) << "Scheibe " << i;
    }

    // The main program's card count: a sheet of ten is not a strip of five.
    const auto falsch = riqcli("auswerten --typ LG --scheiben 5 --json streifen.bmp");
    EXPECT_EQ(falsch.status, 1);
    EXPECT_NE(falsch.ausgabe.find("zuviele Scheiben"), std::string::npos) << falsch.ausgabe;
}

// Without --schuss riqcli expects the shots per card the window would (its Einstellungen.ini,
// else 10), and a card with another number of hits is never passed over in silence.
TEST_F(Riqcli, ExpectsTheWindowsShotsAndWarnsAboutOtherHitCounts)
{
    karte("zehn.bmp", 10, 23);
    const auto lauf = [](const std::string& worte) {
        const std::string befehl = "cd '" + s_ordner->path().string() + "' && LC_ALL=C ./riqcli " + worte
            + " 2>warnungen.txt";
        const riq::test::BefehlsLauf l = riq::test::befehlAusfuehren(befehl);
        return std::make_pair(l.ausgabe, riq::test::readFile(s_ordner->path() / "warnungen.txt"));
    };
    const auto [ohne, ohneWarnung] = lauf("auswerten --json zehn.bmp");
    EXPECT_EQ(zahlen(ohne, "erwartet"), std::vector<double> { 10 }) << ohne;
    EXPECT_EQ(zahlen(ohne, "ring").size(), 10u) << ohne;
    EXPECT_EQ(ohneWarnung, "") << ohneWarnung;

    test::writeFile(s_ordner->path() / "Einstellungen.ini", "[ImageInterpreter]\nSchussproScheibe=8\n");
    const auto [acht, achtWarnung] = lauf("auswerten --json zehn.bmp");
    std::filesystem::remove(s_ordner->path() / "Einstellungen.ini");
    EXPECT_EQ(zahlen(acht, "erwartet"), std::vector<double> { 8 }) << acht;
    EXPECT_NE(achtWarnung.find("riqcli: zehn.bmp: Warnung: Scheibe 1: "), std::string::npos) << achtWarnung;
    EXPECT_NE(achtWarnung.find(" Treffer gefunden, 8 erwartet\n"), std::string::npos) << achtWarnung;

    const auto [gegeben, gegebenWarnung] = lauf("auswerten --schuss 10 zehn.bmp");
    EXPECT_EQ(gegebenWarnung, "");
}

// --nachmessen puts each hit's re-measurement beside its own values, which stay as they were;
// with "Treffer nachmessen" set in the window's settings the hits carry the re-measured values.
TEST_F(Riqcli, ReMeasuresEveryHitOnAskingAndTakesItWithTheWindowsSetting)
{
    karte("nachmessen.bmp", 10, 31);
    const auto schlicht = riqcli("auswerten --schuss 10 --json nachmessen.bmp");
    const auto lauf = riqcli("auswerten --schuss 10 --json --nachmessen nachmessen.bmp");
    ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
    EXPECT_EQ(schlicht.ausgabe.find("nachgemessen"), std::string::npos);
    const auto guete = zahlen(lauf.ausgabe, "guete");
    ASSERT_EQ(guete.size(), 10u) << lauf.ausgabe;
    for (const double g : guete) {
        EXPECT_GT(g, NachmessGueteSchwelle);
        EXPECT_LE(g, 1.0);
    }
    // Per shot its own ring, direction, distance and Teiler first, then the re-measured ones.
    const auto eigene = [](const std::vector<double>& beide, size_t versatz) {
        std::vector<double> jeder;
        for (size_t i = versatz; i < beide.size(); i += 2)
            jeder.push_back(beide[i]);
        return jeder;
    };
    const auto abstaende = zahlen(lauf.ausgabe, "abstand_mm");
    for (const char* schluessel : { "ring", "winkel", "abstand_mm", "teiler" })
        EXPECT_EQ(eigene(zahlen(lauf.ausgabe, schluessel), 0), zahlen(schlicht.ausgabe, schluessel)) << schluessel;
    for (const auto& loch : s_wahrheit.holes) {
        const auto neu = eigene(abstaende, 1);
        EXPECT_NEAR(*std::min_element(neu.begin(), neu.end(),
                        [&](double a, double b) { return std::fabs(a - loch.distanceMm) < std::fabs(b - loch.distanceMm); }),
            loch.distanceMm, 0.15);
    }
    const auto text = riqcli("auswerten --schuss 10 --nachmessen nachmessen.bmp");
    EXPECT_NE(text.ausgabe.find(" Grad, nachgemessen: Ring "), std::string::npos) << text.ausgabe;

    test::writeFile(s_ordner->path() / "Einstellungen.ini", "[ImageInterpreter]\nTrefferNachmessen=1\n");
    const auto genommen = riqcli("auswerten --schuss 10 --json --nachmessen nachmessen.bmp");
    const auto ohneAnzeige = riqcli("auswerten --schuss 10 --json nachmessen.bmp");
    std::filesystem::remove(s_ordner->path() / "Einstellungen.ini");
    const auto ringe = zahlen(genommen.ausgabe, "ring");
    EXPECT_EQ(eigene(ringe, 0), eigene(ringe, 1));
    EXPECT_EQ(eigene(ringe, 1), eigene(zahlen(lauf.ausgabe, "ring"), 1));
    EXPECT_EQ(zahlen(ohneAnzeige.ausgabe, "ring"), eigene(ringe, 0));
}

namespace {

// The decimal air-rifle value of a hole centre exactly d millimetres from the target centre,
// with no allowance: 11 less d in ring widths of 2.5 mm, in hundredths, at most 10.9.
double lgRingGenau(double d)
{
    return std::min(std::nearbyint((10.999999999999 - d / 2.5) / 0.01) * 0.01, 10.9);
}

} // namespace

// The re-measurement places an air-rifle hole to a few hundredths of a millimetre, so its ring
// value is that of the distance it measured: it must not be raised by the 0.15 mm allowance
// the module's own values carry (a sixteenth of a ring, a tenth too high on every other hit).
// Taken over with "Treffer nachmessen", the hits carry that exact value; without the setting
// their own values keep the allowance, as they always did.
TEST_F(Riqcli, ReMeasuredAirRifleRingsAreTheValuesOfTheDistancesMeasured)
{
    const auto face = testgen::airRifleFace();
    testgen::StripSheetOptions options;
    options.seed = 9;
    options.strips = 2;
    const auto sheet = testgen::generateStrip(face, testgen::stripHoles(face, 10, 2, 9), options);
    ASSERT_TRUE(testgen::savePicture(sheet.picture, s_ordner->path() / "lg20.bmp", {}).ok());
    const std::string worte = "auswerten --typ LG --scheiben 10 --schuss 2 --json ";

    const auto schlicht = riqcli(worte + "lg20.bmp");
    const auto lauf = riqcli(worte + "--nachmessen lg20.bmp");
    ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
    // Per card: each shot's own ring, distance and Teiler, then the re-measured ones.
    std::vector<std::string> karten;
    for (size_t at = lauf.ausgabe.find("{\"index\": "); at != std::string::npos;) {
        const size_t weiter = lauf.ausgabe.find("{\"index\": ", at + 1);
        karten.push_back(lauf.ausgabe.substr(at, weiter == std::string::npos ? weiter : weiter - at));
        at = weiter;
    }
    ASSERT_EQ(karten.size(), 10u) << lauf.ausgabe;
    std::vector<double> eigeneRinge;
    int zehntelDaneben = 0;
    double fehler = 0;
    for (size_t k = 0; k < karten.size(); ++k) {
        const auto ringe = zahlen(karten[k], "ring");
        const auto abstaende = zahlen(karten[k], "abstand_mm");
        const auto teiler = zahlen(karten[k], "teiler");
        ASSERT_EQ(ringe.size(), 4u) << karten[k];
        ASSERT_EQ(abstaende.size(), 4u) << karten[k];
        ASSERT_EQ(teiler.size(), 4u) << karten[k];
        for (size_t i = 0; i < 4; i += 2) {
            eigeneRinge.push_back(ringe[i]);
            // The module's value keeps the allowance on its own distance.
            EXPECT_NEAR(ringe[i], std::min(10.999999999999 - std::max(abstaende[i] - 0.15, 0.0) / 2.5, 10.9), 0.0051)
                << "Scheibe " << k;
            // The re-measured value is the exact value of the re-measured distance, and near
            // the true value of the hole it measured.
            EXPECT_NEAR(ringe[i + 1], lgRingGenau(abstaende[i + 1]), 1e-9) << "Scheibe " << k;
            EXPECT_NEAR(teiler[i + 1], (10.99 - ringe[i + 1]) * 25 / 10 * 100, 0.0051) << "Scheibe " << k;
            const auto& loecher = sheet.truth.cards[k].holes;
            const auto wahr = std::min_element(loecher.begin(), loecher.end(), [&](const auto& a, const auto& b) {
                return std::fabs(a.distanceMm - abstaende[i + 1]) < std::fabs(b.distanceMm - abstaende[i + 1]);
            });
            const double wahrRing = lgRingGenau(wahr->distanceMm);
            EXPECT_NEAR(ringe[i + 1], wahrRing, 0.03) << "Scheibe " << k << ", wahr " << wahr->distanceMm << " mm";
            fehler += std::fabs(ringe[i + 1] - wahrRing);
            zehntelDaneben += std::trunc(ringe[i + 1] * 10 + 1e-9) != std::trunc(wahrRing * 10 + 1e-9);
        }
    }
    EXPECT_LT(fehler / 20, 0.01);
    EXPECT_LE(zehntelDaneben, 2);
    EXPECT_EQ(zahlen(schlicht.ausgabe, "ring"), eigeneRinge);

    // "Treffer nachmessen": a sure re-measurement is the hit's value, without the allowance.
    test::writeFile(s_ordner->path() / "Einstellungen.ini", "[ImageInterpreter]\nTrefferNachmessen=1\n");
    const auto genommen = riqcli(worte + "--nachmessen lg20.bmp");
    std::filesystem::remove(s_ordner->path() / "Einstellungen.ini");
    const auto ringe = zahlen(genommen.ausgabe, "ring");
    const auto abstaende = zahlen(genommen.ausgabe, "abstand_mm");
    const auto guete = zahlen(genommen.ausgabe, "guete");
    ASSERT_EQ(ringe.size(), 40u) << genommen.ausgabe;
    ASSERT_EQ(guete.size(), 20u);
    int sicher = 0;
    for (size_t i = 0; i < 20; ++i) {
        if (guete[i] < NachmessGueteSchwelle)
            continue;
        ++sicher;
        EXPECT_EQ(ringe[2 * i], ringe[2 * i + 1]) << i;
        EXPECT_NEAR(ringe[2 * i], lgRingGenau(abstaende[2 * i]), 1e-9) << i;
    }
    EXPECT_GE(sicher, 15);
}

// A picture gives the same directions in riqcli as in the window's picture-file evaluation,
// which treats the scanner as not symmetric while it runs: a strip whose cards lie 7 degrees
// off gets its tilt corrected on a symmetric scanner too, and Scanner.ini is as it was after.
TEST_F(Riqcli, PictureFilesIgnoreTheScannersSymmetryAsTheWindowDoes)
{
    const auto face = testgen::airRifleFace();
    testgen::StripSheetOptions options;
    options.seed = 5;
    options.tiltDegrees = -7;
    auto sheet = testgen::generateStrip(face, testgen::stripHoles(face, 5, 2, 5), options);
    // Against a bright guide the paper edge reads straight, so the cards stay turned.
    for (int y = 0; y < sheet.picture.height(); ++y)
        for (int x = 0; x < 60; ++x)
            sheet.picture.setPixel(x, y, 0xFFFAFAFA);
    ASSERT_TRUE(testgen::savePicture(sheet.picture, s_ordner->path() / "schief.bmp", {}).ok());
    const std::string worte = "auswerten --typ LG --scheiben 5 --schuss 2 --json schief.bmp";

    const auto ohneScanner = riqcli(worte);
    ASSERT_EQ(ohneScanner.status, 0) << ohneScanner.ausgabe;
    const auto winkel = zahlen(ohneScanner.ausgabe, "winkel");
    ASSERT_EQ(winkel.size(), 10u);

    const std::string scannerIni = "[Scanner]\nName=Einzug\n[Einzug]\nsymetrisch=1\n";
    test::writeFile(s_ordner->path() / "Scanner.ini", scannerIni);
    const auto symmetrisch = riqcli(worte);
    const TIniFile nachher(s_ordner->path() / "Scanner.ini");
    const bool nochSymmetrisch = nachher.ReadBool("Einzug", "symetrisch", false);
    std::filesystem::remove(s_ordner->path() / "Scanner.ini");
    ASSERT_EQ(symmetrisch.status, 0) << symmetrisch.ausgabe;
    EXPECT_EQ(zahlen(symmetrisch.ausgabe, "winkel"), winkel) << symmetrisch.ausgabe;
    EXPECT_TRUE(nochSymmetrisch);
}

TEST_F(Riqcli, ReportsFailedPicturesAndWrongCalls)
{
    test::writeFile(s_ordner->path() / "kaputt.jpg", "kein Bild");
    const auto lauf = riqcli("auswerten --json kaputt.jpg fehlt.bmp");
    EXPECT_EQ(lauf.status, 1);
    EXPECT_EQ(zahlen(lauf.ausgabe, "index").size(), 0u);
    EXPECT_EQ(std::count(lauf.ausgabe.begin(), lauf.ausgabe.end(), '\n'), 2) << lauf.ausgabe;
    EXPECT_EQ(lauf.ausgabe.find("\"fehler\": null"), std::string::npos);

    for (const char* falsch :
        { "", "auswerten", "auswerten --schuss 0 a.bmp", "auswerten --typ KK a.bmp", "auswerten --bunt a.bmp",
            "auswerten --typ LG --scheiben 21 a.bmp", "unsinn", "archiv", "archiv a.dbf b.dbf" })
        EXPECT_EQ(riqcli(falsch).status, 2) << falsch;
}

TEST_F(Riqcli, ListsTheLiveCardsOfAnArchiveInKeyOrder)
{
    const auto daten = s_ordner->path() / "daten";
    {
        TDataModule1 modul;
        modul.open(daten);
        for (int i = 0; i < 3; ++i) {
            TArchivScheibe karte(1);
            karte.SetSOID(7);
            karte.SetBemerkung(i == 1 ? "Training, Stand 3" : "Liga");
            karte.NeuerSchuss("Kommentar, mit \"Komma\"", false, 90.5, 9.8);
            karte.NeuerSchuss("", false, 180, 10.4);
            karte.Save(modul.ArchivCBTable);
        }
        TArchivScheibe geloescht(1);
        geloescht.setOID(2);
        geloescht.Delete(modul.ArchivCBTable);
    }
    const auto lauf = riqcli("archiv --json daten/Scheiben.dbf");
    ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
    EXPECT_EQ(zahlen(lauf.ausgabe, "oid"), (std::vector<double> { 1, 3 }));
    EXPECT_EQ(zahlen(lauf.ausgabe, "ring"), (std::vector<double> { 9.8, 10.4, 9.8, 10.4 }));
    EXPECT_NE(lauf.ausgabe.find(R"("kommentar": "Kommentar, mit \"Komma\"")"), std::string::npos) << lauf.ausgabe;
    EXPECT_NE(lauf.ausgabe.find(R"("soid": 7)"), std::string::npos);

    test::writeFile(s_ordner->path() / "kaputt.dbf", std::string("\x03\x7e\x0c\x0c", 4));
    EXPECT_EQ(riqcli("archiv kaputt.dbf").status, 1);
    EXPECT_EQ(test::readFile(s_ordner->path() / "kaputt.dbf").size(), 4u); // never written
    EXPECT_EQ(riqcli("archiv fehlt.dbf").status, 1);
}

// A negative value rounds away from zero in the text as it does in JSON: the text once showed
// -3.72 as -3.71 (half a hundredth added, then cut toward zero).
TEST_F(Riqcli, ArchiveTextAndJsonRoundNegativeValuesAlike)
{
    const auto daten = s_ordner->path() / "negativ";
    const std::pair<double, double> schuesse[] = { { -3.72, -3.72 }, { -0.5, -179.99 }, { 9.8, 0.004 } };
    {
        TDataModule1 modul;
        modul.open(daten);
        TArchivScheibe karte(1);
        for (const auto& [winkel, ring] : schuesse)
            karte.NeuerSchuss("", false, winkel, ring);
        karte.Save(modul.ArchivCBTable);
    }
    const auto json = riqcli("archiv --json negativ/Scheiben.dbf");
    ASSERT_EQ(json.status, 0) << json.ausgabe;
    EXPECT_EQ(zahlen(json.ausgabe, "ring"), (std::vector<double> { -3.72, -179.99, 0 }));
    EXPECT_EQ(zahlen(json.ausgabe, "winkel"), (std::vector<double> { -3.72, -0.5, 9.8 }));

    const auto text = riqcli("archiv negativ/Scheiben.dbf");
    ASSERT_EQ(text.status, 0) << text.ausgabe;
    for (const char* zeile : { "    Ring -3.72, Winkel -3.72 Grad\n", "    Ring -179.99, Winkel -0.5 Grad\n",
             "    Ring 0, Winkel 9.8 Grad\n" })
        EXPECT_NE(text.ausgabe.find(zeile), std::string::npos) << zeile << text.ausgabe;
}

TEST_F(Riqcli, SearchesTheArchiveAsTheArchivePageDoes)
{
    const auto daten = s_ordner->path() / "suche";
    {
        TDataModule1 modul;
        modul.open(daten);
        // noon, so the local calendar day is the one meant in every time zone
        const auto tag
            = [](int d) { return std::chrono::sys_days { std::chrono::year(2014) / 2 / d } + std::chrono::hours(12); };
        const struct {
            int soid;
            int datum;
            const char* bemerkung;
        } karten[] = { { 7, 1, "Training" }, { 8, 1, "Training 2" }, { 7, 2, "training" }, { 7, 1, "Liga \"A\"" } };
        for (const auto& k : karten) {
            TArchivScheibe karte(1);
            karte.SetSOID(k.soid);
            karte.SetDatum(tag(k.datum));
            karte.SetBemerkung(k.bemerkung);
            karte.NeuerSchuss("", false, 90, 9.5);
            karte.Save(modul.ArchivCBTable);
        }
    }
    const std::pair<const char*, std::vector<double>> faelle[] = {
        { "", { 1, 2, 3, 4 } }, // no criterion: key order, as before
        { "--schuetze 7", { 4, 3, 1 } },
        { "--datum 1.2.2014", { 4, 2, 1 } },
        { "--bemerkung training", { 3, 1 } },
        { "--bemerkung 'liga \"a\"'", { 4 } },
        { "--schuetze 7 --datum 01.02.2014 --bemerkung TRAINING", { 1 } },
    };
    for (const auto& [kriterien, oids] : faelle) {
        const auto lauf = riqcli("archiv --json " + std::string(kriterien) + " suche/Scheiben.dbf");
        EXPECT_EQ(lauf.status, 0) << kriterien;
        EXPECT_EQ(zahlen(lauf.ausgabe, "oid"), oids) << kriterien;
    }
    EXPECT_NE(
        riqcli("archiv --datum 1.2.2014 suche/Scheiben.dbf").ausgabe.find("Scheibe 4 vom 01.02.2014, Typ 1, Schütze 7"),
        std::string::npos);

    for (const char* falsch : { "--datum 31.2.2014", "--datum heute", "--datum", "--schuetze", "--schuetze x",
             "--schuetze -3", "--bemerkung" })
        EXPECT_EQ(riqcli("archiv " + std::string(falsch) + " suche/Scheiben.dbf").status, 2) << falsch;
    const auto meldung = test::befehlAusfuehren(
        "cd '" + s_ordner->path().string() + "' && ./riqcli archiv --datum 31.2.2014 suche/Scheiben.dbf 2>&1");
    EXPECT_NE(meldung.ausgabe.find("'31.2.2014' ist kein gültiges Datum"), std::string::npos) << meldung.ausgabe;
}
