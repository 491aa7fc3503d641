/*
 * Connects an evaluation workflow to the export plug-ins. The constructor registers the object as
 * the single host that answers plug-in callbacks, and the destructor clears that registration.
 * After each evaluated card, except in a league match, Exportieren builds a card record and a
 * shooter record for each card to send and hands them to every plug-in through the list. Scheibe
 * and Schuetze answer the plug-ins' lookups: oid -1 means the card on show or the current shooter,
 * and any other oid is loaded from the archive or register tables.
 */
#include "TExportSchritt.h"

#include "TDataModule1.h"
#include "TDurchgang.h"
#include "TDurchschnittsScheibe.h"
#include "TSchuetze.h"
#include "TZielStreifen.h"

namespace riq {

TExportSchritt::TExportSchritt(TAuswertungsAblauf& ablauf, TRIQExporterList& exporter, TDataModule1* daten,
                               std::function<const TSchuetze*()> aktuellerSchuetze)
    : m_Ablauf(ablauf)
    , m_Exporter(exporter)
    , m_Daten(daten)
    , m_AktuellerSchuetze(std::move(aktuellerSchuetze))
{
    // Only one host pointer is kept, so a later instance replaces this one as the answerer.
    SetExportWirt(this);
}

// Clears the host pointer even if another instance registered after this one.
TExportSchritt::~TExportSchritt() { SetExportWirt(nullptr); }

void TExportSchritt::NeueScheibeAusgewertet(TAuswertungsAblauf& ablauf)
{
    // A league match books its cards itself; its evening is exported from the archive.
    if (ablauf.Programmodus() == TAuswertungsAblauf::Wettkampf)
        return;
    Exportieren();
}

void TExportSchritt::Exportieren()
{
    // With no plug-ins loaded, no records are built at all.
    if (m_Exporter.Count() == 0)
        return;
    TScheibe* gezeigt = m_Ablauf.AktuelleScheibe();
    TZielStreifen& streifen = m_Ablauf.Streifen();
    // Nothing is on show yet, so there is nothing to export.
    if (!gezeigt)
        return;
    // After a sheet of several cards the combined card is on show; its cards are the result,
    // so they go out one by one just as when the first card is on show.
    const bool ganzerStreifen
        = streifen.Count() > 0 && (gezeigt == streifen.Items(0) || m_Ablauf.IstStreifenGesamt(gezeigt));
    if (ganzerStreifen) {
        for (int i = 0; i < streifen.Count(); ++i) {
            const TScheibe& karte = *streifen.Items(i);
            // Sheet cards carry their own SOID, so their shooter can be looked up in the register.
            KarteExportieren(karte, karte.SOID(), SerienNummer(karte));
        }
        return;
    }
    // A combined card that is not this sheet's own, such as a series or statistics card, exports
    // nothing.
    if (dynamic_cast<const TDurchschnittsScheibe*>(gezeigt))
        return;
    // A single card gets soid -1 and series 0, so it is booked to the current shooter.
    KarteExportieren(*gezeigt, -1, 0);
}

void TExportSchritt::KarteExportieren(const TScheibe& scheibe, int soid, std::int32_t serie)
{
    TRIQExScheibe record = ScheibenRecord(scheibe, m_Ablauf.Streifen().Einstellungen(), serie);
    TRIQExSchuetze schuetze = SchuetzenRecord(nullptr);
    // The current shooter is the register's record as it was picked; a card's own shooter
    // comes from the register.
    if (soid < 1 || !Schuetze(soid, schuetze))
        Schuetze(-1, schuetze);
    m_Exporter.Automatisch(record, schuetze);
}

std::int32_t TExportSchritt::SerienNummer(const TScheibe& scheibe) const
{
    const TDurchgang* durchgang = m_Ablauf.AktuellerDurchgang();
    // Gives 0 outside pass mode, when no pass is running, or when the card has a
    // default-constructed series ID.
    if (!durchgang || m_Ablauf.Programmodus() != TAuswertungsAblauf::Durchgang || scheibe.SerienID() == TGUID {})
        return 0;
    for (int i = 0; i < durchgang->AnzahlSerien(); ++i)
        if (durchgang->Serien(i) && durchgang->Serien(i)->FindeGleiche(scheibe))
            return i + 1;
    return 0;
}

bool TExportSchritt::Scheibe(std::int32_t oid, TRIQExScheibe& ziel)
{
    if (oid == -1) {
        const TScheibe* gezeigt = m_Ablauf.AktuelleScheibe();
        if (!gezeigt)
            return false;
        // Unlike SerienNummer, a card on show outside an active pass reports series -1, not 0.
        const bool serieAktiv = m_Ablauf.Programmodus() == TAuswertungsAblauf::Durchgang && m_Ablauf.AktuellerDurchgang();
        ziel = ScheibenRecord(*gezeigt, m_Ablauf.Streifen().Einstellungen(), serieAktiv ? SerienNummer(*gezeigt) : -1);
        return true;
    }
    if (!m_Daten)
        return false;
    TScheibe karte;
    karte.setOID(oid);
    // Archived cards are read from the archive table, and an OID it does not hold answers false.
    if (!karte.Load(m_Daten->ArchivCBTable, true))
        return false;
    ziel = ScheibenRecord(karte, m_Ablauf.Streifen().Einstellungen(), -1);
    return true;
}

bool TExportSchritt::Schuetze(std::int32_t oid, TRIQExSchuetze& ziel)
{
    if (oid == -1) {
        const TSchuetze* aktuell = m_AktuellerSchuetze ? m_AktuellerSchuetze() : nullptr;
        // Returns true whenever a shooter object exists, even one with an OID below 1, whose
        // record is then left empty.
        ziel = SchuetzenRecord(aktuell && aktuell->OID() > 0 ? aktuell : nullptr);
        return aktuell != nullptr;
    }
    if (!m_Daten)
        return false;
    TSchuetze schuetze;
    schuetze.setOID(oid);
    if (!schuetze.Load(m_Daten->SchuetzeCBTable, true))
        return false;
    ziel = SchuetzenRecord(&schuetze);
    return true;
}

} // namespace riq
