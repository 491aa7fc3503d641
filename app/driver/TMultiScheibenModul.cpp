/*
 * A target-type module whose process is a TMultiImgProcess, so Auswertung can run the callback
 * evaluation and join all card answers into one comma text.
 */
#include "TMultiScheibenModul.h"

#include "CommaText.h"

#include <stdexcept>

namespace riq {

TMultiScheibenModul::TMultiScheibenModul(std::string name, int typ, std::filesystem::path datei)
    : TScheibenTypModul(std::move(name), typ, std::move(datei), std::make_unique<TMultiImgProcess>())
{
}

TMultiImgProcess& TMultiScheibenModul::MultiProzess()
{
    // The static_cast relies on the constructor always passing a TMultiImgProcess to the base.
    return static_cast<TMultiImgProcess&>(Prozess());
}

std::string TMultiScheibenModul::Auswertung(Bitmap32& bild, const tAuswertungsDaten& einstellungen)
{
    try {
        MultiProzess().AuswertenMitRueckruf(bild, einstellungen);
        return joinCommaText(MultiProzess().Antworten());
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Fehler:") + e.what());
    }
}

} // namespace riq
