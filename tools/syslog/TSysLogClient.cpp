/*
 * Loads "syslog.so" from the program folder, binds its two entry points and forwards logger lines
 * to them, stripped to the bare message. Each send checks its own bound pointer, so a missing
 * library or entry point drops messages without error. The free functions test whether the library
 * loads and register a single client with MainLogger.
 */
#include "TSysLogClient.h"

#include "Logger.h"
#include "ProgramFolder.h"

#include <algorithm>

namespace riq {

namespace {

// Messages generated internally by syslogd, as the receivers of these logs expect them.
constexpr int syslogFacility = 5;
// Above llDebug, so this message passes only a threshold of at least 10.
constexpr int activationLogLevel = 10;

} // namespace

std::filesystem::path TSysLogClient::LibraryPath()
{
    return programFolder() / "syslog.so";
}

TSysLogClient::TSysLogClient()
    : m_Dll(SharedLibrary::load(LibraryPath()))
{
    // Tracks only the load; a loaded library lacking an entry point still counts as active, with
    // that pointer left null.
    Setactive(m_Dll.valid());
    m_fctSendSyslogTxt = m_Dll.bind<TSendSysLogTxt>("SendSysLogTxt");
    m_fctSendSyslogMsg = m_Dll.bind<TSendSyslogMsg>("SendSyslogMsg");
    // The client is not registered yet, so this message never reaches syslog through it.
    if (MainLogger)
        MainLogger->LogMsg(activationLogLevel,
            m_fctSendSyslogMsg ? "syslog-logging activated" : "failed to activate syslog-logging", this);
}

TSysLogClient::~TSysLogClient() = default;

void TSysLogClient::LogMsg(std::string_view Msg, TLogger*, const void*)
{
    SendSyslogMsg(extractMsg(Msg));
}

void TSysLogClient::LogMsg(int Level, std::string_view Msg, TLogger*, const void*)
{
    // Level 9 becomes severity 7 and a negative level becomes 0; facility stays 5.
    const auto severity = static_cast<std::uint8_t>(std::clamp(Level, 0, static_cast<int>(llDebug)));
    SendSyslogMsg(syslogFacility, severity, extractMsg(Msg));
}

void TSysLogClient::SendSyslogMsg(const std::string& Text) const
{
    if (m_fctSendSyslogTxt)
        m_fctSendSyslogTxt(Text.c_str());
}

void TSysLogClient::SendSyslogMsg(int Facility, std::uint8_t Severity, const std::string& Text) const
{
    if (m_fctSendSyslogMsg)
        m_fctSendSyslogMsg(Facility, Severity, Text.c_str());
}

// Trace: `<LogMsg a="1">Wert "x">y</LogMsg>` loses the tag name, then everything up to the first
// `">` after `a="1`, then the end tag, giving `Wert "x">y`. "<LogMsg>" yields ">" because no `">`
// follows.
std::string extractMsg(std::string_view Msg)
{
    if (const auto start = Msg.find("<LogMsg"); start != std::string_view::npos)
        Msg.remove_prefix(start + std::string_view("<LogMsg").size());
    // Applied even without a start tag, so `a="1">nur">Rest` gives `nur">Rest`.
    if (const auto attributesEnd = Msg.find("\">"); attributesEnd != std::string_view::npos)
        Msg.remove_prefix(attributesEnd + 2);
    if (const auto end = Msg.find("</LogMsg"); end != std::string_view::npos)
        Msg = Msg.substr(0, end);
    return std::string(Msg);
}

bool SyslogLoggingSeemsPossible()
{
    // The loaded library is a temporary that lives only to the end of this statement.
    return SharedLibrary::load(TSysLogClient::LibraryPath()).valid();
}

void activateSyslogLogging()
{
    if (!MainLogger)
        return;
    const auto& drains = MainLogger->Drains();
    // Matches any drain that is a TSysLogClient, so repeated calls register just one.
    const bool present = std::any_of(drains.begin(), drains.end(),
        [](const auto& drain) { return dynamic_cast<const TSysLogClient*>(drain.get()) != nullptr; });
    if (!present)
        MainLogger->RegisterDrain(std::make_shared<TSysLogClient>());
}

} // namespace riq
