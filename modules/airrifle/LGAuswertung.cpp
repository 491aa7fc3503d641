#include "LGAuswertung.h"

#include "ImageHandle.h"
#include "LGGlobals.h"
#include "ResultText.h"
#include "ScheibenInfoFile.h"
#include "TAuswertungForm.h"

#include <stdexcept>
#include <string>

namespace riq::lg {

namespace {

// The strip picture of the image object; without one the strip stays empty.
Bitmap32 streifenLesen(RiqImage* image)
{
    if (!image)
        return {};
    ImageResult gelesen = readRiqImage(image);
    if (!gelesen.ok())
        throw std::runtime_error(gelesen.error);
    return std::move(gelesen.bitmap);
}

// Runs f and turns whatever escapes it into "Error:" + message.
template <class F> std::string abgesichert(F f)
{
    try {
        return f();
    } catch (const std::exception& e) {
        return std::string("Error:") + e.what();
    } catch (...) {
        return "Error:unbekannter Fehler in der Streifenauswertung";
    }
}

} // namespace

bool auswertfctMitCBAusfuehren(
    RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings, TDllScheibenCallBack callback) noexcept
{
    try {
        const std::string antwort = abgesichert([&] {
            OCRDebug = readCommandBuffer(text, length) == "OCRDEBUG";
            TAuswertungForm form;
            form.setStreifen(streifenLesen(image));
            form.Vereinzeln(settings, callback);
            return std::string("OK");
        });
        writeResultBuffer(antwort, text, length);
    } catch (...) {
        // Only an allocation failure while reporting can get here.
    }
    return true;
}

bool auswertungAusfuehren(RiqImage* image, char* text, int32_t length, pAuswertungsDaten) noexcept
{
    try {
        bool ergebnis = true;
        const std::string antwort = abgesichert([&] {
            TAuswertungForm form;
            form.setStreifen(streifenLesen(image));
            TScheibenInfoFile::Delete();
            // The developer window would be shown here; closed without OK it adds nothing.
            Meldung("Entwicklerfenster nicht verfügbar: test LG");
            std::string reply = "test LG";
            ergebnis = endsWithOK(reply);
            return reply;
        });
        writeResultBuffer(antwort, text, length);
        return ergebnis;
    } catch (...) {
        return true;
    }
}

} // namespace riq::lg
