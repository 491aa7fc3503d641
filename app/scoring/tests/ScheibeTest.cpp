/*
 * Checks TScheibe, a card holding its type's geometry and a list of shots: construction and
 * SetTyp, tenth and whole-ring sums and the average, per-ring counts, Teiler, hit texts, the mean
 * hit position, summary lines, the nearest-shot search, pixel-to-card mapping, copying from
 * another card and resetting. Shots are placed by ring value and angle through NeuerSchuss, so
 * positions follow from the ring width: ring 10.0 at 90° on LP sits at (81, 0). Text checks fix
 * the numeric locale with test::NumericLocale, since the decimal separator follows it.
 * TDurchschnittsScheibe gets one check of its Art value.
 */
#include "ScheibenFehler.h"
#include "TDurchschnittsScheibe.h"
#include "TScheibe.h"

#include "NumericLocale.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace riq {
namespace {

// A card (LP unless given) with shots of the given ring values, all at angle 0.
std::unique_ptr<TScheibe> Karte(std::vector<double> ringe, int typ = stLP)
{
    // The caller owns the returned card; every shot gets an empty comment and a false flag.
    auto karte = std::make_unique<TScheibe>(typ);
    for (double r : ringe)
        karte->NeuerSchuss("", false, 0, r);
    return karte;
}

TEST(Scheibe, MadeWithItsTypeGeometryAndOffset)
{
    TScheibe lg(stLG);
    EXPECT_EQ(lg.Typ(), stLG);
    EXPECT_EQ(lg.RingBreite(), 25);
    EXPECT_EQ(lg.Aufloesung(), 256);
    EXPECT_EQ(lg.Versatz(), -300);
    EXPECT_TRUE(lg.Schuesse().Leer());
    // An unknown type code already fails in the constructor.
    EXPECT_THROW(TScheibe(3), EUnbekannterScheibentyp);
}

TEST(Scheibe, SetTypForgetsShotsOnlyForAnotherType)
{
    auto karte = Karte({ 9.1, 8.2 });
    // Setting the type the card already has keeps both shots.
    karte->SetTyp(stLP);
    EXPECT_EQ(karte->Schuesse().Count(), 2);

    // A rejected type throws and leaves type, shots and geometry as they were.
    EXPECT_THROW(karte->SetTyp(6), EUnbekannterScheibentyp);
    EXPECT_EQ(karte->Typ(), stLP);
    EXPECT_EQ(karte->Schuesse().Count(), 2);
    EXPECT_EQ(karte->RingBreite(), 81);

    // A different valid type drops every shot and loads that type's geometry, here SchussRad 14.
    karte->SetTyp(stKK);
    EXPECT_EQ(karte->Schuesse().Count(), 0);
    EXPECT_EQ(karte->SchussRad(), 14);

    // Type 0 keeps the geometry it had.
    karte->NeuerSchuss("", false, 0, 5);
    karte->SetTyp(0);
    EXPECT_EQ(karte->Typ(), 0);
    // The shot added under KK is still dropped.
    EXPECT_EQ(karte->Schuesse().Count(), 0);
    EXPECT_EQ(karte->Radien()[0], 52);
}

struct SummenFall {
    std::vector<double> ringe;
    double zehntel;
    double ganze;
    double durchschnitt;
};

std::ostream& operator<<(std::ostream& os, const SummenFall& f)
{
    return os << f.ringe.size() << " Schuesse, Summe " << f.zehntel;
}

class SummenTest : public ::testing::TestWithParam<SummenFall> { };

TEST_P(SummenTest, TruncatedSumsAndRoundedAverage)
{
    const auto& f = GetParam();
    auto karte = Karte(f.ringe);
    // Summe(0) adds each ring cut down to a tenth, Summe(1) each cut to a whole ring, and mode 2
    // yields 0; Durchschnitt is expected to one decimal.
    EXPECT_NEAR(karte->Summe(0), f.zehntel, 1e-9);
    EXPECT_NEAR(karte->Summe(1), f.ganze, 1e-9);
    EXPECT_EQ(karte->Summe(2), 0);
    EXPECT_NEAR(karte->Durchschnitt(), f.durchschnitt, 1e-12);
}

// For {9.96, 10.99, 7.05} the tenth sum is 9.9 + 10.9 + 7.0 = 27.8, the whole sum 9 + 10 + 7 = 26,
// the average 9.3; {10.0, 9.0, 0} averages 19 / 3 to 6.3, so a shot of 0 still counts in the
// divisor.
INSTANTIATE_TEST_SUITE_P(Faelle, SummenTest,
    ::testing::Values(SummenFall { {}, 0, 0, 0 }, SummenFall { { 10.0, 9.0, 0 }, 19, 19, 6.3 },
        SummenFall { { 9.96, 10.99, 7.05 }, 9.9 + 10.9 + 7.0, 26, 9.3 },
        // values below 0 count in the divisor only, and in the sums as they truncate
        SummenFall { { 10.0, -1.5 }, 10.0 - 1.5, 9, 5.0 }, SummenFall { { 10.25, 10.35 }, 20.5, 20, 10.3 },
        SummenFall { { 10.15, 10.1 }, 20.2, 20, 10.1 }));

TEST(Scheibe, RingRowsAndTeiler)
{
    auto karte = Karte({ 9.96, 9.2, 10.4, 8.7 });
    // AnzahlRing counts shots whose whole ring equals the number: 9.96 and 9.2 both fall in ring
    // 9, and SummeRing adds only those, by tenths (9.9 + 9.2) or whole rings (18).
    EXPECT_EQ(karte->AnzahlRing(9), 2);
    EXPECT_EQ(karte->AnzahlRing(7), 0);
    EXPECT_NEAR(karte->SummeRing(9, 0), 9.9 + 9.2, 1e-9);
    EXPECT_EQ(karte->SummeRing(9, 1), 18);
    EXPECT_EQ(karte->SummeRing(9, 2), 0);
    // The 10.4 scores (10.99 − 10.4) × 81 × 10 = 477.9, the lowest of the four, so it is
    // BesterTeiler too.
    EXPECT_NEAR(karte->Teiler(karte->Schuesse().Items(2)), (10.99 - 10.4) * 81 / 10 * 100, 1e-9);
    EXPECT_NEAR(karte->BesterTeiler(), (10.99 - 10.4) * 81 / 10 * 100, 1e-9);
    // A card without shots reports 100000; TeilerAusVektor gives ten times the length, 5 × 10 =
    // 50.
    EXPECT_EQ(TScheibe(stLP).BesterTeiler(), 100000);
    EXPECT_EQ(TScheibe::TeilerAusVektor(TVektor { 3, 4 }), 50);
}

TEST(Scheibe, TrefferTextPerMode)
{
    test::NumericLocale de(test::germanLocale);
    auto karte = Karte({ 9.96, 10.0, 7.25 });
    // Every value gets a leading space and is cut, never rounded, so 7.25 reads 7,2 and 9.96 reads
    // 9,9.
    EXPECT_EQ(karte->TrefferText(0), " 9,9 10,0 7,2");
    EXPECT_EQ(karte->TrefferText(1), " 9 10 7");
}

struct LageFall {
    std::vector<std::pair<double, double>> schuesse; // ring, angle
    const char* punkt;
    const char* komma;
};

std::ostream& operator<<(std::ostream& os, const LageFall& f)
{
    return os << "\"" << f.punkt << "\"";
}

class TrefferlageTest : public ::testing::TestWithParam<LageFall> { };

TEST_P(TrefferlageTest, MeanPointInMillimetres)
{
    const auto& f = GetParam();
    TScheibe karte(stLP);
    for (auto [ring, winkel] : f.schuesse)
        karte.NeuerSchuss("", false, winkel, ring);
    {
        test::NumericLocale c("C");
        EXPECT_EQ(karte.Trefferlage(), f.punkt);
    }
    {
        test::NumericLocale de(test::germanLocale);
        EXPECT_EQ(karte.Trefferlage(), f.komma);
    }
}

// Without a shot above 0 the text is empty. Angle 0 puts a shot at (0, −81), which reads as
// "hoch", and x = 0 reads as "links".
INSTANTIATE_TEST_SUITE_P(Faelle, TrefferlageTest,
    ::testing::Values(LageFall { {}, "", "" }, LageFall { { { 0, 90 }, { -1, 0 } }, "", "" },
        // (81, 0): y = 0 counts as low
        LageFall { { { 10.0, 90 } }, "8.04 mm rechts, 0.00 mm tief", "8,04 mm rechts, 0,00 mm tief" },
        LageFall { { { 10.0, 0 } }, "0.00 mm links, 8.04 mm hoch", "0,00 mm links, 8,04 mm hoch" },
        // the shot of value 0 does not count: the mean of (81, 0) and (243, 0) is (162, 0)
        LageFall { { { 10.0, 90 }, { 8.0, 90 }, { 0, 270 } }, "16.07 mm rechts, 0.00 mm tief",
            "16,07 mm rechts, 0,00 mm tief" },
        // (81, 0) and (162, 0): 121.5 rounds half to even to 122
        LageFall { { { 10.0, 90 }, { 9.0, 90 } }, "12.10 mm rechts, 0.00 mm tief", "12,10 mm rechts, 0,00 mm tief" }));

TEST(Scheibe, Zusammenfassung)
{
    test::NumericLocale c("C");
    TScheibe karte(stLP);
    for (double ring : { 10.0, 9.0, 0.0 })
        karte.NeuerSchuss("", false, 90, ring);
    karte.SetBemerkung("Probe, 1");
    std::vector<std::string> zeilen { "alt" };
    // The vector's old content ("alt") is replaced by six lines; mode 1 switches the hit line and
    // the sum to whole rings.
    karte.Zusammenfassung(zeilen, 0);
    EXPECT_EQ(zeilen,
        (std::vector<std::string> { "Schüsse:3", "Treffer: 10.0 9.0 0.0", "Trefferlage:12.10 mm rechts, 0.00 mm tief",
            "Summe:  19.0", "Durchschnitt:6.3", "Bemerkung:Probe, 1" }));
    karte.Zusammenfassung(zeilen, 1);
    EXPECT_EQ(zeilen[1], "Treffer: 10 9 0");
    EXPECT_EQ(zeilen[3], "Summe:  19");
}

TEST(Scheibe, NaechsterSchussNearestBelowBothLimitsEarlierOnTies)
{
    TScheibe karte(stLP);
    TSchuss& rechts = karte.NeuerSchuss("", false, 90, 10.0); // (81, 0)
    TSchuss& links = karte.NeuerSchuss("", false, 270, 10.0); // (-81, 0)
    // (70, 0) lies 11 from rechts and 151 from links, so rechts is chosen under the limit 50.
    EXPECT_EQ(karte.NaechsterSchuss(TVektor { 70, 0 }, 50), &rechts);
    EXPECT_EQ(karte.NaechsterSchuss(TVektor { -70, 1 }, 50), &links);
    // From the centre both lie 81 away; the tie goes to the shot added first.
    EXPECT_EQ(karte.NaechsterSchuss(TVektor { 0, 0 }, 500), &rechts);
    // A distance of exactly 11 is not below the limit 11.
    EXPECT_EQ(karte.NaechsterSchuss(TVektor { 70, 0 }, 11), nullptr);
    // Nothing is found even with a huge limit, so a bound besides the argument applies.
    EXPECT_EQ(karte.NaechsterSchuss(TVektor { 2000, 0 }, 1e9), nullptr);
    EXPECT_EQ(TScheibe(stLP).NaechsterSchuss(TVektor {}, 100), nullptr);
}

TEST(Scheibe, BildpunktZuVektor)
{
    TScheibe karte(stLP);
    karte.SetZentrum(TVektor { 864, 864 });
    karte.SetMassstab(0.5);
    karte.SetVersatz(-10);
    // The results fit (pixel − Versatz) / Massstab − Zentrum: (422 + 10) / 0.5 − 864 = 0 and (432
    // + 10) / 0.5 − 864 = 20.
    EXPECT_EQ(karte.BildpunktZuVektor(TPoint { 422, 432 }), (TVektor { 0, 20 }));
    // a scale of 0.01 or less counts as 1
    karte.SetMassstab(0.01);
    // With the scale taken as 1: 854 + 10 − 864 = 0.
    EXPECT_EQ(karte.BildpunktZuVektor(TPoint { 854, 854 }), (TVektor { 0, 0 }));
}

TEST(Scheibe, ZuruecksetzenAndUebernehmeVon)
{
    // Counts how often it is told of a change.
    struct Beobachter : IObserver {
        int mal = 0;
        bool IsActive() override { return true; }
        void SubjectChanged(ISubject&) override { ++mal; }
    };
    auto beobachter = std::make_shared<Beobachter>();

    TScheibe quelle(stLG);
    quelle.Attach(beobachter);
    quelle.setOID(7);
    quelle.SetSOID(3);
    quelle.SetBemerkung("x");
    quelle.SetMerker(5);
    quelle.SetAusArchiv(true);
    quelle.SetMassstab(0.25);
    quelle.SetSchussProScheibe(1);
    TGUID serie;
    serie.Bytes[3] = 1;
    quelle.SetSerienID(serie);
    TSchuss& s = quelle.NeuerSchuss("m", false, 10, 9.5);
    s.SetManuellGesetzt(true);

    TScheibe ziel(stLP);
    // Type, SOID, archive flag, scale, shots per card and series ID are taken over, while OID
    // stays 0 and the remark empty; the hand-set shot arrives marked Korrigiert.
    ziel.UebernehmeVon(quelle, true);
    EXPECT_EQ(ziel.Typ(), stLG);
    EXPECT_EQ(ziel.SOID(), 3);
    EXPECT_TRUE(ziel.AusArchiv());
    EXPECT_EQ(ziel.Massstab(), 0.25);
    EXPECT_EQ(ziel.SchussProScheibe(), 1);
    EXPECT_EQ(ziel.SerienID(), serie);
    EXPECT_EQ(ziel.OID(), 0);
    EXPECT_EQ(ziel.Bemerkung(), "");
    ASSERT_EQ(ziel.Schuesse().Count(), 1);
    EXPECT_TRUE(ziel.Schuesse().Items(0).Korrigiert());
    // The observer attached to quelle hears ziel's Notify, so observers travel with the takeover.
    ziel.Notify();
    EXPECT_EQ(beobachter->mal, 1);
    EXPECT_EQ(ziel.ObserverCount(), 1);

    // Clears identity, marker, remark, series ID and shots but keeps the type.
    quelle.Zuruecksetzen();
    EXPECT_EQ(quelle.OID(), 0);
    EXPECT_EQ(quelle.SOID(), 0);
    EXPECT_EQ(quelle.Merker(), 0);
    EXPECT_EQ(quelle.Bemerkung(), "");
    EXPECT_TRUE(quelle.SerienID().IstNull());
    EXPECT_TRUE(quelle.Schuesse().Leer());
    EXPECT_EQ(quelle.Typ(), stLG);
}

TEST(Scheibe, CombinedCardKindAndSubclasses)
{
    TDurchschnittsScheibe d(stLP);
    EXPECT_EQ(d.Art(), 0);
    // Erfassung reads back as Art 4; a new card starts at 0.
    d.SetArt(TDurchschnittsScheibe::Erfassung);
    EXPECT_EQ(d.Art(), 4);
}

} // namespace
} // namespace riq
