#pragma once

#include "TAuswertungsAblauf.h"

#include <string>

namespace riq {

class TLigawettkampf;

// The after-evaluation step of a running league match: every evaluated card is stored in the
// archive for the shooter at the line, its picture kept, and its total booked to him. A card
// booked before (corrected on the evaluation page and evaluated again) gets its new total in
// place of a second booking.
class TWettkampfBuchung : public INachAuswertung {
public:
    explicit TWettkampfBuchung(TLigawettkampf& wettkampf)
        : m_Wettkampf(wettkampf)
    {
    }

    // The remark of the cards evaluated next: the card number the operator gave (empty
    // without numbered cards). Several cards of one sheet get "_1", "_2", ... after it.
    void SetBemerkung(std::string bemerkung) { m_Bemerkung = std::move(bemerkung); }
    const std::string& Bemerkung() const { return m_Bemerkung; }

    // Outside a running match nothing. Throws what storing and booking throw ("Auf diesen
    // Schützen (...) sind bereits alle Scheiben gebucht", the table's errors).
    void NachAuswertung(TAuswertungsAblauf& ablauf) override;

private:
    TLigawettkampf& m_Wettkampf;
    std::string m_Bemerkung;
};

} // namespace riq
