#pragma once

// The exports of files.so, the air-pistol evaluation module, bound by name with dlsym.

#include "AuswertungsDaten.h"

#include <stdint.h>

// Evaluates one card: image is the caller's picture, text the caller's buffer of length
// characters plus the terminator holding the command text on entry and the result text (or
// "Error:" + message) on return. True exactly when the result ends with "OK".
RIQ_EXPORT bool auswertung(RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings);
// Returns false and changes nothing.
RIQ_EXPORT bool setup(tAuswertungsDaten* settings);
// Stores the mode; nothing in the module reads it. Returns true.
RIQ_EXPORT bool setdebug(int32_t mode);
// Registers the host's status callback (null: none) for the evaluations that follow: the step
// texts of a run with the elapsed seconds of its time limit as bar position. Returns true.
RIQ_EXPORT bool setstatuscallback(TDllStatusCallBack callback, void* context);
