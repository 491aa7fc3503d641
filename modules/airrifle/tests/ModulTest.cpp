// RIQ_LG.so as the main program sees it: loaded from a program folder of its own beside
// files.so, called through its exports (directly, and through riqcli's auswertenLG), answering
// card by card through the callback. Pictures come from the strip generator.

#include "AirRifleStrip.h"
#include "Befehl.h"
#include "BmpFormat.h"
#include "NumberText.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace riq::lg {
namespace {

namespace fs = std::filesystem;
using testgen::StripSheetOptions;
using testgen::StripTruth;

constexpr double PxPerMm = 300.0 / 25.4;

using Zeile = std::vector<std::string>;

// The path as one shell word.
std::string wort(const fs::path& datei) { return "'" + datei.string() + "'"; }

struct Lauf {
    int status = -1;
    std::vector<Zeile> zeilen;
    std::vector<Zeile> mit(const std::string& art) const
    {
        std::vector<Zeile> z;
        for (const Zeile& f : zeilen)
            if (!f.empty() && f[0] == art)
                z.push_back(f);
        return z;
    }
    std::string erstes(const std::string& art, std::size_t feld = 1) const
    {
        const auto z = mit(art);
        return z.empty() || z[0].size() <= feld ? std::string("(keine Zeile ") + art + ")" : z[0][feld];
    }
};

struct Schuss {
    double abstand, winkel;
};

// A program folder with RIQ_LG.so, files.so and the probe that loads them.
class Modul : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(RIQ_LG_SO, ordner / "RIQ_LG.so");
        fs::copy_file(FILES_SO, ordner / "files.so");
        fs::copy_file(AIRRIFLE_PROBE, ordner / "airrifle_probe");
    }

    Lauf probe(const std::string& argumente)
    {
        const std::string befehl = wort(ordner / "airrifle_probe") + " " + argumente;
        Lauf lauf;
        const riq::test::BefehlsLauf befehlsLauf = riq::test::befehlAusfuehren(befehl);
        lauf.status = befehlsLauf.status;
        std::istringstream in(befehlsLauf.ausgabe);
        for (std::string zeile; std::getline(in, zeile);) {
            Zeile felder;
            std::size_t pos = 0;
            for (;;) {
                const std::size_t tab = zeile.find('\t', pos);
                felder.push_back(zeile.substr(pos, tab - pos));
                if (tab == std::string::npos)
                    break;
                pos = tab + 1;
            }
            lauf.zeilen.push_back(std::move(felder));
        }
        return lauf;
    }

    // Generates a sheet into the program folder; its truth.
    StripTruth bogen(const std::string& name, const StripSheetOptions& o, int schuss = 1)
    {
        const auto& face = testgen::airRifleFace();
        const testgen::GeneratedStrip s
            = testgen::generateStrip(face, testgen::stripHoles(face, o.strips * o.cardsPerStrip, schuss, o.seed), o);
        EXPECT_TRUE(writeBmpFile(s.picture, ordner / name).ok());
        return s.truth;
    }

    std::string bild(const std::string& name) const { return wort(ordner / name); }

    // Every hole of the truth matched with a reported shot (distance and corrected direction)
    // within 3 mm; the errors in pixels. A hole without a shot or a shot without a hole fails.
    std::vector<double> fehler(const Lauf& lauf, const StripTruth& t)
    {
        std::vector<std::vector<Schuss>> schuesse(t.cards.size());
        for (const Zeile& z : lauf.mit("SCHUSS")) {
            const std::size_t karte = std::stoul(z.at(1));
            if (karte < schuesse.size())
                schuesse[karte].push_back({ std::stod(z.at(2)), std::stod(z.at(3)) });
        }
        std::vector<double> px;
        for (const testgen::StripCardTruth& c : t.cards) {
            auto& offen = schuesse[std::size_t(c.index)];
            for (const testgen::HoleTruth& h : c.holes) {
                double best = 1e9;
                std::size_t bester = offen.size();
                for (std::size_t i = 0; i < offen.size(); ++i) {
                    const double a = offen[i].winkel * std::numbers::pi / 180;
                    const double e
                        = std::hypot(offen[i].abstand * std::sin(a) - h.xMm, -offen[i].abstand * std::cos(a) - h.yMm);
                    if (e < best) {
                        best = e;
                        bester = i;
                    }
                }
                EXPECT_LT(best, 3.0) << "Scheibe " << c.index << ": Loch " << h.xMm << "/" << h.yMm
                                     << " nicht gefunden";
                if (bester < offen.size()) {
                    px.push_back(best * PxPerMm);
                    offen.erase(offen.begin() + std::ptrdiff_t(bester));
                }
            }
            EXPECT_TRUE(offen.empty()) << "Scheibe " << c.index << ": " << offen.size() << " Treffer zu viel";
        }
        std::sort(px.begin(), px.end());
        return px;
    }

    riq::test::TempDir ordner;
};

TEST_F(Modul, ExportsOnlyItsFourEntries)
{
    const Lauf l = probe("--symbole auswertfctMitCB auswertung setup setdebug _ZN3riq2lg8OCRDebugE "
                         "_ZN3riq12programFolderEv _ZN3riq20LoggerInitializationEv");
    ASSERT_EQ(l.status, 0);
    const auto s = l.mit("SYMBOL");
    ASSERT_EQ(s.size(), 7u);
    for (std::size_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(s[i][1], i < 4 ? "1" : "0") << s[i][2];
    EXPECT_EQ(l.erstes("SETUP"), "0"); // setup answers false …
    EXPECT_EQ(l.erstes("SETUP", 2), "unveraendert"); // … and changes nothing
    EXPECT_EQ(l.erstes("SETDEBUG"), "1");
}

// Two strips side by side: ten cards in reading order (row by row), each a 580-pixel square
// with every hole where the truth has it, the strip angle appended, the pictures written.
TEST_F(Modul, TenCardSheetInReadingOrderWithEveryHole)
{
    StripSheetOptions o;
    o.strips = 2;
    o.seed = 3;
    const StripTruth t = bogen("bogen.bmp", o, 2);
    const Lauf l = probe("--scheiben 10 --schuss 2 " + bild("bogen.bmp"));
    ASSERT_EQ(l.status, 0);
    ASSERT_TRUE(l.mit("FEHLER").empty()) << l.erstes("FEHLER");
    const auto karten = l.mit("KARTE");
    ASSERT_EQ(karten.size(), 10u);
    for (std::size_t i = 0; i < karten.size(); ++i) {
        EXPECT_EQ(karten[i][1], std::to_string(i));
        EXPECT_EQ(karten[i][2], "580x580");
        EXPECT_TRUE(karten[i][3].ends_with(",OK,\"W:0\"")) << karten[i][3];
        EXPECT_TRUE(karten[i][3].starts_with("\"V 2.0\",dpi:300,Center:")) << karten[i][3];
    }
    const std::vector<double> px = fehler(l, t);
    ASSERT_EQ(px.size(), 20u);
    EXPECT_LE(px[px.size() / 2], 3.0);
    EXPECT_LE(px.back(), 8.0);
    std::cout << "Fehler in Pixel: Median " << px[px.size() / 2] << ", 90 % " << px[px.size() * 9 / 10]
              << ", groesster " << px.back() << "\n";
    EXPECT_EQ(l.erstes("KIPPWINKEL"), "0");
    for (const char* datei : { "lgscheibe_-1.bmp", "work.bmp", "lgscheibe_0.bmp", "lgscheibe_9.bmp" })
        EXPECT_TRUE(fs::exists(ordner / datei)) << datei;
    // Both hold the upright strip.
    const ImageResult streifen = readBmpFile(ordner / "lgscheibe_-1.bmp");
    ASSERT_TRUE(streifen.ok()) << streifen.error;
    EXPECT_EQ(readBmpFile(ordner / "work.bmp").bitmap, streifen.bitmap);
    EXPECT_FALSE(fs::exists(ordner / "lgscheibe_10.bmp"));
    EXPECT_FALSE(fs::exists(ordner / "OCR.bmp"));
}

struct Lage {
    const char* name;
    double tilt; // the sheet on the scanner, positive clockwise
    bool upsideDown;
    double kippwinkel; // what the module must write
    double w; // the strip angle reported with the cards
};

class Lagen : public Modul, public ::testing::WithParamInterface<Lage> { };

// A strip turned a little counterclockwise (lower end to the right) is evaluated as it lies and
// reports its tilt positive: the main program adds it to every direction and so gets the card's
// own directions. A strip turned clockwise (its edge runs down to the left) or further
// counterclockwise is straightened first, so nothing is left to correct. Upside down, the OCR
// turns the strip first.
TEST_P(Lagen, DirectionsComeOutAsOnTheUntiltedCard)
{
    StripSheetOptions o;
    o.seed = 11;
    o.tiltDegrees = GetParam().tilt;
    o.upsideDown = GetParam().upsideDown;
    const StripTruth t = bogen("streifen.bmp", o, 2);
    const Lauf l = probe("--scheiben 5 --schuss 2 " + bild("streifen.bmp"));
    ASSERT_EQ(l.status, 0);
    ASSERT_TRUE(l.mit("FEHLER").empty()) << l.erstes("FEHLER");
    ASSERT_EQ(l.mit("KARTE").size(), 5u);
    EXPECT_NEAR(StrToFloat(l.erstes("KIPPWINKEL")).value_or(999), GetParam().kippwinkel, 0.1);
    const std::string roh = l.mit("KARTE")[0][3];
    const std::size_t w = roh.find("\"W:");
    ASSERT_NE(w, std::string::npos) << roh;
    EXPECT_NEAR(StrToFloat(roh.substr(w + 3, roh.size() - w - 4)).value_or(999), GetParam().w, 0.1) << roh;
    const std::vector<double> px = fehler(l, t);
    ASSERT_EQ(px.size(), 10u);
    EXPECT_LE(px.back(), 8.0);
}

INSTANTIATE_TEST_SUITE_P(Streifen, Lagen,
    ::testing::Values(Lage { "aufrecht", 0, false, 0, 0 }, Lage { "links_gedreht", -2, false, 2, -2 },
        Lage { "rechts_gedreht", 2, false, 0, 0 }, Lage { "kopfueber_links_gedreht", -2, true, 2, -2 },
        Lage { "kopfueber_rechts_gedreht", 2, true, 0, 0 }, Lage { "sieben_grad", -7, false, 0, 0 },
        Lage { "zwanzig_grad", -20, false, 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// The main program's card-count check, applied by riqcli too.
TEST_F(Modul, TooFewOrTooManyCards)
{
    bogen("streifen.bmp", {});
    EXPECT_EQ(probe("--scheiben 10 " + bild("streifen.bmp")).erstes("FEHLER"),
        "Auswertung erkennt zuwenig Scheiben ! (5 von 10)");
    EXPECT_EQ(probe("--scheiben 4 " + bild("streifen.bmp")).erstes("FEHLER"), "Auswertung erkennt zuviele Scheiben !");
    StripSheetOptions o;
    o.missingCards = { 4 };
    bogen("abgerissen.bmp", o);
    const Lauf l = probe("--scheiben 5 " + bild("abgerissen.bmp"));
    EXPECT_EQ(l.erstes("FEHLER"), "Auswertung erkennt zuwenig Scheiben ! (4 von 5)");
    EXPECT_TRUE(l.mit("KARTE").empty());
}

struct Kaputt {
    const char* name;
    const char* argumente; // besides the picture
    const char* meldung; // the reply begins with it
};

class OhneKarten : public Modul, public ::testing::WithParamInterface<Kaputt> { };

// Pictures without cards answer with an "Error:" text, report no card, and the result is true.
TEST_P(OhneKarten, ErrorTextAndNoCallback)
{
    Bitmap32 b;
    const std::string name = GetParam().name;
    if (name == "weiss")
        b = Bitmap32(900, 3500, 0xFFFFFFFF);
    else if (name == "schwarz")
        b = Bitmap32(900, 3500, 0xFF000000);
    else if (name == "schmal")
        b = Bitmap32(419, 3500, 0xFFF2F2F2);
    else {
        b = Bitmap32(2000, 3500, 0xFF121212); // a blank page on the lid
        b.fillRect(120, 120, 1880, 3380, 0xFFF2F2F2);
    }
    ASSERT_TRUE(writeBmpFile(b, ordner / "bild.bmp").ok());
    const std::string bmp = riq::test::readFile(ordner / "bild.bmp");
    riq::test::writeFile(ordner / "gekuerzt.bmp", bmp.substr(0, bmp.size() / 3));

    const Lauf l = probe(
        std::string("--roh ") + GetParam().argumente + " " + bild(name == "gekuerzt" ? "gekuerzt.bmp" : "bild.bmp"));
    ASSERT_EQ(l.status, 0);
    EXPECT_TRUE(l.mit("RUECKRUF").empty());
    EXPECT_EQ(l.erstes("ERGEBNIS"), "1");
    EXPECT_TRUE(l.erstes("ERGEBNIS", 2).starts_with(GetParam().meldung)) << l.erstes("ERGEBNIS", 2);
}

INSTANTIATE_TEST_SUITE_P(Bilder, OhneKarten,
    ::testing::Values(Kaputt { "weiss", "", "Error:Keine LG - Scheibe erkannt !\r -> Einstellungen prüfen" },
        Kaputt { "schwarz", "", "Error:Keine LG - Scheibe erkannt !" },
        Kaputt { "schmal", "", "Error:Keine LG - Scheibe erkannt !" },
        Kaputt { "leere_seite", "", "Error:Keine LG - Scheibe erkannt !" },
        Kaputt { "gekuerzt", "--bytes", "Error:Bilddatei ist beschädigt" },
        Kaputt { "ohne_bild", "--ohne-bild", "Error:Streifen nicht erfassbar !" }),
    [](const auto& info) { return std::string(info.param.name); });

// The module never writes past the length it is given: a short buffer gets a cut text (the
// probe fails with "UEBERLAUF" when a guard byte behind the capacity changed).
TEST_F(Modul, BufferLengthIsRespected)
{
    ASSERT_TRUE(writeBmpFile(Bitmap32(900, 3500, 0xFFFFFFFF), ordner / "weiss.bmp").ok());
    Lauf l = probe("--roh --laenge 5 " + bild("weiss.bmp"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.erstes("ERGEBNIS", 2), "Error");
    l = probe("--roh --laenge 0 " + bild("weiss.bmp"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.erstes("ERGEBNIS", 2), "");

    bogen("streifen.bmp", {});
    l = probe("--roh --laenge 1 " + bild("streifen.bmp"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.erstes("ERGEBNIS", 2), "O");
    EXPECT_EQ(l.mit("RUECKRUF").size(), 5u);
}

// "OCRDEBUG" exactly switches the OCR debug output on (the OCR's input is kept as "OCR.bmp");
// without a callback every card is still evaluated and written.
TEST_F(Modul, OcrDebugWordAndNullCallback)
{
    bogen("streifen.bmp", {});
    Lauf l = probe("--roh --text ocrdebug " + bild("streifen.bmp"));
    EXPECT_EQ(l.erstes("ERGEBNIS", 2), "OK");
    EXPECT_EQ(l.mit("RUECKRUF").size(), 5u);
    EXPECT_FALSE(fs::exists(ordner / "OCR.bmp"));

    l = probe("--roh --text OCRDEBUG --ohne-rueckruf " + bild("streifen.bmp"));
    EXPECT_EQ(l.erstes("ERGEBNIS", 2), "OK");
    EXPECT_TRUE(l.mit("RUECKRUF").empty());
    EXPECT_TRUE(fs::exists(ordner / "OCR.bmp"));
    EXPECT_TRUE(fs::exists(ordner / "lgscheibe_4.bmp"));
}

TEST_F(Modul, DeveloperEntryAnswersTestLG)
{
    bogen("streifen.bmp", {});
    riq::test::writeFile(ordner / "CurrAimInfo.dat", "kippwinkel=3\r\n");
    Lauf l = probe("--roh --entwickler " + bild("streifen.bmp"));
    EXPECT_EQ(l.erstes("ERGEBNIS"), "0");
    EXPECT_EQ(l.erstes("ERGEBNIS", 2), "test LG");
    EXPECT_FALSE(fs::exists(ordner / "CurrAimInfo.dat"));

    riq::test::writeFile(ordner / "kaputt.bmp", "BM kein Bild");
    l = probe("--roh --entwickler --bytes " + bild("kaputt.bmp"));
    EXPECT_EQ(l.erstes("ERGEBNIS"), "1");
    EXPECT_TRUE(l.erstes("ERGEBNIS", 2).starts_with("Error:")) << l.erstes("ERGEBNIS", 2);
}

} // namespace
} // namespace riq::lg
