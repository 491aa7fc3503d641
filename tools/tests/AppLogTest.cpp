/*
 * Tests the plain application log beside the program. Each line is a "hh:nn ss dd.mm.yyyy" stamp
 * followed directly by the message. Errors are swallowed. A log over 10000 bytes shrinks to its
 * last 5000, and a leftover ".tmp" file takes the log's place.
 */
#include "AppLog.h"
#include "LoggingFixture.h"

#include <gtest/gtest.h>

namespace riq::test {
namespace {

using AppLogTest = LoggingFixture;

// Whether the line is the time stamp "hh:nn ss dd.mm.yyyy" immediately followed by message.
bool stampedLine(std::string_view line, std::string_view message)
{
    // A '0' marks a position that must be a digit; every other character must match exactly, so
    // "10:11 05 12.12.2026erste" passes for "erste".
    constexpr std::string_view shape = "00:00 00 00.00.0000";
    if (line.size() != shape.size() + message.size() || line.substr(shape.size()) != message)
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (shape[i] == '0' ? !digit : line[i] != shape[i])
            return false;
    }
    return true;
}

TEST_F(AppLogTest, AppendsTimeStampedLinesBesideTheProgram)
{
    EXPECT_EQ(LogFname(), withSuffix(".log"));
    Logamsg("erste");
    const std::vector<std::string> lines = { "zwei", "drei" };
    LogStrings(lines);

    const std::string log = readFile(withSuffix(".log"));
    const std::string_view text = log;
    // The stamp is 19 characters.
    constexpr size_t stamp = std::string_view("00:00 00 00.00.0000").size();
    // Three lines of 19 stamp characters each plus "erste\nzwei\ndrei\n" (17) make 74 bytes.
    ASSERT_EQ(log.size(), 3 * stamp + std::string_view("erste\nzwei\ndrei\n").size()) << log;
    EXPECT_TRUE(stampedLine(text.substr(0, stamp + 5), "erste")) << log;
    EXPECT_EQ(text[stamp + 5], '\n');
    // The first line takes stamp + 5 characters and a '\n', so the second starts at stamp + 6 (25)
    // and the third at 2 * stamp + 11 (49).
    EXPECT_TRUE(stampedLine(text.substr(stamp + 6, stamp + 4), "zwei")) << log;
    EXPECT_TRUE(stampedLine(text.substr(2 * stamp + 11, stamp + 4), "drei")) << log;
    EXPECT_TRUE(log.ends_with("drei\n"));
}

TEST_F(AppLogTest, LoggedExceptionWritesItsMessage)
{
    EXPECT_THROW(throw applog::ELoggedException("Scheibe schon in Serie"), std::runtime_error);
    EXPECT_TRUE(readFile(withSuffix(".log")).ends_with("Scheibe schon in Serie\n"));
}

TEST_F(AppLogTest, SwallowsErrors)
{
    // A directory at the log's path makes every write fail; DeleteAppLog then reports false and
    // leaves it in place.
    std::filesystem::create_directory(withSuffix(".log"));
    EXPECT_NO_THROW(Logamsg("verloren"));
    EXPECT_NO_THROW(ShrinkAppLog());
    EXPECT_FALSE(DeleteAppLog());
    EXPECT_TRUE(std::filesystem::is_directory(withSuffix(".log")));
}

struct ShrinkCase {
    size_t size;
    size_t kept;
};
void PrintTo(const ShrinkCase& c, std::ostream* os)
{
    *os << c.size << " bytes";
}

class AppLogShrink : public AppLogTest, public ::testing::WithParamInterface<ShrinkCase> { };

TEST_P(AppLogShrink, KeepsTheLast5000BytesOfALogOver10000)
{
    std::string content;
    for (size_t i = 0; content.size() < GetParam().size; ++i)
        content += "Zeile " + std::to_string(i) + "\n";
    // Cutting to size ends the content mid-line, so the kept tail is compared byte for byte rather
    // than by whole lines.
    content.resize(GetParam().size);
    writeFile(withSuffix(".log"), content);

    ShrinkAppLog();

    EXPECT_EQ(readFile(withSuffix(".log")), content.substr(content.size() - GetParam().kept));
    EXPECT_FALSE(std::filesystem::exists(withSuffix(".tmp")));
}

// 10000 bytes are kept whole while 10001 drop to 5000; an empty log stays empty.
INSTANTIATE_TEST_SUITE_P(Sizes, AppLogShrink,
    ::testing::Values(
        ShrinkCase { 0, 0 }, ShrinkCase { 10000, 10000 }, ShrinkCase { 10001, 5000 }, ShrinkCase { 250000, 5000 }));

// A ".tmp" file from an earlier run replaces the log even below the limit, and still becomes the
// log when no log exists.
TEST_F(AppLogTest, ALeftoverTmpReplacesTheLog)
{
    writeFile(withSuffix(".log"), "alt\n");
    writeFile(withSuffix(".tmp"), "vom letzten Lauf\n");
    ShrinkAppLog();
    EXPECT_EQ(readFile(withSuffix(".log")), "vom letzten Lauf\n");
    EXPECT_FALSE(std::filesystem::exists(withSuffix(".tmp")));

    writeFile(withSuffix(".tmp"), "ohne Log\n");
    ASSERT_TRUE(DeleteAppLog());
    ShrinkAppLog();
    EXPECT_EQ(readFile(withSuffix(".log")), "ohne Log\n");
}

// With neither log nor ".tmp", shrinking creates nothing and deleting reports success.
TEST_F(AppLogTest, NothingToShrinkWithoutALog)
{
    ShrinkAppLog();
    EXPECT_FALSE(std::filesystem::exists(withSuffix(".log")));
    EXPECT_TRUE(DeleteAppLog());
}

} // namespace
} // namespace riq::test
