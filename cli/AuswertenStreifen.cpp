#include "AuswertenStreifen.h"

#include "ImageHandle.h"
#include "TAuswertungsAblauf.h"
#include "TModulListe.h"
#include "TOhneFenster.h"
#include "TZielStreifen.h"
#include "TrefferNachmessen.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace riq::cli {

namespace {

// riqcli has no window: the workflow's showing goes nowhere.
IAuswertungsAnzeige& OhneAnzeige()
{
    static IAuswertungsAnzeige keine;
    return keine;
}

// The workflow reads only ".bmp" and ".jpg" and hands the module no picture for anything
// else; riqcli says so at once instead.
void FormatPruefen(const std::filesystem::path& bild)
{
    std::string endung = bild.extension().string();
    std::transform(endung.begin(), endung.end(), endung.begin(), [](unsigned char c) { return std::tolower(c); });
    if (endung == ".bmp" || endung == ".jpg")
        return;
    const ImageResult gelesen = loadPictureFile(bild);
    throw std::runtime_error(
        gelesen.ok() ? bild.string() + ": nur BMP- und JPG-Bilder werden ausgewertet" : gelesen.error);
}

} // namespace

StreifenAuswerter::StreifenAuswerter(const std::string& typ, int scheibenProScan, std::optional<int> schussProScheibe)
    : m_fenster(std::make_unique<TOhneFenster>())
    , m_module(std::make_unique<TModulListe>(TModulListe::Registrieren()))
    , m_streifen(std::make_unique<TZielStreifen>(*m_fenster))
{
    const bool lg = typ == "LG";
    // The sheet has read the window's settings; their shots per card are the default.
    if (!schussProScheibe)
        schussProScheibe = m_streifen->Einstellungen().SchussProScheibe;
    // Ring mode index 1 is "zehntel Ringe"; the layout only matters for air rifle, whose card
    // count is then set as asked (the window offers 1, 5, 10, 15 and 20; riqcli any up to 20).
    m_streifen->EinstellungenUebernehmen(
        { std::to_string(*schussProScheibe), lg ? "Luftgewehr" : "Luftpistole", 0, 1 }, *m_module);
    if (lg && m_streifen->Modul()->ScheibenProScan() != scheibenProScan) {
        m_streifen->Modul()->SetScheibenProScan(scheibenProScan);
        m_streifen->Aufbauen(*m_streifen->Modul());
    }
    SetNachmessungZeigen(false);
    m_ablauf = std::make_unique<TAuswertungsAblauf>(*m_streifen, *m_fenster, OhneAnzeige());
    m_ablauf->SetAnsteuerung(TAuswertungsAblauf::Bilddatei);
}

StreifenAuswerter::~StreifenAuswerter() = default;

void StreifenAuswerter::SetNachmessungZeigen(bool zeigen)
{
    m_streifen->SetNachmessModus(NachmessModus(zeigen));
}

BildErgebnis StreifenAuswerter::auswerten(const std::filesystem::path& bild)
{
    BildErgebnis ergebnis;
    ergebnis.bild = bild.string();
    try {
        FormatPruefen(bild);
        // A new sheet starts without the pictures and facts (the strip tilt) of the one before.
        m_ablauf->NeueScheibeAusfuehren(false);
        m_ablauf->SetFernmodus(true);
        struct FernmodusAus {
            TAuswertungsAblauf& ablauf;
            ~FernmodusAus() { ablauf.SetFernmodus(false); }
        } fernmodusAus { *m_ablauf };
        m_ablauf->ScheibeAuswerten(bild.string());

        const auto& rohtexte = m_streifen->Rohtexte();
        ergebnis.warnungen = m_streifen->Meldungen();
        for (int t = 0; t < m_streifen->Count() && t < static_cast<int>(rohtexte.size()); ++t) {
            ergebnis.scheiben.push_back(ausKarte(*m_streifen->Items(t), t, rohtexte[static_cast<std::size_t>(t)]));
            if (std::string warnung = trefferWarnung(ergebnis.scheiben.back()); !warnung.empty())
                ergebnis.warnungen.push_back(std::move(warnung));
        }
    } catch (const std::exception& e) {
        ergebnis.fehler = e.what();
        ergebnis.scheiben.clear();
        ergebnis.warnungen.clear();
    }
    return ergebnis;
}

} // namespace riq::cli
