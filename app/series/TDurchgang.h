#pragma once

#include "TScheibenListe.h"
#include "TSerie.h"
#include "TSerienScheibe.h"
#include "TSubject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace riq {

// The pass of pass mode: SchussProDurchgang shots (30 or 40) in series of ten, filled card by
// card with copies of the evaluated cards. Its combined card (Art Durchgang) holds its own
// copies of every series' shots. The pass holds no cards itself; it owns its series, and
// changing its length discards them with all their cards. Observers attached to the pass are
// attached to its combined card and every series too.
class TDurchgang : public TScheibenListe, public TSubject {
public:
    // Where a card lies in the pass; both -1 when it is not there.
    struct TFundstelle {
        int Serie = -1;
        int Position = -1;
    };

    // A pass of 30 shots: three empty series.
    TDurchgang();
    ~TDurchgang() override;

    int SchussProDurchgang() const { return m_SchussProDurchgang; }
    int SchussProScheibe() const { return m_SchussProScheibe; }
    std::uint8_t Scheibentyp() const { return m_Scheibentyp; }

    // Discards every series with its cards (each cleared through its clear handler), makes
    // n / 10 new empty series numbered from 1 (with the pass's clear handler, shots per card
    // and observers), resets the combined card and notifies. Throws std::invalid_argument
    // for a negative n and then changes nothing.
    void SetzeSchussProDurchgang(int n);
    // Stores n and hands it to every series (which empties a series whose shots per card
    // change), with ten shots per series; notifies.
    void SetzeSchussProScheibe(int n);
    // The sheet's target type: a series whose combined card has another type is emptied and
    // takes the type. Notifies when a series was emptied.
    void SetzeTyp(std::uint8_t typ);
    // Before a card of type typ joins: while the pass holds cards of another type the card is
    // refused with std::runtime_error (a German message naming both types) and nothing
    // changes, so no series is emptied behind the operator's back; otherwise SetzeTyp.
    void TypFuerKarte(std::uint8_t typ);

    // Adds a copy of the card and its shots to the first series that is not complete, writes
    // the copy's new SerienID into the card and rebuilds the combined cards; notifies the
    // series and the pass. The copy keeps the card's archive key, remark and date. Returns
    // the copy. Refuses, changing nothing: a complete pass
    // (applog::ELoggedException "Durchgang bereits beendet"), a card that has a copy anywhere
    // in the pass already (EScheibeInSerie) and a card of another type than the pass's cards
    // (ENoMixScheibe).
    TSerienScheibe& Aufnehmen(TScheibe& scheibe);
    // After a correction of the card: its copy (if it has one) takes the corrected shots, and
    // every series and the pass rebuild their combined cards and notify.
    void Aktualisieren(const TScheibe& scheibe);
    // Empties every series and the pass; notifies.
    void Zuruecksetzen();

    // Whether every series is complete (also without series).
    bool Vollendet() const;
    // The cards the series are to hold together, and the cards they hold.
    int ScheibenSoll() const;
    int ScheibenIst() const;
    int AnzahlSerien() const { return static_cast<int>(m_Serien.size()); }
    // SchussProDurchgang / AnzahlSerien / max(1, SchussProScheibe); 0 without series.
    int ScheibenProSerie() const;
    // Series i (0-based); null for an index outside the pass.
    TSerie* Serien(int i) const;

    // The series index and position of this very card object.
    TFundstelle Suche(const TScheibe& scheibe) const;
    // The copy of the card (same SerienID) in any series; null when it has none.
    TSerienScheibe* FindeGleiche(const TScheibe& scheibe) const;
    // Card j of series i; null when there is none.
    TSerienScheibe* Ziel(int i, int j) const;

    // Rebuilds every series' combined card (Gesamtscheibe) and then the pass's from them, with
    // the settings of the first card of the first series, all without AutoZoom: for showing
    // the series and the pass as one card each.
    void Gesamtscheiben();
    // The sum of the series' combined cards in the ring mode, and that sum as text: "%.1f"
    // for tenths, "%.0f" for whole rings, with the locale's decimal separator.
    double Gesamtsumme(int ringAuswertung) const;
    std::string GesamtsummeText(int ringAuswertung) const;

    // Also attaches to the combined card and every series; Detach undoes all of it.
    void Attach(const std::shared_ptr<IObserver>& observer) override;
    void Detach(const IObserver* observer) override;

private:
    // The pass keeps no cards of its own.
    using TScheibenListe::Add;
    using TScheibenListe::AddGeliehen;

    // The combined card's shots again as copies of every series' combined shots.
    void GesamtAusSerien();

    int m_SchussProDurchgang = 0;
    int m_SchussProScheibe = 0;
    std::uint8_t m_Scheibentyp = 0;
    std::vector<std::unique_ptr<TSerie>> m_Serien;
};

} // namespace riq
