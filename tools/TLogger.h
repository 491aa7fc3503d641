#pragma once

#include "DateTimeText.h"
#include "ILoggerDrain.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

// The levels are the syslog severities. They travel as plain integers: levels above llDebug
// are allowed and pass only a threshold at least as high.
enum TLoggerLevels : int {
    llEmergency = 0,
    llAlert = 1,
    llCritical = 2,
    llError = 3,
    llWarning = 4,
    llNotice = 5,
    llInformational = 6,
    llDebug = 7,
};

// The structured logger: filters by level, wraps each message in one "<LogMsg ...>" line and
// hands that line to its drains in registration order. No locks: it logs on the calling thread.
class TLogger {
public:
    // A threshold of 0: only level 0 passes until SetLogLeverl raises it.
    explicit TLogger(NowFunction now = {});
    ~TLogger();
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    // Passes the message to every drain when Level <= LogLevel(); otherwise does nothing.
    // Exceptions of a drain are not caught here: drains must not throw.
    void LogMsg(int Level, std::string_view Msg, const void* Sender);
    // LogMsg(0, Msg, nullptr): always passes.
    void Log(std::string_view Msg);

    // Appends the drain unless this very object is already registered; a null drain is ignored.
    void RegisterDrain(std::shared_ptr<ILoggerDrain> Drain);
    const std::vector<std::shared_ptr<ILoggerDrain>>& Drains() const { return m_fDrainList; }

    int LogLevel() const { return m_FLogLeverl; }
    void SetLogLeverl(int Level);
    // The last message as the caller passed it, before wrapping.
    const std::string& RawMsg() const { return m_FRawMsg; }
    void SetRawMsg(std::string_view Msg);

    // The line the drains receive for a message, stamped with the logger's clock.
    std::string FormatLine(int Level, std::string_view Msg) const;

private:
    std::vector<std::shared_ptr<ILoggerDrain>> m_fDrainList;
    int m_FLogLeverl = llEmergency;
    std::string m_FRawMsg;
    NowFunction m_now;
};

} // namespace riq
