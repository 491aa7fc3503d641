#include "GeneratorProbes.h"
#include "TargetGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace riq::testgen {
namespace {

using Pattern = std::vector<std::string>;

Pattern turnedClockwise(const Pattern& p)
{
    const int w = int(p.front().size()), h = int(p.size());
    Pattern out(std::size_t(w), std::string(std::size_t(h), '.'));
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x)
            out[std::size_t(y)][std::size_t(x)] = p[std::size_t(h - 1 - x)][std::size_t(y)];
    return out;
}

struct Match {
    int hits = -1;
    double centreX = 0, centreY = 0;
};

// The search the evaluation runs: a 126 × 126 box around a place, binarised at intensity 180,
// the pattern tried at every position, the position with the most equal pixels wins.
Match bestMatch(const Bitmap32& b, FloatPoint place, const Pattern& p)
{
    const int bx = int(std::lround(place.x)) - 63, by = int(std::lround(place.y)) - 63;
    std::vector<std::string> box(126, std::string(126, '.'));
    for (int y = 0; y < 126; ++y)
        for (int x = 0; x < 126; ++x)
            if (Bitmap32::Intensity(b.pixel(bx + x, by + y, 0xFFFFFFFF)) < 180)
                box[std::size_t(y)][std::size_t(x)] = 'X';
    const int w = int(p.front().size()), h = int(p.size());
    Match best;
    for (int y = 0; y + h <= 126; ++y)
        for (int x = 0; x + w <= 126; ++x) {
            int hits = 0;
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    hits += box[std::size_t(y + j)][std::size_t(x + i)] == p[std::size_t(j)][std::size_t(i)];
            if (hits > best.hits)
                best = { hits, bx + x + w / 2.0, by + y + h / 2.0 };
        }
    return best;
}

class OcrDigit : public ::testing::TestWithParam<int> { };

// The "2" sits pixel-exact at 775 pixels left of, right of, above and below the centre, and
// turns with the picture.
TEST_P(OcrDigit, PrintedPixelExactAtTheFourPlaces)
{
    const int turns = GetParam();
    GeneratorOptions o;
    o.quarterTurns = turns;
    o.noiseSigma = turns ? 2.0 : 0.0; // noise never reaches the binarisation threshold
    o.seed = 3;
    const GeneratedTarget t = generateTarget(airPistolFace(), {}, o);

    Pattern pattern(airPistolFace().ocrDigitPattern.begin(), airPistolFace().ocrDigitPattern.end());
    for (int i = 0; i < turns; ++i)
        pattern = turnedClockwise(pattern);
    const int cells = int(pattern.size() * pattern.front().size());
    ASSERT_EQ(cells, 27 * 42);
    const double d = 775 / probe::PxPerMm;
    const double places[4][2] = { { -d, 0 }, { d, 0 }, { 0, -d }, { 0, d } };
    for (const auto& place : places) {
        const FloatPoint at = probe::cardToPicture(t.truth, place[0], place[1]);
        SCOPED_TRACE("place " + std::to_string(at.x) + ", " + std::to_string(at.y));
        const Match m = bestMatch(t.picture, at, pattern);
        EXPECT_EQ(m.hits, cells);
        EXPECT_LE(std::abs(m.centreX - at.x), 1.0);
        EXPECT_LE(std::abs(m.centreY - at.y), 1.0);
    }
    if (turns == 0) {
        // Without noise the digit's pixels carry the ink and paper levels exactly.
        const FloatPoint left = probe::cardToPicture(t.truth, -d, 0);
        const int x0 = int(std::lround(left.x - 13.5)), y0 = int(std::lround(left.y - 21));
        for (int j = 0; j < 42; ++j)
            for (int i = 0; i < 27; ++i)
                ASSERT_EQ(Bitmap32::Intensity(t.picture.pixel(x0 + i, y0 + j)),
                    pattern[std::size_t(j)][std::size_t(i)] == 'X' ? o.levels.ink : o.levels.paper)
                    << i << ", " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(QuarterTurns, OcrDigit, ::testing::Values(0, 1, 2, 3));

TEST(OcrDigitBoxes, OtherRingNumbersStayOutOfTheSearchBoxes)
{
    // The search boxes (126 pixels, widened by 8 pixels on each side for a centre found a
    // little off) look the same whether the other ring numbers are printed or not.
    GeneratorOptions o;
    const GeneratedTarget with = generateTarget(airPistolFace(), {}, o);
    o.strokeNumbers = false;
    const GeneratedTarget without = generateTarget(airPistolFace(), {}, o);
    EXPECT_FALSE(with.picture == without.picture);
    const double d = 775 / probe::PxPerMm;
    const double places[4][2] = { { -d, 0 }, { d, 0 }, { 0, -d }, { 0, d } };
    for (const auto& place : places) {
        const FloatPoint at = probe::cardToPicture(with.truth, place[0], place[1]);
        const int x0 = int(std::lround(at.x)) - 71, y0 = int(std::lround(at.y)) - 71;
        int differing = 0;
        for (int y = y0; y < y0 + 142; ++y)
            for (int x = x0; x < x0 + 142; ++x)
                differing += with.picture.pixel(x, y) != without.picture.pixel(x, y);
        EXPECT_EQ(differing, 0) << at.x << ", " << at.y;
    }
}

} // namespace
} // namespace riq::testgen
