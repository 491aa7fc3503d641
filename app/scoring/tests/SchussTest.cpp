/*
 * Checks single shots and their helpers: a shot's sector from ring and angle, RingText in three
 * modes under two locales, the type and evaluation-mode text tables, TSchussListe's removal and
 * copying, and TSubject's observer list. TSchussListe holds shots it owns (Add) next to borrowed
 * ones (AddGeliehen); Besitzt tells them apart, and only owned shots may be freed. The subject
 * tests use Zaehler, which logs each notified name into a shared vector so call order can be
 * compared.
 */
#include "ScheibenCodes.h"
#include "TSchuss.h"
#include "TSchussListe.h"
#include "TSubject.h"

#include "NumericLocale.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace riq {
namespace {

struct SektorFall {
    double ring;
    double winkel;
    int sektor;
};

std::ostream& operator<<(std::ostream& os, const SektorFall& f)
{
    return os << f.ring << " @ " << f.winkel;
}

class SektorTest : public ::testing::TestWithParam<SektorFall> { };

TEST_P(SektorTest, EightDirectionsAndTheCentre)
{
    const auto& f = GetParam();
    // Rings above 9.5 give the centre, sector 0; otherwise eight 45° sectors are centred on 0°,
    // 45°, …, with 8 covering [337.5, 22.5), 1 covering [22.5, 67.5) and 4 covering [157.5,
    // 202.5), so 200° gives 4.
    EXPECT_EQ(TSchuss("", false, f.winkel, f.ring).Sektor(), f.sektor) << f.ring << " @ " << f.winkel;
}

// Folding sends −45° to 315°, sector 7, and 405° to 45°, sector 1; infinity and NaN both land in
// 8.
INSTANTIATE_TEST_SUITE_P(Grenzen, SektorTest,
    ::testing::Values(SektorFall { 9.0, 22.4, 8 }, SektorFall { 9.0, 22.6, 1 }, SektorFall { 9.0, 45, 1 },
        SektorFall { 9.0, 359, 8 }, SektorFall { 9.0, 0, 8 }, SektorFall { 9.0, 357.6, 8 },
        SektorFall { 9.0, 337.4, 7 }, SektorFall { 9.0, 200, 4 }, SektorFall { 9.6, 200, 0 },
        SektorFall { 10.9, 90, 0 },
        // exactly 9.5 is not above 9.5
        SektorFall { 9.5, 90, 2 },
        // a border belongs to the next sector clockwise
        SektorFall { 9.0, 22.5, 1 }, SektorFall { 9.0, 67.5, 2 }, SektorFall { 9.0, 337.5, 8 },
        // angles outside [0, 360) are folded in, never out of the table
        SektorFall { 9.0, 360, 8 }, SektorFall { 9.0, 405, 1 }, SektorFall { 9.0, -45, 7 },
        SektorFall { 9.0, std::numeric_limits<double>::infinity(), 8 },
        SektorFall { 9.0, std::numeric_limits<double>::quiet_NaN(), 8 }));

struct RingTextFall {
    double ring;
    int modus;
    const char* punkt;
    const char* komma;
};

std::ostream& operator<<(std::ostream& os, const RingTextFall& f)
{
    return os << f.ring << " Modus " << f.modus;
}

class RingTextTest : public ::testing::TestWithParam<RingTextFall> { };

TEST_P(RingTextTest, TruncatesNeverRoundsUp)
{
    const auto& f = GetParam();
    {
        test::NumericLocale c("C");
        // Mode 0 cuts to one decimal, mode 1 to whole rings, mode 2 prints nothing; only the
        // separator changes with the locale.
        EXPECT_EQ(RingText(f.ring, f.modus), f.punkt) << f.ring;
    }
    {
        test::NumericLocale de(test::germanLocale);
        EXPECT_EQ(RingText(f.ring, f.modus), f.komma) << f.ring;
    }
}

// The cut goes toward 0, so 9.96 reads 9.9, not 10.0, and −1.5 reads −1.
INSTANTIATE_TEST_SUITE_P(Modi, RingTextTest,
    ::testing::Values(RingTextFall { 9.96, 0, "9.9", "9,9" }, RingTextFall { 9.96, 1, "9", "9" },
        RingTextFall { 9.7, 0, "9.7", "9,7" }, RingTextFall { 10.0, 0, "10.0", "10,0" },
        RingTextFall { 10.9, 1, "10", "10" }, RingTextFall { 9.99, 2, "", "" },
        // a value just below 0 never reads "-0"
        RingTextFall { -0.3, 1, "0", "0" }, RingTextFall { -0.05, 0, "0.0", "0,0" },
        RingTextFall { -1.5, 1, "-1", "-1" }));

TEST(RingText, EveryHundredthKeepsItsTenth)
{
    test::NumericLocale c("C");
    for (int n = 0; n <= 1099; ++n) {
        // n / 100.0 is rarely exact in binary; the double nearest 0.3 lies just below it, yet n =
        // 30 must still print 0.3.
        const double ring = n / 100.0;
        // The expected text comes from integer arithmetic alone, so n = 1057 expects "10.5".
        const std::string erwartet = std::to_string(n / 100) + "." + std::to_string(n / 10 % 10);
        ASSERT_EQ(RingText(ring, 0), erwartet) << n;
    }
}

TEST(Codes, TypeAndModeTexts)
{
    const std::vector<std::string> texte = { "?", "Luftpistole", "Luftgewehr", "Zimmerstutzen", "Laufende Scheibe",
        "Kleinkaliber", "Großkaliber", "??" };
    // Codes 0 to 7 map to the listed texts in order, and 8 falls back to "?".
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ScheibentypText(i), texte[static_cast<size_t>(i)]);
    EXPECT_EQ(ScheibentypText(8), "?");
    EXPECT_EQ(ScheibentypAusText("Luftpistole"), stLP);
    EXPECT_EQ(ScheibentypAusText("Luftgewehr"), stLG);
    EXPECT_EQ(ScheibentypAusText("Kleinkaliber"), stKK);
    // Only three names map back, and case counts, so other known names and "luftpistole" give
    // stNone.
    for (const char* unbekannt : { "Zimmerstutzen", "Großkaliber", "luftpistole", "" })
        EXPECT_EQ(ScheibentypAusText(unbekannt), stNone) << unbekannt;

    EXPECT_EQ(RingAuswertungText(0), "zehntel Ringe");
    EXPECT_EQ(RingAuswertungText(1), "ganze Ringe");
    EXPECT_EQ(RingAuswertungText(2), "?");
    EXPECT_EQ(RingAuswertungAusText("ganze Ringe"), raGanzeRinge);
    EXPECT_EQ(RingAuswertungAusText("?"), raNone);
    EXPECT_EQ(RingAuswertungAusText("zehntel Ringe"), raZentelRinge);
    // Both spellings are accepted for raZentelRinge.
    EXPECT_EQ(RingAuswertungAusText("zentel Ringe"), raZentelRinge);
}

TEST(SchussListe, RemoveTakesTheLastOccurrenceOnly)
{
    TSchussListe besitzer;
    TSchuss& a = besitzer.Add(std::make_unique<TSchuss>("a", false, 0, 9));
    TSchuss& b = besitzer.Add(std::make_unique<TSchuss>("b", false, 0, 8));
    TSchussListe liste;
    liste.AddGeliehen(a);
    liste.AddGeliehen(b);
    liste.AddGeliehen(a);
    // With a listed twice, the later entry goes and the order a, b remains.
    EXPECT_TRUE(liste.Remove(a));
    ASSERT_EQ(liste.Count(), 2);
    EXPECT_EQ(&liste.Items(0), &a);
    EXPECT_EQ(&liste.Items(1), &b);
    // A list without the shot reports false.
    EXPECT_FALSE(TSchussListe().Remove(a));
    // Unlike TScheibenListe::Items, out-of-range indices throw std::out_of_range.
    EXPECT_THROW(liste.Items(2), std::out_of_range);
    EXPECT_THROW(liste.Items(-1), std::out_of_range);
}

TEST(SchussListe, FreesOnlyWhatItOwns)
{
    TSchussListe besitzer;
    TSchuss& geliehen = besitzer.Add(std::make_unique<TSchuss>("x", false, 10, 9.5));
    {
        TSchussListe liste;
        liste.Add(std::make_unique<TSchuss>("eigen", false, 0, 7));
        liste.AddGeliehen(geliehen);
        // Remove, Clear and the end of this scope may free only the owned entry.
        EXPECT_TRUE(liste.Besitzt(0));
        EXPECT_FALSE(liste.Besitzt(1));
        liste.Remove(geliehen);
        liste.AddGeliehen(geliehen);
        liste.Clear();
        liste.AddGeliehen(geliehen);
    }
    // Still alive after removal, clearing and the borrowing list's end (the sanitizer watches).
    EXPECT_EQ(geliehen.Kommentar(), "x");
    EXPECT_EQ(besitzer.Count(), 1);
}

TEST(SchussListe, CopiesMarkHandSetShotsOnlyInCopyFrom)
{
    TSchussListe quelle;
    TSchuss& hand = quelle.Add(std::make_unique<TSchuss>("m", true, 123.4, 9.8));
    hand.SetManuellGesetzt(true);
    hand.SetUnbestaetigt(true);
    hand.SetHervorgehoben(true);
    TSchuss& korr = quelle.Add(std::make_unique<TSchuss>("v", false, 10, 7.1));
    korr.SetKorrigiert(true);

    TSchussListe kopie;
    kopie.Add(std::make_unique<TSchuss>("alt", false, 0, 1));
    // The old "alt" entry is discarded and new shot objects carry comment, flag, angle and ring.
    kopie.CopyFrom(quelle);
    ASSERT_EQ(kopie.Count(), 2);
    const TSchuss& k0 = kopie.Items(0);
    EXPECT_NE(&k0, &hand);
    EXPECT_EQ(k0.Kommentar(), "m");
    EXPECT_TRUE(k0.Grenzwertig());
    EXPECT_EQ(k0.Winkel(), 123.4);
    EXPECT_EQ(k0.Ring(), 9.8);
    // The hand-set shot's copy is marked Korrigiert, loses ManuellGesetzt and Hervorgehoben, and
    // keeps Unbestaetigt.
    EXPECT_TRUE(k0.Korrigiert());
    EXPECT_TRUE(k0.Unbestaetigt());
    EXPECT_FALSE(k0.ManuellGesetzt());
    EXPECT_FALSE(k0.Hervorgehoben());
    EXPECT_TRUE(kopie.Items(1).Korrigiert());

    TSchussListe angehaengt;
    angehaengt.Add(std::make_unique<TSchuss>("alt", false, 0, 1));
    // Appending keeps "alt" and does not mark the hand-set shot Korrigiert; the shot that already
    // was stays so.
    angehaengt.AppendCopiesOf(quelle);
    ASSERT_EQ(angehaengt.Count(), 3);
    EXPECT_EQ(angehaengt.Items(0).Kommentar(), "alt");
    EXPECT_FALSE(angehaengt.Items(1).Korrigiert());
    EXPECT_TRUE(angehaengt.Items(2).Korrigiert());

    // Copying a list into itself keeps its shots.
    kopie.CopyFrom(kopie);
    EXPECT_EQ(kopie.Count(), 2);
    EXPECT_EQ(kopie.Items(1).Kommentar(), "v");
}

TEST(SchussListe, CopiesKeepTheMeasuredDistance)
{
    TSchussListe quelle;
    quelle.Add(std::make_unique<TSchuss>("", false, 90, 9.5)).SetAbstandMm(4.2);
    quelle.Add(std::make_unique<TSchuss>("m", false, 0, 9)); // set by hand: never measured

    TSchussListe kopie;
    kopie.CopyFrom(quelle);
    kopie.AppendCopiesOf(quelle);
    ASSERT_EQ(kopie.Count(), 4);
    for (int i = 0; i < kopie.Count(); ++i) {
        // Even positions hold copies of the measured shot, odd ones of the unmeasured shot, after
        // both copy paths.
        EXPECT_EQ(kopie.Items(i).AbstandGemessen(), i % 2 == 0) << i;
        EXPECT_EQ(kopie.Items(i).AbstandMm(), i % 2 == 0 ? 4.2 : 0.0) << i;
    }
    // The copy constructor keeps the measurement too.
    const TSchuss einzeln = quelle.Items(0);
    EXPECT_TRUE(einzeln.AbstandGemessen());
    EXPECT_EQ(einzeln.AbstandMm(), 4.2);
}

// Observer that logs its name on every change it hears and remembers the subject that told it;
// m_aktiv alone decides IsActive.
class Zaehler : public IObserver {
public:
    explicit Zaehler(std::vector<std::string>& protokoll, std::string name, bool aktiv = true)
        : m_protokoll(protokoll)
        , m_name(std::move(name))
        , m_aktiv(aktiv)
    {
    }
    bool IsActive() override { return m_aktiv; }
    void SubjectChanged(ISubject& subject) override
    {
        m_protokoll.push_back(m_name);
        zuletzt = &subject;
    }
    ISubject* zuletzt = nullptr;

private:
    // Held by reference, so the log vector must outlive the observer.
    std::vector<std::string>& m_protokoll;
    std::string m_name;
    bool m_aktiv;
};

TEST(Subject, AttachOnceNotifyInOrderSkipInactiveAndGone)
{
    std::vector<std::string> protokoll;
    TSubject subjekt;
    auto a = std::make_shared<Zaehler>(protokoll, "a");
    auto b = std::make_shared<Zaehler>(protokoll, "b", false);
    auto c = std::make_shared<Zaehler>(protokoll, "c");
    subjekt.Attach(a);
    subjekt.Attach(b);
    subjekt.Attach(a);
    subjekt.Attach(c);
    subjekt.Attach(nullptr);
    // The second attach of a and the nullptr added nothing.
    EXPECT_EQ(subjekt.ObserverCount(), 3);
    EXPECT_EQ(subjekt.GetObserver(1), b);
    EXPECT_EQ(subjekt.GetObserver(3), nullptr);

    subjekt.Notify();
    // b is inactive, so only a and c hear, in attach order.
    EXPECT_EQ(protokoll, (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ(a->zuletzt, &subjekt);

    TSubject anderes;
    // The subject passed in is what observers receive, not the notifying one.
    subjekt.Notify(anderes);
    EXPECT_EQ(c->zuletzt, &anderes);

    // An observer that has gone drops out; one that is detached too.
    c.reset();
    subjekt.Detach(a.get());
    protokoll.clear();
    subjekt.Notify();
    EXPECT_TRUE(protokoll.empty());
    // c got no call once released, so the subject keeps no observer alive; b is the one left.
    EXPECT_EQ(subjekt.ObserverCount(), 1);
}

TEST(Subject, AnObserverMayDetachWhileBeingTold)
{
    TSubject subjekt;
    struct Abmelder : IObserver {
        TSubject* von = nullptr;
        int mal = 0;
        bool IsActive() override { return true; }
        void SubjectChanged(ISubject&) override
        {
            ++mal;
            // Detaching itself inside SubjectChanged must not break the running Notify, and the
            // next Notify no longer reaches it.
            von->Detach(this);
        }
    };
    auto o = std::make_shared<Abmelder>();
    o->von = &subjekt;
    subjekt.Attach(o);
    subjekt.Notify();
    subjekt.Notify();
    EXPECT_EQ(o->mal, 1);
}

} // namespace
} // namespace riq
