#pragma once

#include "IFensterDienste.h"

namespace riq {

// Answers without a window, for riqcli and tests: the RM III hint counts as confirmed (and
// stays on), messages go to the application log, questions are answered No and dialogs
// cancelled, so nothing waits for an operator who is not there.
class TOhneFenster : public IFensterDienste {
public:
    bool RMIIIHilfeZeigen(bool& nichtMehrAnzeigen) override;
    void Meldung(std::string_view text) override;
    void FehlerMeldung(std::string_view text) override;
    bool JaNeinFrage(std::string_view text) override;
    std::string DateiWaehlen(std::string_view titel, std::string_view ordner, std::string_view filter) override;
    bool ArchivEintragErfragen(std::string& bemerkung, Zeitpunkt& datum) override;
};

} // namespace riq
