#include "ModulGlobals.h"

#include "IniFile.h"
#include "ProgramFolder.h"

#include <dlfcn.h>

#include <filesystem>

namespace riq::lp {

TScale theScaling;
double Kaliber = 0;
double korrekturfaktor = 0;
int32_t FDebugmode = 0;
TTrefferSucheParameter TrefferSucheParameter;

void loadTreffersucheParameter(const tAuswertungsDaten& settings)
{
    TrefferSucheParameter.TestTrefferInnen = settings.Typ == stKK ? 70 : 90;
}

namespace {

struct TDllDebugCache {
    bool checked = false;
    bool checkresult = false;
    std::string DllFileName;
};

TDllDebugCache& debugCache()
{
    static TDllDebugCache cache;
    return cache;
}

} // namespace

std::string dllFileName()
{
    // The shared object that holds this very function: files.so, however the host named its
    // path. Linked into a program instead (the tests), it is that program's file.
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&dllFileName), &info) != 0 && info.dli_fname && *info.dli_fname)
        return std::filesystem::path(info.dli_fname).filename().string();
    return "files.so";
}

bool dlldebug()
{
    TDllDebugCache& cache = debugCache();
    if (!cache.checked) {
        cache.DllFileName = dllFileName();
        cache.checkresult = TIniFile(programFolder() / "RIQ.ini").ReadBool("dll.debug", cache.DllFileName, false);
        cache.checked = true;
    }
    return cache.checkresult;
}

void resetDlldebugCacheForTesting()
{
    debugCache() = {};
}

} // namespace riq::lp
