#pragma once

#include "AuswertungsDaten.h"

#include <cstdint>

namespace riq::lg {

// The bodies of the strip module's exports. Both catch everything: a failure is the text
// "Error:" + message in the caller's buffer, never more than `length` characters plus the
// terminator; a negative length or a null buffer gets no text at all.

// auswertfctMitCB: the command text "OCRDEBUG" (exactly) switches the OCR debug output on for
// this call. Evaluates the strip in image card by card through files.so, reporting each card to
// callback, and answers "OK". Always returns true.
bool auswertfctMitCBAusfuehren(
    RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings, TDllScheibenCallBack callback) noexcept;

// auswertung: the developer entry. Reads the picture and deletes the target info file; its
// window cannot be shown here, so the reply is "test LG" and the result false (true only for a
// reply ending in "OK"). A picture that cannot be read answers "Error:" + message, result true.
bool auswertungAusfuehren(RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings) noexcept;

} // namespace riq::lg
