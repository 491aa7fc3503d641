#include "TWettkampfEinbau.h"

#include "IHauptfenster.h"
#include "AppLog.h"
#include "ProgramFolder.h"
#include "TArchivEinbau.h"
#include "TAuswertungsAblauf.h"
#include "TDataModule1.h"
#include "TDbfTable.h"
#include "TDatenquelleSeite.h"
#include "TLigawettkampf.h"
#include "TQtFensterDienste.h"
#include "TScheibe.h"
#include "TSchuetze.h"
#include "TSchuetzenEinbau.h"
#include "TWettkampfBuchung.h"
#include "TWettkampfGitter.h"
#include "TWettkampfSeite.h"
#include "TWettkampladenForm.h"
#include "TZielStreifen.h"

#include <algorithm>

namespace riq {

namespace fs = std::filesystem;

TWettkampfEinbau::TWettkampfEinbau(IHauptfenster& fenster, TSchuetzenEinbau& schuetzen, TArchivEinbau& archiv)
    : m_Fenster(fenster)
    , m_Wettkampf(std::make_unique<TLigawettkampf>(programFolder()))
    , m_Buchung(std::make_unique<TWettkampfBuchung>(*m_Wettkampf, fenster.Daten().ArchivCBTable))
{
    fenster.Ablauf().NachAuswertungAnmelden(*m_Buchung);

    m_Seite = new TWettkampfSeite(*m_Wettkampf, fenster.Daten(), fenster.Dienste(), &fenster.Fenster());
    fenster.SeiteEinfuegen(*m_Seite, "Wett&kampf", IHauptfenster::TPlatz::Wettkampf, false);
    m_Seite->SetSchuetzeForm(&schuetzen.Form());
    const auto einstellungenZeigen = [this] {
        const auto& einstellungen = m_Fenster.Streifen().Einstellungen();
        m_Seite->SetEinstellungen(einstellungen.RingAuswertung, einstellungen.SchussProScheibe);
    };
    einstellungenZeigen();
    fenster.BeiAenderung(IHauptfenster::TAenderung::Streifen, einstellungenZeigen);
    fenster.BeiAenderung(IHauptfenster::TAenderung::Programmodus, [this] {
        m_Fenster.SeiteSichtbar(
            IHauptfenster::TPlatz::Wettkampf, m_Fenster.Programmodus() == TAuswertungsAblauf::Wettkampf);
    });

    connect(m_Seite, &TWettkampfSeite::schuetzeAktuell, this, [this](TSchuetze* schuetze) {
        if (schuetze)
            m_Fenster.AktuellerSchuetze().Assign(schuetze);
    });
    connect(m_Seite, &TWettkampfSeite::scheibeAuswerten, this, [this](const QString& bemerkung) {
        m_Buchung->SetBemerkung(bemerkung.toStdString());
        m_Fenster.DatenquelleSeite().AnsteuerungAbgleichen();
        m_Fenster.Ablauf().WettkampfScheibeAuswerten(bemerkung.toStdString());
    });
    connect(m_Seite, &TWettkampfSeite::laufenGeaendert, this, [this](bool laeuft) {
        if (laeuft)
            m_Fenster.ProgrammodusSetzen(TAuswertungsAblauf::Wettkampf);
    });
    connect(m_Seite, &TWettkampfSeite::karteAnzeigen, &archiv, &TArchivEinbau::KarteOeffnen);
    // A match's cards must all count under the same settings: changing them ends the match.
    fenster.DatenquelleSeite().SetEinstellungenErlaubt([this] {
        if (!Laeuft())
            return true;
        if (!m_Fenster.Dienste().Frage(
                QString::fromUtf8("Änderungen der Einstellungen sind während eines Wettkampfs nicht möglich !\n"
                                  "Möchten Sie den Wettkampf abbrechen und die Einstellungen ändern ?")))
            return false;
        return m_Seite->Beenden() && !Laeuft();
    });
    connect(m_Seite, &TWettkampfSeite::wettkampfGeladen, this, [this] {
        // The loaded match's length is the competition kind now; a running one goes on in
        // competition mode. An ended or empty one leaves free shooting, so "Scheibe" scores
        // single cards, and its page stays in front to be looked at and printed.
        m_Fenster.SchussProDurchgangSetzen(m_Wettkampf->SchuesseProSchuetze() == 30 ? 30 : 40);
        const bool laeuft = m_Seite->Laeuft();
        m_Fenster.ProgrammodusSetzen(laeuft ? TAuswertungsAblauf::Wettkampf : TAuswertungsAblauf::FreiesSchiessen);
        if (!laeuft) {
            m_Fenster.SeiteSichtbar(IHauptfenster::TPlatz::Wettkampf, true);
            m_Fenster.SeiteZeigen(IHauptfenster::TPlatz::Wettkampf);
        }
    });
}

// The page shows the match, which goes after it.
TWettkampfEinbau::~TWettkampfEinbau()
{
    delete m_Seite;
}

bool TWettkampfEinbau::Laeuft() const
{
    return m_Seite->Laeuft();
}

bool TWettkampfEinbau::Verlassen()
{
    if (!Laeuft())
        return true;
    return m_Fenster.Dienste().Frage(QString::fromUtf8("möchten Sie den Wettkampf abbrechen ?")) && m_Seite->Beenden();
}

void TWettkampfEinbau::SchussProDurchgangGewaehlt(int schuss)
{
    if (!m_Seite->Laeuft())
        m_Seite->SetSchussZahl(schuss);
}

void TWettkampfEinbau::Einrichten()
{
    TLigawettkampf& wettkampf = *m_Wettkampf;
    for (const fs::path& rest : wettkampf.ResteEntfernen())
        Logamsg("Rest einer abgebrochenen Speicherung entfernt: " + rest.string());
    if (wettkampf.AktuelleDateiExistiert()
        && wettkampf.AktuelleDateiSperren() == wettkampfdatei::SperrStand::Belegt) {
        // Another program runs this match: it is neither offered for deleting nor loaded twice.
        m_Fenster.FehlerZeigen(QString::fromStdString("Die Wettkampfdatei " + wettkampf.AktuelleDatei().string()
            + " gehört dem laufenden Wettkampf eines anderen Programms. RIQ beginnt ohne Wettkampf."));
        wettkampf.DateiIgnorieren = true;
    } else if (wettkampf.AktuelleDateiExistiert()) {
        const fs::path datei = wettkampf.AktuelleDatei();
        TWettkampladenForm dialog(&m_Fenster.Fenster());
        m_Fenster.Dienste().DialogAusfuehren(dialog);
        switch (dialog.Antwort()) {
        case TWettkampladenForm::Loeschen:
            wettkampf.DeleteCurrent();
            if (wettkampf.AktuelleDateiExistiert())
                m_Fenster.FehlerZeigen(QString::fromStdString(datei.string() + " konnte nicht gelöscht werden!!"));
            break;
        case TWettkampladenForm::Laden:
            Logamsg("lade wettkampfdatei:" + datei.string());
            try {
                wettkampf.LoadFromFile(datei, &m_Fenster.Daten().SchuetzeCBTable);
                wettkampf.Notify();
                m_Seite->NachLaden();
                OffeneBuchungAnbieten();
            } catch (const std::exception& e) {
                // The file stays for another try; this run starts without the match.
                m_Fenster.FehlerZeigen(QString::fromStdString(e.what()));
                wettkampf.AktuelleDateiFreigeben();
                wettkampf.DateiIgnorieren = true;
            }
            break;
        default:
            // Set aside, not loaded: nothing of this run holds it.
            wettkampf.AktuelleDateiFreigeben();
            wettkampf.DateiIgnorieren = true;
            break;
        }
    }
    // A match taken up again brings its length; otherwise the stored choice stands.
    if (wettkampf.Zustand() != TLigawettkampf::Keiner)
        m_Fenster.SchussProDurchgangSetzen(wettkampf.SchuesseProSchuetze() == 30 ? 30 : 40);
}

void TWettkampfEinbau::OffeneBuchungAnbieten()
{
    TLigawettkampf& wettkampf = *m_Wettkampf;
    const auto vermerk = wettkampf.OffeneBuchung();
    if (!vermerk)
        return;
    TSchuetze* schuetze = nullptr;
    for (int t = 1; t <= 2 && !schuetze; ++t)
        for (int i = 0; i < wettkampf.Mannschaft(t).Count(); ++i)
            if (wettkampf.Mannschaft(t).Items(i)->OID() == vermerk->SchuetzenOID)
                schuetze = wettkampf.Mannschaft(t).Items(i);
    const auto& einstellungen = m_Fenster.Streifen().Einstellungen();
    const int ring = einstellungen.RingAuswertung;
    TDbfTable& archiv = m_Fenster.Daten().ArchivCBTable;
    // Only the cards stored after the note, at most one sheet's worth: cards shot later in
    // free shooting (the match set aside at a start) are none of the match's.
    constexpr std::int32_t MaxKartenProBlatt = 20;
    const std::int32_t letzte = std::min(TWettkampfBuchung::LetzteOID(archiv),
        vermerk->LetzteArchivOID + MaxKartenProBlatt);
    for (std::int32_t oid = vermerk->LetzteArchivOID + 1; schuetze && oid <= letzte; ++oid) {
        TScheibe karte(1);
        karte.setOID(oid);
        try {
            if (!karte.Load(archiv, true) || karte.SOID() != schuetze->OID() || wettkampf.FindeErgebnis(oid))
                continue;
            const double summe = karte.Summe(ring);
            const QString wert = WertText(summe, ring);
            if (!m_Fenster.Dienste().Frage(QString::fromStdString("Die Scheibe " + std::to_string(oid) + " von "
                                               + schuetze->FullName() + " (")
                    + wert
                    + QString::fromUtf8(" Ringe) ist archiviert, aber nicht gebucht: das Programm wurde dazwischen "
                                        "beendet.\nJetzt buchen ?")))
                continue;
            wettkampf.currentSchuetze = schuetze;
            wettkampf.ErgebnisBuchen(oid, false, summe, einstellungen.SchussProScheibe);
            wettkampf.AddProtokoll("Ergebnis :" + wert.toStdString());
            wettkampf.SaveCurrent();
            wettkampf.currentSchuetze = nullptr;
            wettkampf.Notify();
        } catch (const std::exception& e) {
            wettkampf.currentSchuetze = nullptr;
            m_Fenster.FehlerZeigen(QString::fromStdString(e.what()));
        }
    }
    wettkampf.BuchungErledigt();
}

} // namespace riq
