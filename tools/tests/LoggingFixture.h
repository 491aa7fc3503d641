#pragma once

#include "Logger.h"
#include "ProgramFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace riq::test {

// A temporary program folder with an (empty) executable "prog" in it; every path the logs
// derive from the executable lands there. Logging is torn down after each test.
class LoggingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(exe(), "");
        setExecutablePathForTesting(exe());
    }
    void TearDown() override
    {
        LoggerFinalization();
        setExecutablePathForTesting({});
    }

    std::filesystem::path exe() const { return m_dir.path() / "prog"; }
    std::filesystem::path folder() const { return m_dir.path(); }
    std::filesystem::path withSuffix(const char* suffix) const { return exe().string() + suffix; }

    TempDir m_dir;
};

// A fixed moment in local time, for clocks handed to the loggers.
inline std::chrono::system_clock::time_point localMoment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

inline NowFunction fixedClock()
{
    return [] { return localMoment(2026, 12, 12, 10, 11, 5); };
}

} // namespace riq::test
