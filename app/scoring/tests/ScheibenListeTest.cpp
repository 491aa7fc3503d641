/*
 * Checks TScheibenListe, which holds cards plus a combined card, Gesamt, whose shot list borrows
 * every member's shots in member order. Adding, deleting, extracting and resetting members
 * rebuilds Gesamt, whose type, SOID and sums follow the members. Members are either owned or
 * borrowed through AddGeliehen, and ending the list must leave borrowed shots alive.
 */
#include "ENoMixScheibe.h"
#include "TScheibenListe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace riq {
namespace {

std::unique_ptr<TScheibe> Karte(int typ, std::vector<double> ringe, int soid = 0)
{
    auto karte = std::make_unique<TScheibe>(typ);
    for (double r : ringe)
        karte->NeuerSchuss("", false, 0, r);
    karte->SetSOID(soid);
    return karte;
}

TEST(ScheibenListe, GesamtRefersToTheMembersShots)
{
    TScheibenListe liste;
    EXPECT_EQ(liste.Gesamt().Typ(), 0);
    EXPECT_TRUE(liste.Gesamt().AutoZoom());
    TScheibe& a = liste.Add(Karte(stLG, { 10.1, 9.2 }, 4));
    TScheibe& b = liste.Add(Karte(stLG, { 8.3 }, 4));
    EXPECT_EQ(liste.Gesamt().Typ(), stLG);
    ASSERT_EQ(liste.Gesamt().Schuesse().Count(), 3);
    // Gesamt holds the very shot objects of a and b, not copies, and owns none of them.
    EXPECT_EQ(&liste.Gesamt().Schuesse().Items(0), &a.Schuesse().Items(0));
    EXPECT_EQ(&liste.Gesamt().Schuesse().Items(2), &b.Schuesse().Items(0));
    EXPECT_FALSE(liste.Gesamt().Schuesse().Besitzt(0));
    EXPECT_EQ(liste.Gesamt().SOID(), 4);
    EXPECT_EQ(liste.GemeinsameSOID(), 4);
    EXPECT_NEAR(liste.Gesamt().Summe(0), 10.1 + 9.2 + 8.3, 1e-9);
    EXPECT_EQ(liste.Count(), 2);
    EXPECT_EQ(liste.Items(1), &b);
    // Indices out of range on either side give nullptr rather than throwing.
    EXPECT_EQ(liste.Items(2), nullptr);
    EXPECT_EQ(liste.Items(-1), nullptr);
    EXPECT_EQ(liste.Last(), &b);
    EXPECT_EQ(liste.IndexOf(a), 0);
}

TEST(ScheibenListe, AnotherTypeRaisesButStays)
{
    TScheibenListe liste;
    liste.Add(Karte(stLP, { 9 }));
    // The throw comes after the card is stored: the LG card becomes member 1 while Gesamt keeps
    // the first card's type stLP.
    EXPECT_THROW(
        {
            try {
                liste.Add(Karte(stLG, { 8 }));
            } catch (const ENoMixScheibe& e) {
                EXPECT_STREQ(e.what(), "Nur Scheiben eines Typs möglich ! ");
                throw;
            }
        },
        ENoMixScheibe);
    EXPECT_EQ(liste.Count(), 2);
    EXPECT_EQ(liste.Items(1)->Typ(), stLG);
    EXPECT_EQ(liste.Gesamt().Typ(), stLP);
    // A card without a type mixes with anything.
    EXPECT_NO_THROW(liste.Add(Karte(0, {})));
}

TEST(ScheibenListe, DestroyingTheCombinedCardLeavesTheMembersShots)
{
    TScheibe eigen(stLP);
    TSchuss& schuss = eigen.NeuerSchuss("bleibt", false, 45, 9.5);
    {
        TScheibenListe liste;
        liste.AddGeliehen(eigen);
        liste.Gesamt().Zuruecksetzen();
        liste.GesamtNeuAufbauen();
        liste.Gesamt().SetTyp(stKK); // forgets its borrowed shots, frees none
        liste.GesamtNeuAufbauen();
        EXPECT_EQ(liste.Gesamt().Schuesse().Count(), 1);
    }
    EXPECT_EQ(schuss.Kommentar(), "bleibt");
    EXPECT_EQ(eigen.Schuesse().Count(), 1);
}

TEST(ScheibenListe, ClearDeleteAndReset)
{
    int geleert = 0;
    TScheibenListe liste;
    liste.SetClearHandler([&](TScheibenListe& l) {
        ++geleert;
        // The handler runs once per Clear, before any member goes.
        EXPECT_EQ(l.Count(), 3); // told before anything goes
    });
    liste.Add(Karte(stLP, { 9.0, 8.0 }, 1));
    liste.Add(Karte(stLP, { 7.0 }, 2));
    liste.Add(Karte(stLP, { 10.5 }, 3));
    // The members carry SOIDs 1, 2 and 3, so no common SOID exists.
    EXPECT_EQ(liste.GemeinsameSOID(), -1);

    liste.Delete(0);
    ASSERT_EQ(liste.Count(), 2);
    ASSERT_EQ(liste.Gesamt().Schuesse().Count(), 2);
    EXPECT_EQ(liste.Gesamt().Schuesse().Items(0).Ring(), 7.0);
    // Gesamt reports 3 although the remaining cards carry 2 and 3.
    EXPECT_EQ(liste.Gesamt().SOID(), 3);
    // An index past the end is ignored.
    liste.Delete(5); // nothing

    liste.Add(Karte(stLP, { 6.0 }, 3));
    // Extract hands the card back with ownership and takes its shot out of Gesamt.
    auto heraus = liste.Extract(0);
    ASSERT_TRUE(heraus);
    EXPECT_EQ(heraus->Schuesse().Items(0).Ring(), 7.0);
    EXPECT_EQ(liste.Gesamt().Schuesse().Count(), 2);
    liste.Add(std::move(heraus));

    // Every member loses its shots and SOID, and Gesamt empties with them.
    liste.AlleZuruecksetzen();
    EXPECT_EQ(liste.Gesamt().Schuesse().Count(), 0);
    EXPECT_EQ(liste.Items(0)->Schuesse().Count(), 0);
    EXPECT_EQ(liste.Items(0)->SOID(), 0);

    liste.Clear();
    EXPECT_EQ(geleert, 1);
    EXPECT_EQ(liste.Count(), 0);
    EXPECT_EQ(liste.Gesamt().Schuesse().Count(), 0);
    EXPECT_EQ(liste.GemeinsameSOID(), -1);
}

TEST(ScheibenListe, Totals)
{
    TScheibenListe liste;
    EXPECT_EQ(liste.HoechsteSumme(), 0);
    // An empty list reports a highest sum of 0 and a best Teiler of 100000000.
    EXPECT_EQ(liste.BesterTeiler(), 100000000);
    liste.Add(Karte(stLP, { 9.96, 9.0 }));
    liste.Add(Karte(stLP, { 10.9 }));
    // Card sums are 9.9 + 9.0 = 18.9 and 10.9; totals are 29.8 by tenths and 9 + 9 + 10 = 28 by
    // whole rings; the best Teiler is the 10.9's (10.99 − 10.9) × 81 × 10 = 72.9.
    EXPECT_NEAR(liste.HoechsteSumme(), 18.9, 1e-9);
    EXPECT_NEAR(liste.GesamtSumme(0), 29.8, 1e-9);
    EXPECT_NEAR(liste.GesamtSumme(1), 28, 1e-9);
    EXPECT_NEAR(liste.BesterTeiler(), 72.9, 1e-9);
}

} // namespace
} // namespace riq
