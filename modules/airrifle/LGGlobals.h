#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace riq::lg {

// The values of the strip module that live as long as it is loaded. Nothing else survives a
// call.

// The OCR debug switch: set at the start of every auswertfctMitCB call from its command text.
extern bool OCRDebug;
// Value of the last setdebug call; nothing reads it.
extern int32_t FDebugmode;

// The module's debug switch: key = the module's own file name ("RIQ_LG.so") in section
// "dll.debug" of "RIQ.ini" in the program folder, default false. Read once and cached for the
// life of the module; a missing or unreadable file counts as false.
bool dlldebug();
// The file name dlldebug looks up ("RIQ_LG.so" when it cannot be found out).
std::string dllFileName();
// Forgets the cached answer, so that a test can change RIQ.ini between runs.
void resetDlldebugCacheForTesting();

// What the module would show in a message box or a debug window goes to the application log
// beside the program instead: the module has no windows. Never fails its caller.
void Meldung(std::string_view text);
// What the module would show in a message box for the operator: logged as Meldung, and handed
// to the host's status callback as a notice, which the host shows. Never fails its caller.
void Hinweis(std::string_view text);

} // namespace riq::lg
