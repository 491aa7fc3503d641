/*
 * Checks extractMsg against a table of lines and then TSysLogClient end to end. A recording
 * library, copied into the fixture's program folder as "syslog.so", appends one line per call to
 * "calls.txt" there, as "msg|facility|severity|text" or "txt|text". Today's daily log file is read
 * to find the activation message. The last test loads the real library and checks its exports and
 * version data.
 */
#include "TSysLogClient.h"
#include "LoggingFixture.h"
#include "SystemInfo.h"
#include "TFileLogger.h"

#include <gtest/gtest.h>

namespace riq::test {
namespace {

// One table row: label names the case, line is the input, message the expected bare text.
struct ExtractCase {
    const char* label;
    const char* line;
    const char* message;
};
// Prints only the label, so a failing parameter is reported by its name.
void PrintTo(const ExtractCase& c, std::ostream* os)
{
    *os << c.label;
}

class ExtractMsg : public ::testing::TestWithParam<ExtractCase> { };

TEST_P(ExtractMsg, GivesTheBareMessage)
{
    EXPECT_EQ(extractMsg(GetParam().line), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Lines, ExtractMsg,
    ::testing::Values(
        ExtractCase { "logger line",
            R"(<LogMsg Prog="RIQ" Level="3" date="12.12.2026 10:11 05" PC="pc" user="u">Scan fertig</LogMsg>)",
            "Scan fertig" },
        ExtractCase { "plain text", "Scan fertig", "Scan fertig" }, ExtractCase { "empty", "", "" },
        ExtractCase { "quote and bracket in message", R"(<LogMsg a="1">Wert "x">y</LogMsg>)", R"(Wert "x">y)" },
        ExtractCase { "text around the element", R"(vorher<LogMsg a="1">mitte</LogMsg>nachher)", "mitte" },
        ExtractCase { "no end tag", R"(<LogMsg a="1">ohne Ende)", "ohne Ende" },
        ExtractCase { "no start tag", R"(a="1">nur">Rest)", R"(nur">Rest)" },
        ExtractCase { "only end tag", "Text</LogMsg>", "Text" }, ExtractCase { "no attributes", "<LogMsg>", ">" }));

class TSysLogClientTest : public LoggingFixture {
protected:
    // copy_file throws when the target already exists, so each test installs one library at most.
    void installLibrary(const char* built) { std::filesystem::copy_file(built, folder() / "syslog.so"); }
    std::string calls() const { return readFile(folder() / "calls.txt"); }
    // A fresh TFileLogger with its default clock finds the same daily file the logger wrote to.
    std::string todaysLog() const { return readFile(TFileLogger().CurrentLogFile()); }
};

TEST_F(TSysLogClientTest, ForwardsTheBareMessageWithFacility5AndTheLevelAsSeverity)
{
    installLibrary(FAKE_SYSLOG_PATH);
    // The activation message has level 10, so the test needs a threshold of at least 10 to find it
    // in the daily log.
    LoggerInitialization({ "prog", "-DEBUGLEVEL", "10" });
    ASSERT_TRUE(SyslogLoggingSeemsPossible());

    activateSyslogLogging();
    activateSyslogLogging();
    // Two drains come from LoggerInitialization and one syslog client; the second activation adds
    // nothing.
    ASSERT_EQ(MainLogger->Drains().size(), 3u);
    MainLogger->LogMsg(3, "Scan fertig", nullptr);
    MainLogger->LogMsg(9, "sehr genau", nullptr);
    MainLogger->Log("");

    // Level 3 is sent as severity 3, level 9 is clamped to 7, and Log("") sends level 0 with an
    // empty text.
    EXPECT_EQ(calls(), "msg|5|3|Scan fertig\nmsg|5|7|sehr genau\nmsg|5|0|\n");
    EXPECT_NE(todaysLog().find("Level=\"10\""), std::string::npos);
    EXPECT_NE(todaysLog().find(">syslog-logging activated</LogMsg>"), std::string::npos);
}

TEST_F(TSysLogClientTest, ActivationIsNotLoggedAtTheDefaultLevel)
{
    installLibrary(FAKE_SYSLOG_PATH);
    LoggerInitialization({ "prog" });
    activateSyslogLogging();
    // Level 1 is above the default threshold of 0 and never reaches a drain; only "durch" at level
    // 0 is recorded.
    MainLogger->LogMsg(1, "gefiltert", nullptr);
    MainLogger->Log("durch");

    EXPECT_EQ(todaysLog().find("syslog-logging"), std::string::npos);
    EXPECT_EQ(calls(), "msg|5|0|durch\n");
}

TEST_F(TSysLogClientTest, LibraryWithoutSendSyslogMsgIsActiveButSendsOnlyText)
{
    installLibrary(FAKE_SYSLOG_TXTONLY_PATH);
    LoggerInitialization({ "prog", "-DEBUGLEVEL", "10" });
    // Constructed directly and never registered; this library exports only SendSysLogTxt.
    TSysLogClient client;

    EXPECT_TRUE(client.active());
    EXPECT_NE(todaysLog().find(">failed to activate syslog-logging</LogMsg>"), std::string::npos);
    // The level overload needs SendSyslogMsg, which this library lacks, so nothing is recorded.
    client.LogMsg(3, R"(<LogMsg a="1">Scan fertig</LogMsg>)", nullptr, nullptr);
    EXPECT_EQ(calls(), "");
    client.LogMsg(R"(<LogMsg a="1">Scan fertig</LogMsg>)", nullptr, nullptr);
    EXPECT_EQ(calls(), "txt|Scan fertig\n");
}

TEST_F(TSysLogClientTest, WithoutALoadableLibraryNothingIsSent)
{
    LoggerInitialization({ "prog", "-DEBUGLEVEL", "10" });
    EXPECT_FALSE(SyslogLoggingSeemsPossible());
    // Without a loadable library the logger keeps only its two initial drains.
    EXPECT_EQ(MainLogger->Drains().size(), 2u);

    TSysLogClient client;
    EXPECT_FALSE(client.active());
    EXPECT_NE(todaysLog().find(">failed to activate syslog-logging</LogMsg>"), std::string::npos);
    EXPECT_NO_THROW(client.LogMsg(3, "x", nullptr, nullptr));
    EXPECT_NO_THROW(client.LogMsg("x", nullptr, nullptr));

    // A file with that name that is not a loadable library still fails the check.
    writeFile(folder() / "syslog.so", "keine Bibliothek");
    EXPECT_FALSE(SyslogLoggingSeemsPossible());
}

TEST_F(TSysLogClientTest, LooksOnlyInTheProgramFolder)
{
    EXPECT_EQ(TSysLogClient::LibraryPath(), folder() / "syslog.so");
    EXPECT_TRUE(TSysLogClient::LibraryPath().is_absolute());
}

// Null texts must return without logging; facility 99 and severity 200 must be coerced to "user"
// and 7; the "%" sequences must go out as data through "%s".
TEST(SyslogLibrary, ExportsBothEntryPointsAndCarriesItsVersion)
{
    SharedLibrary library = SharedLibrary::load(REAL_SYSLOG_PATH);
    ASSERT_TRUE(library) << library.error();
    auto text = library.bind<TSendSysLogTxt>("SendSysLogTxt");
    auto message = library.bind<TSendSyslogMsg>("SendSyslogMsg");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(message, nullptr);
    text(nullptr);
    message(5, 7, nullptr);
    message(99, 200, "syslog_tests: 100% harmlos %s %n");
    library.release();

    // The file version must read as V1.V2.V3.V4 from the build info.
    std::string internalName, fileVersion;
    EXPECT_TRUE(GetFileInfo(REAL_SYSLOG_PATH, internalName, fileVersion));
    EXPECT_EQ(internalName, "syslog");
    const auto build = GetBuildInfo(REAL_SYSLOG_PATH);
    ASSERT_TRUE(build.has_value());
    EXPECT_EQ(std::to_string(build->V1) + "." + std::to_string(build->V2) + "." + std::to_string(build->V3) + "."
            + std::to_string(build->V4),
        fileVersion);
}

} // namespace
} // namespace riq::test
