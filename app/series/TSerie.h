#pragma once

#include "TScheibenListe.h"
#include "TSerienScheibe.h"
#include "TSubject.h"

#include <memory>

namespace riq {

// One series of a pass: as many card copies (TSerienScheibe) as make SchussProSerie shots at
// SchussProScheibe shots per card, and a combined card (Art Serie) with all their shots. The
// series owns its copies and is a subject of its own: its observers hear of every change.
class TSerie : public TScheibenListe, public TSubject {
public:
    // An empty series with the given (1-based) number, 10 shots per series and no shots per
    // card set yet.
    explicit TSerie(int nummer);

    int Nummer() const { return m_Nummer; }
    int SchussProSerie() const { return m_SchussProSerie; }
    void SetSchussProSerie(int n) { m_SchussProSerie = n; }
    int SchussProScheibe() const { return m_SchussProScheibe; }

    // SchussProSerie / max(1, SchussProScheibe): 0 when a card holds more shots than a series,
    // and then the series is never complete.
    int ScheibenProSerie() const;
    // Whether the series holds ScheibenProSerie cards (at least one).
    bool Vollendet() const;

    // Card i as the copy it is; null for an index outside the series.
    TSerienScheibe* Scheibe(int i) const;

    // Takes the copy over, gives it a new SerienID, lets the combined card take its settings
    // (all but the series link) and notifies. Refuses, changing nothing, a complete series
    // (applog::ELoggedException "Serie bereits vollendet !"), a copy whose SerienID is
    // already in the series (EScheibeInSerie) and a card of another type than the cards held
    // (ENoMixScheibe); throws std::invalid_argument for null.
    TSerienScheibe& Add(std::unique_ptr<TSerienScheibe> scheibe);
    // The copy with the same SerienID as the card; null for a card in no series or another's.
    TSerienScheibe* FindeGleiche(const TScheibe& scheibe) const;
    // After a correction of the card: the copy of it (unless it is that very copy) takes
    // copies of its shots; the combined card is rebuilt from the copies' shots; notifies.
    void Aktualisieren(const TScheibe& scheibe);
    // Removes and frees the last card and notifies; an empty series stays as it is, silently.
    void LetzteEntfernen();
    // A different number of shots per card empties the series (its copies no longer fit);
    // stores n and notifies either way.
    void SetzeSchussProScheibe(int n);
    // Rebuilds the combined card for showing: the settings of the first card, and its own
    // copies of every card's shots, each commented " S<Nummer>(<card number from 1>)".
    void Gesamtscheibe();
    // The card after `nach`: the first card for none (or one not in the series), none after
    // the last card.
    TSerienScheibe* NaechsteScheibe(const TScheibe* nach) const;

private:
    // Only copies belong into a series: the base's borrowing entry is closed.
    using TScheibenListe::AddGeliehen;

    int m_Nummer;
    int m_SchussProSerie = 10;
    int m_SchussProScheibe = 0;
};

// Lets a combined card take the settings of a card it shows (type, shooter, scale, observers,
// ...) but not its series link: a combined card is no copy, and with the link a correction on
// it would be taken for one of that card and overwrite the card's shots.
void GesamtEinstellenNach(TScheibe& gesamt, const TScheibe& vorlage);

} // namespace riq
