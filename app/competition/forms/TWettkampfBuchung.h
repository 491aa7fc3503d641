#pragma once

#include "TAuswertungsAblauf.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace riq {

class TDbfTable;
class TLigawettkampf;
class TScheibe;

// The after-evaluation step of a running league match: every evaluated card is stored in the
// archive for the shooter at the line, its picture kept, and its total booked to him. A card
// booked before (corrected on the evaluation page and evaluated again) gets its new total in
// place of a second booking. A card is archived first (that gives it its key) and booked
// second; the match's note of a booking under way (TLigawettkampf::BuchungVormerken) lets the
// next start offer a card that a stop in between left archived but not booked.
class TWettkampfBuchung : public INachAuswertung {
public:
    // archiv: the archive's table, read for its last key before a card goes in.
    TWettkampfBuchung(TLigawettkampf& wettkampf, TDbfTable& archiv)
        : m_Wettkampf(wettkampf)
        , m_Archiv(archiv)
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

    // For tests: runs after each card went into the archive and before it is booked, where a
    // test ends its process to leave what a kill there leaves.
    void SetNachArchivieren(std::function<void()> aufruf) { m_NachArchivieren = std::move(aufruf); }

    // The archive's last key (0 for an empty archive); -1 when the archive cannot be read.
    static std::int32_t LetzteOID(TDbfTable& archiv);

private:
    // Archives and books each card (with its place on the sheet, 0 for a single card).
    void Buchen(TAuswertungsAblauf& ablauf, const std::vector<std::pair<TScheibe*, int>>& karten, int ring,
        int schussProScheibe);

    TLigawettkampf& m_Wettkampf;
    TDbfTable& m_Archiv;
    std::function<void()> m_NachArchivieren;
    std::string m_Bemerkung;
    // The remark each booked card was archived with: the card on show says "Wettkampf"
    // once it is booked, and storing a correction must not put that over its number.
    std::map<std::int32_t, std::string> m_ArchivBemerkungen;
};

} // namespace riq
