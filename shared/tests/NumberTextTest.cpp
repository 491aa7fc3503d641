/*
 * Tests number formatting and parsing under the C locale and a German numeric locale.
 * formatResultNumber rounds to at most two decimals and drops trailing zeros. FloatToStr writes up
 * to fifteen significant digits. StrToFloat and StrToInt reject text that is not wholly a number.
 * Each test::NumericLocale object sets the locale for the calls that follow it.
 */
#include "NumberText.h"
#include "NumericLocale.h"

#include <gtest/gtest.h>

using namespace riq;

// One value with its expected text under the C locale (point) and the German locale (comma);
// std::stod of the point text also gives the value StrToFloat must parse back.
struct FormatCase {
    double value;
    const char* point;
    const char* comma;
};

class NumberFormat : public testing::TestWithParam<FormatCase> { };

TEST_P(NumberFormat, ResultNumbersUnderBothLocales)
{
    const auto& c = GetParam();
    {
        test::NumericLocale locale("C");
        EXPECT_EQ(formatResultNumber(c.value), c.point);
        // value_or(-1) turns a failed parse into a visible mismatch; std::stod runs under C here,
        // so it reads the point text.
        EXPECT_EQ(StrToFloat(c.point).value_or(-1), std::stod(c.point));
    }
    {
        test::NumericLocale locale(test::germanLocale);
        EXPECT_EQ(decimalSeparator(), ',');
        EXPECT_EQ(formatResultNumber(c.value), c.comma);
        // std::stod follows the current locale, so the locale goes back to C to compute the
        // expected value, then to German again before StrToFloat reads the comma text.
        test::NumericLocale back("C");
        const double expected = std::stod(c.point);
        test::NumericLocale german(test::germanLocale);
        EXPECT_EQ(StrToFloat(c.comma).value_or(-1), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberFormat,
    testing::Values(FormatCase { 612.35, "612.35", "612,35" }, FormatCase { 598.1, "598.1", "598,1" },
        FormatCase { 300, "300", "300" }, FormatCase { 0, "0", "0" }, FormatCase { 0.004, "0", "0" },
        FormatCase { 0.006, "0.01", "0,01" }, FormatCase { 359.999, "360", "360" },
        FormatCase { 12.344999, "12.34", "12,34" }, FormatCase { 7.126, "7.13", "7,13" },
        FormatCase { 1234567.891, "1234567.89", "1234567,89" }));

TEST(NumberFormat, FloatToStrIsShortestWithFifteenDigits)
{
    test::NumericLocale locale("C");
    // As a double, 0.1 + 0.2 is 0.30000000000000004; fifteen digits round it to 0.3, and -0.0 is
    // written without its sign.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(FloatToStr(-2.5), "-2.5");
    EXPECT_EQ(FloatToStr(-0.0), "0");
    EXPECT_EQ(FloatToStr(1.0 / 3), "0.333333333333333");
}

TEST(NumberParse, OnlyTheLocaleSeparatorCounts)
{
    {
        test::NumericLocale locale(test::germanLocale);
        EXPECT_FALSE(StrToFloat("1.5"));
        EXPECT_EQ(StrToFloat(" -1,25 "), -1.25);
        EXPECT_EQ(StrToFloat("2,5E2"), 250);
    }
    test::NumericLocale locale("C");
    EXPECT_FALSE(StrToFloat("1,5"));
    for (const char* bad : { "", " ", "abc", "1.2.3", "inf", "nan", "1e999", "--1", ".", "1x" })
        EXPECT_FALSE(StrToFloat(bad)) << bad;
    EXPECT_EQ(StrToFloat(".5"), 0.5);
    EXPECT_EQ(StrToFloat("+3"), 3);
}

TEST(NumberParse, Integers)
{
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt("  -7"), -7);
    // A leading $ or 0x means hexadecimal; the accepted range is exactly a 32-bit int, and a
    // trailing blank fails though leading blanks pass.
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("0x10"), 16);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
    for (const char* bad : { "", "-", "$", "2147483648", "12 ", "1.0", "abc", "99999999999999999999" })
        EXPECT_FALSE(StrToInt(bad)) << bad;
}
