#include "files_exports.h"

#include "Auswertung.h"
#include "Logger.h"
#include "ModulGlobals.h"
#include "StatusRueckruf.h"

namespace {

// The module's own logging globals (MainLogger, PrgEnv) are set up when the library is loaded;
// nothing may escape the loader's call. They are freed at unloading by their own destructors:
// those are registered after this object's (the tools come later in the link), so they run
// first, and a LoggerFinalization from here would touch objects already gone.
struct ModulStart {
    ModulStart()
    {
        try {
            riq::LoggerInitialization();
        } catch (...) {
        }
    }
};

const ModulStart modulStart;

} // namespace

RIQ_EXPORT bool auswertung(RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings)
{
    return riq::lp::auswertungAusfuehren(image, text, length, settings);
}

RIQ_EXPORT bool setup(tAuswertungsDaten*)
{
    return false;
}

RIQ_EXPORT bool setdebug(int32_t mode)
{
    riq::lp::FDebugmode = mode;
    return true;
}

RIQ_EXPORT bool setstatuscallback(TDllStatusCallBack callback, void* context)
{
    riq::modulStatus().setzen(callback, context);
    return true;
}
