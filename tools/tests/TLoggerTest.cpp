/*
 * Tests the central logger. A message passes only when its level is at most the threshold. A
 * passing message is wrapped into one LogMsg line carrying the program name, level, date, PC and
 * user, and that line goes to each registered drain in registration order. The unwrapped text is
 * kept for RawMsg. RecordingDrain stores every call it receives, so the tests can check level,
 * line, logger and sender. Further tests cover doLog and ELoggedException with and without the
 * global MainLogger, and check that TStandardLogDrain accepts any call.
 */
#include "TLogger.h"
#include "LoggingFixture.h"
#include "TPrgEnv.h"
#include "TStandardLogDrain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace riq::test {
namespace {

// Remembers what the logger hands over.
class RecordingDrain : public ILoggerDrain {
public:
    struct Entry {
        int level;
        std::string line;
        TLogger* logger;
        const void* sender;
    };
    void LogMsg(std::string_view Msg, TLogger* Logger, const void* Sender) override
    {
        // The overload without a level records -1, so a test can tell which of the two overloads
        // the logger called.
        entries.push_back({ -1, std::string(Msg), Logger, Sender });
    }
    void LogMsg(int Level, std::string_view Msg, TLogger* Logger, const void* Sender) override
    {
        entries.push_back({ Level, std::string(Msg), Logger, Sender });
    }
    std::vector<Entry> entries;
};

struct ThresholdCase {
    int threshold;
    int level;
    bool passes;
};
void PrintTo(const ThresholdCase& c, std::ostream* os)
{
    *os << "threshold " << c.threshold << ", level " << c.level;
}

class TLoggerThreshold : public LoggingFixture, public ::testing::WithParamInterface<ThresholdCase> { };

TEST_P(TLoggerThreshold, KeepsLevelsUpToTheThreshold)
{
    const auto [threshold, level, passes] = GetParam();
    TLogger logger;
    logger.SetLogLeverl(threshold);
    auto drain = std::make_shared<RecordingDrain>();
    logger.RegisterDrain(drain);

    logger.LogMsg(level, "nachricht", nullptr);

    EXPECT_EQ(drain->entries.size(), passes ? 1u : 0u);
    // RawMsg stays empty for a filtered message, so the raw text is taken only once a message
    // passes the threshold.
    EXPECT_EQ(logger.RawMsg(), passes ? "nachricht" : "");
}

// Examples: threshold 7 lets level 7 through but drops 8; threshold 0 keeps only level 0.
INSTANTIATE_TEST_SUITE_P(Levels, TLoggerThreshold,
    ::testing::Values(ThresholdCase { 0, 0, true }, ThresholdCase { 0, 1, false }, ThresholdCase { 7, 0, true },
        ThresholdCase { 7, 7, true }, ThresholdCase { 7, 8, false }, ThresholdCase { 10, 10, true },
        ThresholdCase { 3, 4, false }));

using TLoggerTest = LoggingFixture;

TEST_F(TLoggerTest, WrapsTheMessageInOneLogMsgLine)
{
    TLogger logger(fixedClock());
    logger.SetLogLeverl(7);
    auto drain = std::make_shared<RecordingDrain>();
    logger.RegisterDrain(drain);
    const int sender = 0;

    logger.LogMsg(3, "Scan \"fertig\" <b>", &sender);

    ASSERT_EQ(drain->entries.size(), 1u);
    const auto& entry = drain->entries[0];
    EXPECT_EQ(entry.level, 3);
    EXPECT_EQ(entry.logger, &logger);
    EXPECT_EQ(entry.sender, &sender);
    // The text goes in unescaped, so quotes and "<b>" appear as given. The date reads dd.mm.yyyy
    // hh:nn ss, with a space before the seconds, and Prog is the executable's file name.
    const std::string expected = "<LogMsg Prog=\"prog\" Level=\"3\" date=\"12.12.2026 10:11 05\" PC=\""
        + TPrgEnv::PCName() + "\" user=\"" + TPrgEnv::WinUser() + "\">Scan \"fertig\" <b></LogMsg>";
    EXPECT_EQ(entry.line, expected);
    EXPECT_EQ(logger.RawMsg(), "Scan \"fertig\" <b>");
}

TEST_F(TLoggerTest, LogUsesLevelZeroAndTheDrainsInRegistrationOrder)
{
    TLogger logger;
    auto first = std::make_shared<RecordingDrain>();
    auto second = std::make_shared<RecordingDrain>();
    logger.RegisterDrain(first);
    logger.RegisterDrain(second);
    // A second registration of the same drain and a null drain are both ignored, which leaves
    // exactly two drains.
    logger.RegisterDrain(first);
    logger.RegisterDrain(nullptr);

    ASSERT_EQ(logger.Drains().size(), 2u);
    EXPECT_EQ(logger.Drains()[0], first);
    EXPECT_EQ(logger.Drains()[1], second);

    logger.Log("hallo");
    ASSERT_EQ(first->entries.size(), 1u);
    ASSERT_EQ(second->entries.size(), 1u);
    // Log sends its message through the level overload with level 0 and no sender.
    EXPECT_EQ(first->entries[0].level, 0);
    EXPECT_EQ(first->entries[0].sender, nullptr);
}

TEST_F(TLoggerTest, HoldsItsDrainsAlive)
{
    std::weak_ptr<RecordingDrain> watch;
    {
        TLogger logger;
        auto drain = std::make_shared<RecordingDrain>();
        watch = drain;
        logger.RegisterDrain(std::move(drain));
        EXPECT_FALSE(watch.expired());
    }
    // The logger shares ownership of its drains, and that ownership ends when the logger is
    // destroyed.
    EXPECT_TRUE(watch.expired());
}

TEST_F(TLoggerTest, DoLogAndLoggedExceptionWithoutAndWithMainLogger)
{
    ASSERT_EQ(MainLogger, nullptr);
    EXPECT_NO_THROW(doLog("ohne Logger"));
    // Without MainLogger, both calls must work and simply log nothing.
    EXPECT_THROW(throw ELoggedException("ohne Logger"), ELoggedException);

    LoggerInitialization({ "prog" });
    ASSERT_NE(MainLogger, nullptr);
    auto drain = std::make_shared<RecordingDrain>();
    MainLogger->RegisterDrain(drain);

    doLog("eins");
    try {
        throw ELoggedException("kaputt");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "kaputt");
    }
    // The two entries come from doLog and from constructing the exception, which logs its text
    // with the prefix "Exception:".
    ASSERT_EQ(drain->entries.size(), 2u);
    EXPECT_EQ(MainLogger->RawMsg(), "Exception:kaputt");
    EXPECT_NE(drain->entries[0].line.find(">eins</LogMsg>"), std::string::npos);
}

TEST(TStandardLogDrain, AcceptsEverything)
{
    TStandardLogDrain drain;
    EXPECT_NO_THROW(drain.LogMsg("x", nullptr, nullptr));
    EXPECT_NO_THROW(drain.LogMsg(99, "x", nullptr, nullptr));
}

} // namespace
} // namespace riq::test
