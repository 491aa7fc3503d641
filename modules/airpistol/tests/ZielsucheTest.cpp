/*
 * Tests the search for the card's centre (center), the chord and point lists it builds on, and the
 * cut around the aiming disc (findaim). The helpers draw dark rings and filled discs onto white
 * bitmaps. fehlerVon turns center's runtime_error into its message, so each refusal can be checked
 * by its text. The center tests also show that center paints into the bitmap it is given, so its
 * result depends on what earlier calls left there.
 */
#include "Zielsuche.h"
#include "Bildvorbereitung.h"
#include "Punktlisten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>

namespace riq::lp {
namespace {

// Takes the bitmap by value, so the grey painting that center does never reaches the caller's
// picture; an empty string means center returned normally.
std::string fehlerVon(Bitmap32 b)
{
    try {
        center(b);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

// Blackens every pixel whose centre (x + 0.5, y + 0.5) lies within half the thickness of radius r;
// r = 380, dicke = 3 gives the band 378.5 … 381.5.
void ring(Bitmap32& b, double cx, double cy, double r, double dicke)
{
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r) < dicke / 2)
                b.setPixel(x, y, Schwarz);
}

// Filled disc: pixel centres strictly closer than r to the centre turn black.
void scheibe(Bitmap32& b, double cx, double cy, double r)
{
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < r)
                b.setPixel(x, y, Schwarz);
}

TEST(Center, RefusesPicturesWithoutACard)
{
    EXPECT_EQ("Keine Scheibe erkannt !", fehlerVon(Bitmap32(600, 600, Schwarz)));
    EXPECT_EQ("Keine Scheibe erkannt !", fehlerVon(Bitmap32(10, 10, Weiss)));
    EXPECT_EQ("Keine Scheibe erkannt !", fehlerVon(Bitmap32(199, 600, Weiss))); // no pixel on row 100
    EXPECT_EQ("Keine Scheibe erkannt !", fehlerVon(Bitmap32(600, 100, Weiss)));
    // A white 600 × 600 picture passes the checks for a card but holds no dark edge, so it fails
    // later, with the centre message.
    EXPECT_EQ("Kein Zentrum gefunden !", fehlerVon(Bitmap32(600, 600, Weiss)));
    EXPECT_EQ("Keine Scheibe erkannt !", fehlerVon(Bitmap32()));
}

TEST(Center, SurvivesNoise)
{
    // The fixed seed makes the noise the same on every run; any exception other than runtime_error
    // would fail the test.
    std::mt19937 zufall(5);
    for (auto [w, h] : { std::pair { 250, 150 }, std::pair { 900, 700 } }) {
        Bitmap32 b(w, h);
        for (uint32_t& p : b.pixels())
            p = 0xFF000000u | (zufall() & 0xFFFFFFu);
        const std::string fehler = fehlerVon(b);
        EXPECT_TRUE(fehler.empty() || fehler == "Kein Zentrum gefunden !") << fehler;
    }
}

// Every row has its outermost dark pixels at x = 100 and x = 1900: the chords end one past the
// dark pixel found from the right, so their midpoints are (100 + 1901) / 2.
TEST(Center, ChordMidpointsCountOnePastTheRightDarkPixel)
{
    // Two dark columns and two dark rows frame a square; each row chord runs from 100 to 1901, so
    // it is 1801 long with midpoint 1000.5.
    Bitmap32 b(2100, 2000, Weiss);
    for (int y = 0; y < b.height(); ++y) {
        b.setPixel(100, y, Schwarz);
        b.setPixel(1900, y, Schwarz);
    }
    for (int x = 0; x < b.width(); ++x) {
        b.setPixel(x, 150, Schwarz);
        b.setPixel(x, 1850, Schwarz);
    }
    const TCenterErgebnis e = center(b);
    EXPECT_FLOAT_EQ(1000.5f, e.FloatCPX);
    // 1000.5 rounds to the even 1000.
    EXPECT_EQ(1000, e.p.x); // halves to even
    EXPECT_EQ(int(std::nearbyint(e.FloatCPY)) + 1, e.p.y);
    EXPECT_NEAR(1000, e.FloatCPY, 0.5);
    // Longest row chord 1801, longest column chord 1969 (the dark columns end in the grey
    // border), so (1801 + 1969) div 2.
    EXPECT_EQ((1801 + 1969) / 2, e.durchmesser);
}

TEST(Center, FindsTheCentreOfARing)
{
    Bitmap32 b(1000, 900, Weiss);
    // Centre (480.5, 430.5) and radius 380, so the diameter should come out near 760.
    ring(b, 480.5, 430.5, 380, 3);
    const TCenterErgebnis e = center(b);
    EXPECT_NEAR(480.5, e.FloatCPX, 0.6);
    EXPECT_NEAR(430.5, e.FloatCPY, 0.6);
    EXPECT_EQ(int(std::nearbyint(e.FloatCPX)), e.p.x);
    EXPECT_EQ(int(std::nearbyint(e.FloatCPY)) + 1, e.p.y);
    EXPECT_NEAR(760, e.durchmesser, 4);
}

TEST(Center, PaintsTheScannerBorderGrey)
{
    Bitmap32 b(600, 600, Weiss);
    // A black 40-pixel frame stands in for the scanner border around a white card that carries a
    // ring.
    b.fillRect(0, 0, 600, 40, Schwarz);
    b.fillRect(0, 560, 600, 600, Schwarz);
    b.fillRect(0, 0, 40, 600, Schwarz);
    b.fillRect(560, 0, 600, 600, Schwarz);
    ring(b, 300, 300, 200, 3);
    center(b);
    EXPECT_EQ(Grau, b.pixel(300, 54)); // top: rows 1 … 40 + 14
    EXPECT_EQ(Weiss, b.pixel(300, 55));
    EXPECT_EQ(Grau, b.pixel(54, 300)); // left: columns 1 … 40 + 14
    EXPECT_EQ(Weiss, b.pixel(55, 300));
    EXPECT_EQ(Grau, b.pixel(560, 300)); // right: from the last dark pixel on
    EXPECT_EQ(Weiss, b.pixel(559, 300));
    EXPECT_EQ(Grau, b.pixel(300, 546)); // bottom: 600 − 39 − 15
    EXPECT_EQ(Weiss, b.pixel(300, 545));
    EXPECT_EQ(Schwarz, b.pixel(0, 0)); // row 0 and column 0 are never filled from the top or left
    EXPECT_EQ(Schwarz, b.pixel(0, 300));
}

// One case: the chords as (xl, xr), the expected mean midpoint and how many chords remain;
// operator<< lets gtest print the chords of a failing case.
struct Sehnen {
    std::vector<std::pair<int, int>> sehnen;
    double mittel;
    int bleiben;
    friend std::ostream& operator<<(std::ostream& os, const Sehnen& s)
    {
        for (auto [xl, xr] : s.sehnen)
            os << xl << "-" << xr << " ";
        return os;
    }
};

class Xdurchschnitt : public ::testing::TestWithParam<Sehnen> { };

TEST_P(Xdurchschnitt, RemovesTheFarthestMidpointUntilAllLieWithin3)
{
    TCenterpointList list;
    for (auto [xl, xr] : GetParam().sehnen)
        list.add(xl, xr, 0);
    EXPECT_DOUBLE_EQ(GetParam().mittel, list.xdurchschnitt());
    EXPECT_EQ(GetParam().bleiben, list.count());
}

// Trace of the fifth case: midpoints 1, 10, 11, 12, 50 have mean 16.8, and 50 is removed; 1, 10,
// 11, 12 have mean 8.5, and 1 is removed, being 7.5 off; 10, 11, 12 have mean 11 and all lie
// within 3. The tie case shows that a midpoint exactly 3 off still counts as too far.
INSTANTIATE_TEST_SUITE_P(Listen, Xdurchschnitt,
    ::testing::Values(Sehnen { { { 100, 1901 }, { 100, 1901 }, { 101, 1900 } }, 1000.5, 3 },
        Sehnen { { { 0, 20 }, { 0, 20 }, { 0, 20 }, { 10, 30 } }, 10, 3 }, // 12.5: 20 is 7.5 off
        Sehnen { { { 0, 0 }, { 6, 6 } }, 6, 1 }, // tie: the first goes
        Sehnen { { { 0, 4 }, { 0, 6 }, { 0, 8 }, { 0, 10 } }, 3.5, 4 }, // 2 … 5: all within 3
        Sehnen { { { 0, 2 }, { 0, 20 }, { 0, 22 }, { 0, 24 }, { 0, 100 } }, 11, 3 }, // 100, then 2 go
        Sehnen { {}, 0, 0 }));

// Without chords the answer is −1; the reversed chord (50, 5) counts as 45, so length is the
// absolute difference.
TEST(TCenterpointList, DurchmesserIsTheLongestChord)
{
    TCenterpointList list;
    EXPECT_EQ(-1, list.durchmesser());
    list.add(10, 30, 0);
    list.add(1001, 999, 10);
    list.add(50, 5, 20);
    EXPECT_EQ(45, list.durchmesser());
}

TEST(TListOfListOfPoints, JoinsTheFirstClusterWithAPointNearerThanTheBound)
{
    TListOfListOfPoints l;
    l.add({ 0, 0 }, 100);
    l.add({ 500, 0 }, 100);
    l.add({ 60, 0 }, 100); // joins the first
    l.add({ 560, 0 }, 100); // the second
    l.add({ 250, 0 }, 100); // a new one
    ASSERT_EQ(3, l.count());
    EXPECT_EQ(2, l.items(0).count());
    // Mean of (0, 0) and (60, 0).
    EXPECT_EQ((TPoint { 30, 0 }), l.items(0).Average());
    EXPECT_EQ((TPoint { 530, 0 }), l.items(1).Average());
    double bound = 1000;
    EXPECT_EQ(0, l.findnearest({ 300, 0 }, bound)); // the first cluster already has one nearer than 1000
    // 300 is the distance to (0, 0), although the third cluster holds (250, 0) only 50 away.
    EXPECT_DOUBLE_EQ(300, bound);
    bound = 5;
    EXPECT_EQ(-1, l.findnearest({ 300, 0 }, bound));
}

TEST(TListOfPoints, AverageRoundsHalvesToEven)
{
    TListOfPoints p;
    p.add({ 1, 2 });
    p.add({ 2, 3 });
    EXPECT_EQ((TPoint { 2, 2 }), p.Average()); // 1.5 → 2, 2.5 → 2
}

class Findaim : public ::testing::Test {
protected:
    TLaufkontrolle lauf;
};

TEST_F(Findaim, CutsAroundTheAimingDisc)
{
    // The cut is 1890 square around Versatz, so a picture point p lands at 945 + p − Versatz in
    // it.
    Bitmap32 b(2008, 2008, Weiss);
    scheibe(b, 1000.5, 1010.5, 352);
    const TFindaimErgebnis e = findaim(b, stLP, lauf);
    ASSERT_TRUE(e.geschnitten);
    EXPECT_EQ(1, e.cluster);
    EXPECT_NEAR(1000, e.Versatz.x, 8);
    EXPECT_NEAR(1010, e.Versatz.y, 8);
    ASSERT_EQ(1890, b.width());
    ASSERT_EQ(1890, b.height());
    // The disc's centre lies at 945 + (1000 − Versatz) in the cut.
    EXPECT_EQ(Schwarz, b.pixel(945 + 1000 - e.Versatz.x, 945 + 1010 - e.Versatz.y));
    // 400 pixels right of the centre lies outside the disc's radius of 352.
    EXPECT_EQ(Weiss, b.pixel(945 + 1000 - e.Versatz.x + 400, 945 + 1010 - e.Versatz.y));
}

TEST_F(Findaim, FillsWhatLiesOutsideThePictureBlack)
{
    Bitmap32 b(2008, 2008, Weiss);
    scheibe(b, 400.5, 1000.5, 352);
    const TFindaimErgebnis e = findaim(b, stLP, lauf);
    ASSERT_TRUE(e.geschnitten);
    // A disc near the left edge puts the cut's left edge at Versatz.x − 945, which is negative, so
    // these columns came from outside the picture.
    const int links = 945 - e.Versatz.x; // columns of the cut left of the picture
    ASSERT_GT(links, 0);
    EXPECT_EQ(Schwarz, b.pixel(links - 1, 100));
    EXPECT_EQ(Weiss, b.pixel(links, 100));
}

// No disc, the type stKK, and a picture too small each leave the picture uncut, with Versatz (0,
// 0).
TEST_F(Findaim, LeavesThePictureWithoutDiscOrForOtherTypes)
{
    Bitmap32 leer(2008, 2008, Weiss);
    const TFindaimErgebnis e = findaim(leer, stLP, lauf);
    EXPECT_FALSE(e.geschnitten);
    EXPECT_EQ((TPoint { 0, 0 }), e.Versatz);
    EXPECT_EQ(2008, leer.width());

    Bitmap32 kk(2008, 2008, Weiss);
    scheibe(kk, 1000, 1000, 352);
    EXPECT_FALSE(findaim(kk, stKK, lauf).geschnitten);
    Bitmap32 klein(300, 300, Weiss);
    EXPECT_FALSE(findaim(klein, stLP, lauf).geschnitten);
}

TEST_F(Findaim, AirRifleDiscIsCutTo614)
{
    Bitmap32 b(900, 900, Weiss);
    scheibe(b, 450, 440, 168);
    const TFindaimErgebnis e = findaim(b, stLG, lauf);
    ASSERT_TRUE(e.geschnitten);
    EXPECT_EQ(614, b.width());
    EXPECT_NEAR(450, e.Versatz.x, 8);
    EXPECT_NEAR(440, e.Versatz.y, 8);
}

} // namespace
} // namespace riq::lp
