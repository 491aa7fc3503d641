#pragma once

// The exports of files_werkbank.so, the developer window of the air-pistol module, bound by
// name with dlsym. files.so itself holds no Qt: it loads this plug-in from the program folder
// only when a window is wanted and the process already runs Qt. Plain C types only, so that
// nothing of Qt or of the C++ library crosses between the two.

#include "AuswertungsDaten.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// One step of an evaluation as the window shows it: its name (UTF-8) and the working picture
// after it, width × height words 0xAARRGGBB, rows from the top. The caller owns everything and
// keeps it alive during the call.
typedef struct RiqWerkbankSchritt {
    const char* name;
    const uint32_t* pixels;
    int width;
    int height;
} RiqWerkbankSchritt;

typedef int (*TRiqWerkbankMoeglich)(void);
typedef int (*TRiqWerkbankZeigen)(
    const char* titel, const RiqWerkbankSchritt* schritte, int anzahl, const char* ergebnis);

#ifdef __cplusplus
}
#endif

// 1 when the process runs a QApplication on the calling thread, so that a window can be shown;
// 0 otherwise.
RIQ_EXPORT int riqWerkbankMoeglich(void);
// Shows the steps and the result text modally and returns 1 when the operator closed the window
// with "OK", 0 otherwise: "Abbrechen", closed, no window possible, or bad arguments.
RIQ_EXPORT int riqWerkbankZeigen(
    const char* titel, const RiqWerkbankSchritt* schritte, int anzahl, const char* ergebnis);
