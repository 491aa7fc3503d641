#include "TWettkampfBuchung.h"

#include "AppLog.h"
#include "TDbfTable.h"
#include "TLigawettkampf.h"
#include "TScheibe.h"
#include "TWettkampfGitter.h"
#include "TZielStreifen.h"

#include <vector>

namespace riq {

void TWettkampfBuchung::NachAuswertung(TAuswertungsAblauf& ablauf)
{
    if (m_Wettkampf.Zustand() != TLigawettkampf::Laeuft)
        return;
    TZielStreifen& streifen = ablauf.Streifen();
    const int ring = streifen.Einstellungen().RingAuswertung;
    const int schussProScheibe = streifen.Einstellungen().SchussProScheibe;

    std::vector<std::pair<TScheibe*, int>> karten; // the card and its place on the sheet (from 1)
    if (streifen.Count() < 2) {
        TScheibe* karte = streifen.Items(0);
        if (!karte)
            return;
        ablauf.ZeigeScheibe(karte);
        karten.emplace_back(karte, 0);
    } else {
        for (int i = streifen.Count() - 1; i >= 0; --i)
            karten.emplace_back(streifen.Items(i), i + 1);
    }

    // Before the first card goes into the archive. (An archive that cannot be read takes no
    // card either; storing the card then reports why.)
    const std::int32_t letzte = LetzteOID(m_Archiv);
    if (letzte >= 0 && ablauf.SchuetzenOID() > 0)
        m_Wettkampf.BuchungVormerken({ ablauf.SchuetzenOID(), letzte });
    try {
        Buchen(ablauf, karten, ring, schussProScheibe);
    } catch (...) {
        // The operator sees why a card was not booked; only a stop leaves the note for later.
        m_Wettkampf.BuchungErledigt();
        throw;
    }
    m_Wettkampf.BuchungErledigt();
}

void TWettkampfBuchung::Buchen(
    TAuswertungsAblauf& ablauf, const std::vector<std::pair<TScheibe*, int>>& karten, int ring, int schussProScheibe)
{
    for (auto [karte, platz] : karten) {
        karte->SetSOID(ablauf.SchuetzenOID());
        if (!m_Bemerkung.empty())
            karte->SetBemerkung(platz == 0 ? m_Bemerkung : m_Bemerkung + "_" + std::to_string(platz));
        ablauf.ScheibeSpeichern(*karte);
        m_ArchivBemerkungen[karte->OID()] = karte->Bemerkung();
        const std::string bildFehler = karte->BildArchivieren();
        if (!bildFehler.empty())
            Logamsg(bildFehler);
        if (m_NachArchivieren)
            m_NachArchivieren();
        const double summe = karte->Summe(ring);
        if (m_Wettkampf.FindeErgebnis(karte->OID()))
            m_Wettkampf.ErgebnisKorrigieren(karte->OID(), summe);
        else
            m_Wettkampf.ErgebnisBuchen(karte->OID(), false, summe, schussProScheibe);
        m_Wettkampf.AddProtokoll("Ergebnis :" + WertText(summe, ring).toStdString());
        m_Wettkampf.SaveCurrent();
        m_Wettkampf.Notify();
        karte->SetBemerkung("Wettkampf");
    }
}

std::int32_t TWettkampfBuchung::LetzteOID(TDbfTable& archiv)
{
    // (a table the program could not open is left to the step that stores the card)
    if (!archiv.IsOpen())
        return -1;
    try {
        archiv.SetTag("OID");
        archiv.GoBottom();
        return archiv.Eof() ? 0 : static_cast<std::int32_t>(archiv.FieldAsInteger("OID"));
    } catch (const std::exception&) {
        return -1;
    }
}

bool TWettkampfBuchung::Laeuft() const
{
    return m_Wettkampf.Zustand() == TLigawettkampf::Laeuft;
}

bool TWettkampfBuchung::KorrekturBuchen(TAuswertungsAblauf& ablauf, TScheibe& karte)
{
    if (!Laeuft() || !m_Wettkampf.FindeErgebnis(karte.OID()))
        return false;
    // The card first: a booked value must never run ahead of the card it names.
    const std::string gezeigt = karte.Bemerkung();
    if (const auto archiviert = m_ArchivBemerkungen.find(karte.OID()); archiviert != m_ArchivBemerkungen.end())
        karte.SetBemerkung(archiviert->second);
    try {
        ablauf.ScheibeSpeichern(karte);
    } catch (...) {
        karte.SetBemerkung(gezeigt);
        throw;
    }
    karte.SetBemerkung(gezeigt);
    m_Wettkampf.ErgebnisKorrigieren(karte.OID(), karte.Summe(ablauf.Streifen().Einstellungen().RingAuswertung));
    m_Wettkampf.Notify();
    return true;
}

} // namespace riq
