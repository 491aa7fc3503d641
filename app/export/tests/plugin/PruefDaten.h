#pragma once

// What the tests' plug-in keeps of its calls; the plug-in and the tests share this layout.

#include "RIQExport.h"

namespace riq::test {

struct TPruefDaten {
    int32_t Aufrufe = 0;
    int32_t Index = 0;
    int32_t ScheibenOID = 0;
    int32_t SchuetzenOID = 0;
    bool MitScheibe = false;
    bool MitSchuetze = false;
    TRIQExScheibe Scheibe {};
    TRIQExSchuetze Schuetze {};
    TRIQExGetScheibe GetScheibe = nullptr;
    TRIQExGetSchuetze GetSchuetze = nullptr;
};

} // namespace riq::test
