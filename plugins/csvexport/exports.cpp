// The C exports of RIQExCSV.so. Nothing escapes them: every call catches what it raises and
// answers 0.

#include "CSVDialoge.h"
#include "RIQExport.h"
#include "TCSVExport.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <memory>

namespace {

// The plug-in lies in the program folder, beside the program that loaded it; its settings and
// a relative export file live there.
std::filesystem::path EigenerOrdner()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&EigenerOrdner), &info) && info.dli_fname)
        return std::filesystem::absolute(info.dli_fname).parent_path();
    return std::filesystem::current_path();
}

struct TPlugin {
    riq::TCSVDialoge dialoge;
    riq::TCSVExport export_ { EigenerOrdner(), dialoge };
    TPlugin() { export_.Laden(); }
};

TPlugin& Plugin()
{
    static TPlugin plugin;
    return plugin;
}

} // namespace

RIQ_EXPORT const char* ExportFctsName() { return "CSV-Exports"; }

RIQ_EXPORT const char* GetSubItems() { return "\"Setup\",\"-\",\"CSV-Export\",\"-\",\"Exportdatei löschen\""; }

RIQ_EXPORT void SetCallBackFcts(TRIQExGetScheibe scheibe, TRIQExGetSchuetze schuetze)
{
    try {
        TPlugin& plugin = Plugin();
        plugin.export_.SetCallBacks(scheibe, schuetze);
        if (!scheibe)
            plugin.dialoge.Meldung("1");
        if (!schuetze)
            plugin.dialoge.Meldung("2");
    } catch (const std::exception& e) {
        std::cerr << "RIQExCSV: " << e.what() << "\n";
    } catch (...) {
    }
}

RIQ_EXPORT int32_t callExportFct(int32_t index, int32_t scheibenOID, int32_t schuetzenOID, TRIQExScheibe* scheibe,
                                 TRIQExSchuetze* schuetze)
{
    try {
        return Plugin().export_.Ausfuehren(index, scheibenOID, schuetzenOID, scheibe, schuetze);
    } catch (const std::exception& e) {
        std::cerr << "RIQExCSV: " << e.what() << "\n";
    } catch (...) {
    }
    return 0;
}

RIQ_EXPORT void callInstall()
{
    try {
        Plugin().dialoge.Meldung("callinstall");
    } catch (...) {
    }
}
