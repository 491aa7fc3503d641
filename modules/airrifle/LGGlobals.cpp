#include "LGGlobals.h"

#include "AppLog.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "StatusRueckruf.h"

#include <dlfcn.h>

#include <filesystem>

namespace riq::lg {

bool OCRDebug = false;
int32_t FDebugmode = 0;

namespace {

struct TDllDebugCache {
    bool checked = false;
    bool checkresult = false;
};

TDllDebugCache& debugCache()
{
    static TDllDebugCache cache;
    return cache;
}

} // namespace

std::string dllFileName()
{
    // The shared object that holds this very function, however the host named its path.
    // Linked into a program instead (the tests), it is that program's file.
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&dllFileName), &info) != 0 && info.dli_fname && *info.dli_fname)
        return std::filesystem::path(info.dli_fname).filename().string();
    return "RIQ_LG.so";
}

bool dlldebug()
{
    TDllDebugCache& cache = debugCache();
    if (!cache.checked) {
        try {
            cache.checkresult = TIniFile(programFolder() / "RIQ.ini").ReadBool("dll.debug", dllFileName(), false);
        } catch (...) {
            cache.checkresult = false;
        }
        cache.checked = true;
    }
    return cache.checkresult;
}

void resetDlldebugCacheForTesting()
{
    debugCache() = {};
}

void Meldung(std::string_view text)
{
    try {
        Logamsg(std::string(dllFileName()).append(": ").append(text));
    } catch (...) {
        // A lost log line must not end an evaluation.
    }
}

} // namespace riq::lg

namespace riq::lg {

void Hinweis(std::string_view text)
{
    Meldung(text);
    modulStatus().meldung(text);
}

} // namespace riq::lg
