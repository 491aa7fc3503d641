#pragma once

#include "TDurchschnittsScheibe.h"
#include "TScheibe.h"

#include <functional>
#include <memory>
#include <vector>

namespace riq {

// An ordered list of target cards with its combined card Gesamt, which shows the shots of all
// members together. Gesamt never owns a shot: it refers to the members' own shot objects, so it
// must be rebuilt (GesamtNeuAufbauen) before a member's shots are removed behind the list's
// back; the list's own operations keep it right. Destroying the list or Gesamt leaves the
// members' shots alone.
class TScheibenListe {
public:
    // Called with the list before it is cleared.
    using TClearHandler = std::function<void(TScheibenListe&)>;

    // An empty list; Gesamt is a combined card of type 0 with AutoZoom set.
    TScheibenListe();
    virtual ~TScheibenListe();
    TScheibenListe(const TScheibenListe&) = delete;
    TScheibenListe& operator=(const TScheibenListe&) = delete;

    // Appends the card and takes it over (Add) or refers to one owned elsewhere (AddGeliehen);
    // Gesamt takes the card's type when it has none or the list was empty, refers to all its
    // shots and takes its SOID. Throws ENoMixScheibe afterwards when the card has a type other
    // than Gesamt's; the card stays in the list. Add throws std::invalid_argument for null.
    TScheibe& Add(std::unique_ptr<TScheibe> scheibe);
    TScheibe& AddGeliehen(TScheibe& scheibe);

    int Count() const { return static_cast<int>(m_items.size()); }
    // Card i; null for an index outside the list.
    TScheibe* Items(int i) const;
    int IndexOf(const TScheibe& scheibe) const;
    // The last card; null for an empty list.
    TScheibe* Last() const;
    // Takes card i out of the list without freeing it; the caller owns it now (null for a
    // borrowed card or a bad index). Gesamt is rebuilt from the cards that remain.
    std::unique_ptr<TScheibe> Extract(int i);

    // Calls the clear handler, frees all cards and resets Gesamt.
    void Clear();
    // Resets card i and Gesamt, frees card i and rebuilds Gesamt from the remaining cards.
    void Delete(int i);
    // Empties Gesamt's shots and resets every card.
    void AlleZuruecksetzen();
    // Lets Gesamt refer to the current shots of every card again (and take the last card's
    // SOID). Call after changing a member's shots directly.
    void GesamtNeuAufbauen();

    void SetClearHandler(TClearHandler handler) { m_clearHandler = std::move(handler); }
    const TClearHandler& ClearHandler() const { return m_clearHandler; }

    TDurchschnittsScheibe& Gesamt() { return *m_Gesamt; }
    const TDurchschnittsScheibe& Gesamt() const { return *m_Gesamt; }

    // The SOID shared by all cards; -1 for an empty list or differing cards.
    int GemeinsameSOID() const;
    // The largest tenths sum of the cards; 0 without cards.
    double HoechsteSumme() const;
    // The smallest BesterTeiler of the cards; 100000000 without cards.
    double BesterTeiler() const;
    // The sum of the cards' sums in the mode.
    double GesamtSumme(int ringAuswertung) const;

private:
    struct Eintrag {
        TScheibe* scheibe = nullptr;
        std::unique_ptr<TScheibe> besitz; // null for a borrowed card
    };

    TScheibe& Aufnehmen(Eintrag eintrag);
    void SchuesseInGesamt(const TScheibe& scheibe);

    std::vector<Eintrag> m_items;
    std::unique_ptr<TDurchschnittsScheibe> m_Gesamt;
    TClearHandler m_clearHandler;
};

// A list of targets for several cards at once (the sheet of a strip is one).
class TMultiScheibenListe : public TScheibenListe {
public:
    using TScheibenListe::TScheibenListe;
};

} // namespace riq
