/*
 * Tests TSerie, one series of cards, with an observer that records each subject notifying it. Add
 * gives each copy its own SerienID and notifies once. It refuses a duplicate link, another target
 * type and any card once the series is full; each refusal is logged and changes nothing. The
 * combined card follows the copies' shots, LetzteEntfernen and a new shots-per-card value.
 * Gesamtscheibe makes owned, labelled shot copies, and NaechsteScheibe walks the cards in order.
 */
#include "ENoMixScheibe.h"
#include "EScheibeInSerie.h"
#include "LoggingFixture.h"
#include "SerienTestHilfen.h"
#include "TSerie.h"

#include <gtest/gtest.h>

#include <string>

namespace riq::test {
namespace {

// A series of two cards (5 shots each) with an observer.
class SerieTest : public LoggingFixture {
protected:
    // The base SetUp runs first so logging is ready, and the notices from setup are cleared so
    // that each test counts only its own.
    void SetUp() override
    {
        LoggingFixture::SetUp();
        serie.SetzeSchussProScheibe(5);
        serie.Attach(beobachter);
        beobachter->subjekte.clear();
    }
    int Meldungen() const { return static_cast<int>(beobachter->subjekte.size()); }
    std::string AppLog() const { return readFile(withSuffix(".log")); }

    TSerie serie { 2 };
    std::shared_ptr<Mitschrift> beobachter = std::make_shared<Mitschrift>();
};

TEST_F(SerieTest, AddGivesEveryCopyItsOwnIdAndKeepsTheCombinedCardAsASeriesCard)
{
    EXPECT_EQ(serie.Gesamt().Art(), TDurchschnittsScheibe::Serie);
    EXPECT_EQ(serie.ScheibenProSerie(), 2);
    TSerienScheibe& a = serie.Add(Kopie({ 10.2, 9.5 }));
    TSerienScheibe& b = serie.Add(Kopie({ 8.9 }));
    EXPECT_FALSE(a.SerienID().IstNull());
    EXPECT_FALSE(b.SerienID().IstNull());
    EXPECT_NE(a.SerienID(), b.SerienID());
    EXPECT_EQ(Meldungen(), 2);
    EXPECT_EQ(beobachter->subjekte[0], static_cast<ISubject*>(&serie));
    EXPECT_TRUE(serie.Vollendet());

    // The combined card refers to the copies' shots and takes their settings, not their link.
    ASSERT_EQ(serie.Gesamt().Schuesse().Count(), 3);
    EXPECT_EQ(&serie.Gesamt().Schuesse().Items(2), &b.Schuesse().Items(0));
    // The combined card refers to the copies' own shot objects, so its sum is 10.2 + 9.5 + 8.9 =
    // 28.6 without any copying.
    EXPECT_NEAR(serie.Gesamt().Summe(0), 10.2 + 9.5 + 8.9, 1e-9);
    EXPECT_EQ(serie.Gesamt().SOID(), 7);
    EXPECT_TRUE(serie.Gesamt().SerienID().IstNull());
    EXPECT_EQ(serie.FindeGleiche(serie.Gesamt()), nullptr);

    TScheibe quelle(stLP);
    EXPECT_EQ(serie.FindeGleiche(quelle), nullptr); // a card in no series
    quelle.SetSerienID(b.SerienID());
    EXPECT_EQ(serie.FindeGleiche(quelle), &b);
}

TEST_F(SerieTest, RefusalsAreLoggedAndChangeNothing)
{
    TSerienScheibe& a = serie.Add(Kopie({ 10 }));
    auto gleich = Kopie({ 9 });
    // Giving a new card an id already in the series makes it count as the same card.
    gleich->SetSerienID(a.SerienID());
    try {
        serie.Add(std::move(gleich));
        FAIL() << "EScheibeInSerie expected";
    } catch (const EScheibeInSerie& e) {
        EXPECT_STREQ(e.what(), "Scheibe bereits in Serie aufgenommen ?");
    }
    EXPECT_TRUE(AppLog().ends_with("Scheibe bereits in Serie aufgenommen ?\n"));

    EXPECT_THROW(serie.Add(Kopie({ 9 }, stLG)), ENoMixScheibe);
    EXPECT_EQ(serie.Count(), 1);
    EXPECT_EQ(serie.Gesamt().Typ(), stLP);

    serie.Add(Kopie({ 9 }));
    beobachter->subjekte.clear();
    try {
        serie.Add(Kopie({ 8 }));
        FAIL() << "ELoggedException expected";
    } catch (const applog::ELoggedException& e) {
        EXPECT_STREQ(e.what(), "Serie bereits vollendet !");
    }
    EXPECT_TRUE(AppLog().ends_with("Serie bereits vollendet !\n"));
    EXPECT_EQ(serie.Count(), 2);
    EXPECT_EQ(serie.Gesamt().Schuesse().Count(), 2);
    // A refused add on a full series neither grows the combined card nor notifies; a null card
    // throws invalid_argument.
    EXPECT_EQ(Meldungen(), 0);
    EXPECT_THROW(serie.Add(nullptr), std::invalid_argument);
}

TEST_F(SerieTest, LetzteEntfernenOnAnEmptySeriesDoesNothing)
{
    // Removing from an empty series is a no-op and sends no notice.
    serie.LetzteEntfernen();
    EXPECT_EQ(serie.Count(), 0);
    EXPECT_EQ(Meldungen(), 0);

    TSerienScheibe& a = serie.Add(Kopie({ 10.1 }));
    serie.Add(Kopie({ 9.1, 8.1 }));
    serie.LetzteEntfernen();
    EXPECT_EQ(serie.Count(), 1);
    EXPECT_EQ(serie.Last(), &a);
    ASSERT_EQ(serie.Gesamt().Schuesse().Count(), 1);
    EXPECT_EQ(&serie.Gesamt().Schuesse().Items(0), &a.Schuesse().Items(0));
    // Three notices: two adds and one removal. The combined card keeps only the first card's shot.
    EXPECT_EQ(Meldungen(), 3);
    EXPECT_FALSE(serie.Vollendet());
}

TEST_F(SerieTest, AnotherShotCountPerCardEmptiesTheSeries)
{
    int geleert = 0;
    serie.SetClearHandler([&](TScheibenListe& liste) {
        EXPECT_EQ(&liste, &serie);
        ++geleert;
    });
    serie.Add(Kopie({ 10 }));
    // Setting the same shots per card keeps the card and never calls the clear handler.
    serie.SetzeSchussProScheibe(5);
    EXPECT_EQ(serie.Count(), 1);
    EXPECT_EQ(geleert, 0);

    serie.SetzeSchussProScheibe(2);
    EXPECT_EQ(serie.Count(), 0);
    EXPECT_EQ(geleert, 1);
    // Emptied once through the clear handler. The series now takes 5 cards of 2 shots each instead
    // of 2 of 5.
    EXPECT_EQ(serie.ScheibenProSerie(), 5);
    EXPECT_EQ(Meldungen(), 3);
}

TEST_F(SerieTest, GesamtscheibeOwnsCopiesNamedAfterSeriesAndCard)
{
    serie.SetzeSchussProScheibe(2);
    auto erste = Kopie({ 10.3, 9.4 });
    erste->Schuesse().Items(1).SetKorrigiert(true);
    erste->SetSOID(11);
    serie.Add(std::move(erste));
    auto zweite = Kopie({ 8.5 });
    zweite->Schuesse().Items(0).SetKommentar("m");
    zweite->Schuesse().Items(0).SetManuellGesetzt(true);
    serie.Add(std::move(zweite));

    serie.Gesamtscheibe();
    const TSchussListe& schuesse = serie.Gesamt().Schuesse();
    ASSERT_EQ(schuesse.Count(), 3);
    // Each shot is labelled with the series and card it came from. An existing comment such as "m"
    // keeps its text and gets the label appended, and the corrected flag travels with the copy.
    EXPECT_EQ(schuesse.Items(0).Kommentar(), " S2(1)");
    EXPECT_EQ(schuesse.Items(1).Kommentar(), " S2(1)");
    EXPECT_EQ(schuesse.Items(2).Kommentar(), "m S2(2)");
    EXPECT_TRUE(schuesse.Items(1).Korrigiert());
    EXPECT_FALSE(schuesse.Items(2).Korrigiert());
    EXPECT_TRUE(schuesse.Besitzt(0));
    EXPECT_EQ(serie.Gesamt().SOID(), 11);
    EXPECT_TRUE(serie.Gesamt().SerienID().IstNull());

    // The list's own operations take over again from the owned copies.
    serie.LetzteEntfernen();
    EXPECT_EQ(serie.Gesamt().Schuesse().Count(), 2);
    EXPECT_FALSE(serie.Gesamt().Schuesse().Besitzt(0));
}

TEST_F(SerieTest, NaechsteScheibe)
{
    // An empty series has no next card. A card that is null or outside the series starts at the
    // first; after the last card comes nullptr.
    EXPECT_EQ(serie.NaechsteScheibe(nullptr), nullptr);
    TSerienScheibe& a = serie.Add(Kopie({ 10 }));
    TSerienScheibe& b = serie.Add(Kopie({ 9 }));
    TScheibe fremd(stLP);
    EXPECT_EQ(serie.NaechsteScheibe(nullptr), &a);
    EXPECT_EQ(serie.NaechsteScheibe(&fremd), &a);
    EXPECT_EQ(serie.NaechsteScheibe(&a), &b);
    EXPECT_EQ(serie.NaechsteScheibe(&b), nullptr);
}

} // namespace
} // namespace riq::test
