/*
 * Tests TDurchgang, a pass split into series of sheet cards. The shots per pass and per card
 * decide how many series and cards there are. Aufnehmen copies a sheet card into the next free
 * slot and links the two by SerienID. The tests then check that refusals are logged and change
 * nothing, and that corrections, resets and new settings reach the series totals, the combined
 * card and the observers. The fixture's Einstellen must run before Blatt, since Blatt sizes each
 * card by the shot count that Einstellen stores.
 */
#include "ENoMixScheibe.h"
#include "EScheibeInSerie.h"
#include "LoggingFixture.h"
#include "NumericLocale.h"
#include "ScheibenFehler.h"
#include "SerienTestHilfen.h"
#include "TDurchgang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace riq::test {
namespace {

// A pass in LP with the sheet cards it has been given; each card holds as many shots as the
// pass expects per card.
class DurchgangTest : public LoggingFixture {
protected:
    // Sets the pass length, the shots per card and the LP type, and remembers the shots per card
    // so that every later Blatt holds exactly that many shots.
    void Einstellen(int schussProDurchgang, int schussProScheibe)
    {
        durchgang.SetzeSchussProDurchgang(schussProDurchgang);
        durchgang.SetzeSchussProScheibe(schussProScheibe);
        durchgang.SetzeTyp(stLP);
        m_schussProScheibe = schussProScheibe;
    }
    // A new sheet card of shots of ring `ring`.
    TScheibe& Blatt(double ring = 9.5)
    {
        // Each card lives in its own heap object, so the reference returned stays valid when the
        // vector grows and later Aufnehmen calls still see the same sheet card.
        blaetter.push_back(Karte(std::vector<double>(static_cast<size_t>(m_schussProScheibe), ring)));
        return *blaetter.back();
    }
    TSerienScheibe& Aufnehmen(double ring = 9.5) { return durchgang.Aufnehmen(Blatt(ring)); }
    // Reads the log this fixture writes; the refusal tests check that the message of the last
    // exception ends it.
    std::string AppLog() const { return readFile(withSuffix(".log")); }

    TDurchgang durchgang;
    std::vector<std::unique_ptr<TScheibe>> blaetter;

private:
    int m_schussProScheibe = 0;
};

// A pass left unset gives 30 shots in three series of ten; out-of-range series indices, below or
// above, yield nullptr.
TEST_F(DurchgangTest, ANewPassHasThreeEmptySeriesOfTen)
{
    EXPECT_EQ(durchgang.SchussProDurchgang(), 30);
    ASSERT_EQ(durchgang.AnzahlSerien(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(durchgang.Serien(i)->Nummer(), i + 1);
        EXPECT_EQ(durchgang.Serien(i)->SchussProSerie(), 10);
    }
    EXPECT_EQ(durchgang.Serien(3), nullptr);
    EXPECT_EQ(durchgang.Serien(-1), nullptr);
    EXPECT_EQ(durchgang.Gesamt().Art(), TDurchschnittsScheibe::Durchgang);
    EXPECT_FALSE(durchgang.Vollendet());
    EXPECT_EQ(durchgang.GesamtsummeText(raZentelRinge), "0.0");
}

// 40 shots make 4 series of 10, and 5 shots per card make 2 cards per series, 8 in all. Card i
// lands in series i/2 at position i%2, so card 5 goes to series 2, position 1. The copy owns its
// own shots, not the sheet card's. The eight rings 10.0 down to 6.5 average 8.25, and 8.25 × 5
// shots × 8 cards = 330.
TEST_F(DurchgangTest, FortyShotsAtFivePerCardTakeEightCardsAndNoNinth)
{
    Einstellen(40, 5);
    EXPECT_EQ(durchgang.AnzahlSerien(), 4);
    EXPECT_EQ(durchgang.ScheibenProSerie(), 2);
    EXPECT_EQ(durchgang.ScheibenSoll(), 8);

    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(durchgang.Vollendet()) << i;
        TScheibe& blatt = Blatt(10.0 - i * 0.5);
        TSerienScheibe& kopie = durchgang.Aufnehmen(blatt);
        EXPECT_EQ(blatt.SerienID(), kopie.SerienID());
        EXPECT_EQ(durchgang.FindeGleiche(blatt), &kopie);
        EXPECT_EQ(durchgang.Suche(kopie).Serie, i / 2);
        EXPECT_EQ(durchgang.Suche(kopie).Position, i % 2);
        EXPECT_EQ(durchgang.Ziel(i / 2, i % 2), &kopie);
        EXPECT_EQ(kopie.Schuesse().Count(), 5);
        EXPECT_NE(&kopie.Schuesse().Items(0), &blatt.Schuesse().Items(0));
    }
    EXPECT_TRUE(durchgang.Vollendet());
    EXPECT_EQ(durchgang.ScheibenIst(), 8);
    // 5 shots each of 10.0, 9.5, ..., 6.5
    EXPECT_NEAR(durchgang.Gesamtsumme(raZentelRinge), 5 * (10.0 + 6.5) * 4, 1e-9);
    EXPECT_EQ(durchgang.Gesamt().Schuesse().Count(), 40);
    EXPECT_TRUE(durchgang.Gesamt().Schuesse().Besitzt(39));
    EXPECT_NEAR(durchgang.Gesamt().Summe(raZentelRinge), durchgang.Gesamtsumme(raZentelRinge), 1e-9);

    // Once all 8 cards are in, a ninth is refused. The refusal is logged, the card gets no
    // SerienID and the count stays at 8.
    TScheibe& neunte = Blatt();
    try {
        durchgang.Aufnehmen(neunte);
        FAIL() << "ELoggedException expected";
    } catch (const applog::ELoggedException& e) {
        EXPECT_STREQ(e.what(), "Durchgang bereits beendet");
    }
    EXPECT_TRUE(AppLog().ends_with("Durchgang bereits beendet\n"));
    EXPECT_TRUE(neunte.SerienID().IstNull());
    EXPECT_EQ(durchgang.ScheibenIst(), 8);
}

// One pass length case, always at 40 shots, that is 10 shots per series: the shots per card and
// the cards per series this should give.
struct LaengenFall {
    int schussProScheibe;
    int scheibenProSerie;
};

class DurchgangLaenge : public DurchgangTest, public ::testing::WithParamInterface<LaengenFall> { };

// 40 shots: as many cards as fill the series complete the pass; a card holding more than a
// series never completes one, and every card then goes into the first series.
TEST_P(DurchgangLaenge, CardsPerSeriesFollowTheShotsPerCard)
{
    const auto fall = GetParam();
    Einstellen(40, fall.schussProScheibe);
    EXPECT_EQ(durchgang.ScheibenProSerie(), fall.scheibenProSerie);
    for (int i = 0; i < durchgang.AnzahlSerien(); ++i)
        EXPECT_EQ(durchgang.Serien(i)->ScheibenProSerie(), fall.scheibenProSerie);
    EXPECT_EQ(durchgang.ScheibenSoll(), 4 * fall.scheibenProSerie);

    // With zero cards per series nothing can complete a series, so six cards are taken to show
    // that each one piles into series 0 and the pass stays unfinished.
    const int karten = fall.scheibenProSerie > 0 ? 4 * fall.scheibenProSerie : 6;
    for (int i = 0; i < karten; ++i) {
        EXPECT_FALSE(durchgang.Vollendet()) << i;
        Aufnehmen();
    }
    EXPECT_EQ(durchgang.Vollendet(), fall.scheibenProSerie > 0);
    EXPECT_EQ(durchgang.Serien(0)->Count(), fall.scheibenProSerie > 0 ? fall.scheibenProSerie : karten);
}

// With 10 shots per series: 10 per card gives 1 card, 2 gives 5, 1 gives 10, and 20 per card
// exceeds the series, giving 0.
INSTANTIATE_TEST_SUITE_P(Schusszahlen, DurchgangLaenge,
    ::testing::Values(LaengenFall { 10, 1 }, LaengenFall { 20, 0 }, LaengenFall { 2, 5 }, LaengenFall { 1, 10 }));

TEST_F(DurchgangTest, TheSameCardTwiceIsRefusedWithinAndAcrossSeries)
{
    for (int schussProScheibe : { 5, 10 }) {
        SCOPED_TRACE(schussProScheibe);
        // In the second round the change to 10 shots per card empties the pass, as the type and
        // shot-count test shows, so the count starts again at one. At one card per series, the
        // repeated card would otherwise have gone into the next series.
        Einstellen(30, schussProScheibe);
        TScheibe& blatt = Blatt();
        TSerienScheibe& kopie = durchgang.Aufnehmen(blatt);
        EXPECT_THROW(durchgang.Aufnehmen(blatt), EScheibeInSerie);
        EXPECT_TRUE(AppLog().ends_with("Scheibe bereits in Serie aufgenommen ?\n"));
        EXPECT_EQ(durchgang.ScheibenIst(), 1);
        EXPECT_EQ(blatt.SerienID(), kopie.SerienID());

        // Resetting the sheet card undoes the link: the next evaluation is a new card.
        blatt.Zuruecksetzen();
        // Zuruecksetzen clears the sheet card's SerienID, so the pass no longer finds its copy and
        // takes the card as new.
        EXPECT_EQ(durchgang.FindeGleiche(blatt), nullptr);
        EXPECT_NO_THROW(durchgang.Aufnehmen(blatt));
    }
}

TEST_F(DurchgangTest, ACardOfAnotherTypeIsRefusedBeforeAnythingChanges)
{
    // 30 shots at 10 per card give one card per series. The LG card is refused before any link or
    // count changes, and the combined card keeps the LP type.
    Einstellen(30, 10);
    Aufnehmen();
    TScheibe lg(stLG);
    lg.NeuerSchuss("", false, 0, 10.5);
    EXPECT_THROW(durchgang.Aufnehmen(lg), ENoMixScheibe);
    EXPECT_TRUE(lg.SerienID().IstNull());
    EXPECT_EQ(durchgang.ScheibenIst(), 1);
    EXPECT_EQ(durchgang.Gesamt().Typ(), stLP);
}

TEST_F(DurchgangTest, ACorrectionOnTheSheetCardReachesTheCopyAndEveryTotal)
{
    Einstellen(30, 5);
    TScheibe& blatt = Blatt(9.0);
    TSerienScheibe& kopie = durchgang.Aufnehmen(blatt);
    Aufnehmen(8.0);
    // Five shots of 9.0 and five of 8.0 give 45 + 40 = 85 whole rings; both cards lie in series 0,
    // since 30 shots at 5 per card give 2 cards per series.
    ASSERT_NEAR(durchgang.Gesamtsumme(raGanzeRinge), 85, 1e-9);

    blatt.Schuesse().Items(2).SetRing(4.3);
    blatt.Schuesse().Items(2).SetKorrigiert(true);
    durchgang.Aktualisieren(blatt);
    EXPECT_NEAR(kopie.Schuesse().Items(2).Ring(), 4.3, 1e-12);
    EXPECT_TRUE(kopie.Schuesse().Items(2).Korrigiert());
    EXPECT_EQ(kopie.SerienID(), blatt.SerienID());
    // 4.3 counts as 4 whole rings, so the first card drops from 45 to 40: the series and the pass
    // both show 80.
    EXPECT_NEAR(durchgang.Serien(0)->Gesamt().Summe(raGanzeRinge), 80, 1e-9);
    EXPECT_NEAR(durchgang.Gesamtsumme(raGanzeRinge), 80, 1e-9);
    EXPECT_NEAR(durchgang.Gesamt().Summe(raGanzeRinge), 80, 1e-9);

    // Once shown, the combined cards own copies of the shots; a correction replaces them too.
    durchgang.Gesamtscheiben();
    // Raising shot 0 from 9.0 to 10.0 adds one ring, 81, even though the combined cards now hold
    // their own copies.
    blatt.Schuesse().Items(0).SetRing(10.0);
    durchgang.Aktualisieren(blatt);
    EXPECT_NEAR(durchgang.Gesamtsumme(raGanzeRinge), 81, 1e-9);
    EXPECT_NEAR(durchgang.Gesamt().Summe(raGanzeRinge), 81, 1e-9);

    // A correction on the copy itself is already in place; a card without a copy leaves the
    // copies alone.
    kopie.Schuesse().Items(1).SetRing(7.0);
    durchgang.Aktualisieren(kopie);
    // Shot 1 on the copy going from 9 to 7 takes two rings off, giving 79. The card without a copy
    // that follows changes neither count nor sum.
    EXPECT_NEAR(durchgang.Gesamtsumme(raGanzeRinge), 79, 1e-9);
    TScheibe fremd(stLP);
    durchgang.Aktualisieren(fremd);
    EXPECT_EQ(kopie.Schuesse().Count(), 5);
    EXPECT_NEAR(durchgang.Gesamtsumme(raGanzeRinge), 79, 1e-9);
}

TEST_F(DurchgangTest, ANewLengthDiscardsEverySeriesWithItsCards)
{
    std::vector<TScheibenListe*> geleert;
    // Records every list the pass clears, in order, so the test can compare them with the old
    // series.
    durchgang.SetClearHandler([&](TScheibenListe& liste) { geleert.push_back(&liste); });
    Einstellen(40, 5);
    std::vector<TScheibenListe*> alte;
    for (int i = 0; i < 4; ++i)
        alte.push_back(durchgang.Serien(i));
    TScheibe& blatt = Blatt();
    durchgang.Aufnehmen(blatt);
    Aufnehmen();
    Aufnehmen();

    geleert.clear();
    // All four old series are cleared in order, then three new ones are built. The 30 shots give 3
    // series × 2 cards = 6 cards due, and the old link to the sheet card is gone.
    durchgang.SetzeSchussProDurchgang(30);
    EXPECT_EQ(geleert, alte);
    ASSERT_EQ(durchgang.AnzahlSerien(), 3);
    EXPECT_EQ(durchgang.ScheibenIst(), 0);
    EXPECT_EQ(durchgang.ScheibenSoll(), 6);
    EXPECT_EQ(durchgang.FindeGleiche(blatt), nullptr);
    EXPECT_EQ(durchgang.Gesamt().Schuesse().Count(), 0);
    EXPECT_EQ(durchgang.Gesamtsumme(raZentelRinge), 0);

    // The new series are the pass's own: its clear handler, its shots per card.
    geleert.clear();
    durchgang.Serien(2)->Clear();
    EXPECT_EQ(geleert, std::vector<TScheibenListe*> { durchgang.Serien(2) });
    EXPECT_EQ(durchgang.Serien(2)->SchussProScheibe(), 5);

    // A negative length throws and keeps the three series. A length of 5, less than one series of
    // 10, leaves no series at all, and the pass counts as finished.
    EXPECT_THROW(durchgang.SetzeSchussProDurchgang(-10), std::invalid_argument);
    EXPECT_EQ(durchgang.AnzahlSerien(), 3);
    durchgang.SetzeSchussProDurchgang(5);
    EXPECT_EQ(durchgang.AnzahlSerien(), 0);
    EXPECT_EQ(durchgang.ScheibenProSerie(), 0);
    EXPECT_TRUE(durchgang.Vollendet());
}

TEST_F(DurchgangTest, AnotherTargetTypeOrShotCountEmptiesOnlyWhatNoLongerFits)
{
    Einstellen(30, 10);
    Aufnehmen();
    Aufnehmen();
    // Setting the same type and shot count again keeps both cards; only a real change empties the
    // pass.
    durchgang.SetzeTyp(stLP);
    durchgang.SetzeSchussProScheibe(10);
    EXPECT_EQ(durchgang.ScheibenIst(), 2);

    // An unknown type is refused and the pass keeps LP and its cards.
    EXPECT_THROW(durchgang.SetzeTyp(3), EUnbekannterScheibentyp);
    EXPECT_EQ(durchgang.Scheibentyp(), stLP);
    EXPECT_EQ(durchgang.ScheibenIst(), 2);

    durchgang.SetzeTyp(stLG);
    EXPECT_EQ(durchgang.ScheibenIst(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(durchgang.Serien(i)->Gesamt().Typ(), stLG);
    EXPECT_EQ(durchgang.Gesamt().Schuesse().Count(), 0);

    TScheibe lg(stLG);
    durchgang.Aufnehmen(lg);
    // After the switch to 5 shots per card, the LG card is discarded as well, and each series of
    // 10 now takes 2 cards.
    durchgang.SetzeSchussProScheibe(5);
    EXPECT_EQ(durchgang.ScheibenIst(), 0);
    EXPECT_EQ(durchgang.ScheibenProSerie(), 2);
}

TEST_F(DurchgangTest, ZuruecksetzenEmptiesTheSeriesAndThePass)
{
    int geleert = 0;
    durchgang.SetClearHandler([&](TScheibenListe&) { ++geleert; });
    Einstellen(30, 10);
    auto beobachter = std::make_shared<Mitschrift>();
    durchgang.Attach(beobachter);
    Aufnehmen();
    Aufnehmen();
    beobachter->subjekte.clear();
    geleert = 0;

    durchgang.Zuruecksetzen();
    EXPECT_EQ(durchgang.ScheibenIst(), 0);
    EXPECT_EQ(durchgang.AnzahlSerien(), 3);
    EXPECT_EQ(durchgang.Gesamt().Schuesse().Count(), 0);
    // Four clears, one for each of the three series and one for the pass. The observer hears a
    // single notice, and only from the pass.
    EXPECT_EQ(geleert, 4); // three series and the pass
    EXPECT_EQ(beobachter->subjekte, std::vector<ISubject*> { &durchgang });
}

TEST_F(DurchgangTest, GesamtscheibenShowEverySeriesAndThePassAsOneCard)
{
    Einstellen(30, 5);
    TScheibe& erste = Blatt(10.0);
    erste.SetSOID(12);
    durchgang.Aufnehmen(erste);
    Aufnehmen(9.0);
    Aufnehmen(8.0);

    // With 10 shots per series and 5 per card, cards 1 and 2 form series 1 and card 3 opens series
    // 2. Shot 0 is thus marked S1(1), shot 5 S1(2) and shot 10 S2(1). The sum is 50 + 45 + 40 =
    // 135, and the SOID comes from the first card.
    durchgang.Gesamtscheiben();
    const TDurchschnittsScheibe& gesamt = durchgang.Gesamt();
    ASSERT_EQ(gesamt.Schuesse().Count(), 15);
    EXPECT_EQ(gesamt.Schuesse().Items(0).Kommentar(), " S1(1)");
    EXPECT_EQ(gesamt.Schuesse().Items(5).Kommentar(), " S1(2)");
    EXPECT_EQ(gesamt.Schuesse().Items(10).Kommentar(), " S2(1)");
    EXPECT_NEAR(gesamt.Summe(raGanzeRinge), 135, 1e-9);
    EXPECT_EQ(gesamt.SOID(), 12);
    EXPECT_EQ(gesamt.Typ(), stLP);
    EXPECT_TRUE(gesamt.SerienID().IstNull());
    EXPECT_FALSE(gesamt.AutoZoom());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(durchgang.Serien(i)->Gesamt().AutoZoom());
    EXPECT_EQ(durchgang.Serien(2)->Gesamt().Schuesse().Count(), 0);
}

TEST_F(DurchgangTest, ObserversOfThePassHearFromItsSeriesAndCombinedCard)
{
    Einstellen(30, 10);
    auto beobachter = std::make_shared<Mitschrift>();
    // Attaching to the pass attaches the observer to the combined card and to each series as well.
    durchgang.Attach(beobachter);
    EXPECT_EQ(durchgang.Gesamt().ObserverCount(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(durchgang.Serien(i)->ObserverCount(), 1);

    // The sheet card's observers watch its copy too.
    TScheibe& blatt = Blatt();
    auto kartenBeobachter = std::make_shared<Mitschrift>();
    blatt.Attach(kartenBeobachter);
    TSerienScheibe& kopie = durchgang.Aufnehmen(blatt);
    EXPECT_EQ(kopie.GetObserver(0), kartenBeobachter);
    // Taking a card notifies its series first and then the pass.
    EXPECT_EQ(
        beobachter->subjekte, (std::vector<ISubject*> { static_cast<ISubject*>(durchgang.Serien(0)), &durchgang }));

    // Series made later are watched as well, and Detach lets go of everything.
    durchgang.SetzeSchussProDurchgang(40);
    EXPECT_EQ(durchgang.Serien(3)->ObserverCount(), 1);
    durchgang.Detach(beobachter.get());
    EXPECT_EQ(durchgang.ObserverCount(), 0);
    // The card's observer stays: the combined card took it over with the copy's settings.
    ASSERT_EQ(durchgang.Gesamt().ObserverCount(), 1);
    EXPECT_EQ(durchgang.Gesamt().GetObserver(0), kartenBeobachter);
    EXPECT_EQ(durchgang.Serien(3)->ObserverCount(), 0);
    EXPECT_EQ(durchgang.Suche(blatt).Serie, -1);
    EXPECT_EQ(durchgang.Suche(blatt).Position, -1);
    EXPECT_EQ(durchgang.Ziel(0, 0), nullptr);
}

struct SummenFall {
    const char* locale;
    int ringAuswertung;
    const char* text;
};

class GesamtsummeText : public DurchgangTest, public ::testing::WithParamInterface<SummenFall> { };

// Tenths and whole rings are cut off, never rounded up, before the cards are summed.
TEST_P(GesamtsummeText, FollowsTheRingModeAndTheLocale)
{
    const auto fall = GetParam();
    NumericLocale locale(fall.locale);
    // 30 shots at 2 per card give 5 cards per series, so both cards go into series 1.
    Einstellen(30, 2);
    blaetter.push_back(Karte({ 9.87, 10.46 }));
    durchgang.Aufnehmen(*blaetter.back());
    blaetter.push_back(Karte({ 8.99, 7.05 }));
    durchgang.Aufnehmen(*blaetter.back());
    EXPECT_EQ(durchgang.GesamtsummeText(fall.ringAuswertung), fall.text);
}

INSTANTIATE_TEST_SUITE_P(Modi, GesamtsummeText,
    ::testing::Values(SummenFall { "C", raZentelRinge, "36.1" }, SummenFall { germanLocale, raZentelRinge, "36,1" },
        SummenFall { "C", raGanzeRinge, "34" }, SummenFall { germanLocale, raGanzeRinge, "34" }));

} // namespace
} // namespace riq::test
