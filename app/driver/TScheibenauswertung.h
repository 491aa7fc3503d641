#pragma once

#include "AuswertungsDaten.h"
#include "IFensterDienste.h"
#include "SharedLibrary.h"
#include "TVektor.h"

#include <optional>

namespace riq {

class TScheibe;

// The control library of the current input source: "rmIII.so" for the RM III machine (kind
// 0), "scanner.so" for the scanner (1), "files.so" for picture files (2), loaded from the
// program folder. Keeps the centre of the current target while a result is read.
class TScheibenauswertung {
public:
    // Input kinds.
    enum : int { RMIII = 0, Scanner = 1, Bilddatei = 2 };

    // A driver without library for the target (not owned; may be null) whose dialogs go
    // through dienste (not owned; must outlive the driver).
    TScheibenauswertung(TScheibe* scheibe, IFensterDienste& dienste);
    ~TScheibenauswertung();
    TScheibenauswertung(const TScheibenauswertung&) = delete;
    TScheibenauswertung& operator=(const TScheibenauswertung&) = delete;

    // Chooses the input source and binds its library. Choosing the RM III machine after another
    // kind shows its hint unless "Einstellungen.ini" [Ansteuerungen] "RM-III Hilfe" is set, and
    // throws "RM III muß im Windowsfernsteuermodus sein !" unless the hint is confirmed. Throws
    // "unbekannter Typ" for another kind, "can't load library:" + name when the library does
    // not load, "can't find setup-fct" / "can't find setdebugmode" when it lacks those entries.
    // After a failure no library is bound. Calls "setcallbackfct" (when exported) with a
    // callback that does nothing.
    void AnsteuerungWaehlen(int art);
    // Unloads the library (also on destruction).
    void Freigeben();

    // The kind chosen last; nothing before the first successful choice.
    std::optional<int> Ansteuerung() const { return m_Ansteuerung; }
    const SharedLibrary& Handle() const { return m_Handle; }

    // Calls the library's setdebug with DebugWert (nothing without library or entry).
    void DebugSetzen() const;
    int DebugWert() const { return m_DebugWert; }

    // The library's setup on a copy of the settings, written back into einstellungen when
    // setup answers true (the answer is returned). For picture files the message "keine
    // Einstellung nötig, jedes Bild muss in 300 dpi Auflösung vorliegen!" comes first. Throws
    // std::runtime_error "can't find setup-fct" without a bound library.
    bool Einstellungen(tAuswertungsDaten& einstellungen);

    TScheibe* Scheibe() const { return m_Scheibe; }
    void SetScheibe(TScheibe* scheibe) { m_Scheibe = scheibe; }
    const TVektor& Zentrum() const { return m_Zentrum; }
    void SetZentrum(const TVektor& zentrum) { m_Zentrum = zentrum; }

    // The library file of a kind ("rmIII.so", "scanner.so", "files.so"); empty for others.
    static const char* BibliotheksDatei(int art);

private:
    IFensterDienste& m_Dienste;
    TScheibe* m_Scheibe = nullptr;
    std::optional<int> m_Ansteuerung;
    SharedLibrary m_Handle;
    TDllSetup m_setup = nullptr;
    TDllAuswertung m_auswertung = nullptr;
    TDllSetDebug m_setdebug = nullptr;
    TDllSetCallBackFct m_setcallbackfct = nullptr;
    TVektor m_Zentrum;
    int m_DebugWert = 0;
};

} // namespace riq
