#pragma once

#include <string_view>

namespace riq {

// What the evaluation driver needs of a window. The main window answers with real dialogs;
// tests and riqcli answer without one.
class IFensterDienste {
public:
    virtual ~IFensterDienste() = default;

    // Shows the RM III hint dialog (caption "RMIII-Hilfe", check box "diesen Dialog nicht mehr
    // anzeigen"). Returns whether it was closed with OK; nichtMehrAnzeigen receives the state
    // of the check box on OK.
    virtual bool RMIIIHilfeZeigen(bool& nichtMehrAnzeigen) = 0;
    // Shows a message and waits until the operator has read it.
    virtual void Meldung(std::string_view text) = 0;
};

} // namespace riq
