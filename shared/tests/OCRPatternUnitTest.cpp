#include "OCRPatternUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace riq;

namespace {

constexpr uint32_t Schwarz = 0xFF000000u;
constexpr uint32_t Weiss = 0xFFFFFFFFu;

// A white card of odd size, so that quarter turns keep the centre pixel where it is.
constexpr int KartenGroesse = 2001;
constexpr TPoint Mitte { 1000, 1000 };

tAuswertungsDaten einstellungen(TScheibentyp typ)
{
    tAuswertungsDaten ad {};
    ad.Typ = typ;
    return ad;
}

struct Rechteck {
    int x0, y0, x1, y1; // x1, y1 exclusive
};

// Where a clockwise quarter turn of the square card takes a rectangle.
Rechteck gedreht(Rechteck r, int turns)
{
    for (int i = 0; i < turns; ++i)
        r = Rechteck { KartenGroesse - r.y1, r.x0, KartenGroesse - r.y0, r.x1 };
    return r;
}

// The four digit places: left, right, above, below the centre at distance o.
std::vector<TPoint> plaetze(int o)
{
    return { { Mitte.x - o, Mitte.y }, { Mitte.x + o, Mitte.y }, { Mitte.x, Mitte.y - o }, { Mitte.x, Mitte.y + o } };
}

// Draws the pattern, turned clockwise `turns` times, centred on `at`, with its black and white
// replaced by the given print colours. Returns the rectangle it covers.
Rechteck zeichneZiffer(Bitmap32& card, const Bitmap32& muster, TPoint at, int turns = 0, uint32_t schwarz = Schwarz,
    uint32_t weiss = Weiss)
{
    Bitmap32 p = muster;
    for (int i = 0; i < turns; ++i)
        p.Rotate90();
    const int x0 = at.x - p.width() / 2, y0 = at.y - p.height() / 2;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            card.setPixel(x0 + x, y0 + y, p.pixel(x, y) == Schwarz ? schwarz : weiss);
    return Rechteck { x0, y0, x0 + p.width(), y0 + p.height() };
}

// ---- a card with the digit upright at all four places, scanned in one of four turns ----

struct KartenFall {
    const char* name;
    TScheibentyp typ;
    int turns; // clockwise quarter turns of the whole card
    uint32_t schwarz = Schwarz; // print colours
    uint32_t weiss = Weiss;
};

class GedrehteKarte : public ::testing::TestWithParam<KartenFall> { };

TEST_P(GedrehteKarte, DirectionIsTheTurnOfTheCard)
{
    const KartenFall& f = GetParam();
    const Bitmap32& muster = f.typ == stLP ? luftpistolenMuster() : luftgewehrMuster();
    Bitmap32 card(KartenGroesse, KartenGroesse, Weiss);
    std::vector<Rechteck> ziffern;
    for (TPoint p : plaetze(f.typ == stLP ? 775 : 220))
        ziffern.push_back(gedreht(zeichneZiffer(card, muster, p, 0, f.schwarz, f.weiss), f.turns));
    for (int i = 0; i < f.turns; ++i)
        card.Rotate90();

    TOCR ocr;
    const TOCRHit hit = ocr.TextRichtung(Mitte, einstellungen(f.typ), 75, muster, card);

    EXPECT_EQ(hit.Richtung, TRichtung(f.turns));
    EXPECT_DOUBLE_EQ(hit.Qualitaet, 100);
    for (const TOCRHit& h : ocr.OCRHits())
        EXPECT_DOUBLE_EQ(h.Qualitaet, 100);
    // Every place matches fully, so the left one (the first place) is reported, at the corner
    // of the digit that the turn brought there.
    const auto links = std::min_element(
        ziffern.begin(), ziffern.end(), [](const Rechteck& a, const Rechteck& b) { return a.x0 < b.x0; });
    EXPECT_EQ(hit.Point, (TPoint { links->x0, links->y0 }));
}

INSTANTIATE_TEST_SUITE_P(OCR, GedrehteKarte,
    ::testing::Values(KartenFall { "upright", stLP, 0 }, KartenFall { "quarterTurn", stLP, 1 },
        KartenFall { "halfTurn", stLP, 2 }, KartenFall { "threeQuarterTurn", stLP, 3 },
        // Intensity 180 is still paper, 179 already print.
        KartenFall { "faintPrintAtTheThreshold", stLP, 2, 0xFFB3B3B3u, 0xFFB4B4B4u },
        KartenFall { "airRifleUpright", stLG, 0 }, KartenFall { "airRifleQuarterTurn", stLG, 1 },
        KartenFall { "airRifleThreeQuarterTurn", stLG, 3 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OCR, TypesWithoutDigitDistanceGiveNone)
{
    Bitmap32 card(KartenGroesse, KartenGroesse, Weiss);
    for (TPoint p : plaetze(775))
        zeichneZiffer(card, luftpistolenMuster(), p);
    for (TScheibentyp typ : { stNone, stKK, stSCHFE }) {
        TOCR ocr;
        const TOCRHit hit = ocr.TextRichtung(Mitte, einstellungen(typ), 75, luftpistolenMuster(), card);
        EXPECT_EQ(hit.Richtung, dNone) << int(typ);
    }
}

TEST(OCR, EmptyPatternOrPictureGivesNone)
{
    TOCR ocr;
    const Bitmap32 card(KartenGroesse, KartenGroesse, Weiss);
    EXPECT_EQ(ocr.TextRichtung(Mitte, einstellungen(stLP), 75, Bitmap32(), card).Richtung, dNone);
    // No picture at all: every box stays black, which matches only the digit's own ink.
    const TOCRHit hit = ocr.TextRichtung(Mitte, einstellungen(stLP), 75, luftpistolenMuster(), Bitmap32());
    EXPECT_EQ(hit.Richtung, dNone);
    EXPECT_LT(hit.Qualitaet, 25);
}

// A place whose box lies outside the picture reads as scanner background (black), not as paper.
TEST(OCR, PlaceOutsideThePictureReadsBlack)
{
    const Bitmap32 card(KartenGroesse, KartenGroesse, Weiss);
    TOCR ocr;
    ocr.TextRichtung(TPoint { 700, 1000 }, einstellungen(stLP), 75, luftpistolenMuster(), card);
    const TPoint links { 700 - 775 - 63, 1000 - 63 }; // box corner, fully left of the picture
    const auto& hits = ocr.OCRHits();
    const auto it = std::find_if(hits.begin(), hits.end(), [&](const TOCRHit& h) { return h.Point == links; });
    ASSERT_NE(it, hits.end());
    EXPECT_DOUBLE_EQ(it->Qualitaet, 257.0 / 1134 * 100); // the black pixels of the digit
    EXPECT_EQ(it->Richtung, dNone);
}

// ---- the threshold, with a 10 × 10 pattern of k white pixels on a white picture: every
// position and turn then matches exactly k percent ----

Bitmap32 musterMitWeiss(int k)
{
    Bitmap32 p(10, 10, Schwarz);
    for (int i = 0; i < k; ++i)
        p.scanLine(i / 10)[i % 10] = Weiss;
    return p;
}

struct SchwellenFall {
    int weiss;
    double minimum;
    TRichtung erwartet;
};

class Schwelle : public ::testing::TestWithParam<SchwellenFall> { };

TEST_P(Schwelle, MatchBelowTheThresholdGivesNone)
{
    const SchwellenFall& f = GetParam();
    const Bitmap32 card(KartenGroesse, KartenGroesse, Weiss);
    TOCR ocr;
    const TOCRHit hit = ocr.TextRichtung(Mitte, einstellungen(stLP), f.minimum, musterMitWeiss(f.weiss), card);
    EXPECT_DOUBLE_EQ(hit.Qualitaet, f.weiss);
    EXPECT_EQ(hit.Richtung, f.erwartet);
}

INSTANTIATE_TEST_SUITE_P(OCR, Schwelle,
    ::testing::Values(SchwellenFall { 74, 75, dNone }, SchwellenFall { 75, 75, dTop }, SchwellenFall { 54, 10, dNone },
        SchwellenFall { 55, 10, dTop }, SchwellenFall { 54, 0, dNone }, SchwellenFall { 80, 90, dNone },
        SchwellenFall { 90, 90, dTop }));

// ---- the order of the four places ----
//
// With an all-white 10 × 10 pattern (s = 30), each place's box is filled with a tile of period
// 10 holding n white pixels, so every window in it matches exactly n percent and the match
// stands at the box corner, which tells the places apart.

struct OrdnungsFall {
    std::array<int, 4> qualitaet; // per place: left, right, above, below
    std::array<int, 4> reihenfolge; // places after ordering
};

class Ordnung : public ::testing::TestWithParam<OrdnungsFall> { };

TEST_P(Ordnung, BestFirstByExchanges)
{
    const OrdnungsFall& f = GetParam();
    const int o = 775, h = 15;
    Bitmap32 card(KartenGroesse, KartenGroesse, Schwarz);
    std::vector<TPoint> ecken;
    for (TPoint p : plaetze(o))
        ecken.push_back(TPoint { p.x - h, p.y - h });
    for (std::size_t place = 0; place < 4; ++place)
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                if ((y % 10) * 10 + x % 10 < f.qualitaet[place])
                    card.setPixel(ecken[place].x + x, ecken[place].y + y, Weiss);

    TOCR ocr;
    const TOCRHit best = ocr.TextRichtung(Mitte, einstellungen(stLP), 0, Bitmap32(10, 10, Weiss), card);
    EXPECT_EQ(best.Point, ecken[std::size_t(f.reihenfolge[0])]);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t place = std::size_t(f.reihenfolge[i]);
        EXPECT_EQ(ocr.OCRHits()[i].Point, ecken[place]) << "rank " << i;
        EXPECT_DOUBLE_EQ(ocr.OCRHits()[i].Qualitaet, f.qualitaet[place]) << "rank " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(OCR, Ordnung,
    ::testing::Values(
        // Two places tie for the best: the earlier one stays first.
        OrdnungsFall { { 60, 60, 50, 50 }, { 0, 1, 2, 3 } }, OrdnungsFall { { 50, 70, 60, 70 }, { 1, 3, 2, 0 } },
        // The exchanges are not a stable sort: here the later of two equal places ends ahead.
        OrdnungsFall { { 60, 50, 60, 70 }, { 3, 2, 0, 1 } }));

// ---- the packed search against the word-by-word one ----

void expectSame(const TPatternHit& a, const TPatternHit& b)
{
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.point, b.point);
}

TPatternHit sucheSchnell(const Bitmap32& pattern, const Bitmap32& box)
{
    TPatternFitt fitt(pattern);
    TPatternHit m;
    fitt.searchPattern(box, m);
    EXPECT_EQ(fitt.thePattern(), pattern); // back in its first turn
    return m;
}

TPatternHit sucheNaiv(const Bitmap32& pattern, const Bitmap32& box)
{
    TPatternFitt fitt(pattern);
    TPatternHit m;
    fitt.searchPatternNaive(box, m);
    return m;
}

Bitmap32 zufall(std::mt19937& rng, int w, int h, double weissAnteil)
{
    Bitmap32 b(w, h);
    std::bernoulli_distribution weiss(weissAnteil);
    for (uint32_t& p : b.pixels())
        p = weiss(rng) ? Weiss : Schwarz;
    return b;
}

TEST(PatternFitt, PackedSearchEqualsNaiveOnRandomBoxes)
{
    std::mt19937 rng(4711);
    struct Groesse {
        int pw, ph, bw, bh;
    };
    // Widths around the word size, a pattern wider than a word, boxes barely larger than the
    // pattern in one turn and too small in the other.
    const Groesse groessen[] = { { 27, 42, 126, 126 }, { 16, 19, 57, 57 }, { 63, 5, 130, 70 }, { 64, 3, 129, 66 },
        { 65, 4, 140, 70 }, { 130, 2, 140, 9 }, { 1, 1, 5, 3 }, { 5, 20, 21, 7 }, { 3, 3, 3, 3 }, { 7, 2, 200, 30 } };
    for (const Groesse& g : groessen)
        for (double anteil : { 0.05, 0.5, 0.78, 1.0 }) {
            SCOPED_TRACE(
                ::testing::Message() << g.pw << "x" << g.ph << " in " << g.bw << "x" << g.bh << " white " << anteil);
            const Bitmap32 pattern = zufall(rng, g.pw, g.ph, 0.77);
            const Bitmap32 box = zufall(rng, g.bw, g.bh, anteil);
            expectSame(sucheSchnell(pattern, box), sucheNaiv(pattern, box));
        }
}

TEST(PatternFitt, PackedSearchEqualsNaiveOnDigitBoxes)
{
    std::mt19937 rng(815);
    for (int turns : { 0, 3 }) {
        Bitmap32 card(KartenGroesse, KartenGroesse, Weiss);
        for (TPoint p : plaetze(775))
            zeichneZiffer(card, luftpistolenMuster(), TPoint { p.x + turns * 7 - 10, p.y - turns * 5 });
        // Some dirt, so that the counts are not all round numbers.
        std::bernoulli_distribution fleck(0.08);
        for (uint32_t& p : card.pixels())
            if (fleck(rng))
                p = ~p | Schwarz;
        for (int i = 0; i < turns; ++i)
            card.Rotate90();
        TOCR ocr;
        ocr.setOCRDebug(true);
        EXPECT_EQ(
            ocr.TextRichtung(Mitte, einstellungen(stLP), 75, luftpistolenMuster(), card).Richtung, TRichtung(turns));
        for (Bitmap32 box : ocr.searchBoxes()) {
            ASSERT_EQ(box.width(), 126);
            TOCR::binarisieren(box);
            expectSame(sucheSchnell(luftpistolenMuster(), box), sucheNaiv(luftpistolenMuster(), box));
        }
    }
}

// Colours other than pure black and white cannot be bits; such a search still counts words.
TEST(PatternFitt, OtherColoursAreComparedAsWords)
{
    Bitmap32 pattern(3, 2, Weiss);
    pattern.setPixel(1, 1, 0xFF808080u);
    Bitmap32 box(6, 5, Schwarz);
    box.fillRect(2, 2, 5, 4, Weiss);
    box.setPixel(3, 3, 0xFF808080u);
    const TPatternHit m = sucheSchnell(pattern, box);
    EXPECT_EQ(m.hits, 6);
    EXPECT_EQ(m.point, (TPoint { 2, 2 }));
    EXPECT_EQ(m.d, 0);
    expectSame(m, sucheNaiv(pattern, box));
}

TEST(PatternFitt, EdgesOfTheBox)
{
    TPatternFitt fitt(Bitmap32(3, 3, Weiss));
    const Bitmap32 box(2, 2, Weiss);
    // Pattern pixels off the box do not count.
    EXPECT_EQ(fitt.checkpattern(-1, -1, box), 4);
    EXPECT_EQ(fitt.checkpattern(1, 0, box), 2);
    EXPECT_EQ(fitt.checkpattern(5, 0, box), 0);
    // A pattern that fits in no turn leaves the hit count at -1.
    TPatternHit m;
    m.hits = 17;
    fitt.searchPattern(box, m);
    EXPECT_EQ(m.hits, -1);
}

TEST(OCR, DigitPatterns)
{
    const auto schwarze = [](const Bitmap32& b) { return std::count(b.pixels().begin(), b.pixels().end(), Schwarz); };
    const auto weisse = [](const Bitmap32& b) { return std::count(b.pixels().begin(), b.pixels().end(), Weiss); };
    const Bitmap32& lp = luftpistolenMuster();
    EXPECT_EQ(lp.width(), 27);
    EXPECT_EQ(lp.height(), 42);
    EXPECT_EQ(schwarze(lp), 257);
    EXPECT_EQ(schwarze(lp) + weisse(lp), 27 * 42);
    const Bitmap32& lg = luftgewehrMuster();
    EXPECT_EQ(lg.width(), 16);
    EXPECT_EQ(lg.height(), 19);
    EXPECT_EQ(schwarze(lg), 74);
    EXPECT_EQ(schwarze(lg) + weisse(lg), 16 * 19);
}

} // namespace
