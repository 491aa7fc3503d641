// The sheet's re-measurement modes on a generated air-pistol card through files.so: off, the
// evaluation is exactly what it was; shown, every shot carries its re-measurement beside its
// unchanged values; taken over, the shots hold the re-measured values as their own.

#include "Programmordner.h"
#include "Ringwerte.h"
#include "TModulListe.h"
#include "TZielStreifen.h"
#include "HoleSets.h"
#include "TargetGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace riq;

namespace {

struct Wert {
    double ring, winkel, abstand;
    bool gemessen, korrigiert;
    bool operator==(const Wert&) const = default;
};

struct Lauf {
    std::vector<Wert> werte;
    std::vector<std::optional<TNachmessung>> nachmessungen;
    std::vector<std::string> rohtexte;
    double summe = 0;
};

Lauf Auswerten(TZielStreifen& streifen, Bitmap32& bild)
{
    streifen.Auswerten(bild);
    Lauf l;
    const TScheibe& scheibe = *streifen.Items(0);
    for (const TSchuss& s : scheibe.Schuesse().Schuesse()) {
        l.werte.push_back({ s.Ring(), s.Winkel(), s.AbstandMm(), s.AbstandGemessen(), s.Korrigiert() });
        l.nachmessungen.push_back(s.Nachmessung());
        l.summe += s.Ring();
    }
    l.rohtexte = streifen.Rohtexte();
    return l;
}

// A sheet with files.so in a program folder of its own.
class LuftpistolenStreifen : public ::testing::Test {
protected:
    riq::test::Programmordner ordner { { "files.so" } };
    riq::test::TestFenster fenster;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen { fenster };
};

TEST_F(LuftpistolenStreifen, OffChangesNothingShownAttachesTakenOverReplaces)
{
    streifen.EinstellungenUebernehmen({ "4", "Luftpistole", 0, 1 }, module);
    EXPECT_EQ(streifen.NachmessModus(), TNachmessModus::Aus);

    // Two holes in the black, one on its edge, one on the paper; the card scanned turned.
    const testgen::HolePosition loecher[] = { testgen::polarHole(3, 40), testgen::polarHole(18, 200),
        testgen::polarHole(29, 120), testgen::polarHole(45, 300) };
    testgen::GeneratorOptions optionen;
    optionen.seed = 17;
    optionen.quarterTurns = 2;
    auto karte = testgen::generateTarget(testgen::airPistolFace(), loecher, optionen);

    const Lauf aus = Auswerten(streifen, karte.picture);
    ASSERT_EQ(aus.werte.size(), 4u);
    for (const auto& n : aus.nachmessungen)
        EXPECT_FALSE(n);

    streifen.SetNachmessModus(TNachmessModus::Anzeigen);
    const Lauf anzeigen = Auswerten(streifen, karte.picture);
    EXPECT_EQ(anzeigen.werte, aus.werte);
    EXPECT_EQ(anzeigen.rohtexte, aus.rohtexte);
    EXPECT_EQ(anzeigen.summe, aus.summe);
    ASSERT_EQ(anzeigen.nachmessungen.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& n = anzeigen.nachmessungen[i];
        ASSERT_TRUE(n) << i;
        EXPECT_GT(n->Guete, NachmessGueteSchwelle) << i;
        // The module's hit lies some tenths of a millimetre off; the re-measurement near the truth.
        EXPECT_GT(n->VerschiebungMm, 0) << i;
        EXPECT_LT(n->VerschiebungMm, 0.6) << i;
        EXPECT_EQ(n->Ring, RingwertAusAbstand(n->AbstandMm, 1)) << i;
    }
    // Each true hole has a re-measured shot within a tenth of a millimetre of its distance (the
    // module's target centre included), nearer than the module's own.
    double modulFehler = 0, neuFehler = 0;
    for (const auto& h : karte.truth.holes) {
        double besterModul = 1e9, besterNeu = 1e9;
        for (std::size_t i = 0; i < 4; ++i) {
            const double a = std::fabs(anzeigen.werte[i].abstand - h.distanceMm);
            if (a < besterModul) {
                besterModul = a;
                besterNeu = std::fabs(anzeigen.nachmessungen[i]->AbstandMm - h.distanceMm);
            }
        }
        EXPECT_LT(besterNeu, 0.1);
        modulFehler += besterModul;
        neuFehler += besterNeu;
    }
    EXPECT_LT(neuFehler, modulFehler);

    streifen.SetNachmessModus(TNachmessModus::Uebernehmen);
    const Lauf uebernommen = Auswerten(streifen, karte.picture);
    ASSERT_EQ(uebernommen.werte.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const TNachmessung& n = *anzeigen.nachmessungen[i];
        EXPECT_EQ(uebernommen.werte[i], (Wert { n.Ring, n.Winkel, n.AbstandMm, true, false })) << i;
        ASSERT_TRUE(uebernommen.nachmessungen[i]);
    }

    // Off again: the first run's result exactly.
    streifen.SetNachmessModus(TNachmessModus::Aus);
    const Lauf wieder = Auswerten(streifen, karte.picture);
    EXPECT_EQ(wieder.werte, aus.werte);
    for (const auto& n : wieder.nachmessungen)
        EXPECT_FALSE(n);
}

// Taken over, only a sure re-measurement replaces the module's values: on a blurred, noisy card
// whose pair overlaps in the black, the unsure hit keeps what the module found.
TEST_F(LuftpistolenStreifen, AnUnsureReMeasurementLeavesTheModulesValues)
{
    streifen.EinstellungenUebernehmen({ "5", "Luftpistole", 0, 1 }, module);
    testgen::GeneratorOptions optionen;
    optionen.seed = 12;
    optionen.blurSigmaPx = 1.5;
    optionen.noiseSigma = 4;
    const auto& face = testgen::airPistolFace();
    auto karte = testgen::generateTarget(face, testgen::holesWithOverlappingPair(face, 5, 12), optionen);

    streifen.SetNachmessModus(TNachmessModus::Anzeigen);
    const Lauf anzeigen = Auswerten(streifen, karte.picture);
    streifen.SetNachmessModus(TNachmessModus::Uebernehmen);
    const Lauf uebernommen = Auswerten(streifen, karte.picture);
    ASSERT_EQ(uebernommen.werte.size(), anzeigen.werte.size());
    int unsicher = 0;
    for (std::size_t i = 0; i < anzeigen.werte.size(); ++i) {
        const TNachmessung& n = *anzeigen.nachmessungen[i];
        const Wert erwartet = n.Guete < NachmessGueteSchwelle ? anzeigen.werte[i]
                                                              : Wert { n.Ring, n.Winkel, n.AbstandMm, true, false };
        unsicher += n.Guete < NachmessGueteSchwelle;
        EXPECT_EQ(uebernommen.werte[i], erwartet) << i;
    }
    EXPECT_GE(unsicher, 1);
}

// A multi-card module that hands its cards over without pictures (the stand-in gives none):
// nothing to measure in, so the shots stay as read and carry no re-measurement.
TEST(NachmessModus, CardsWithoutPictureStayAsRead)
{
    riq::test::Programmordner ordner({ "files.so", "test:riq_testmodul_karten.so=RIQ_LG.so" });
    riq::test::TestFenster fenster;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen(fenster);
    streifen.EinstellungenUebernehmen({ "1", "Luftgewehr", 1, 1 }, module); // "(5) 5-er Band"
    ASSERT_EQ(streifen.Count(), 5);
    ::setenv("RIQ_TESTMODUL_KARTEN", "5", 1);
    streifen.SetNachmessModus(TNachmessModus::Uebernehmen);
    Bitmap32 bild(10, 10);
    streifen.Auswerten(bild);
    ::unsetenv("RIQ_TESTMODUL_KARTEN");
    for (int t = 0; t < 5; ++t) {
        ASSERT_EQ(streifen.Items(t)->Schuesse().Count(), 1) << t;
        const TSchuss& s = streifen.Items(t)->Schuesse().Items(0);
        EXPECT_DOUBLE_EQ(s.Ring(), 10.0) << t; // 2.65 mm on LG
        EXPECT_FALSE(s.Nachmessung()) << t;
        EXPECT_FALSE(s.Korrigiert()) << t;
    }
}

} // namespace
