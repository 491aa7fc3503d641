#include "Auswerten.h"

#include "TScheibe.h"

namespace riq::cli {

ScheibenErgebnis ausKarte(const TScheibe& karte, int index, std::string roh)
{
    ScheibenErgebnis scheibe;
    scheibe.index = index;
    scheibe.roh = std::move(roh);
    const TSchussListe& schuesse = karte.Schuesse();
    for (int i = 0; i < schuesse.Count(); ++i) {
        const TSchuss& schuss = schuesse.Items(i);
        scheibe.schuesse.push_back({ schuss.AbstandMm(), schuss.Winkel(), schuss.Ring(), karte.Teiler(schuss) });
    }
    scheibe.summe = karte.Summe(raZentelRinge);
    return scheibe;
}

} // namespace riq::cli
