// The evaluation run on generated cards, in this process: result items, commands, time limit,
// status texts and the picture left for the operator.

#include "TAuswertungForm.h"
#include "Bildvorbereitung.h"
#include "BmpFormat.h"
#include "CommaText.h"
#include "HoleSets.h"
#include "NumericLocale.h"
#include "Programmordner.h"
#include "TargetGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>

namespace riq::lp {
namespace {

using testgen::airPistolFace;

const testgen::GeneratedTarget& karte(int quarterTurns = 0, int holes = 10)
{
    static std::map<std::pair<int, int>, testgen::GeneratedTarget> karten;
    auto& k = karten[{ quarterTurns, holes }];
    if (k.picture.empty()) {
        testgen::GeneratorOptions o;
        o.seed = 21;
        o.quarterTurns = quarterTurns;
        k = testgen::generateTarget(airPistolFace(), testgen::separateHoles(airPistolFace(), holes, 21), o);
    }
    return k;
}

tAuswertungsDaten daten(uint8_t typ, int schuss)
{
    return { typ, 0, 0, 0, schuss };
}

class Lauf : public ::testing::Test {
protected:
    test::TempProgramFolder ordner;
    test::NumericLocale punkt { "C" };
    TAuswertungForm form;

    std::vector<std::string> auswerten(const Bitmap32& bild, std::string_view cmd, tAuswertungsDaten ad)
    {
        form.setBild(bild);
        form.setCmd(cmd);
        return splitCommaText(form.Auswertung(ad));
    }
};

TEST_F(Lauf, FullEvaluationOfTenHolesGives26Items)
{
    const auto items = auswerten(karte().picture, " ", daten(stLP, 10));
    ASSERT_EQ(26u, items.size());
    EXPECT_EQ("V 2.0", items[0]);
    EXPECT_EQ("dpi:300", items[1]);
    EXPECT_TRUE(items[2].starts_with("Center:"));
    EXPECT_TRUE(items[3].starts_with("Versatz:"));
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(items[std::size_t(4 + i)].starts_with("Hit:" + std::to_string(i + 1) + "=")) << items[4 + i];
        EXPECT_TRUE(items[std::size_t(15 + i)].starts_with("NHD:")) << items[15 + i];
    }
    EXPECT_TRUE(items[14].starts_with("NC:"));
    EXPECT_EQ("OK", items[25]);
    EXPECT_EQ(10, form.Hits().count());
    EXPECT_EQ(1890, form.bild().width()); // cut around the disc
    EXPECT_EQ("Center:" + std::to_string(form.cp().x) + "/" + std::to_string(form.cp().y), items[2]);
    EXPECT_EQ(int(std::nearbyint(form.FloatCPY())) + 1, form.cp().y);
    EXPECT_EQ(996, form.maxr());
    EXPECT_EQ(352, form.aimRadius());
}

TEST_F(Lauf, OnlyCenterAnswersFourItems)
{
    const auto items = auswerten(karte().picture, "cmd:only center", daten(stLP, 10));
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ("dpi:300", items[0]);
    EXPECT_TRUE(items[1].starts_with("Center:"));
    EXPECT_TRUE(items[2].starts_with("Versatz:"));
    EXPECT_EQ("OK", items[3]);
    EXPECT_EQ(0, form.Hits().count());
    // The command is the first 20 characters only: a longer text is a full evaluation.
    TAuswertungForm zweite;
    zweite.setCmd("cmd:only center and more");
    EXPECT_EQ("cmd:only center and ", zweite.cmd());
}

TEST_F(Lauf, SingleHitsAreNeverTrimmed)
{
    const auto items = auswerten(karte(0, 11).picture, " ", daten(stLP, 10));
    EXPECT_EQ(1u + 3 + 11 + 1 + 11 + 1, items.size());
    EXPECT_EQ(11, form.Hits().count());
}

TEST_F(Lauf, TurnedCardsAnswerLikeTheUprightOne)
{
    TAuswertungForm a;
    a.setBild(karte().picture);
    const std::string erwartet = a.Auswertung(daten(stLP, 10));
    for (int turns = 1; turns < 4; ++turns) {
        TAuswertungForm f;
        f.setBild(karte(turns).picture);
        EXPECT_EQ(erwartet, f.Auswertung(daten(stLP, 10))) << turns << " quarter turns";
    }
}

TEST_F(Lauf, SavesTheUprightPictureAsWorkBmp)
{
    auswerten(karte(2).picture, " ", daten(stLP, 10));
    const ImageResult work = readBmpFile(ordner.path() / "work.bmp");
    ASSERT_TRUE(work.ok()) << work.error;
    Bitmap32 aufrecht = karte(2).picture;
    aufrecht.Rotate180();
    ASSERT_EQ(aufrecht.width(), work.bitmap.width());
    // Identical but for the scanner border that the first centre search painted grey.
    EXPECT_EQ(aufrecht.pixel(1004, 1004), work.bitmap.pixel(1004, 1004));
    EXPECT_EQ(aufrecht.pixel(300, 1700), work.bitmap.pixel(300, 1700));
}

TEST_F(Lauf, ReportsItsStepsThroughTheStatusCallback)
{
    std::vector<std::string> texte;
    form.lauf().setStatusCallback([&](std::string_view t) { texte.emplace_back(t); });
    auswerten(karte().picture, " ", daten(stLP, 10));
    auto hat = [&](const std::string& t) { return std::find(texte.begin(), texte.end(), t) != texte.end(); };
    for (const char* t : { "OCR-Erkennung", "Zentrumssuche läuft", "Bildbearbeitung läuft", "Treffersuche läuft",
             "1 Treffer gefunden.", "10 Treffer gefunden.", "Überlappungstreffersuche läuft", "Treffersuche beendet" })
        EXPECT_TRUE(hat(t)) << t;
}

TEST_F(Lauf, TimeLimitEndsTheRun)
{
    form.setZeitlimit(std::chrono::seconds(0));
    try {
        auswerten(karte().picture, " ", daten(stLP, 10));
        FAIL() << "no timeout";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("timeout", e.what());
    }
}

TEST_F(Lauf, WithoutTimeLimitTheRunGoesOn)
{
    form.setZeitlimit(std::chrono::seconds(0));
    form.setOhneZeitlimit(true);
    EXPECT_EQ(26u, auswerten(karte().picture, " ", daten(stLP, 10)).size());
}

// A picture of noise, black and white pixels at random, of 4000 x 4000: the centre search finds
// paper and chords in it, but its overlap search passes the bound on grid points that no
// card reaches. The run ends there, with the centre search's own answer for a picture without
// a card, before a single AOI is made; without the bound it answered with made-up hits after
// holding six times the picture's memory, and a noise picture of 8000 x 8000 ran out of time.
TEST_F(Lauf, NoiseEndsWithNoCardBeforeItsAoisGrow)
{
    Bitmap32 rauschen(4000, 4000);
    uint64_t zustand = 0x9E3779B97F4A7C15u;
    for (uint32_t& p : rauschen.pixels()) {
        zustand = zustand * 6364136223846793005u + 1442695040888963407u;
        p = (zustand >> 63) ? Weiss : Schwarz;
    }
    form.setOhneZeitlimit(true); // the steps before are slow under the sanitizers
    try {
        auswerten(rauschen, " ", daten(stLP, 10));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Keine Scheibe erkannt !", e.what());
    }
    EXPECT_EQ(0, form.ListofAOIs().count());
}

TEST_F(Lauf, OtherTypesAreRefused)
{
    try {
        auswerten(karte().picture, " ", daten(3, 10));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Scheibentyp 3 wird nicht unterstützt", e.what());
    }
}

TEST_F(Lauf, PerTypeValues)
{
    // An air-rifle card is evaluated as it comes: no orientation, no cut.
    form.setBild(karte().picture);
    form.Auswertung(daten(stLG, 10));
    EXPECT_EQ(178, form.aimRadius());
    EXPECT_EQ(293, form.maxr());
    EXPECT_EQ(2008, form.bild().width());
    EXPECT_EQ((TPoint { 0, 0 }), form.Versatz());

    TAuswertungForm kk;
    kk.setBild(karte().picture);
    kk.Auswertung(daten(stKK, 10));
    EXPECT_EQ(666, kk.aimRadius());
    EXPECT_EQ(996, kk.maxr());
    EXPECT_EQ(2008, kk.bild().width()); // no disc search for small bore
}

TEST_F(Lauf, InteractiveResultHasNoCentreAndNoHitItems)
{
    auswerten(karte().picture, " ", daten(stLP, 10));
    const auto items = splitCommaText(form.interaktivesErgebnis());
    ASSERT_EQ(1u + 1 + 1 + 10 + 1, items.size());
    EXPECT_EQ("V 2.0", items[0]);
    EXPECT_EQ("dpi:300", items[1]);
    EXPECT_TRUE(items[2].starts_with("NC:"));
    EXPECT_TRUE(items[3].starts_with("NHD:"));
    EXPECT_EQ("OK", items.back());
}

TEST_F(Lauf, RecordsStepsOnlyWhenAskedTo)
{
    std::vector<WerkbankSchritt> schritte;
    form.setSchritte(&schritte);
    auswerten(karte().picture, " ", daten(stLP, 10));
    ASSERT_GE(schritte.size(), 5u);
    EXPECT_EQ("Bild", schritte.front().name);
    EXPECT_EQ(2008, schritte.front().bild.width());
}

// A run for the window (the view marked as a picture) and a run without one (the view as black
// flags only) find the same hits in the same order, on cards with single holes, touching pairs
// and holes cut by the hit search's window, in every quarter turn and for air rifle too.
TEST(LaufOhneFenster, AnswersAsTheRunForTheWindow)
{
    test::TempProgramFolder ordner;
    test::NumericLocale punkt { "C" };
    struct Fall {
        const char* name;
        const testgen::TargetFace& face;
        uint8_t typ;
        int schuss;
        bool paar; // two touching holes among them
        int drehung;
        int groesse; // of the picture
    };
    const Fall faelle[] = {
        { "LP 10", airPistolFace(), stLP, 10, false, 0, 2008 },
        { "LP 10, ein Paar, gedreht", airPistolFace(), stLP, 10, true, 1, 2008 },
        { "LP 5, ein Paar, kopfueber", airPistolFace(), stLP, 5, true, 2, 2008 },
        { "LG 3, ein Paar", testgen::airRifleFace(), stLG, 3, true, 0, 580 },
    };
    for (const Fall& f : faelle) {
        testgen::GeneratorOptions o;
        o.seed = 7;
        o.quarterTurns = f.drehung;
        o.width = o.height = f.groesse;
        const Bitmap32 bild = testgen::generateTarget(f.face,
            f.paar ? testgen::holesWithOverlappingPair(f.face, f.schuss, 7)
                   : testgen::separateHoles(f.face, f.schuss, 7),
            o)
                                  .picture;
        auto lauf = [&](bool fenster) {
            TAuswertungForm form;
            std::vector<WerkbankSchritt> schritte;
            if (fenster)
                form.setSchritte(&schritte);
            form.setBild(bild);
            form.setCmd(" ");
            return form.Auswertung(daten(f.typ, f.schuss));
        };
        const std::string mitFenster = lauf(true);
        EXPECT_EQ(lauf(false), mitFenster) << f.name;
        EXPECT_TRUE(mitFenster.ends_with("OK")) << f.name << ": " << mitFenster;
    }
}

} // namespace
} // namespace riq::lp
