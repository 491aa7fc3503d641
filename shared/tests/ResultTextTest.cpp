/*
 * Tests the result text exchanged between modules. distanceAndDirection turns a centre and a hit
 * in pixels into millimetres and degrees. ncItem and nhdItem write items whose numbers follow the
 * numeric locale, and joinCommaText joins the items. readResultText parses the joined text back
 * into ResultItems and throws ResultItemError for a bad item. The buffer helpers copy text into
 * and out of fixed-size C buffers.
 */
#include "ResultText.h"
#include "CommaText.h"
#include "NumberText.h"
#include "NumericLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace riq;

// A hit in pixels, measured against a centre at (100, 100) at 300 dpi, with its expected distance
// in millimetres and direction in degrees.
struct DirectionCase {
    int hx, hy;
    double distance, direction;
};

class HitDirection : public testing::TestWithParam<DirectionCase> { };

TEST_P(HitDirection, ZeroPointsUpAndTurnsClockwise)
{
    const auto& c = GetParam();
    // 30 pixels at 300 dpi are 0.1 inch, or 2.54 mm; smaller y is higher, so (100, 70) lies
    // straight above the centre at direction 0.
    auto hit = distanceAndDirection(100, 100, c.hx, c.hy, 300);
    EXPECT_NEAR(hit.distanceMm, c.distance, 1e-9);
    EXPECT_NEAR(hit.directionDeg, c.direction, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitDirection,
    testing::Values(DirectionCase { 100, 100, 0, 0 }, DirectionCase { 100, 70, 2.54, 0 },
        DirectionCase { 130, 100, 2.54, 90 }, DirectionCase { 100, 130, 2.54, 180 },
        DirectionCase { 70, 100, 2.54, 270 }, DirectionCase { 130, 70, 2.54 * std::sqrt(2), 45 },
        DirectionCase { 70, 130, 2.54 * std::sqrt(2), 225 }, DirectionCase { 70, 70, 2.54 * std::sqrt(2), 315 }));

TEST(ResultText, DistanceCorrectionAndExactCentre)
{
    // The last argument is subtracted from the distance. The hit lies 29.5 px right and 0.25 px
    // above the centre, giving hypot(29.5, 0.25) / 300 * 25.4 − 0.5 mm and a direction just under
    // 90.
    auto hit = distanceAndDirection(10.5, 20.25, 40, 20, 300, 0.5);
    EXPECT_NEAR(hit.distanceMm, std::hypot(29.5, 0.25) / 300 * 25.4 - 0.5, 1e-12);
    EXPECT_NEAR(hit.directionDeg, 90 - std::atan2(0.25, 29.5) * 180 / M_PI, 1e-9); // a little above the right
}

TEST(ResultText, ItemsFollowTheLocale)
{
    {
        test::NumericLocale locale(test::germanLocale);
        // nhdItem rounds 12.345 to 12,35 under the German locale.
        const std::vector<std::string> items { "V 2.0", ncItem(612.35, 598.1), nhdItem({ 12.345, 270 }), "OK" };
        EXPECT_EQ(items[1], "NC:612,35/598,1");
        // Items holding a comma or a blank are quoted, and OK stays bare.
        EXPECT_EQ(joinCommaText(items), R"("V 2.0","NC:612,35/598,1","NHD:12,35A:270",OK)");
    }
    test::NumericLocale locale("C");
    // Under C the NC item holds no comma, so it is left unquoted.
    EXPECT_EQ(joinCommaText(std::vector<std::string> { ncItem(612.35, 598.1) }), "NC:612.35/598.1");
}

TEST(ResultText, BufferNeverOverflows)
{
    // Filled with x to show how far each write reaches: a length of 5 keeps five characters and
    // puts the terminator at index 5, so index 6 stays untouched.
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    writeResultBuffer("Error: something long", buffer, 5);
    EXPECT_STREQ(buffer, "Error");
    EXPECT_EQ(buffer[6], 'x');
    writeResultBuffer("OK", buffer, 7);
    EXPECT_STREQ(buffer, "OK");
    // A null buffer or a negative length must be accepted without a crash.
    writeResultBuffer("OK", nullptr, 7);
    writeResultBuffer("OK", buffer, -1);
    EXPECT_TRUE(endsWithOK("OK"));
    EXPECT_TRUE(endsWithOK("\"V 2.0\",OK"));
    EXPECT_FALSE(endsWithOK("Error: OK?"));
    const char command[] = { 'c', 'm', 'd', ':' };
    EXPECT_EQ(readCommandBuffer(command, 4), "cmd:"); // no terminator within the length
}

// ---- reading ----

class ResultReading : public testing::TestWithParam<const char*> {
protected:
    // The locale comes from the test parameter, so it is made in SetUp and ended in TearDown; the
    // optional holds it in between.
    void SetUp() override { m_locale.emplace(GetParam()); }
    void TearDown() override { m_locale.reset(); }

private:
    std::optional<test::NumericLocale> m_locale;
};

TEST_P(ResultReading, ReadsBackWhatTheModulesWrite)
{
    // The polar hit is computed from the exact centre, so the NHD item read back can be compared
    // with it.
    const PolarHit first = distanceAndDirection(612.35, 598.1, 640, 480, 300);
    // The items include a W item and an unknown item, which is skipped without error. The second
    // hit carries a comment with a comma, so it only survives if joining and reading handle the
    // quotes.
    const std::vector<std::string> items { "V 2.0", "dpi:300", "Center:612/598", "Versatz:944/-3", "Hit:1=640/480",
        "Hit:2=612/598C:am Rand, knapp", ncItem(612.35, 598.1), nhdItem(first), nhdItem({ 0, 0 }), "OK",
        "W:" + FloatToStr(-1.25), "Unbekannt:1" };
    const ResultItems r = readResultText(joinCommaText(items));

    EXPECT_EQ(r.form, ResultForm::V20);
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.resolution, 300);
    EXPECT_EQ(r.centre, (TPoint { 612, 598 }));
    EXPECT_EQ(r.offset, (TPoint { 944, -3 }));
    ASSERT_EQ(r.hits.size(), 2u);
    EXPECT_EQ(r.hits[0].position, (TPoint { 640, 480 }));
    EXPECT_EQ(r.hits[0].comment, "");
    EXPECT_EQ(r.hits[1].position, (TPoint { 612, 598 }));
    EXPECT_EQ(r.hits[1].comment, "am Rand, knapp");
    ASSERT_TRUE(r.exactCentre);
    EXPECT_DOUBLE_EQ(r.exactCentre->x, 612.35);
    EXPECT_DOUBLE_EQ(r.exactCentre->y, 598.1);
    ASSERT_EQ(r.polarHits.size(), 2u);
    // the writer rounds to hundredths
    EXPECT_NEAR(r.polarHits[0].distanceMm, first.distanceMm, 0.005 + 1e-12);
    EXPECT_NEAR(r.polarHits[0].directionDeg, first.directionDeg, 0.005 + 1e-12);
    // nhdItem({0, 0}) reads back as exact zeros.
    EXPECT_EQ(r.polarHits[1].distanceMm, 0);
    EXPECT_EQ(r.polarHits[1].directionDeg, 0);
    EXPECT_EQ(r.stripAngle, -1.25);
    EXPECT_TRUE(r.ok);
}

TEST_P(ResultReading, NumbersFollowTheLocaleOnly)
{
    // The input is chosen to match the current locale's separator, so one test covers both
    // locales. In the NHD check, only the first ten characters (123.456789) are read, and the
    // trailing 01 is dropped.
    const bool comma = decimalSeparator() == ',';
    EXPECT_DOUBLE_EQ(readExactCentreItem(comma ? "NC:1,5/2" : "NC:1.5/2")->x, 1.5);
    // The other locale's separator is no number here.
    EXPECT_THROW(readExactCentreItem(comma ? "NC:1.5/2" : "NC:1,5/2"), ResultItemError);
    // The direction is read from ten characters at most.
    EXPECT_DOUBLE_EQ(readPolarHitItem(comma ? "NHD:1A:123,45678901" : "NHD:1A:123.45678901")->directionDeg, 123.456789);
}

INSTANTIATE_TEST_SUITE_P(Locales, ResultReading, testing::Values("C", test::germanLocale));

TEST(ResultText, FormsAndFailures)
{
    test::NumericLocale locale("C");
    // A text without a version item reads as the Plain form.
    const ResultItems centreOnly = readResultText("dpi:300,Center:290/291,Versatz:0/0,OK");
    EXPECT_EQ(centreOnly.form, ResultForm::Plain);
    EXPECT_EQ(centreOnly.resolution, 300);
    EXPECT_EQ(centreOnly.centre, (TPoint { 290, 291 }));
    EXPECT_TRUE(centreOnly.hits.empty());
    EXPECT_TRUE(centreOnly.polarHits.empty());
    EXPECT_TRUE(centreOnly.ok);

    // Neither another machine's items nor a failure's are read, so neither throws.
    const ResultItems rm = readResultText("\"RM III result\",Hit:x,NHD:y");
    EXPECT_EQ(rm.form, ResultForm::RMIII);
    EXPECT_TRUE(rm.hits.empty());
    for (const char* text : { "Error: timeout", "\"V 2.0\",NHD:xA:1,Error:kaputt,OK" }) {
        // Any Error item marks the text as failed and keeps the whole text as the error. The
        // malformed NHD item before it does not throw, and a trailing OK still leaves ok false.
        const ResultItems failed = readResultText(text);
        EXPECT_TRUE(failed.failed()) << text;
        EXPECT_EQ(failed.error, text);
        EXPECT_TRUE(failed.polarHits.empty());
        EXPECT_FALSE(failed.ok);
    }
    // reportsError matches Error: in that case only, so a lower-case error: is no failure.
    EXPECT_TRUE(reportsError("x,Error:"));
    EXPECT_FALSE(reportsError("error: klein"));

    // Empty text is neither a failure nor OK, and it has no resolution.
    const ResultItems empty = readResultText("");
    EXPECT_FALSE(empty.failed());
    EXPECT_FALSE(empty.ok);
    EXPECT_FALSE(empty.resolution);

    // Each reader takes only its own kind.
    EXPECT_FALSE(readPolarHitItem("Hit:1=2/3"));
    EXPECT_FALSE(readHitItem("NHD:1A:2"));
    EXPECT_FALSE(readExactCentreItem("Center:1/2"));
    EXPECT_FALSE(readCentreItem("NC:1/2"));
    EXPECT_FALSE(readResolutionItem("V 2.0"));
}

// An item that makes readResultText throw, the part of it that did not convert, and the reason
// expected.
struct BadItem {
    const char* item;
    const char* value;
    ResultItemError::Problem problem;
};

class BadResultItem : public testing::TestWithParam<BadItem> { };

TEST_P(BadResultItem, NamesTheItemAndWhatDidNotConvert)
{
    test::NumericLocale locale("C");
    const BadItem& c = GetParam();
    try {
        // The bad item follows a valid NHD item and precedes OK, so the reader must reach it;
        // getting to ADD_FAILURE means it was accepted.
        readResultText(joinCommaText(std::vector<std::string> { "V 2.0", nhdItem({ 1, 2 }), c.item, "OK" }));
        ADD_FAILURE() << c.item;
    } catch (const ResultItemError& e) {
        EXPECT_EQ(e.item(), c.item);
        EXPECT_EQ(e.value(), c.value);
        EXPECT_EQ(e.problem(), c.problem);
        EXPECT_NE(std::string(e.what()).find(std::string("Auswertungsergebnis: ") + c.item + " ('" + c.value + "'"),
            std::string::npos)
            << e.what();
    }
}

using P = ResultItemError::Problem;
// The reported value is the part that failed. For Center:600 and Hit:3=1/C:x it is empty because
// the second coordinate is missing. For NC:12 and NHD:8 it is the whole rest, because no separator
// follows.
INSTANTIATE_TEST_SUITE_P(Items, BadResultItem,
    testing::Values(BadItem { "dpi:abc", "abc", P::NotAnInteger }, BadItem { "dpi:0", "0", P::BadResolution },
        BadItem { "Center:600/5oo", "5oo", P::NotAnInteger }, BadItem { "Center:600", "", P::NotAnInteger },
        BadItem { "Versatz:x/0", "x", P::NotAnInteger }, BadItem { "Hit:1=640", "640", P::NotAnInteger },
        BadItem { "Hit:2=6x0/480", "6x0", P::NotAnInteger }, BadItem { "Hit:3=1/C:x", "", P::NotAnInteger },
        BadItem { "NC:abc/1", "abc", P::NotANumber }, BadItem { "NC:12", "12", P::NotANumber },
        BadItem { "NHD:xA:90", "x", P::NotANumber }, BadItem { "NHD:8A:", "", P::NotANumber },
        BadItem { "NHD:8", "8", P::NotANumber }, BadItem { "NHD:xA:y", "y", P::NotANumber },
        BadItem { "W:schief", "schief", P::NotANumber }));

TEST(ResultText, MessageOfABadItem)
{
    // The text in parentheses names what the value should have been: an integer, a floating-point
    // number, or a resolution.
    EXPECT_STREQ(ResultItemError("Hit:2=6x0/480", "6x0", P::NotAnInteger).what(),
        "Ungültiger Eintrag im Auswertungsergebnis: Hit:2=6x0/480 ('6x0' ist kein gültiger Integerwert)");
    EXPECT_STREQ(ResultItemError("NHD:8", "8", P::NotANumber).what(),
        "Ungültiger Eintrag im Auswertungsergebnis: NHD:8 ('8' ist kein gültiger Gleitkommawert)");
    EXPECT_STREQ(ResultItemError("dpi:0", "0", P::BadResolution).what(),
        "Ungültiger Eintrag im Auswertungsergebnis: dpi:0 ('0' ist keine gültige Auflösung)");
}
