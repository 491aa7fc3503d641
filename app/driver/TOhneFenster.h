#pragma once

#include "IFensterDienste.h"

namespace riq {

// Answers without a window: the RM III hint counts as confirmed (and stays on), messages go to
// the application log. For riqcli and tests.
class TOhneFenster : public IFensterDienste {
public:
    bool RMIIIHilfeZeigen(bool& nichtMehrAnzeigen) override;
    void Meldung(std::string_view text) override;
};

} // namespace riq
