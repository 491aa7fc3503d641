/*
 * Checks the hit list's ordering and trimming: sorting by error count in the list's own quicksort
 * order, dropping hits beyond a radius from the centre, and cutting surplus hits from the end.
 * Hits carry a letter in x and the error count in errorcnt, so a resulting order reads as a
 * string.
 */
#include "THitList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace riq::lp {
namespace {

// Hits named by a letter in x, the error count in errorcnt.
THitList liste(const std::string& namen, std::initializer_list<int> fehler)
{
    // Takes one error count per letter, in order; there must be at least as many counts as
    // letters, since the iterator is not checked.
    THitList l;
    auto f = fehler.begin();
    for (char c : namen)
        l.add({ c, 0, *f++, {} });
    return l;
}

std::string namen(const THitList& l)
{
    std::string s;
    for (int i = 0; i < l.count(); ++i)
        s += char(l.items(i).x);
    return s;
}

struct Sortierung {
    std::string vorher;
    std::vector<int> fehler;
    std::string nachher;
    friend std::ostream& operator<<(std::ostream& os, const Sortierung& s)
    {
        return os << s.vorher << " → " << s.nachher;
    }
};

class QuickSort : public ::testing::TestWithParam<Sortierung> { };

// The numbering of equal hits follows the list quicksort exactly (traced by hand for the
// first case), not a stable order.
TEST_P(QuickSort, OrdersLikeTheListQuicksort)
{
    THitList l;
    for (std::size_t i = 0; i < GetParam().vorher.size(); ++i)
        l.add({ GetParam().vorher[i], 0, GetParam().fehler[i], {} });
    l.sort();
    EXPECT_EQ(GetParam().nachher, namen(l));
}

// With all counts 0 the order reverses, "abc" becoming "cba", so equal error counts do not keep
// their insertion order; an empty and a one-hit list come back unchanged.
INSTANTIATE_TEST_SUITE_P(Listen, QuickSort,
    ::testing::Values(Sortierung { "abcde", { 3, 0, 3, 0, 1 }, "dbeac" }, Sortierung { "abc", { 0, 0, 0 }, "cba" },
        Sortierung { "abcdef", { 5, 0, 5, 0, 5, 0 }, "dbfeac" },
        Sortierung { "abcdefghijkl", { 0, 2, 0, 1, 0, 2, 0, 1, 0, 0, 7, 0 }, "jeiglacdhbfk" },
        Sortierung { "a", { 4 }, "a" }, Sortierung { "", {}, "" }));

TEST(THitList, SingleHitsComeBeforeOverlapHitsAfterSorting)
{
    // Four hits have error count 0 and the rest 8, 12 and 30, so after sorting indexes 0 to 3 hold
    // the single hits and 4 to 6 the rising counts.
    THitList l = liste("abcdefg", { 12, 0, 30, 0, 0, 8, 0 });
    l.sort();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, l.items(i).errorcnt);
    EXPECT_EQ(8, l.items(4).errorcnt);
    EXPECT_EQ(30, l.items(6).errorcnt);
}

struct Ferne {
    int x, y;
    double maxr;
    bool bleibt;
    friend std::ostream& operator<<(std::ostream& os, const Ferne& f)
    {
        return os << "(" << f.x << ", " << f.y << ") bei maxr " << f.maxr << (f.bleibt ? " bleibt" : " fällt weg");
    }
};

class FerneTreffer : public ::testing::TestWithParam<Ferne> { };

TEST_P(FerneTreffer, DropsHitsBeyondMaxr)
{
    THitList l;
    l.add({ GetParam().x, GetParam().y, 0, {} });
    // The return value is the number of hits dropped; a hit at exactly maxr stays, so (1996, 1000)
    // at 996 from (1000, 1000) stays and (1997, 1000) goes.
    EXPECT_EQ(GetParam().bleibt ? 0 : 1, ferneTrefferVerwerfen(l, { 1000, 1000 }, GetParam().maxr));
    EXPECT_EQ(GetParam().bleibt ? 1 : 0, l.count());
}

// 996 pixels (850/256 inch) for air pistol, 293 for air rifle.
INSTANTIATE_TEST_SUITE_P(Grenzen, FerneTreffer,
    ::testing::Values(Ferne { 1996, 1000, 996, true }, Ferne { 1997, 1000, 996, false }, Ferne { 1000, 4, 996, true },
        Ferne { 1000, 3, 996, false }, Ferne { 1293, 1000, 293, true }, Ferne { 1294, 1000, 293, false },
        Ferne { 1000, 1000, 0, true })); // the centre itself stays

TEST(THitList, FarHitsAreDroppedFromTheBackKeepingTheOrder)
{
    THitList l = liste("abcd", { 0, 0, 0, 0 });
    // Here x holds the position, so each letter moves to errorcnt to stay recognisable after
    // dropping.
    THitList mitOrt;
    const int xs[] = { 0, 900, 0, 900 };
    for (int i = 0; i < 4; ++i)
        mitOrt.add({ xs[i], 0, l.items(i).x, {} });
    // With maxr 500 the hits at x 900, b and d, go, while a and c stay in their first order.
    EXPECT_EQ(2, ferneTrefferVerwerfen(mitOrt, { 0, 0 }, 500));
    ASSERT_EQ(2, mitOrt.count());
    EXPECT_EQ('a', mitOrt.items(0).errorcnt);
    EXPECT_EQ('c', mitOrt.items(1).errorcnt);
}

struct Kuerzung {
    int anzahl, schuss, gefunden, bleiben;
    friend std::ostream& operator<<(std::ostream& os, const Kuerzung& k)
    {
        return os << k.anzahl << " Treffer, " << k.schuss << " Schuss, " << k.gefunden << " einzeln";
    }
};

class Kuerzen : public ::testing::TestWithParam<Kuerzung> { };

TEST_P(Kuerzen, CutsOnlyWhatTheOverlapSearchAdded)
{
    THitList l;
    for (int i = 0; i < GetParam().anzahl; ++i)
        l.add({ i, 0, i, {} });
    int pruefungen = 0;
    // The callback runs once per removed hit. The list keeps the larger of the shot count and the
    // single hits found, never more than it held: 12 hits, 10 shots and 8 single give 10 kept and
    // 2 calls.
    ueberzaehligeTrefferKuerzen(l, GetParam().schuss, GetParam().gefunden, [&] { ++pruefungen; });
    EXPECT_EQ(GetParam().bleiben, l.count());
    EXPECT_EQ(GetParam().anzahl - GetParam().bleiben, pruefungen);
    for (int i = 0; i < l.count(); ++i)
        EXPECT_EQ(i, l.items(i).x); // cut from the end
}

INSTANTIATE_TEST_SUITE_P(Faelle, Kuerzen,
    ::testing::Values(Kuerzung { 11, 10, 11, 11 }, // single hits are never cut
        Kuerzung { 12, 10, 8, 10 }, // 8 single + 4 overlap → 10
        Kuerzung { 9, 10, 7, 9 }, Kuerzung { 5, 0, 2, 2 }, Kuerzung { 0, 10, 0, 0 }));

} // namespace
} // namespace riq::lp
