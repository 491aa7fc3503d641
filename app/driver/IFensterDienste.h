#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace riq {

// The questions and messages of the evaluation driver and workflow. The main window answers
// with real dialogs; riqcli and tests answer without one. Every text is UTF-8.
class IFensterDienste {
public:
    using Zeitpunkt = std::chrono::system_clock::time_point;

    virtual ~IFensterDienste() = default;

    // Shows the RM III hint dialog (caption "RMIII-Hilfe", check box "diesen Dialog nicht mehr
    // anzeigen"). Returns whether it was closed with OK; nichtMehrAnzeigen receives the state
    // of the check box on OK.
    virtual bool RMIIIHilfeZeigen(bool& nichtMehrAnzeigen) = 0;
    // Shows a message and waits until the operator has read it.
    virtual void Meldung(std::string_view text) = 0;
    // Shows the message of an operation that failed.
    virtual void FehlerMeldung(std::string_view text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool JaNeinFrage(std::string_view text) = 0;
    // A Yes/No warning titled "Nachfrage" that stays above every window (the pass questions
    // before a new card); true for Yes. Without a window of its own it is a plain question.
    virtual bool Nachfrage(std::string_view text) { return JaNeinFrage(text); }
    // Something the operator has not archived would go (the next picture replaces an evaluated
    // card, a finished pass starts afresh): frage asks whether to go on; true for Yes. A window
    // asks with No as the default answer. Without a window nobody can be asked and the
    // workflow goes on, as it always did there (riqcli).
    virtual bool VerwerfenBestaetigen(std::string_view /*frage*/) { return true; }
    // An open-file dialog starting in ordner; empty when cancelled.
    virtual std::string DateiWaehlen(std::string_view titel, std::string_view ordner, std::string_view filter) = 0;
    // The archive entry dialog: remark and date of the cards to store. False when cancelled.
    virtual bool ArchivEintragErfragen(std::string& bemerkung, Zeitpunkt& datum) = 0;
};

} // namespace riq
