#pragma once

// The exports of scanner.so, the scanner module, bound by name with dlsym.

#include "AuswertungsDaten.h"

#include <stdint.h>

// Shows the scan dialog "Scanner" and scans an area of breiteCm × hoeheCm at 300 dpi, colour,
// 8 bits. True when a picture of more than 1000 bytes (as 32-bit BMP) was loaded into the
// caller's image. False, with the caller's picture untouched, when the operator cancelled,
// the scan failed (the dialog has shown why), or no window can be shown because the calling
// thread runs no QApplication (the module never creates one; this is logged).
RIQ_EXPORT bool ScannImage(double breiteCm, double hoeheCm, RiqImage* image);
typedef bool (*TDllScannImage)(double breiteCm, double hoeheCm, RiqImage* image);

// Whether the last ScannImage answered false after a message box that told the operator why
// the scan failed: the host then has nothing to add. False after a cancel. Optional for hosts.
RIQ_EXPORT bool ScanFehlerGemeldet();
typedef bool (*TDllScanFehlerGemeldet)();

// Shows the setup dialog "Scannerauswahl"; true when it was closed with "Speichern". The
// main program calls every input-source library's setup with its settings record; this one
// leaves the record alone (it may be null). False when no window can be shown.
RIQ_EXPORT bool setup(tAuswertungsDaten* settings);

// Stores the mode; nothing in the module reads it. Returns true.
RIQ_EXPORT bool setdebug(int32_t mode);
