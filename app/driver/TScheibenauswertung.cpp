/*
 * Drives the library of the chosen input source. AnsteuerungWaehlen releases the old library,
 * loads the new one from the program folder and binds its entries, then commits handle, entries
 * and kind together. Einstellungen and DebugSetzen call through the bound entries; Freigeben
 * clears them and releases the handle.
 */
#include "TScheibenauswertung.h"

#include "IniFile.h"
#include "Logger.h"
#include "ProgramFolder.h"

#include <stdexcept>

namespace riq {

namespace {

// The picture callback handed to a library that wants one; this program has no use for the
// pictures.
bool bildIgnorieren(void*, int32_t groesse)
{
    // Reports success for any non-zero size; the data pointer is never used.
    return groesse != 0;
}

// Gives the name used in log and error texts; null marks an unknown kind and makes
// AnsteuerungWaehlen throw.
const char* BibliotheksName(int art)
{
    switch (art) {
    case TScheibenauswertung::RMIII:
        return "RMIII";
    case TScheibenauswertung::Scanner:
        return "Scanner";
    case TScheibenauswertung::Bilddatei:
        return "Files";
    default:
        return nullptr;
    }
}

} // namespace

TScheibenauswertung::TScheibenauswertung(TScheibe* scheibe, IFensterDienste& dienste)
    : m_Dienste(dienste)
    , m_Scheibe(scheibe)
{
}

TScheibenauswertung::~TScheibenauswertung()
{
    Freigeben();
}

const char* TScheibenauswertung::BibliotheksDatei(int art)
{
    switch (art) {
    case RMIII:
        return "rmIII.so";
    case Scanner:
        return "scanner.so";
    case Bilddatei:
        return "files.so";
    default:
        return "";
    }
}

void TScheibenauswertung::AnsteuerungWaehlen(int art)
{
    // The hint appears only once some kind has been chosen before; on the first choice
    // m_Ansteuerung is empty and RM III is taken without asking.
    if (m_Ansteuerung && art == RMIII) {
        TIniFile einstellungen(programFolder() / "Einstellungen.ini");
        if (!einstellungen.ReadBool("Ansteuerungen", "RM-III Hilfe", false)) {
            bool nichtMehrAnzeigen = false;
            if (!m_Dienste.RMIIIHilfeZeigen(nichtMehrAnzeigen))
                throw std::runtime_error("RM III muß im Windowsfernsteuermodus sein !");
            // Stores the operator's choice, so a ticked box suppresses the hint from then on.
            einstellungen.WriteBool("Ansteuerungen", "RM-III Hilfe", nichtMehrAnzeigen);
        }
    }
    // Released before loading, so a failed load or a missing entry leaves no library bound.
    Freigeben();
    const char* name = BibliotheksName(art);
    if (!name)
        throw std::runtime_error("unbekannter Typ");
    // Kept in a local and moved into m_Handle only after the required entries are found.
    SharedLibrary bibliothek
        = SharedLibrary::load(programFolder() / BibliotheksDatei(art), SharedLibrary::Unload::Never);
    if (!bibliothek.valid()) {
        doLog(std::string("can't load library:") + name + " (" + bibliothek.error() + ")");
        throw std::runtime_error(std::string("can't load library:") + name);
    }
    const auto setup = bibliothek.bind<TDllSetup>("setup");
    // auswertung and setcallbackfct may be missing; only setup and setdebug are required.
    const auto auswertung = bibliothek.bind<TDllAuswertung>("auswertung");
    const auto setdebug = bibliothek.bind<TDllSetDebug>("setdebug");
    const auto setcallbackfct = bibliothek.bind<TDllSetCallBackFct>("setcallbackfct");
    if (!setup)
        throw std::runtime_error("can't find setup-fct");
    if (!setdebug)
        throw std::runtime_error("can't find setdebugmode");
    if (setcallbackfct)
        setcallbackfct(bildIgnorieren);
    m_Handle = std::move(bibliothek);
    m_setup = setup;
    m_auswertung = auswertung;
    m_setdebug = setdebug;
    m_setcallbackfct = setcallbackfct;
    // Set last, so Ansteuerung changes only on success.
    m_Ansteuerung = art;
}

void TScheibenauswertung::Freigeben()
{
    m_setup = nullptr;
    m_auswertung = nullptr;
    m_setdebug = nullptr;
    m_setcallbackfct = nullptr;
    // The entries are cleared before the handle is released.
    m_Handle.release();
}

void TScheibenauswertung::DebugSetzen() const
{
    if (m_setdebug)
        m_setdebug(m_DebugWert);
}

bool TScheibenauswertung::Einstellungen(tAuswertungsDaten& einstellungen)
{
    // The message is informational only; setup is still called afterwards.
    if (m_Ansteuerung == Bilddatei)
        m_Dienste.Meldung("keine Einstellung nötig, jedes Bild muss in 300 dpi Auflösung vorliegen!");
    if (!m_setup)
        throw std::runtime_error("can't find setup-fct");
    // The library sees a copy: a setup that fails half-way leaves the settings as they were.
    tAuswertungsDaten kopie = einstellungen;
    if (!m_setup(&kopie))
        return false;
    einstellungen = kopie;
    return true;
}

} // namespace riq
