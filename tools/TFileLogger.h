#pragma once

#include "DateTimeText.h"
#include "ILoggerDrain.h"

#include <filesystem>

namespace riq {

// The drain that writes the structured log: one file per calendar day, each line ended by
// CR LF, the file opened and closed for every message so that the main program and its
// modules can append one after another. Past the limit of PrgEnv a file keeps its second half.
// Every error is swallowed: logging never fails its caller.
class TFileLogger : public ILoggerDrain {
public:
    explicit TFileLogger(NowFunction now = {});

    // Writes Msg as one line into today's file.
    void LogMsg(std::string_view Msg, TLogger* Logger, const void* Sender) override;
    void LogMsg(int Level, std::string_view Msg, TLogger* Logger, const void* Sender) override;

    // Today's file, "yyyymmdd.log" in LogFolder(); creates the folder when missing (a failure
    // to do so is ignored; the write will then fail quietly).
    std::filesystem::path CurrentLogFile() const;

    // The folder of the daily files, derived from the executable's path.
    static std::filesystem::path LogFolder();

private:
    void shrink(const std::filesystem::path& file, std::uintmax_t size, int limit) const;

    NowFunction m_now;
};

} // namespace riq
