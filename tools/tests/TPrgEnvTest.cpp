/*
 * Tests TPrgEnv and the start-up of logging. An argument matches a switch when it is '-' or '/'
 * followed by exactly the name, case-sensitive; the first match wins and index 0 counts. Value
 * gives the argument after the match, or "" if there is none. The ini file is the executable path
 * plus ".ini"; for a missing executable the environment is not valid, no ini is created and the
 * default limit of 100000 holds. LoggerInitialization builds the globals PrgEnv and MainLogger,
 * writes the logging keys on first start and registers a standard drain followed by a file drain.
 * It also handles -DEBUGLEVEL and /Updated. LoggerFinalization, which the fixture's teardown
 * calls, frees both globals again.
 */
#include "TPrgEnv.h"
#include "IniFile.h"
#include "LoggingFixture.h"
#include "SystemInfo.h"
#include "TFileLogger.h"
#include "TStandardLogDrain.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/utsname.h>

namespace riq::test {
namespace {

// "/prog" sits at index 0, and "Updated" without a prefix never matches.
const std::vector<std::string> switchArguments
    = { "/prog", "-updated", "/Updated", "datei.txt", "-Serie", "-Updated", "andere", "Updated", "--DBG", "-DBG" };

struct SwitchCase {
    const char* name;
    int index;
    const char* value;
};
void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << '"' << c.name << '"';
}

class TPrgEnvSwitches : public LoggingFixture, public ::testing::WithParamInterface<SwitchCase> { };

TEST_P(TPrgEnvSwitches, MatchesMinusOrSlashAndTheExactName)
{
    const auto [name, index, value] = GetParam();
    const TPrgEnv env(exe(), switchArguments);
    EXPECT_EQ(env.IndexOfSwitch(name), index);
    EXPECT_EQ(env.Switch(name), index >= 0);
    EXPECT_EQ(env.Value(name), value);
}

// "--DBG" matches "-DBG" because it is '-' followed by that name. A name such as "datei.txt",
// which no argument has behind a prefix, gives -1, and so does the empty name for these arguments.
INSTANTIATE_TEST_SUITE_P(Arguments, TPrgEnvSwitches,
    ::testing::Values(SwitchCase { "Updated", 2, "datei.txt" }, // first match wins
        SwitchCase { "updated", 1, "/Updated" }, // case-sensitive
        SwitchCase { "UPDATED", -1, "" }, SwitchCase { "Serie", 4, "-Updated" },
        SwitchCase { "DBG", 9, "" }, // last argument
        SwitchCase { "-DBG", 8, "-DBG" }, SwitchCase { "prog", 0, "-updated" }, // index 0 counts
        SwitchCase { "datei.txt", -1, "" }, SwitchCase { "", -1, "" }));

using TPrgEnvTest = LoggingFixture;

TEST_F(TPrgEnvTest, ReadsTheProcessCommandLineByDefault)
{
    const TPrgEnv env(exe());
    ASSERT_FALSE(env.Arguments().empty());
    // The default constructor takes the real process arguments, whose first entry names the test
    // binary.
    EXPECT_NE(env.Arguments().front().find("tools_tests"), std::string::npos);
    EXPECT_EQ(env.Arguments(), processArguments());
}

TEST_F(TPrgEnvTest, MissingFileIsNotValidAndReadsNothing)
{
    const TPrgEnv env(folder() / "fehlt", { "prog" });
    EXPECT_FALSE(env.valid());
    EXPECT_TRUE(env.inifilename().empty());
    EXPECT_EQ(env.GetMaxLogfileSize(), 100000);
    EXPECT_EQ(env.V1() + env.V2() + env.V3() + env.V4(), 0);
    // Construction must not create an ini file.
    EXPECT_FALSE(std::filesystem::exists(folder() / "fehlt.ini"));
}

TEST_F(TPrgEnvTest, FileWithoutVersionStringsIsValidWithEmptyVersion)
{
    writeFile(withSuffix(".ini"), "[Logging]\nMaxLogfileSize=4321\n");
    const TPrgEnv env(exe(), { "prog" });
    EXPECT_TRUE(env.valid());
    EXPECT_EQ(env.Filename(), exe());
    EXPECT_EQ(env.inifilename(), withSuffix(".ini"));
    EXPECT_EQ(env.GetMaxLogfileSize(), 4321);
    EXPECT_EQ(env.InternalName(), "");
    EXPECT_EQ(env.Version(), "");
    EXPECT_EQ(env.V1() + env.V2() + env.V3() + env.V4(), 0);
    // Datum is the executable's last write time, and the format settings use '.' as the decimal
    // point.
    EXPECT_EQ(env.Datum(), std::filesystem::last_write_time(exe()));
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(env.formatSettings()).decimal_point(), '.');

    std::string internalName = "x", fileVersion = "y";
    // The empty executable carries no version data, so GetFileInfo returns false and also clears
    // both outputs.
    EXPECT_FALSE(GetFileInfo(exe(), internalName, fileVersion));
    EXPECT_EQ(internalName, "");
    EXPECT_EQ(fileVersion, "");
    EXPECT_FALSE(GetBuildInfo(exe()).has_value());
}

// The ini path follows the given file, but its limit of 5 is not used, because the file lies
// outside the folder of the executable set by the fixture. The ini itself must stay unchanged.
TEST_F(TPrgEnvTest, LogLimitOfAFileOutsideTheProgramFolderIsTheDefault)
{
    std::filesystem::create_directory(folder() / "anders");
    const auto other = folder() / "anders" / "modul.so";
    writeFile(other, "");
    writeFile(folder() / "anders" / "modul.ini", "[Logging]\nMaxLogfileSize=5\n");

    const TPrgEnv env(other, { "prog" });
    EXPECT_EQ(env.inifilename(), folder() / "anders" / "modul.ini");
    EXPECT_EQ(env.GetMaxLogfileSize(), 100000);
    EXPECT_EQ(readFile(folder() / "anders" / "modul.ini"), "[Logging]\nMaxLogfileSize=5\n");
}

TEST_F(TPrgEnvTest, NamesOfTheMachineUserAndProgram)
{
    EXPECT_EQ(TPrgEnv::ApplicationName(), "prog");
    EXPECT_FALSE(TPrgEnv::WinUser().empty());
    // CommonAppDataDir is the program folder with a trailing separator.
    EXPECT_EQ(TPrgEnv::CommonAppDataDir(), folder() / "");
    utsname system {};
    ASSERT_EQ(uname(&system), 0);
    EXPECT_EQ(TPrgEnv::PCName(), system.nodename);
}

TEST(GetOSInfo, DescribesThisLinuxSystem)
{
    utsname system {};
    ASSERT_EQ(uname(&system), 0);
    const std::string info = GetOSInfo();
    EXPECT_NE(info, "Error");
    // "Error" is the value reported on failure; otherwise the text begins with sysname, release
    // and machine joined by spaces.
    EXPECT_TRUE(info.starts_with(std::string(system.sysname) + " " + system.release + " " + system.machine)) << info;
}

// Start-up of logging for a program folder.

class LoggerInitializationTest : public LoggingFixture {
protected:
    // A fresh file drain on the real clock is built only to ask for today's file name.
    std::string todaysLog() const { return readFile(TFileLogger().CurrentLogFile()); }
};

TEST_F(LoggerInitializationTest, WritesTheLoggingKeysOnFirstStart)
{
    LoggerInitialization({ "prog" });

    ASSERT_NE(PrgEnv, nullptr);
    ASSERT_NE(MainLogger, nullptr);
    EXPECT_TRUE(PrgEnv->valid());
    TIniFile ini(withSuffix(".ini"));
    EXPECT_EQ(ini.ReadString("Logging", "Level", "fehlt"), "0");
    EXPECT_EQ(ini.ReadString("Logging", "MaxLogfileSize", "fehlt"), "100000");
    EXPECT_EQ(MainLogger->LogLevel(), 0);
    EXPECT_FALSE(PrgEnv->OSInfo().empty());
    EXPECT_FALSE(PrgEnv->lcid().empty());

    ASSERT_EQ(MainLogger->Drains().size(), 2u);
    EXPECT_NE(dynamic_cast<TStandardLogDrain*>(MainLogger->Drains()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<TFileLogger*>(MainLogger->Drains()[1].get()), nullptr);
    const std::string log = todaysLog();
    const auto started = log.find(">started !</LogMsg>\r\n");
    const auto normal = log.find(">OK .startup normally</LogMsg>\r\n");
    ASSERT_NE(started, std::string::npos) << log;
    ASSERT_NE(normal, std::string::npos) << log;
    EXPECT_LT(started, normal);
    // Without /Updated, no update line is logged.
    EXPECT_EQ(log.find("UPDATED"), std::string::npos);
}

// Once the keys stand, a start reads the file and leaves it as it is: it is not replaced.
TEST_F(LoggerInitializationTest, ALaterStartLeavesTheIniFileAlone)
{
    LoggerInitialization({ "prog" });
    struct stat vorher { };
    ASSERT_EQ(::stat(withSuffix(".ini").c_str(), &vorher), 0);
    LoggerInitialization({ "prog" });
    struct stat nachher { };
    ASSERT_EQ(::stat(withSuffix(".ini").c_str(), &nachher), 0);
    // An unchanged inode shows that the ini was not replaced by a newly written file.
    EXPECT_EQ(nachher.st_ino, vorher.st_ino);
    EXPECT_EQ(TIniFile(withSuffix(".ini")).ReadString("Logging", "Level", "fehlt"), "0");
}

TEST_F(LoggerInitializationTest, KeepsExistingSettings)
{
    // Keys are found regardless of case ("level", "MAXLOGFILESIZE"), and other sections survive
    // start-up.
    writeFile(withSuffix(".ini"), "[Logging]\r\nlevel=3\r\nMAXLOGFILESIZE=5000\r\n[Korrektur]\r\nx=1\r\n");
    LoggerInitialization({ "prog" });
    EXPECT_EQ(MainLogger->LogLevel(), 3);
    EXPECT_EQ(PrgEnv->GetMaxLogfileSize(), 5000);
    EXPECT_EQ(TIniFile(withSuffix(".ini")).ReadString("Korrektur", "x", ""), "1");
}

struct DebugLevelCase {
    std::vector<std::string> arguments;
    int level;
};
void PrintTo(const DebugLevelCase& c, std::ostream* os)
{
    for (const auto& argument : c.arguments)
        *os << argument << ' ';
}

class LoggerInitializationDebugLevel : public LoggerInitializationTest,
                                       public ::testing::WithParamInterface<DebugLevelCase> { };

TEST_P(LoggerInitializationDebugLevel, AnIntegerValueReplacesTheIniLevel)
{
    writeFile(withSuffix(".ini"), "[Logging]\nLevel=3\n");
    LoggerInitialization(GetParam().arguments);
    EXPECT_EQ(PrgEnv->LogLevel(), GetParam().level);
    EXPECT_EQ(MainLogger->LogLevel(), GetParam().level);
    // The switch changes only the running level; the ini keeps Level=3.
    EXPECT_EQ(TIniFile(withSuffix(".ini")).ReadInteger("Logging", "Level", -1), 3);
}

// Only a well-formed integer after the exact switch "DEBUGLEVEL" wins; a value "x", a missing
// value or the lowercase switch all fall back to the ini level of 3.
INSTANTIATE_TEST_SUITE_P(Switch, LoggerInitializationDebugLevel,
    ::testing::Values(DebugLevelCase { { "prog" }, 3 }, DebugLevelCase { { "prog", "-DEBUGLEVEL", "7" }, 7 },
        DebugLevelCase { { "prog", "/DEBUGLEVEL", "0" }, 0 }, DebugLevelCase { { "prog", "-DEBUGLEVEL", "x" }, 3 },
        DebugLevelCase { { "prog", "-DEBUGLEVEL" }, 3 }, DebugLevelCase { { "prog", "-debuglevel", "7" }, 3 }));

TEST_F(LoggerInitializationTest, DebugLevelSevenLetsLevelsUpToSevenThrough)
{
    LoggerInitialization({ "prog", "-DEBUGLEVEL", "7" });
    MainLogger->LogMsg(7, "sieben", nullptr);
    MainLogger->LogMsg(8, "acht", nullptr);
    const std::string log = todaysLog();
    EXPECT_NE(log.find("Level=\"7\""), std::string::npos);
    EXPECT_NE(log.find(">sieben</LogMsg>"), std::string::npos);
    // At level 7 the level-8 message never reaches the file.
    EXPECT_EQ(log.find("acht"), std::string::npos);
}

TEST_F(LoggerInitializationTest, UpdatedAppendsAStartLineToTheNamedFile)
{
    const auto marker = folder() / "update.txt";
    // The marker ends without a line break, so start-up must first finish the last line before
    // appending its own.
    writeFile(marker, "Zeile 1\r\nZeile 2");
    LoggerInitialization({ "prog", "/Updated", marker.string() });

    const std::string text = readFile(marker);
    ASSERT_TRUE(text.starts_with("Zeile 1\r\nZeile 2\r\n")) << text;
    const std::string added = text.substr(std::string("Zeile 1\r\nZeile 2\r\n").size());
    // "dd.mm.yyyy hh:nn:ss" and the note, with the file's own line end.
    EXPECT_EQ(added.size(), 19 + std::string(" neue Version durch updatebatch gestartet\r\n").size()) << added;
    EXPECT_TRUE(added.ends_with(" neue Version durch updatebatch gestartet\r\n"));
    // In "dd.mm.yyyy hh:nn:ss", index 2 is the first '.', and index 13 is the ':' after the hour.
    EXPECT_EQ(added[2], '.');
    EXPECT_EQ(added[13], ':');
    // The log line spells the switch "/UPDATED" whichever spelling was passed.
    EXPECT_NE(todaysLog().find(">with parameter /UPDATED </LogMsg>"), std::string::npos);
}

TEST_F(LoggerInitializationTest, UpdatedWithoutAnExistingFileOnlyLogs)
{
    LoggerInitialization({ "prog", "-Updated", (folder() / "fehlt.txt").string() });
    // A missing marker file is not created; the start is only logged.
    EXPECT_FALSE(std::filesystem::exists(folder() / "fehlt.txt"));
    EXPECT_NE(todaysLog().find("with parameter /UPDATED "), std::string::npos);
}

TEST_F(LoggerInitializationTest, FinalizationFreesBoth)
{
    LoggerInitialization({ "prog" });
    LoggerFinalization();
    EXPECT_EQ(MainLogger, nullptr);
    EXPECT_EQ(PrgEnv, nullptr);
    {
        LoggingSession session({ "prog" });
        EXPECT_NE(MainLogger, nullptr);
    }
    // LoggingSession starts logging for its own scope and frees MainLogger when that scope ends.
    EXPECT_EQ(MainLogger, nullptr);
}

} // namespace
} // namespace riq::test
