// A stand-in for syslog.so in tests: every call becomes one line of "calls.txt" in the folder
// the library was loaded from, so each test's program folder has its own record.
#include "AuswertungsDaten.h"

#include <dlfcn.h>
#include <fstream>
#include <string>

namespace {

void record(const std::string& line)
{
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void*>(&record), &info) || !info.dli_fname)
        return;
    std::string folder = info.dli_fname;
    folder.erase(folder.find_last_of('/') + 1);
    std::ofstream(folder + "calls.txt", std::ios::app) << line << '\n';
}

} // namespace

RIQ_EXPORT void SendSysLogTxt(const char* text)
{
    record(std::string("txt|") + text);
}

#ifndef FAKE_SYSLOG_TXT_ONLY
RIQ_EXPORT void SendSyslogMsg(int facility, uint8_t severity, const char* text)
{
    record("msg|" + std::to_string(facility) + "|" + std::to_string(severity) + "|" + text);
}
#endif
