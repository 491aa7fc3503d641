/*
 * Checks the air rifle strip sheet generator from the outside. It checks the face's digit pattern
 * and ring radii, the card layout in reading order, the printed face and holes, the OCR
 * orientation search on tilted and upside-down sheets, torn-off cards, repeatability by seed,
 * range checks on the options, and the riqgen command's strip mode. The helper sheet first draws
 * holes for every card with stripHoles and then renders them with generateStrip. The helper riqgen
 * runs the command in-process and captures its status and both streams.
 */
#include "AirRifleStrip.h"
#include "BmpFormat.h"
#include "NumericLocale.h"
#include "OCRPatternUnit.h"
#include "RiqgenCommand.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace riq::testgen {
namespace {

// 300 pixels per inch over 25.4 mm per inch gives about 11.81 pixels per mm, used to turn mm
// offsets into picture distances.
constexpr double PxPerMm = 300.0 / 25.4;
// Default intensities for paper, ink and hole that the pictures are compared against.
const RenderLevels levels;

// Flooring picks the pixel that contains the point, so (10.9, 3.2) reads pixel (10, 3); the result
// is that pixel's intensity.
int levelAt(const Bitmap32& b, FloatPoint p)
{
    return Bitmap32::Intensity(b.pixel(int(std::floor(p.x)), int(std::floor(p.y))));
}

// The card count is strips times cards per strip, so stripHoles draws exactly one hole list per
// card. Both calls take o.seed, so equal options give equal holes and an equal picture; three
// strips give the 15 cards the layout test expects.
GeneratedStrip sheet(const StripSheetOptions& o, int holesPerCard = 1)
{
    const int cards = o.strips * o.cardsPerStrip;
    return generateStrip(airRifleFace(), stripHoles(airRifleFace(), cards, holesPerCard, o.seed), o);
}

TEST(AirRifleFace, PrintsTheStripModulesDigit)
{
    // Every pixel of the pattern bitmap must be opaque black exactly where the digit rows hold
    // 'X'.
    const Bitmap32& muster = luftgewehrMuster();
    const std::vector<std::string> zwei = airRifleDigitTwo();
    ASSERT_EQ(int(zwei.size()), muster.height());
    for (int y = 0; y < muster.height(); ++y) {
        ASSERT_EQ(int(zwei[std::size_t(y)].size()), muster.width());
        for (int x = 0; x < muster.width(); ++x)
            EXPECT_EQ(zwei[std::size_t(y)][std::size_t(x)] == 'X', muster.pixel(x, y) == 0xFF000000u) << x << "," << y;
    }
    EXPECT_EQ(airRifleFace().ocrDigitDistancePx, 220);
    // Ring 1 is 22.75 mm and ring 10 is 0.25 mm in radius; the probes below lie between these
    // radii.
    EXPECT_DOUBLE_EQ(airRifleFace().ringRadiusMm(1), 22.75);
    EXPECT_DOUBLE_EQ(airRifleFace().ringRadiusMm(10), 0.25);
}

// Cards in reading order: rows from the top, within a row from the left; each card's face, its
// white ten dot and its holes where the truth says, the lid around the paper.
TEST(AirRifleStrip, CardsInReadingOrderWithFaceAndHoles)
{
    StripSheetOptions o;
    o.strips = 3;
    // Two holes per card, so the hole check below can demand exactly two per card.
    const GeneratedStrip s = sheet(o, 2);
    ASSERT_EQ(s.truth.cards.size(), 15u);
    EXPECT_EQ(s.truth.width, s.picture.width());
    for (int i = 0; i < 15; ++i) {
        const StripCardTruth& c = s.truth.cards[std::size_t(i)];
        EXPECT_EQ(c.index, i);
        // With 3 strips, index 7 lies in strip 1 at position 2: reading order runs across the
        // strips within a row.
        EXPECT_EQ(c.strip, i % 3);
        EXPECT_EQ(c.position, i / 3);
        if (i % 3) {
            // Neighbouring strips are 53.5 mm apart, about 632 pixels; only cards that are not
            // first in their row have a left neighbour.
            EXPECT_NEAR(c.centrePx.x - s.truth.cards[std::size_t(i - 1)].centrePx.x, 53.5 * PxPerMm, 1);
        }
        if (i >= 3) {
            // Cards within a strip are 55 mm apart, about 650 pixels, measured against the card
            // three indices earlier.
            EXPECT_NEAR(c.centrePx.y - s.truth.cards[std::size_t(i - 3)].centrePx.y, 55 * PxPerMm, 1);
        }
        // Face points (mm from the centre) that no hole covers.
        const auto frei = [&](double x, double y) {
            for (const HoleTruth& h : c.holes)
                if (std::hypot(h.xMm - x, h.yMm - y) < 3)
                    return false;
            return true;
        };
        const auto at = [&](double x, double y) {
            return levelAt(s.picture, { c.centrePx.x + x * PxPerMm, c.centrePx.y + y * PxPerMm });
        };
        if (frei(0, 0)) {
            EXPECT_EQ(at(0, 0), levels.paper) << i; // the ten: a white dot
        }
        if (frei(8, 0)) {
            EXPECT_EQ(at(8, 0.04), levels.ink) << i;
        }
        if (frei(13.4, 13.4)) {
            // This point is about 18.95 mm from the centre, under ring 2's radius.
            EXPECT_EQ(at(13.4, 13.4), levels.paper) << i; // ring 2, off the axes
        }
        ASSERT_EQ(c.holes.size(), 2u);
        for (const HoleTruth& h : c.holes) {
            // Each hole's centre pixel carries the hole level, whatever the face beneath it.
            EXPECT_EQ(levelAt(s.picture, h.px), levels.hole) << i;
            // On an untilted, upright sheet the hole's pixel offset is its mm offset times
            // PxPerMm, exact to 1e-6.
            EXPECT_NEAR(h.px.x - c.centrePx.x, h.xMm * PxPerMm, 1e-6);
        }
    }
    // Pixel (20, 20) lies off the paper, on the dark lid.
    EXPECT_LT(levelAt(s.picture, { 20, 20 }), 30); // the lid
}

struct OcrCase {
    const char* name;
    double tilt;
    bool upsideDown;
    // The orientation the search must report for every card.
    TRichtung richtung;
    double mindestens; // quality of the best of the four places, percent
};

class AirRifleStripOcr : public ::testing::TestWithParam<OcrCase> { };

// The strip module's orientation search finds the digit beside every card's centre, turned
// with the sheet.
TEST_P(AirRifleStripOcr, FindsTheDigitBesideEveryCard)
{
    StripSheetOptions o;
    o.strips = 2;
    o.tiltDegrees = GetParam().tilt;
    o.upsideDown = GetParam().upsideDown;
    const GeneratedStrip s = sheet(o);
    // The evaluation data are zero-initialised, and only the type is set to the air rifle kind.
    tAuswertungsDaten lg {};
    lg.Typ = stLG;
    for (const StripCardTruth& c : s.truth.cards) {
        TOCR ocr;
        // The search takes a whole-pixel centre, so the true centre is rounded to the nearest
        // pixel.
        const TPoint zentrum { int(std::lround(c.centrePx.x)), int(std::lround(c.centrePx.y)) };
        const TOCRHit hit = ocr.TextRichtung(zentrum, lg, 70, luftgewehrMuster(), s.picture);
        // Every card must report the same orientation, because all cards turn with the sheet.
        EXPECT_EQ(hit.Richtung, GetParam().richtung) << c.index;
        EXPECT_GE(hit.Qualitaet, GetParam().mindestens) << c.index;
    }
}

// Each instance is named after its case. Upright and upside-down sheets must match fully; a 2
// degree tilt lowers the required quality to 85.
INSTANTIATE_TEST_SUITE_P(Lagen, AirRifleStripOcr,
    ::testing::Values(OcrCase { "aufrecht", 0, false, dTop, 100 }, OcrCase { "kopfueber", 0, true, dDown, 100 },
        OcrCase { "schraeg", 2, false, dTop, 85 }, OcrCase { "kopfueber_schraeg", -2, true, dDown, 85 }),
    [](const auto& info) { return std::string(info.param.name); });

// Positive tilt turns the sheet clockwise: the lower end of a strip swings to the left. Upside
// down, the first card lies at the bottom right.
TEST(AirRifleStrip, TiltClockwiseAndUpsideDown)
{
    StripSheetOptions o;
    o.tiltDegrees = 2;
    const GeneratedStrip s = sheet(o);
    // With the default options, card 4 is the last of the single strip, four positions below card
    // 0.
    const FloatPoint top = s.truth.cards[0].centrePx, bottom = s.truth.cards[4].centrePx;
    // The angle of the top card over the bottom card, measured from the vertical; it is positive
    // when the bottom card has swung left.
    EXPECT_NEAR(std::atan2(top.x - bottom.x, bottom.y - top.y) * 180 / std::numbers::pi, 2, 1e-6);
    // Tilting keeps the distance: four gaps of 55 mm, about 2598 pixels.
    EXPECT_NEAR(std::hypot(bottom.x - top.x, bottom.y - top.y), 4 * 55 * PxPerMm, 1);

    o.tiltDegrees = 0;
    o.upsideDown = true;
    const GeneratedStrip u = sheet(o);
    EXPECT_GT(u.truth.cards[0].centrePx.y, u.truth.cards[4].centrePx.y);
    const HoleTruth& h = u.truth.cards[0].holes[0];
    // Turned upside down, the hole's horizontal offset is mirrored through the centre, so its sign
    // flips.
    EXPECT_NEAR(h.px.x - u.truth.cards[0].centrePx.x, -h.xMm * PxPerMm, 1e-6);
    EXPECT_EQ(levelAt(u.picture, h.px), levels.hole);
}

TEST(AirRifleStrip, TornOffCardShowsTheLidAndLeavesTheTruth)
{
    StripSheetOptions o;
    o.strips = 2;
    // Card 9 is the last of the 2 × 5 cards.
    o.missingCards = { 9 };
    StripSheetOptions vollstaendig;
    vollstaendig.strips = 2;
    const GeneratedStrip full = sheet(vollstaendig);
    const GeneratedStrip s = sheet(o);
    // The truth drops the torn-off card, and index 8 in strip 0 (8 mod 2) becomes the last.
    ASSERT_EQ(s.truth.cards.size(), 9u);
    EXPECT_EQ(s.truth.cards.back().index, 8);
    EXPECT_EQ(s.truth.cards.back().strip, 0);
    // Where the full sheet has card 9's centre, the picture now shows the lid.
    EXPECT_LT(levelAt(s.picture, full.truth.cards[9].centrePx), 30);
    EXPECT_EQ(levelAt(s.picture, full.truth.cards[8].centrePx), levels.paper);
}

TEST(AirRifleStrip, SameSeedSamePicture)
{
    StripSheetOptions o;
    // Noise makes the picture depend on the seed: the same seed reproduces it, and seed 2 changes
    // it.
    o.noiseSigma = 3;
    const GeneratedStrip first = sheet(o);
    EXPECT_TRUE(sheet(o).picture == first.picture);
    o.seed = 2;
    EXPECT_FALSE(sheet(o).picture == first.picture);
}

TEST(AirRifleStrip, RefusesOptionsOutsideTheirRange)
{
    // Gives every card one default hole, so the hole lists match the card count. Using at least 1
    // strip and 1 card keeps the list non-empty when an option is 0. An option counts as refused
    // when checkStripOptions returns any message.
    const auto refused = [](auto aendern) {
        StripSheetOptions o;
        aendern(o);
        const int cards = std::max(o.strips, 1) * std::max(o.cardsPerStrip, 1);
        const std::vector<std::vector<HolePosition>> h(std::size_t(cards), std::vector<HolePosition>(1));
        return !checkStripOptions(airRifleFace(), h, o).empty();
    };
    EXPECT_FALSE(refused([](StripSheetOptions&) {}));
    // Strip counts of 5 and 0 are refused, as are a 21 degree tilt, a NaN tilt and 40 mm card
    // spacing.
    EXPECT_TRUE(refused([](StripSheetOptions& o) { o.strips = 5; }));
    EXPECT_TRUE(refused([](StripSheetOptions& o) { o.strips = 0; }));
    EXPECT_TRUE(refused([](StripSheetOptions& o) { o.tiltDegrees = 21; }));
    EXPECT_TRUE(refused([](StripSheetOptions& o) { o.tiltDegrees = NAN; }));
    EXPECT_TRUE(refused([](StripSheetOptions& o) { o.cardSpacingMm = 40; }));
    // With the default five cards, index 5 names no card.
    EXPECT_TRUE(refused([](StripSheetOptions& o) { o.missingCards = { 5 }; }));
    const StripSheetOptions o;
    std::vector<std::vector<HolePosition>> h(5);
    // A hole 30 mm from the centre lies beyond ring 1's 22.75 mm radius.
    h[2].push_back({ 30, 0 });
    EXPECT_FALSE(checkStripOptions(airRifleFace(), h, o).empty());
    // Now only four hole lists are left for five cards, and generateStrip throws instead of
    // rendering.
    h.pop_back();
    EXPECT_FALSE(checkStripOptions(airRifleFace(), h, o).empty());
    EXPECT_THROW(generateStrip(airRifleFace(), h, o), std::invalid_argument);
}

struct CommandRun {
    int status;
    std::string out, err;
};

// Runs the command in-process and collects its status and both streams as strings.
CommandRun riqgen(const std::vector<std::string>& args)
{
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = runRiqgen(views, out, err);
    return { status, out.str(), err.str() };
}

TEST(RiqgenStrip, WritesTheSheetAndItsTruth)
{
    test::TempDir dir;
    // While a comma-decimal locale is active, "-1.5" must still parse and still be written with a
    // point.
    const test::NumericLocale komma(test::germanLocale);
    const CommandRun r = riqgen({ "--typ", "LG", "--streifen", "2", "--schuss", "2", "--schraeg", "-1.5", "--kopfueber",
        "--fehlend", "9", "--seed", "4", "--ausgabe", (dir / "bogen.bmp").string() });
    ASSERT_EQ(r.status, 0) << r.err;
    StripSheetOptions o;
    o.seed = 4;
    o.strips = 2;
    o.tiltDegrees = -1.5;
    o.upsideDown = true;
    o.missingCards = { 9 };
    // The command's choices repeated on the library: 2 strips of 5 cards, 2 holes each and seed 4.
    GeneratedStrip expected = generateStrip(airRifleFace(), stripHoles(airRifleFace(), 10, 2, 4), o);
    // The truth names the picture by file name only, without the folder.
    expected.truth.picture = "bogen.bmp";
    const ImageResult written = readBmpFile(dir / "bogen.bmp");
    ASSERT_TRUE(written.ok()) << written.error;
    EXPECT_TRUE(written.bitmap == expected.picture);
    const std::string json = test::readFile(dir / "bogen.json");
    // The JSON file is the truth's JSON followed by one newline.
    EXPECT_EQ(json, toJson(expected.truth) + "\n");
    EXPECT_NE(json.find("\"schraeg_grad\": -1.5"), std::string::npos);
    EXPECT_NE(json.find("\"kopfueber\": true"), std::string::npos);
}

TEST(RiqgenStrip, OptionsOfTheOtherKindAreRefused)
{
    test::TempDir dir;
    const std::string out = (dir / "bogen.bmp").string();
    // Some options are refused in strip mode: the target-only --drehung and --loch, a strip count
    // and a tilt out of range, and a missing card beyond the 5 cards. An unknown type is refused
    // too, and so are the strip options without --typ LG.
    const std::vector<std::vector<std::string>> cases = {
        { "--typ", "LG", "--drehung", "1", "--ausgabe", out },
        { "--typ", "LG", "--loch", "1,1", "--ausgabe", out },
        { "--typ", "LG", "--streifen", "5", "--ausgabe", out },
        { "--typ", "LG", "--schraeg", "25", "--ausgabe", out },
        { "--typ", "LG", "--fehlend", "5", "--ausgabe", out },
        { "--typ", "LK", "--ausgabe", out },
        { "--streifen", "2", "--ausgabe", out },
        { "--kopfueber", "--ausgabe", out },
    };
    for (const auto& args : cases) {
        const CommandRun r = riqgen(args);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_NE(r.err.find("Aufruf: riqgen"), std::string::npos) << args[1];
    }
    // No case writes a file, not even partly.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace riq::testgen
