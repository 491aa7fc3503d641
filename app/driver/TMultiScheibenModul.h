#pragma once

#include "TMultiImgProcess.h"
#include "TScheibenTypModul.h"

namespace riq {

// A module that evaluates a whole sheet of cards and reports them one by one (the air-rifle
// strip module); its process is a TMultiImgProcess.
class TMultiScheibenModul : public TScheibenTypModul {
public:
    TMultiScheibenModul(std::string name, int typ, std::filesystem::path datei);

    TMultiImgProcess& MultiProzess();

    // Runs the callback entry and returns all card answers as one comma text. Any failure is
    // raised again as std::runtime_error "Fehler:" + its message.
    std::string Auswertung(Bitmap32& bild, const tAuswertungsDaten& einstellungen) override;
};

} // namespace riq
