#pragma once

#include "Bitmap32.h"
#include "TImgProcess.h"
#include "TModule.h"

#include <memory>
#include <string>

namespace riq {

// An evaluation module of one target type (1 LP, 2 LG, 5 KK) with its bound library.
class TScheibenTypModul : public TModule {
public:
    // Sets Kuerzel and the default scan area of the type (LP 17 x 17, LG 7 x 7, KK 13.5 x 13.5;
    // any other type logs "unbekannt !" and keeps 0 x 0), creates the process, binds the library
    // (when datei is not empty; a missing file leaves it unbound) and takes Debug from the
    // switch "DBG.1". Never throws for a missing library.
    TScheibenTypModul(std::string name, int typ, std::filesystem::path datei);

    int Typ() const { return m_Typ; }
    TImgProcess& Prozess() { return *m_Prozess; }
    const TImgProcess& Prozess() const { return *m_Prozess; }

    // The module-level evaluation, which the evaluation run never uses. Here it always throws
    // std::logic_error "ScheibenTypModul.auswertung nicht implementiert !".
    virtual std::string Auswertung(Bitmap32& bild, const tAuswertungsDaten& einstellungen);

    // The code of a Kuerzel: "LP" 1, "LG" 2, "KK" 5, anything else 0.
    static int TypcodeVonKuerzel(std::string_view kuerzel);

protected:
    // For a subclass that brings its own kind of process.
    TScheibenTypModul(std::string name, int typ, std::filesystem::path datei, std::unique_ptr<TImgProcess> prozess);

private:
    int m_Typ = 0;
    std::unique_ptr<TImgProcess> m_Prozess;
};

} // namespace riq
