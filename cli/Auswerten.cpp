/*
 * Turns an evaluated card into riqcli's report. ausKarte copies each shot's distance, direction,
 * ring value and Teiler, adds the re-measured values where a shot has them, and takes the card's
 * sum in tenths. trefferWarnung then compares the number of collected shots with the card's
 * expected count.
 */
#include "Auswerten.h"

#include "TScheibe.h"

namespace riq::cli {

ScheibenErgebnis ausKarte(const TScheibe& karte, int index, std::string roh)
{
    ScheibenErgebnis scheibe;
    scheibe.index = index;
    scheibe.erwartet = karte.SchussProScheibe();
    scheibe.roh = std::move(roh);
    const TSchussListe& schuesse = karte.Schuesse();
    for (int i = 0; i < schuesse.Count(); ++i) {
        const TSchuss& schuss = schuesse.Items(i);
        Schuss& bericht = scheibe.schuesse.emplace_back(
            Schuss { schuss.AbstandMm(), schuss.Winkel(), schuss.Ring(), karte.Teiler(schuss), std::nullopt });
        if (const auto& n = schuss.Nachmessung()) {
            // The card's Teiler works on a ring value: the re-measured one, on a stand-in shot.
            const TSchuss nachgemessen("", false, n->Winkel, n->Ring);
            bericht.nachgemessen = Nachgemessen { n->Ring, n->Winkel, n->AbstandMm, karte.Teiler(nachgemessen), n->Guete };
        }
    }
    scheibe.summe = karte.Summe(raZentelRinge);
    return scheibe;
}

std::string trefferWarnung(const ScheibenErgebnis& scheibe)
{
    const int gefunden = static_cast<int>(scheibe.schuesse.size());
    // Only an exact match stays silent. With 10 expected, 9 shots on index 0 give "Scheibe 1: 9
    // Treffer gefunden, 10 erwartet", and 11 shots warn the same way.
    if (gefunden == scheibe.erwartet)
        return {};
    return "Scheibe " + std::to_string(scheibe.index + 1) + ": " + std::to_string(gefunden) + " Treffer gefunden, "
        + std::to_string(scheibe.erwartet) + " erwartet";
}

} // namespace riq::cli
