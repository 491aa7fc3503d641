#include "Treffersuche.h"
#include "AOI.h"
#include "Fixtures.h"
#include "ModulGlobals.h"
#include "THitList.h"
#include "TSchwarzSicht.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace riq::lp {
namespace {

constexpr tAuswertungsDaten LP { stLP, 0, 0, 0, 10 };

class Cluster : public ::testing::Test {
protected:
    void SetUp() override { theScaling.SetResolutin(300); }
    Tlistoflists L { 236 };
};

TEST_F(Cluster, GridNeighboursJoinAndSixteenPixelsStartANewList)
{
    Tnearestlist* g = L.createnewlist();
    g->add({ 20, 20 }, 0, -1);
    EXPECT_EQ(g, L.getneareslist(25, 20, -1, nullptr)); // 25 < 236
    EXPECT_EQ(nullptr, L.getneareslist(36, 20, -1, nullptr)); // 256
    EXPECT_EQ(nullptr, L.getneareslist(25, 20, -1, g)); // excepted
}

TEST_F(Cluster, AddMergesIntoAnotherNearListAndDropsThePoint)
{
    Tnearestlist* a = L.createnewlist();
    a->add({ 0, 0 }, 0, -1);
    Tnearestlist* b = L.createnewlist();
    b->add({ 30, 0 }, 0, -1);
    a->add({ 15, 0 }, 0, -1); // (30, 0) of b is 225 away
    EXPECT_TRUE(a->empty());
    ASSERT_EQ(2, b->count());
    EXPECT_EQ((TPoint { 0, 0 }), b->items(1).point);
    L.deleteList(a);
    EXPECT_EQ(1, L.count());
}

TEST_F(Cluster, SpanKeepsClustersSmall)
{
    Tnearestlist* g = L.createnewlist();
    g->addAOIPoint({ 0, 0 }, 0);
    g->addAOIPoint({ 10, 0 }, 0);
    g->addAOIPoint({ 30, 0 }, 0);
    // Nearest member of (15, 0) is 25 away, the farthest 225: within a span of 469 …
    EXPECT_EQ(g, L.getnearestAOIlist(15, 0, 469, nullptr));
    // … but (35, 0) is 1225 from (0, 0).
    EXPECT_EQ(nullptr, L.getnearestAOIlist(35, 0, 469, nullptr));
    EXPECT_EQ(nullptr, L.getneareslist(35, 0, 469, nullptr));
    EXPECT_EQ(g, L.getneareslist(35, 0, -1, nullptr));
}

TEST_F(Cluster, PointAndListHelpers)
{
    Tnearestlist* g = L.createnewlist();
    EXPECT_THROW(g->linksoben(), std::runtime_error);
    g->addAOIPoint({ 10, 7 }, 5);
    g->addAOIPoint({ 13, 4 }, 6);
    g->addAOIPoint({ 40, 40 }, 6);
    EXPECT_EQ(0, *g->getnearestpoint(11, 7));
    EXPECT_FALSE(g->getnearestpoint(100, 100).has_value()); // nothing within 1000
    EXPECT_EQ(2, *g->getfarpoint(0, 0));
    const THitPoint h = g->Averagepoint();
    EXPECT_EQ(21, h.x); // 63 div 3
    EXPECT_EQ(17, h.y); // 51 div 3
    EXPECT_EQ(5, h.errorcnt); // 17 div 3
    EXPECT_EQ((TPoint { 10, 4 }), g->linksoben());
    EXPECT_EQ(30, g->width());
    EXPECT_EQ(36, g->height());
}

class Ueberlappung : public Cluster {
protected:
    TLaufkontrolle lauf;
    THitList hits;
    TAOIList aois;

    // Runs both stages on a prepared picture and returns the number of single hits.
    int suche(Bitmap32& V, int gesucht)
    {
        Bitmap32 K = V;
        const TSchuss t(53, LP);
        einzeltrefferSuchen(V, K, t, hits, lauf);
        const int einzel = hits.count();
        aoisSammeln(V, K, aois, LP, lauf);
        SecondStep(gesucht - einzel, aois, hits, lauf);
        return einzel;
    }
};

TEST_F(Ueberlappung, SeparateHolesAreSingleHitsWithoutAois)
{
    Bitmap32 V(300, 300, Weiss);
    test::loch(V, 80.5, 90.5);
    test::loch(V, 200.5, 210.5);
    EXPECT_EQ(2, suche(V, 2));
    EXPECT_EQ(0, aois.count());
    for (int i = 0; i < hits.count(); ++i)
        EXPECT_EQ(0, hits.items(i).errorcnt);
    EXPECT_LE(std::hypot(hits.items(0).x - 80, hits.items(0).y - 90), 3);
    EXPECT_LE(std::hypot(hits.items(1).x - 200, hits.items(1).y - 210), 3);
}

// Two holes 35 pixels (3 mm) apart: no single hole, one AOI, and the threshold is lowered
// until it holds two clusters.
TEST_F(Ueberlappung, FigureEightGivesTwoHitsFromOneAoi)
{
    Bitmap32 V(300, 300, Weiss);
    test::loch(V, 132.5, 150.5);
    test::loch(V, 167.5, 150.5);
    EXPECT_EQ(0, suche(V, 2));
    ASSERT_EQ(1, aois.count());
    EXPECT_EQ(2, aois.trefferanzahl());
    ASSERT_EQ(2, hits.count());
    const int links = hits.items(0).x < hits.items(1).x ? 0 : 1;
    const THit& l = hits.items(links);
    const THit& r = hits.items(1 - links);
    EXPECT_LE(std::hypot(l.x - 132, l.y - 150), 5);
    EXPECT_LE(std::hypot(r.x - 167, r.y - 150), 5);
    EXPECT_GT(l.errorcnt, 0);
}

TEST_F(Ueberlappung, NothingMissingMeansNoOverlapSearch)
{
    Bitmap32 V(300, 300, Weiss);
    test::loch(V, 132.5, 150.5);
    test::loch(V, 167.5, 150.5);
    suche(V, 0);
    EXPECT_EQ(0, hits.count());
    EXPECT_EQ(0, aois.trefferanzahl());
}

TEST_F(Ueberlappung, AoiCandidatesCarryTheirErrorsWithAlpha128)
{
    Bitmap32 V(300, 300, Weiss);
    test::loch(V, 132.5, 150.5);
    test::loch(V, 167.5, 150.5);
    suche(V, 0);
    ASSERT_EQ(1, aois.count());
    const TAOI& a = aois.items(0);
    int kandidaten = 0;
    for (int y = 0; y < a.fBM.height(); ++y)
        for (int x = 0; x < a.fBM.width(); ++x) {
            const uint32_t p = a.fBM.pixel(x, y);
            if ((p >> 24) != 128)
                continue;
            ++kandidaten;
            // The margin of scale(24) is never scored.
            EXPECT_TRUE(x >= 28 && y >= 28 && x < a.fBM.width() - 28 && y < a.fBM.height() - 28);
            // Each of red, green, blue is twice an error count of at most 64, one of them ≤ 40.
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            EXPECT_TRUE(r % 2 == 0 && g % 2 == 0 && b % 2 == 0);
            EXPECT_TRUE(r <= 40 || g <= 40 || b <= 40);
        }
    EXPECT_GT(kandidaten, 10);
}

// Black stripes across the picture, 24 pixels wide and 80 apart: a few thousand grid points,
// well within their bound, but each stripe a cluster whose AOI would span the picture. The
// search ends before any AOI picture is made.
TEST_F(Ueberlappung, ClustersSpanningThePictureEndWithoutAois)
{
    Bitmap32 K(1000, 1000, Weiss);
    for (int y = 0; y < K.height(); ++y)
        for (int x = 0; x < K.width(); ++x)
            if ((x + y) % 113 < 34) // 113 / √2 = 80 apart, 34 / √2 = 24 wide
                K.scanLine(y)[x] = Schwarz;
    TSchwarzSicht V(K);
    try {
        aoisSammeln(V, K, aois, LP, lauf);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Keine Scheibe erkannt !", e.what());
    }
    EXPECT_EQ(0, aois.count());
}

} // namespace
} // namespace riq::lp
