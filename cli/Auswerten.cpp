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
        scheibe.schuesse.push_back({ schuss.AbstandMm(), schuss.Winkel(), schuss.Ring(), karte.Teiler(schuss) });
    }
    scheibe.summe = karte.Summe(raZentelRinge);
    return scheibe;
}

std::string trefferWarnung(const ScheibenErgebnis& scheibe)
{
    const int gefunden = static_cast<int>(scheibe.schuesse.size());
    if (gefunden == scheibe.erwartet)
        return {};
    return "Scheibe " + std::to_string(scheibe.index + 1) + ": " + std::to_string(gefunden) + " Treffer gefunden, "
        + std::to_string(scheibe.erwartet) + " erwartet";
}

} // namespace riq::cli
