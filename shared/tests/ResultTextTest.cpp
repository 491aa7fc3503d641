#include "CommaText.h"
#include "NumericLocale.h"
#include "ResultText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace riq;

struct DirectionCase {
    int hx, hy;
    double distance, direction;
};

class HitDirection : public testing::TestWithParam<DirectionCase> {};

TEST_P(HitDirection, ZeroPointsUpAndTurnsClockwise)
{
    const auto& c = GetParam();
    auto hit = distanceAndDirection(100, 100, c.hx, c.hy, 300);
    EXPECT_NEAR(hit.distanceMm, c.distance, 1e-9);
    EXPECT_NEAR(hit.directionDeg, c.direction, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitDirection,
                         testing::Values(DirectionCase{100, 100, 0, 0}, DirectionCase{100, 70, 2.54, 0},
                                         DirectionCase{130, 100, 2.54, 90}, DirectionCase{100, 130, 2.54, 180},
                                         DirectionCase{70, 100, 2.54, 270}, DirectionCase{130, 70, 2.54 * std::sqrt(2), 45},
                                         DirectionCase{70, 130, 2.54 * std::sqrt(2), 225},
                                         DirectionCase{70, 70, 2.54 * std::sqrt(2), 315}));

TEST(ResultText, DistanceCorrectionAndExactCentre)
{
    auto hit = distanceAndDirection(10.5, 20.25, 40, 20, 300, 0.5);
    EXPECT_NEAR(hit.distanceMm, std::hypot(29.5, 0.25) / 300 * 25.4 - 0.5, 1e-12);
    EXPECT_NEAR(hit.directionDeg, 90 - std::atan2(0.25, 29.5) * 180 / M_PI, 1e-9); // a little above the right
}

TEST(ResultText, ItemsFollowTheLocale)
{
    {
        test::NumericLocale locale(test::germanLocale);
        const std::vector<std::string> items{"V 2.0", ncItem(612.35, 598.1), nhdItem({12.345, 270}), "OK"};
        EXPECT_EQ(items[1], "NC:612,35/598,1");
        EXPECT_EQ(joinCommaText(items), R"("V 2.0","NC:612,35/598,1","NHD:12,35A:270",OK)");
    }
    test::NumericLocale locale("C");
    EXPECT_EQ(joinCommaText(std::vector<std::string>{ncItem(612.35, 598.1)}), "NC:612.35/598.1");
}

TEST(ResultText, BufferNeverOverflows)
{
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    writeResultBuffer("Error: something long", buffer, 5);
    EXPECT_STREQ(buffer, "Error");
    EXPECT_EQ(buffer[6], 'x');
    writeResultBuffer("OK", buffer, 7);
    EXPECT_STREQ(buffer, "OK");
    writeResultBuffer("OK", nullptr, 7);
    writeResultBuffer("OK", buffer, -1);
    EXPECT_TRUE(endsWithOK("OK"));
    EXPECT_TRUE(endsWithOK("\"V 2.0\",OK"));
    EXPECT_FALSE(endsWithOK("Error: OK?"));
    const char command[] = {'c', 'm', 'd', ':'};
    EXPECT_EQ(readCommandBuffer(command, 4), "cmd:"); // no terminator within the length
}
