#include "scanner_exports.h"

#include "Logger.h"
#include "ScannerDialoge.h"

#include <atomic>
#include <exception>
#include <string>

namespace {

// The module's logging globals are set up at the first call, when every static object of the
// module is constructed, and freed by their own destructors when the module is unloaded;
// doing either from a static object of this file would depend on the order in which the
// linker lists the files.
void modulVorbereiten()
{
    static const bool bereit = [] {
        try {
            riq::LoggerInitialization();
        } catch (...) {
        }
        return true;
    }();
    (void)bereit;
}

// setdebug's value: kept because the host hands it over, read by nobody.
std::atomic<int32_t> debugModus { 0 };

void fehlerProtokollieren(const char* exportName, const char* grund)
{
    try {
        riq::doLog(std::string(exportName) + ": " + grund);
    } catch (...) {
    }
}

} // namespace

RIQ_EXPORT bool ScannImage(double breiteCm, double hoeheCm, RiqImage* image)
{
    try {
        modulVorbereiten();
        return riq::scanner::scannImageAusfuehren(breiteCm, hoeheCm, image);
    } catch (const std::exception& e) {
        fehlerProtokollieren("ScannImage", e.what());
    } catch (...) {
        fehlerProtokollieren("ScannImage", "unbekannter Fehler");
    }
    return false;
}

RIQ_EXPORT bool setup(tAuswertungsDaten*)
{
    try {
        modulVorbereiten();
        return riq::scanner::setupAusfuehren();
    } catch (const std::exception& e) {
        fehlerProtokollieren("setup", e.what());
    } catch (...) {
        fehlerProtokollieren("setup", "unbekannter Fehler");
    }
    return false;
}

RIQ_EXPORT bool setdebug(int32_t mode)
{
    debugModus = mode;
    return true;
}

RIQ_EXPORT bool ScanFehlerGemeldet()
{
    return riq::scanner::letzterScanFehlerGemeldet();
}
