/*
 * Renders air-pistol cards with the target generator and checks the picture pixel by pixel against
 * the ground truth it returns. Each probe maps a card position in millimetres to a picture point
 * through that truth with cardToPicture. expectLook then judges the 3 × 3 pixels around the point
 * against the thresholds of one Look. A parameterised suite repeats the face and hole checks over
 * turned, shifted, skewed, noisy, blurred and JPEG-compressed scans. Further tests cover the
 * default border, quarter turns, repeatability by seed, the JPEG round trip and the refusal of
 * options out of range.
 */
#include "TargetGenerator.h"
#include "GeneratorProbes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace riq::testgen {
namespace {

using probe::cardToPicture;
using probe::rangeAround;

// What a point of the card must look like (default levels: paper 242, ink 40, hole 6,
// background 18 ± 4), judged on the 3 × 3 pixels around it.
enum class Look { Paper, Ink, InkLine, PaperLine, Hole, Background };

// Each Look tests the low and high ends of the neighbourhood's levels. A plain area must hold its
// whole range (Paper: darkest at least 195; Ink: everything within 25…60). A line only needs its
// extreme to reach the line colour, since a 0.15 mm line covers part of the 3 × 3 pixels. EXPECT
// rather than ASSERT lets one call report every failing point.
void expectLook(const Bitmap32& b, FloatPoint p, Look look, const std::string& what)
{
    const probe::Range r = rangeAround(b, p);
    SCOPED_TRACE(what + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + "), levels "
        + std::to_string(r.low) + " … " + std::to_string(r.high));
    switch (look) {
    case Look::Paper:
        EXPECT_GE(r.low, 195);
        break;
    case Look::Ink:
        EXPECT_TRUE(r.low >= 25 && r.high <= 60);
        break;
    case Look::InkLine:
        EXPECT_LE(r.low, 110);
        break;
    case Look::PaperLine:
        EXPECT_GE(r.high, 170);
        break;
    case Look::Hole:
        EXPECT_LE(r.high, 20);
        break;
    case Look::Background:
        EXPECT_LE(r.high, 32);
        break;
    }
}

// A polar card position, as polarHole takes it (distance from the centre in mm and an angle), with
// the Look expected there.
struct FacePoint {
    const char* what;
    double distanceMm;
    double angle;
    Look look;
};

// Points of the ISSF air-pistol face away from the printed numbers (which sit on the axes).
// A line is probed half a line width inside its nominal radius, where its middle is.
const FacePoint facePoints[] = {
    { "centre", 0, 0, Look::Ink },
    { "inner ten line", 2.5 - 0.075, 45, Look::PaperLine },
    { "inside the ten", 4.0, 45, Look::Ink },
    { "ten ring line", 5.75 - 0.075, 45, Look::PaperLine },
    { "nine ring line", 13.75 - 0.075, 135, Look::PaperLine },
    { "eight ring line", 21.75 - 0.075, 225, Look::PaperLine },
    { "in the disc", 25.0, 315, Look::Ink },
    { "just inside the disc", 29.75 - 0.4, 45, Look::Ink },
    { "just outside the disc", 29.75 + 0.4, 45, Look::Paper },
    { "six ring line", 37.75 - 0.075, 45, Look::InkLine },
    { "paper at 40 mm", 40, 45, Look::Paper },
    { "paper at 40 mm, other side", 40, 200, Look::Paper },
    { "one ring line", 77.75 - 0.075, 135, Look::InkLine },
    { "margin of the card", 82, 45, Look::Paper },
};

// Five holes, among them two only a few millimetres apart and one on the 29.75 mm radius that
// facePoints treats as the disc's edge; each test case calls this afresh, so the count check below
// compares like with like.
std::vector<HolePosition> probeHoles()
{
    return { polarHole(10, 90), polarHole(45, 270), polarHole(60, 170), polarHole(62.8, 171), polarHole(29.75, 300) };
}

// One parameter row: the scan distortions handed to GeneratorOptions, with name as the test's
// suffix.
struct Scan {
    const char* name;
    int turns;
    double shiftX, shiftY, skew, noise, blur;
    int jpeg;
};

class GeneratedScan : public ::testing::TestWithParam<Scan> {
protected:
    // The seed is fixed at 5, so every case draws the same noise each run and a failure can be
    // repeated.
    static GeneratedTarget target(const Scan& s)
    {
        GeneratorOptions o;
        o.seed = 5;
        o.quarterTurns = s.turns;
        o.shiftXMm = s.shiftX;
        o.shiftYMm = s.shiftY;
        o.skewDegrees = s.skew;
        o.noiseSigma = s.noise;
        o.blurSigmaPx = s.blur;
        o.jpegQuality = s.jpeg;
        const std::vector<HolePosition> holes = probeHoles();
        return generateTarget(airPistolFace(), holes, o);
    }
};

// GoogleTest prints a parameter through PrintTo; without it a failing case would show the struct's
// raw bytes instead of its name.
void PrintTo(const Scan& s, std::ostream* os)
{
    *os << s.name;
}

TEST_P(GeneratedScan, ShowsFaceAndHolesWhereTheGroundTruthSays)
{
    const Scan& s = GetParam();
    const GeneratedTarget t = target(s);
    // ASSERT stops the test when a hole is lost, since the hole loop below would otherwise check
    // fewer holes than were placed.
    ASSERT_EQ(t.truth.holes.size(), probeHoles().size());
    for (const FacePoint& p : facePoints) {
        const bool line = p.look == Look::InkLine || p.look == Look::PaperLine;
        // Blurred scans keep only the area checks; Paper and Ink points are still probed.
        if (line && s.blur > 0)
            continue; // a blurred 0.15 mm line no longer reaches its full contrast
        const HolePosition at = polarHole(p.distanceMm, p.angle);
        expectLook(t.picture, cardToPicture(t.truth, at.xMm, at.yMm), p.look, p.what);
    }
    for (const HoleTruth& h : t.truth.holes) {
        expectLook(t.picture, h.px, Look::Hole, "hole " + std::to_string(h.xMm) + ", " + std::to_string(h.yMm));
        // The picture position and the card position of a hole describe the same point.
        const FloatPoint again = cardToPicture(t.truth, h.xMm, h.yMm);
        // Going from card millimetres to picture pixels must land on the stored pixel position
        // within 1e-6, so both coordinates in the truth agree.
        EXPECT_NEAR(again.x, h.px.x, 1e-6);
        EXPECT_NEAR(again.y, h.px.y, 1e-6);
    }
    // Scanner background just beside the card's left edge, where the picture shows it.
    const FloatPoint outside = cardToPicture(t.truth, -85.8, 0);
    // Both opposite corners of the 3 × 3 block must lie in the picture; a shift or turn can push
    // the point off it, and then the check is skipped.
    if (t.picture.contains(int(outside.x) - 1, int(outside.y) - 1)
        && t.picture.contains(int(outside.x) + 1, int(outside.y) + 1))
        expectLook(t.picture, outside, Look::Background, "beside the card");

    // The evaluation refuses a picture whose row 100 averages below 60 from x = 100 to W - 100.
    const Bitmap32& b = t.picture;
    long sum = 0, n = 0;
    for (int x = 100; x <= b.width() - 100; ++x, ++n)
        sum += Bitmap32::Intensity(b.pixel(x, 100));
    // Integer mean over x = 100 … W - 100 inclusive, which is 1809 pixels for a 2008-wide picture;
    // requiring 200 leaves a wide margin above the evaluation's 60.
    EXPECT_GE(sum / n, 200);
}

// Each row combines turns, shift in mm, skew in degrees, noise, blur in pixels and JPEG quality,
// where 0 means no JPEG.
const Scan scans[] = {
    { "upright", 0, 0, 0, 0, 0, 0, 0 },
    { "turned_once_shifted", 1, 2.5, -1.5, 0, 0, 0, 0 },
    { "half_turn_skewed_noisy", 2, 0, 0, 0.8, 2, 0, 0 },
    { "three_turns_shifted_skewed", 3, -3, 3, -1, 0, 0, 0 },
    { "jpeg_blurred_noisy", 0, 1, 1, 0.5, 1.5, 0.8, 85 },
};
// The lambda turns each row's name into the test's suffix, e.g.
// Scans/GeneratedScan.ShowsFace…/upright.
INSTANTIATE_TEST_SUITE_P(
    Scans, GeneratedScan, ::testing::ValuesIn(scans), [](const auto& info) { return std::string(info.param.name); });

TEST(TargetGenerator, UprightCardShowsAThinDarkBorderOnTopAndLeft)
{
    GeneratorOptions o;
    const GeneratedTarget t = generateTarget(airPistolFace(), {}, o);
    // Default options give a square picture of 2008 × 2008 pixels.
    ASSERT_EQ(t.picture.width(), 2008);
    ASSERT_EQ(t.picture.height(), 2008);
    // The evaluation scans at most 91 pixels of border: at x = 101 from the top, at H / 2 from
    // the left.
    const auto darkRun = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (Bitmap32::Intensity(t.picture.pixel(x + n * dx, y + n * dy)) < 100)
            ++n;
        return n;
    };
    // 14 dark pixels from the top edge and from the left edge; the right and bottom edges start
    // bright at once.
    EXPECT_EQ(darkRun(101, 0, 0, 1), 14);
    EXPECT_EQ(darkRun(0, 1004, 1, 0), 14);
    EXPECT_EQ(darkRun(2007, 1004, -1, 0), 0);
    EXPECT_EQ(darkRun(1004, 2007, 0, -1), 0);
    // The card centre sits 85 mm in from the border's inner side: 14 px plus 85 mm converted with
    // probe::PxPerMm.
    EXPECT_NEAR(t.truth.centrePx.x, 14 + 85 * probe::PxPerMm, 1e-9);
    EXPECT_NEAR(t.truth.centrePx.y, 14 + 85 * probe::PxPerMm, 1e-9);
}

TEST(TargetGenerator, QuarterTurnsTurnTheWholePictureLast)
{
    // A picture that is not square shows a mix-up of width and height at once.
    GeneratorOptions o;
    // A non-square picture reveals a swapped width and height, which a square one would hide.
    o.width = 1100;
    o.height = 900;
    // Negative borders move the card left and up; the loop still requires the centre to show Ink
    // in every turned picture.
    o.borderLeftPx = -450;
    o.borderTopPx = -550;
    // Noise with a fixed seed must come out pixel for pixel the same; the turn is done only after
    // all drawing.
    o.noiseSigma = 2;
    o.seed = 11;
    const std::vector<HolePosition> holes = { polarHole(20, 30), polarHole(35, 250) };
    const GeneratedTarget upright = generateTarget(airPistolFace(), holes, o);
    Bitmap32 expected = upright.picture;
    for (int turns = 1; turns <= 3; ++turns) {
        SCOPED_TRACE("turns " + std::to_string(turns));
        o.quarterTurns = turns;
        const GeneratedTarget turned = generateTarget(airPistolFace(), holes, o);
        // The expected picture is turned once more on each pass, so on pass k it is the upright
        // picture turned k times.
        expected.Rotate90();
        EXPECT_TRUE(turned.picture == expected);
        // Odd turns swap width and height: turn 1 gives 900 × 1100, turn 2 gives 1100 × 900.
        EXPECT_EQ(turned.truth.width, turns % 2 ? 900 : 1100);
        EXPECT_EQ(turned.truth.height, turns % 2 ? 1100 : 900);
        for (const HoleTruth& h : turned.truth.holes)
            expectLook(turned.picture, h.px, Look::Hole, "hole");
        expectLook(turned.picture, turned.truth.centrePx, Look::Ink, "centre");
    }
}

// Noise and hole raggedness are both drawn from the seed, so the same seed must repeat the picture
// and the truth exactly.
TEST(TargetGenerator, SameSeedSamePictureOtherSeedOtherPicture)
{
    GeneratorOptions o;
    o.width = 1200;
    o.height = 1200;
    o.borderLeftPx = o.borderTopPx = -400;
    o.noiseSigma = 1.5;
    o.holeRaggednessMm = 0.1;
    const std::vector<HolePosition> holes = { polarHole(12, 40) };
    o.seed = 21;
    const GeneratedTarget a = generateTarget(airPistolFace(), holes, o);
    const GeneratedTarget b = generateTarget(airPistolFace(), holes, o);
    o.seed = 22;
    const GeneratedTarget c = generateTarget(airPistolFace(), holes, o);
    EXPECT_TRUE(a.picture == b.picture);
    EXPECT_EQ(toJson(a.truth), toJson(b.truth));
    // One changed seed (21 to 22) has to change at least one pixel.
    EXPECT_FALSE(a.picture == c.picture);
}

TEST(TargetGenerator, JpegRoundTripReturnsTheDecodedFile)
{
    GeneratorOptions o;
    o.width = o.height = 800;
    o.borderLeftPx = o.borderTopPx = -600;
    const GeneratedTarget plain = generateTarget(airPistolFace(), {}, o);
    o.jpegQuality = 70;
    const GeneratedTarget jpeg = generateTarget(airPistolFace(), {}, o);
    ASSERT_FALSE(jpeg.jpegBytes.empty());
    // With the default quality the generator produces no JPEG bytes at all.
    EXPECT_TRUE(plain.jpegBytes.empty());
    ASSERT_EQ(jpeg.picture.width(), 800);
    EXPECT_FALSE(jpeg.picture == plain.picture);
    long diff = 0;
    for (std::size_t i = 0; i < plain.picture.pixels().size(); ++i)
        diff
            += std::abs(Bitmap32::Intensity(plain.picture.pixels()[i]) - Bitmap32::Intensity(jpeg.picture.pixels()[i]));
    // The decoded file may differ from the uncompressed rendering by less than 3 intensity levels
    // per pixel on average; at 800 × 800 that is a total below 1 920 000.
    EXPECT_LT(double(diff) / double(plain.picture.pixels().size()), 3.0);
}

TEST(TargetGenerator, RefusesOptionsOutsideTheirRange)
{
    // Each case changes a single option of an otherwise default set, so the refusal can only come
    // from that option.
    const std::vector<std::pair<const char*, void (*)(GeneratorOptions&)>> cases = {
        { "turns", [](GeneratorOptions& o) { o.quarterTurns = 4; } },
        { "negative turns", [](GeneratorOptions& o) { o.quarterTurns = -1; } },
        { "size", [](GeneratorOptions& o) { o.width = 0; } },
        { "huge size", [](GeneratorOptions& o) { o.width = o.height = 29000; } },
        { "shift", [](GeneratorOptions& o) { o.shiftYMm = 10.5; } },
        { "skew", [](GeneratorOptions& o) { o.skewDegrees = std::nan(""); } },
        { "blur", [](GeneratorOptions& o) { o.blurSigmaPx = -1; } },
        { "jpeg", [](GeneratorOptions& o) { o.jpegQuality = 101; } },
        { "ink", [](GeneratorOptions& o) { o.levels.ink = 256; } },
    };
    for (const auto& [what, change] : cases) {
        GeneratorOptions o;
        change(o);
        // checkOptions must report the problem and generateTarget must throw invalid_argument for
        // it, so both paths enforce the same range.
        EXPECT_FALSE(checkOptions(airPistolFace(), {}, o).empty()) << what;
        EXPECT_THROW(generateTarget(airPistolFace(), {}, o), std::invalid_argument) << what;
    }
    // The hole at 86 mm lies beyond the card's 85 mm half-width, so the whole list is refused even
    // though its first hole is valid.
    const std::vector<HolePosition> offCard = { { 0, 0 }, { 86, 0 } };
    EXPECT_THROW(generateTarget(airPistolFace(), offCard, GeneratorOptions {}), std::invalid_argument);
}

} // namespace
} // namespace riq::testgen
