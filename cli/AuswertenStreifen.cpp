#include "AuswertenStreifen.h"

#include "ImageHandle.h"
#include "ScheibenInfoFile.h"
#include "TModulListe.h"
#include "TOhneFenster.h"
#include "TZielStreifen.h"

#include <stdexcept>

namespace riq::cli {

StreifenAuswerter::StreifenAuswerter(const std::string& typ, int scheibenProScan, int schussProScheibe)
    : m_fenster(std::make_unique<TOhneFenster>())
    , m_module(std::make_unique<TModulListe>(TModulListe::Registrieren()))
    , m_streifen(std::make_unique<TZielStreifen>(*m_fenster))
{
    const bool lg = typ == "LG";
    // Ring mode index 1 is "zentel Ringe"; the layout only matters for air rifle, whose card
    // count is then set as asked (the window offers 1, 5, 10, 15 and 20; riqcli any up to 20).
    m_streifen->EinstellungenUebernehmen(
        { std::to_string(schussProScheibe), lg ? "Luftgewehr" : "Luftpistole", 0, 1 }, *m_module);
    if (lg && m_streifen->Modul()->ScheibenProScan() != scheibenProScan) {
        m_streifen->Modul()->SetScheibenProScan(scheibenProScan);
        m_streifen->Aufbauen(*m_streifen->Modul());
    }
}

StreifenAuswerter::~StreifenAuswerter() = default;

BildErgebnis StreifenAuswerter::auswerten(const std::filesystem::path& bild)
{
    BildErgebnis ergebnis;
    ergebnis.bild = bild.string();
    try {
        // A new sheet starts without the facts (the strip tilt) of the one before.
        TScheibenInfoFile::Delete();
        ImageResult picture = loadPictureFile(bild);
        if (!picture.ok())
            throw std::runtime_error(picture.error);
        m_streifen->Auswerten(picture.bitmap);

        const auto& rohtexte = m_streifen->Rohtexte();
        for (int t = 0; t < m_streifen->Count() && t < static_cast<int>(rohtexte.size()); ++t) {
            const TScheibe& karte = *m_streifen->Items(t);
            ScheibenErgebnis scheibe;
            scheibe.index = t;
            scheibe.roh = rohtexte[static_cast<std::size_t>(t)];
            // The distances are the module's own; everything scored comes from the card.
            scheibe.schuesse = schuesseAusErgebnis(scheibe.roh);
            nachKarteBewerten(scheibe, karte);
            ergebnis.scheiben.push_back(std::move(scheibe));
        }
    } catch (const std::exception& e) {
        ergebnis.fehler = e.what();
        ergebnis.scheiben.clear();
    }
    return ergebnis;
}

} // namespace riq::cli
