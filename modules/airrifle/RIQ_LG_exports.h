#pragma once

// The exports of RIQ_LG.so, the air-rifle strip module, bound by name with dlsym.

#include "AuswertungsDaten.h"

#include <stdint.h>

// Evaluates the strip of air-rifle cards in image: every card found is evaluated by files.so and
// reported to callback (may be null) with its picture and its reply + ",\"W:" + strip angle +
// "\"", in reading order. text holds the command on entry ("OCRDEBUG" switches the OCR debug
// output on) and "OK" or "Error:" + message on return, never more than length characters plus
// the terminator. Always returns true: the outcome is read from the text.
RIQ_EXPORT bool auswertfctMitCB(
    RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings, TDllScheibenCallBack callback);
// The developer entry: answers "test LG" (false), or "Error:" + message (true) for a picture
// that cannot be read.
RIQ_EXPORT bool auswertung(RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings);
// Returns false and changes nothing.
RIQ_EXPORT bool setup(tAuswertungsDaten* settings);
// Stores the mode; nothing in the module reads it. Returns true.
RIQ_EXPORT bool setdebug(int32_t mode);
// Registers the host's status callback (null: none) for the evaluations that follow: the steps
// "Lagebestimmung", "OCR-Suche" and "bearbeite Scheibe " + n (bar: n of the cards found), and
// as notices what the operator must read: a strip too tilted on a symmetric scanner, why the
// centre search through files.so failed. Returns true.
RIQ_EXPORT bool setstatuscallback(TDllStatusCallBack callback, void* context);
