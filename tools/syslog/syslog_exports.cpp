// syslog.so: hands the program's log lines to the system log through syslog(3).
#include "syslog_exports.h"

#include "AuswertungsDaten.h"

#include <syslog.h>

namespace {

constexpr int highestFacility = 23; // LOG_LOCAL7 >> 3

void openOnce()
{
    // No ident of our own: openlog keeps the pointer, and a text of this library would dangle
    // once the program unloads it. The system then names the lines after the program ("RIQ").
    // A function-local static is set up exactly once even when two threads log at once.
    [[maybe_unused]] static const bool opened = (openlog(nullptr, LOG_PID, LOG_USER), true);
}

} // namespace

RIQ_EXPORT void SendSysLogTxt(const char* text)
{
    if (!text)
        return;
    openOnce();
    // The text is data, never a format: a "%" in a log line must not be interpreted.
    syslog(LOG_USER | LOG_INFO, "%s", text);
}

RIQ_EXPORT void SendSyslogMsg(int facility, uint8_t severity, const char* text)
{
    if (!text)
        return;
    openOnce();
    const int checkedFacility = facility >= 0 && facility <= highestFacility ? facility : LOG_USER >> 3;
    const int checkedSeverity = severity > LOG_DEBUG ? LOG_DEBUG : severity;
    syslog((checkedFacility << 3) | checkedSeverity, "%s", text);
}
