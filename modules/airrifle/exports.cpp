/*
 * Exported C entry points of the module: the two evaluation entries hand their arguments unchanged
 * to riq::lg, setdebug stores the mode and registers nothing else, setstatuscallback registers
 * callback and context, and setup leaves its argument as it is.
 */
#include "RIQ_LG_exports.h"

#include "LGAuswertung.h"
#include "LGGlobals.h"
#include "StatusRueckruf.h"

RIQ_EXPORT bool auswertfctMitCB(
    RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings, TDllScheibenCallBack callback)
{
    return riq::lg::auswertfctMitCBAusfuehren(image, text, length, settings, callback);
}

RIQ_EXPORT bool auswertung(RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings)
{
    return riq::lg::auswertungAusfuehren(image, text, length, settings);
}

RIQ_EXPORT bool setup(tAuswertungsDaten*)
{
    // Answers false without reading or writing the data it is given.
    return false;
}

RIQ_EXPORT bool setdebug(int32_t mode)
{
    // The mode is stored as given, with no range check, and the call always reports success.
    riq::lg::FDebugmode = mode;
    return true;
}

RIQ_EXPORT bool setstatuscallback(TDllStatusCallBack callback, void* context)
{
    riq::modulStatus().setzen(callback, context);
    return true;
}
