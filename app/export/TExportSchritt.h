#pragma once

#include "TAuswertungsAblauf.h"
#include "TRIQExporter.h"

#include <functional>

namespace riq {

class TDataModule1;
class TSchuetze;

// The host side of the export plug-ins around one evaluation workflow: it answers the
// plug-ins' callbacks from the card on show, the archive and the register, and after every
// "neue Scheibe" outside a league match hands each evaluated card to every plug-in. The
// window and riqcli each hold one; it registers itself as the answerer while it lives.
class TExportSchritt : public INachAuswertung, public IExportWirt {
public:
    // daten: the tables (null: archived cards and registered shooters are not found).
    // aktuellerSchuetze: the operator's current shooter (null or OID below 1: none).
    TExportSchritt(TAuswertungsAblauf& ablauf, TRIQExporterList& exporter, TDataModule1* daten,
                   std::function<const TSchuetze*()> aktuellerSchuetze);
    ~TExportSchritt() override;
    TExportSchritt(const TExportSchritt&) = delete;
    TExportSchritt& operator=(const TExportSchritt&) = delete;

    // Every card of the sheet when the card on show is the sheet's first card or its combined
    // card, else the card on show; a combined card of anything else (a series, statistics)
    // exports nothing. Errors of a plug-in's call reach the workflow.
    void Exportieren();

    void NeueScheibeAusgewertet(TAuswertungsAblauf& ablauf) override;
    bool Scheibe(std::int32_t oid, TRIQExScheibe& ziel) override;
    bool Schuetze(std::int32_t oid, TRIQExSchuetze& ziel) override;

private:
    // The card's series number in the current pass: its series + 1, 0 when it is in none.
    std::int32_t SerienNummer(const TScheibe& scheibe) const;
    void KarteExportieren(const TScheibe& scheibe, int soid, std::int32_t serie);

    TAuswertungsAblauf& m_Ablauf;
    TRIQExporterList& m_Exporter;
    TDataModule1* m_Daten;
    std::function<const TSchuetze*()> m_AktuellerSchuetze;
};

} // namespace riq
