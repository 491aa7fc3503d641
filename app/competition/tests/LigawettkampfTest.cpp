// The league match: line-up, booking, the interim standing, the shoot-off and the current file.

#include "WettkampfTestHilfen.h"

#include <gtest/gtest.h>

using namespace riq;
using namespace riq::test;

namespace {

// A match of 40 shots (4 series of 2 cards of 5 shots) in a fresh program folder, with a
// count of its notifications.
class Liga : public ::testing::Test {
protected:
    static constexpr int SchussProScheibe = 5;

    void SetUp() override
    {
        w.Attach(beobachter);
        meldungen = 0;
    }

    // Pairs at positions 1..n, team 1 OIDs 11.., team 2 OIDs 21..
    void paare(int n)
    {
        for (int i = 0; i < n; ++i) {
            w.Mannschaft1.AddSchuetze(schuetze(11 + i, {}, "Eins" + std::to_string(i + 1), "Anna"));
            w.Mannschaft2.AddSchuetze(schuetze(21 + i, {}, "Zwei" + std::to_string(i + 1), "Bernd"));
        }
    }

    // Eight cards summing to total.
    static void alleKarten(TSchuetze& s, double summe)
    {
        for (int i = 0; i < 8; ++i)
            s.Ergebnisse().AddResult({ s.OID() * 100 + i + 1, summe / 8 });
    }

    TSchuetze& s(int team, int position) { return *w.Mannschaft(team).Items(position - 1); }

    TempDir ordner;
    TLigawettkampf w { ordner.path() };
    int meldungen = 0;
    std::shared_ptr<IObserver> beobachter = std::make_shared<TRueckrufBeobachter>([this](ISubject&) { ++meldungen; });
};

} // namespace

TEST_F(Liga, TiedPairScoresForBothAndGoesIntoTheShootOffWhichAManualTenAgainstNineDecides)
{
    paare(1);
    alleKarten(s(1, 1), 372);
    alleKarten(s(2, 1), 372);

    auto stand = w.Zwischenstand();
    EXPECT_TRUE(stand[0].Gezeigt);
    EXPECT_EQ(stand[0].Punkt1, 1);
    EXPECT_EQ(stand[0].Punkt2, 1);
    EXPECT_EQ(w.Mannschaft1.Punkte, 1);
    EXPECT_EQ(w.Mannschaft2.Punkte, 1);
    EXPECT_FALSE(w.PaarEntschieden(1, RingZehntel));

    EXPECT_EQ(w.StechenErmitteln(SchussProScheibe, RingZehntel), std::vector<int> { 1 });
    EXPECT_EQ(w.StechenPaare(), (std::array<int, 3> { 1, 0, 0 }));
    EXPECT_TRUE(w.Zwischenstand()[0].Stechen);
    EXPECT_TRUE(w.StechenErmitteln(SchussProScheibe, RingZehntel).empty()); // already there

    w.StechenEintragen(1, 1, 10);
    EXPECT_FALSE(w.PaarEntschieden(1, RingZehntel)); // team 2 has not shot yet
    w.StechenEintragen(2, 1, 9);
    EXPECT_TRUE(w.PaarEntschieden(1, RingZehntel));
    stand = w.Zwischenstand();
    EXPECT_EQ(stand[0].Punkt1, 1);
    EXPECT_EQ(stand[0].Punkt2, 0);
    EXPECT_EQ(w.Mannschaft1.Punkte, 1);
    EXPECT_EQ(w.Mannschaft2.Punkte, 0);
    EXPECT_EQ(StechenSumme(s(1, 1), w.RegulaereErgebnisse()), 10);
    EXPECT_EQ(ErgebnisSumme(s(1, 1), w.RegulaereErgebnisse(), RingZehntel), 372);
    EXPECT_EQ(meldungen, 0); // manual entries refresh the page, they do not notify

    // both entries are in the current file
    TLigawettkampf geladen(ordner.path());
    geladen.LoadFromFile(geladen.AktuelleDatei(), nullptr);
    geladen.StechenNachLaden();
    EXPECT_EQ(geladen.StechenPaare(), (std::array<int, 3> { 1, 0, 0 }));
    EXPECT_TRUE(geladen.PaarEntschieden(1, RingZehntel));
}

TEST_F(Liga, AThirdTiedPairFillsTheLastShootOffRowAndAFourthFindsNone)
{
    paare(5);
    for (int p : { 2, 4 }) {
        alleKarten(s(1, p), 360.5);
        alleKarten(s(2, p), 360.5);
    }
    alleKarten(s(1, 1), 370);
    alleKarten(s(2, 1), 369.9);
    EXPECT_EQ(w.StechenErmitteln(SchussProScheibe, RingZehntel), (std::vector<int> { 2, 4 }));

    for (int p : { 5, 3 }) {
        alleKarten(s(1, p), 350);
        alleKarten(s(2, p), 350);
    }
    EXPECT_EQ(w.StechenErmitteln(SchussProScheibe, RingZehntel), std::vector<int> { 3 });
    EXPECT_EQ(w.StechenPaare(), (std::array<int, 3> { 2, 4, 3 }));
    EXPECT_FALSE(w.ImStechen(5));

    // whole rings: 369.9 becomes 369, 370 stays; the tie does not appear from truncation alone
    EXPECT_EQ(ErgebnisSumme(s(2, 1), 0, RingGanze), 369);
    EXPECT_EQ(ErgebnisSumme(s(1, 1), 4, RingGanze), 185);
    EXPECT_EQ(w.SerienSumme(s(1, 1), 3, RingZehntel), 92.5);
    EXPECT_EQ(w.SerienSumme(s(1, 1), 4, RingZehntel), 0);

    w.Zwischenstand();
    // positions 1..5 count (n + 1 with 4 series): 1 for team 1, the four ties for both
    EXPECT_EQ(w.Mannschaft1.Punkte, 5);
    EXPECT_EQ(w.Mannschaft2.Punkte, 4);
}

TEST_F(Liga, OnlyThePairsUpToSeriesPlusOneScoreAndUnshotPairsAreNotShown)
{
    w.SetSerienAnzahl(3);
    paare(7);
    for (int p = 1; p <= 7; ++p) {
        s(1, p).Ergebnisse().AddResult({ 0, 50 });
        s(2, p).Ergebnisse().AddResult({ 0, 40 });
    }
    s(2, 7).Ergebnisse().Clear();
    const auto stand = w.Zwischenstand();
    EXPECT_TRUE(stand[5].Gezeigt);
    EXPECT_FALSE(stand[6].Gezeigt);
    EXPECT_EQ(w.Mannschaft1.Punkte, 4);
    EXPECT_EQ(w.Mannschaft2.Punkte, 0);
}

TEST_F(Liga, BookingAddsUntilAllCardsAreShotThenOnlyInTheShootOff)
{
    EXPECT_THROW(
        {
            try {
                w.ErgebnisBuchen(1, false, 90, SchussProScheibe);
            } catch (const EWettkampf& e) {
                EXPECT_STREQ(e.what(), "LigaWettkampf.currentSchuetze = nil !");
                throw;
            }
        },
        EWettkampf);
    paare(1);
    w.currentSchuetze = &s(1, 1);
    for (int karte = 1; karte <= 8; ++karte)
        w.ErgebnisBuchen(karte, false, 46.5, SchussProScheibe);
    EXPECT_EQ(meldungen, 8);
    EXPECT_TRUE(w.AlleScheibenGebucht(s(1, 1), SchussProScheibe));
    try {
        w.ErgebnisBuchen(9, false, 50, SchussProScheibe);
        ADD_FAILURE();
    } catch (const EWettkampf& e) {
        EXPECT_STREQ(e.what(), "Auf diesen Schützen (Anna Eins1) sind bereits alle Scheiben gebucht");
    }
    EXPECT_EQ(s(1, 1).Ergebnisse().Count(), 8);

    // replacing the last result is no new card
    w.ErgebnisBuchen(18, true, 46, SchussProScheibe);
    EXPECT_EQ(s(1, 1).Ergebnisse().Last()->ScheibenOID, 18);
    EXPECT_EQ(s(1, 1).Ergebnisse().Summe(), 371.5);

    // a corrected card of the match gets its new total, in memory and in the current file
    EXPECT_TRUE(w.ErgebnisKorrigieren(3, 47));
    EXPECT_FALSE(w.ErgebnisKorrigieren(999, 47));
    EXPECT_EQ(w.FindeErgebnis(0), nullptr);
    EXPECT_EQ(w.FindeErgebnis(3)->Wert, 47);
    TLigawettkampf geladen(ordner.path());
    geladen.LoadFromFile(geladen.AktuelleDatei(), nullptr);
    EXPECT_EQ(geladen.Mannschaft1.Items(0)->Ergebnisse().Summe(), 372);

    // in the shoot-off the shooter shoots on
    alleKarten(s(2, 1), 372);
    w.StechenErmitteln(SchussProScheibe, RingZehntel);
    w.ErgebnisBuchen(40, false, 9.7, SchussProScheibe);
    EXPECT_EQ(s(1, 1).Ergebnisse().Count(), 9);
    EXPECT_EQ(w.Position(&s(1, 1)), std::make_pair(1, 0));
    EXPECT_EQ(w.Position(nullptr), std::make_pair(0, -1));
}

TEST_F(Liga, AFailedSaveLeavesTheMatchAsItWas)
{
    paare(1);
    w.currentSchuetze = &s(1, 1);
    // a file where the folder must go: nothing can be saved
    writeFile(ordner / "Daten", "kein Ordner");
    EXPECT_THROW(w.ErgebnisBuchen(1, false, 90, SchussProScheibe), EWettkampf);
    EXPECT_THROW(w.StechenEintragen(2, 1, 9), EWettkampf);
    EXPECT_THROW(w.SetZustand(TLigawettkampf::Aufstellung), EWettkampf);
    EXPECT_EQ(s(1, 1).Ergebnisse().Count(), 0);
    EXPECT_EQ(s(2, 1).Ergebnisse().Count(), 0);
    EXPECT_EQ(w.Zustand(), TLigawettkampf::Keiner);
    EXPECT_EQ(meldungen, 0);
    EXPECT_THROW(w.StechenEintragen(2, 3, 9), EWettkampf); // nobody at position 3
}

TEST_F(Liga, StatesSaveAndDeleteTheCurrentFileAndNotify)
{
    const auto aktuell = ordner / "Daten" / "current.lwk";
    EXPECT_EQ(w.AktuelleDatei(), aktuell);
    paare(2);
    w.Mannschaft1.AufstellungBeendet = w.Mannschaft2.AufstellungBeendet = true;

    w.SetZustand(TLigawettkampf::Aufstellung);
    EXPECT_EQ(meldungen, 1);
    ASSERT_TRUE(w.AktuelleDateiExistiert());
    w.SetZustand(TLigawettkampf::Aufstellung);
    EXPECT_EQ(meldungen, 1);

    w.SetZustand(TLigawettkampf::Laeuft);
    TLigawettkampf geladen(ordner.path());
    geladen.LoadFromFile(aktuell, nullptr);
    EXPECT_EQ(geladen.Zustand(), TLigawettkampf::Laeuft);
    EXPECT_EQ(geladen.Mannschaft1.Count(), 2);

    w.SetZustand(TLigawettkampf::Beendet);
    EXPECT_FALSE(std::filesystem::exists(aktuell));
    EXPECT_FALSE(w.Mannschaft1.AufstellungBeendet);
    EXPECT_FALSE(w.Mannschaft2.AufstellungBeendet);

    w.SetZustand(TLigawettkampf::Aufstellung);
    w.currentSchuetze = &s(1, 1);
    w.Clear();
    EXPECT_EQ(w.Zustand(), TLigawettkampf::Keiner);
    EXPECT_EQ(w.currentSchuetze, nullptr);
    EXPECT_EQ(w.Mannschaft1.Count(), 0);
    EXPECT_EQ(meldungen, 5);
    EXPECT_TRUE(w.AktuelleDateiExistiert()); // Clear leaves the file; the stop deletes it
}

TEST_F(Liga, ATeamTakesSevenShootersEachOnce)
{
    TMannschaft m;
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(m.AddSchuetze(schuetze(i)), i - 1);
    EXPECT_EQ(m.AddSchuetze(schuetze(8)), -1);
    EXPECT_EQ(m.AddSchuetze(schuetze(3)), 2);
    EXPECT_EQ(m.Count(), 7);

    m.Tauschen(0, 6);
    EXPECT_EQ(m.Items(0)->OID(), 7);
    EXPECT_EQ(m.IndexOf(*schuetze(1)), 6);
    m.Entfernen(0);
    m.Entfernen(9);
    EXPECT_EQ(m.Count(), 6);
    EXPECT_EQ(m.Items(6), nullptr);
    EXPECT_EQ(m.AddSchuetze(schuetze(8)), 6);
}

TEST_F(Liga, LineUpEntersState5SavesEachShooterAndEndsWithAFinishedTeam)
{
    TSchuetze anna;
    anna.setOID(4);
    anna.SetName("Müller");
    anna.SetVerein("SV Hubertus");
    EXPECT_EQ(w.Aufstellen(1, anna), 0);
    EXPECT_EQ(w.Zustand(), TLigawettkampf::Aufstellung);
    EXPECT_EQ(w.Aufstellen(1, anna), 0);
    EXPECT_EQ(w.Mannschaft1.Count(), 1);
    EXPECT_NE(w.Mannschaft1.Items(0), &anna); // a copy
    EXPECT_EQ(w.Mannschaft1.Anzeigename(), "SV Hubertus");

    TLigawettkampf geladen(ordner.path());
    geladen.LoadFromFile(geladen.AktuelleDatei(), nullptr);
    EXPECT_EQ(geladen.Mannschaft1.Count(), 1);
    EXPECT_FALSE(geladen.Mannschaft1.AufstellungBeendet); // state 5 is below 10

    w.Mannschaft1.AufstellungBeendet = true;
    anna.setOID(5);
    EXPECT_EQ(w.Aufstellen(1, anna), -1);
    EXPECT_EQ(w.Mannschaft1.Count(), 1);

    // a team file replaces the team; its shooter under evaluation is forgotten
    w.Mannschaft2.AddSchuetze(schuetze(8));
    w.Mannschaft2.SaveToFile(ordner / "gast");
    w.currentSchuetze = w.Mannschaft1.Items(0);
    w.MannschaftLaden(1, ordner / "gast.crew", nullptr);
    EXPECT_EQ(w.currentSchuetze, nullptr);
    EXPECT_EQ(w.Mannschaft1.Items(0)->OID(), 8);
    EXPECT_THROW(w.MannschaftLaden(1, ordner / "fehlt.crew", nullptr), EWettkampf);
    EXPECT_EQ(w.Mannschaft1.Items(0)->OID(), 8);
}

TEST_F(Liga, AnEndedMatchIsWrittenAsEndedAndANewStartForgetsTheOldShootOff)
{
    paare(1);
    alleKarten(s(1, 1), 372);
    alleKarten(s(2, 1), 372);
    w.SetZustand(TLigawettkampf::Laeuft);
    ASSERT_EQ(w.StechenErmitteln(SchussProScheibe, RingZehntel), std::vector<int> { 1 });
    s(1, 1).Ergebnisse().AddResult({ 0, 10 });
    s(2, 1).Ergebnisse().AddResult({ 0, 9 });

    // The stop's "Ja": the file says ended; the match in memory and the current file are left
    // to the stop itself.
    const auto datei = ordner / "abend.lwk";
    w.BeendetSpeichern(ordner / "abend");
    EXPECT_EQ(w.Zustand(), TLigawettkampf::Laeuft);
    EXPECT_TRUE(w.AktuelleDateiExistiert());
    TLigawettkampf geladen(ordner.path());
    geladen.LoadFromFile(datei, nullptr);
    EXPECT_EQ(geladen.Zustand(), TLigawettkampf::Beendet);
    EXPECT_TRUE(geladen.Mannschaft1.AufstellungBeendet);
    // Only the state differs from what the running match writes.
    std::string erwartet = w.Inhalt();
    erwartet[4 + 81 + 8 + 81] = static_cast<char>(TLigawettkampf::Beendet);
    EXPECT_EQ(readFile(datei), erwartet);

    // Its shoot-off comes back as the results say: more than the regular eight cards.
    geladen.SetSerienAnzahl(4);
    geladen.StechenNachLaden();
    EXPECT_EQ(geladen.StechenPaare()[0], 1);
    // A new match on the same line-up starts without results and so without a shoot-off.
    geladen.ResetErgebnisse();
    EXPECT_EQ(geladen.StechenPaare()[0], 0);
    EXPECT_FALSE(geladen.ImStechen(1));
}
