/*
 * Gives each target-type module its short code, default scan area and image process, and binds the
 * process to the module library in the constructor. The public constructor creates a plain
 * TImgProcess; subclasses pass their own.
 */
#include "TScheibenTypModul.h"

#include "Logger.h"

#include <stdexcept>

namespace riq {

TScheibenTypModul::TScheibenTypModul(std::string name, int typ, std::filesystem::path datei)
    : TScheibenTypModul(std::move(name), typ, std::move(datei), std::make_unique<TImgProcess>())
{
}

TScheibenTypModul::TScheibenTypModul(
    std::string name, int typ, std::filesystem::path datei, std::unique_ptr<TImgProcess> prozess)
    : TModule(std::move(name), std::move(datei))
    , m_Typ(typ)
    , m_Prozess(std::move(prozess))
{
    // Example: typ 5 sets "KK" and 13.5 x 13.5; typ 3 leaves Kuerzel empty and the area at 0 x 0.
    // TModule::Laden replaces these only when spc is above 1.
    switch (typ) {
    case 1:
        SetKuerzel("LP");
        SetScanbereich(17, 17);
        break;
    case 2:
        SetKuerzel("LG");
        SetScanbereich(7, 7);
        break;
    case 5:
        SetKuerzel("KK");
        SetScanbereich(13.5, 13.5);
        break;
    default:
        doLog("unbekannt !");
        break;
    }
    // An empty path, as for the built-in module, leaves the process unbound.
    if (!ModulDatei().empty())
        m_Prozess->Binden(ModulDatei());
    // A null PrgEnv counts as debug off.
    m_Prozess->SetDebug(PrgEnv && PrgEnv->Switch("DBG.1"));
}

std::string TScheibenTypModul::Auswertung(Bitmap32&, const tAuswertungsDaten&)
{
    throw std::logic_error("ScheibenTypModul.auswertung nicht implementiert !");
}

// The inverse of the constructor's switch.
int TScheibenTypModul::TypcodeVonKuerzel(std::string_view kuerzel)
{
    if (kuerzel == "LP")
        return 1;
    if (kuerzel == "LG")
        return 2;
    if (kuerzel == "KK")
        return 5;
    return 0;
}

} // namespace riq
