#pragma once

#include "TAuswertungsAblauf.h"

#include <cstdint>
#include <map>
#include <string>

namespace riq {

class TLigawettkampf;
class TScheibe;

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

    // Whether the match runs (cards are booked).
    bool Laeuft() const;
    // A card corrected on the evaluation page: when the running match has booked it, it is
    // stored again under its key (with the remark it was archived with) and its booked value
    // becomes its new total; the current file is saved and the match's pages hear of it.
    // Returns false and does nothing for any other card or outside a running match. Throws
    // the table's and the file's errors (the booked value then stays as it was).
    bool KorrekturBuchen(TAuswertungsAblauf& ablauf, TScheibe& karte);

private:
    TLigawettkampf& m_Wettkampf;
    std::string m_Bemerkung;
    // The remark each booked card was archived with: the card on show says "Wettkampf"
    // once it is booked, and storing a correction must not put that over its number.
    std::map<std::int32_t, std::string> m_ArchivBemerkungen;
};

} // namespace riq
