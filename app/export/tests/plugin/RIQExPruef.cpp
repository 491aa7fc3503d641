// A plug-in of the tests: it keeps what the host hands it, so a test can compare the records
// byte for byte and call the host's callbacks itself. Built a second time without
// callExportFct (RIQEX_OHNE_CALL) to stand for a plug-in that lacks it.

#include "PruefDaten.h"
#include "RIQExport.h"

#include <cstring>

namespace {

using riq::test::TPruefDaten;

TPruefDaten g_Daten;

} // namespace

RIQ_EXPORT void* PruefDaten() { return &g_Daten; }

RIQ_EXPORT const char* ExportFctsName() { return "Pruef-Export"; }

RIQ_EXPORT const char* GetSubItems() { return "\"Einrichten\",\"-\",\"Eine Scheibe\""; }

RIQ_EXPORT void SetCallBackFcts(TRIQExGetScheibe scheibe, TRIQExGetSchuetze schuetze)
{
    g_Daten.GetScheibe = scheibe;
    g_Daten.GetSchuetze = schuetze;
}

#ifndef RIQEX_OHNE_CALL
RIQ_EXPORT int32_t callExportFct(int32_t index, int32_t scheibenOID, int32_t schuetzenOID, TRIQExScheibe* scheibe,
                                 TRIQExSchuetze* schuetze)
{
    ++g_Daten.Aufrufe;
    g_Daten.Index = index;
    g_Daten.ScheibenOID = scheibenOID;
    g_Daten.SchuetzenOID = schuetzenOID;
    g_Daten.MitScheibe = scheibe != nullptr;
    g_Daten.MitSchuetze = schuetze != nullptr;
    if (scheibe)
        std::memcpy(&g_Daten.Scheibe, scheibe, sizeof *scheibe);
    if (schuetze)
        std::memcpy(&g_Daten.Schuetze, schuetze, sizeof *schuetze);
    return 1;
}
#endif
