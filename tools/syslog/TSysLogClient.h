#pragma once

#include "ILoggerDrain.h"
#include "SharedLibrary.h"
#include "syslog_exports.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace riq {

// A drain that forwards every message passing the logger's filter to the optional library
// "syslog.so" beside the program, with facility 5 and the level as severity (at most 7).
// Without the library, or without its entry points, it sends nothing.
class TSysLogClient : public ILoggerDrain {
public:
    // Loads the library from the program folder and looks up its two entry points; logs at
    // level 10 through MainLogger whether "SendSyslogMsg" was found.
    TSysLogClient();
    ~TSysLogClient() override;
    TSysLogClient(const TSysLogClient&) = delete;
    TSysLogClient& operator=(const TSysLogClient&) = delete;

    // Sends extractMsg(Msg) through "SendSysLogTxt".
    void LogMsg(std::string_view Msg, TLogger* Logger, const void* Sender) override;
    // Sends extractMsg(Msg) through "SendSyslogMsg" with facility 5 and severity min(Level, 7).
    void LogMsg(int Level, std::string_view Msg, TLogger* Logger, const void* Sender) override;

    // Each calls its entry point when the library has it, and does nothing otherwise.
    void SendSyslogMsg(const std::string& Text) const;
    void SendSyslogMsg(int Facility, std::uint8_t Severity, const std::string& Text) const;

    // True when the library was loaded.
    bool active() const { return m_Factive; }
    void Setactive(bool Active) { m_Factive = Active; }

    // The one place the library is looked for: "syslog.so" in the program folder, by absolute
    // path, so that no library search path decides which code the program runs.
    static std::filesystem::path LibraryPath();

private:
    SharedLibrary m_Dll;
    bool m_Factive = false;
    TSendSysLogTxt m_fctSendSyslogTxt = nullptr;
    TSendSyslogMsg m_fctSendSyslogMsg = nullptr;
};

// The bare message of a "<LogMsg ...>message</LogMsg>" line: what follows "<LogMsg", then what
// follows the first '">' (the end of the attributes), then what precedes "</LogMsg". A text
// without these markers comes back unchanged.
std::string extractMsg(std::string_view Msg);

// Whether "syslog.so" beside the program can be loaded (it is unloaded again at once).
bool SyslogLoggingSeemsPossible();

// Registers a TSysLogClient with MainLogger, once: nothing happens when MainLogger is missing
// or already has one. Callers ask SyslogLoggingSeemsPossible first.
void activateSyslogLogging();

} // namespace riq
