/*
 * Tests the file drain. Each message is appended as one CRLF-ended line to a day file,
 * yyyymmdd.log, inside a folder named after the executable plus ".log.d", and that folder and any
 * missing parents are made on demand. A day file over the size limit is cut to its last limit/2
 * bytes under a two-line header before the new line goes in. A folder that cannot be made must not
 * throw. The fixed clock pins the day to 20261212, and useLimit sets the limit through the global
 * PrgEnv; without it the default of 100000 applies.
 */
#include "TFileLogger.h"
#include "LoggingFixture.h"

#include <gtest/gtest.h>

namespace riq::test {
namespace {

class TFileLoggerTest : public LoggingFixture {
protected:
    // The program environment with the given log file limit in the program's ini file.
    void useLimit(int limit)
    {
        // The limit reaches the logger only through the ini beside the executable, read by a fresh
        // TPrgEnv stored in the global PrgEnv, which the fixture's teardown clears again.
        writeFile(withSuffix(".ini"), "[Logging]\r\nMaxLogfileSize=" + std::to_string(limit) + "\r\n");
        PrgEnv = std::make_unique<TPrgEnv>(exe(), std::vector<std::string> { "prog" });
        ASSERT_EQ(PrgEnv->GetMaxLogfileSize(), limit);
    }
    std::filesystem::path dayFile() const { return withSuffix(".log.d") / "20261212.log"; }
};

TEST_F(TFileLoggerTest, WritesOneCrLfLineIntoTheDayFileOfTheLogFolder)
{
    TFileLogger drain(fixedClock());
    EXPECT_EQ(TFileLogger::LogFolder(), withSuffix(".log.d"));
    EXPECT_EQ(drain.CurrentLogFile(), dayFile());
    EXPECT_TRUE(std::filesystem::is_directory(withSuffix(".log.d")));

    drain.LogMsg(3, "erste", nullptr, nullptr);
    drain.LogMsg("zweite", nullptr, nullptr);

    EXPECT_EQ(readFile(dayFile()), "erste\r\nzweite\r\n");
}

TEST_F(TFileLoggerTest, CreatesMissingParentsOfTheLogFolder)
{
    const auto nested = folder() / "a" / "b" / "prog";
    setExecutablePathForTesting(nested);
    TFileLogger drain(fixedClock());
    drain.LogMsg("x", nullptr, nullptr);
    EXPECT_EQ(readFile(nested.string() + ".log.d/20261212.log"), "x\r\n");
}

struct ShrinkCase {
    int limit;
    int size;
    bool shrinks;
};
void PrintTo(const ShrinkCase& c, std::ostream* os)
{
    *os << "limit " << c.limit << ", " << c.size << " bytes";
}

class TFileLoggerShrink : public TFileLoggerTest, public ::testing::WithParamInterface<ShrinkCase> { };

TEST_P(TFileLoggerShrink, KeepsTheLastHalfWhenTheFileIsOverTheLimit)
{
    const auto [limit, size, shrinks] = GetParam();
    useLimit(limit);
    std::string content;
    // Cycles a..z so that a kept tail taken from the wrong offset shows up as a mismatch.
    for (int i = 0; static_cast<int>(content.size()) < size; ++i)
        content += static_cast<char>('a' + i % 26);
    std::filesystem::create_directories(dayFile().parent_path());
    writeFile(dayFile(), content);

    TFileLogger(fixedClock()).LogMsg("neu", nullptr, nullptr);

    const std::string expected = shrinks
        ? "logile exceeds maxsize:" + std::to_string(limit) + "\r\nshrinktime:12.12.2026 10:11 ...\r\n"
            + content.substr(content.size() - static_cast<size_t>(limit / 2)) + "neu\r\n"
        : content + "neu\r\n";
    EXPECT_EQ(readFile(dayFile()), expected);
    // Shrinking must leave no "20261212bkp" file behind in the log folder.
    EXPECT_FALSE(std::filesystem::exists(dayFile().parent_path() / "20261212bkp"));
}

// The file shrinks only when its size is strictly above the limit: 100 bytes at limit 100 stay,
// while 101 bytes are cut to the last 50. At limit 101 the kept part is also 50 bytes, because
// limit / 2 truncates.
INSTANTIATE_TEST_SUITE_P(Limits, TFileLoggerShrink,
    ::testing::Values(ShrinkCase { 100, 100, false }, ShrinkCase { 100, 101, true }, ShrinkCase { 101, 102, true },
        ShrinkCase { 100, 1000, true }));

// With PrgEnv null the limit is 100000, so 100001 bytes are cut to their last 50000.
TEST_F(TFileLoggerTest, ShrinksWithTheDefaultLimitWithoutEnvironment)
{
    ASSERT_EQ(PrgEnv, nullptr);
    std::filesystem::create_directories(dayFile().parent_path());
    writeFile(dayFile(), std::string(100001, 'x'));

    TFileLogger(fixedClock()).LogMsg("neu", nullptr, nullptr);

    const std::string log = readFile(dayFile());
    EXPECT_TRUE(log.starts_with("logile exceeds maxsize:100000\r\n"));
    EXPECT_TRUE(log.ends_with(std::string(50000, 'x') + "neu\r\n"));
}

TEST_F(TFileLoggerTest, SwallowsErrorsWhenTheFolderCannotBeMade)
{
    // A plain file sits where the folder belongs, so making the folder fails; logging must swallow
    // that and leave the file unchanged.
    writeFile(withSuffix(".log.d"), "a file where the folder belongs");
    TFileLogger drain(fixedClock());
    EXPECT_NO_THROW(drain.LogMsg(0, "verloren", nullptr, nullptr));
    EXPECT_EQ(readFile(withSuffix(".log.d")), "a file where the folder belongs");
}

} // namespace
} // namespace riq::test
