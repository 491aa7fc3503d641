#pragma once

#include "AuswertungsDaten.h"
#include "TScale.h"

#include <cstdint>
#include <string>

namespace riq::lp {

// The values of the air-pistol module that live as long as the module is loaded. Each call
// of auswertung starts from them; only the run itself changes Kaliber and
// TrefferSucheParameter (per target type), and nothing but the developer window changes
// korrekturfaktor.

// The resolution object; every evaluation sets it to 300 dpi.
extern TScale theScaling;
// Pellet diameter in millimetres for the single-hit search (4.5 or 5.6), 0 before a run.
extern double Kaliber;
// Distance correction in millimetres subtracted from every reported distance.
extern double korrekturfaktor;
// Value of the last setdebug call; nothing reads it.
extern int32_t FDebugmode;

struct TTrefferSucheParameter {
    int32_t TestTrefferInnen = 90; // inner test ring in percent of the pellet radius
};
extern TTrefferSucheParameter TrefferSucheParameter;

// TestTrefferInnen := 70 for small bore (typ 5), 90 otherwise.
void loadTreffersucheParameter(const tAuswertungsDaten& settings);

// The module's debug switch: key = the module's file name (e.g. "files.so") in section
// "dll.debug" of "RIQ.ini" in the program folder, default false. Read once and cached for the
// life of the module; a missing or unreadable file counts as false.
bool dlldebug();
// The file name dlldebug looks up ("files.so" when it cannot be found out).
std::string dllFileName();
// Forgets the cached answer, so that a test can change RIQ.ini between runs.
void resetDlldebugCacheForTesting();

} // namespace riq::lp
