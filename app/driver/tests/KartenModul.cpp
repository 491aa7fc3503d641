// A stand-in multi-card module for the driver's tests. Its auswertfctMitCB reports as many
// cards as RIQ_TESTMODUL_KARTEN says (default 10), each with the answer RIQ_TESTMODUL_ANTWORT
// (default one hit of 10.0 straight up), and leaves RIQ_TESTMODUL_PUFFER (default "OK") in the
// buffer, cut to the capacity it was given. Built with RIQ_OHNE_AUSWERTUNG it exports only
// setup and setdebug, like a broken module.

#include "AuswertungsDaten.h"

#include <cstdlib>
#include <cstring>
#include <string>

#ifndef RIQ_OHNE_AUSWERTUNG
namespace {

std::string umgebung(const char* name, const char* vorgabe)
{
    const char* wert = std::getenv(name);
    return wert ? wert : vorgabe;
}

} // namespace

RIQ_EXPORT bool auswertfctMitCB(RiqImage*, char* text, int32_t length, pAuswertungsDaten, TDllScheibenCallBack callback)
{
    try {
        const int karten = std::atoi(umgebung("RIQ_TESTMODUL_KARTEN", "10").c_str());
        const std::string antwort = umgebung("RIQ_TESTMODUL_ANTWORT", "\"V 2.0\",NHD:2.65A:0,OK");
        for (int i = 0; i < karten && callback; ++i)
            callback(nullptr, antwort.c_str());
        const std::string puffer = umgebung("RIQ_TESTMODUL_PUFFER", "OK");
        if (text && length >= 0) {
            const size_t n = std::min(puffer.size(), static_cast<size_t>(length));
            std::memcpy(text, puffer.data(), n);
            text[n] = '\0';
        }
    } catch (...) {
    }
    return true;
}
#endif

RIQ_EXPORT bool setup(tAuswertungsDaten*)
{
    return false;
}

RIQ_EXPORT bool setdebug(int32_t)
{
    return true;
}
