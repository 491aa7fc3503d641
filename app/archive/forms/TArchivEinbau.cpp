#include "TArchivEinbau.h"

#include "AppLog.h"
#include "IHauptfenster.h"
#include "QtText.h"
#include "TArchivEintragForm.h"
#include "TArchivForm.h"
#include "TArchivScheibe.h"
#include "TArchivSeite.h"
#include "TBerichtEinbau.h"
#include "TDataModule1.h"
#include "TQtFensterDienste.h"
#include "TSchuetze.h"
#include "TSchuetzeForm.h"
#include "TSchuetzenEinbau.h"
#include "TStatistikForm.h"
#include "TZielStreifen.h"

#include <QMenu>

namespace riq {

TArchivEinbau::TArchivEinbau(IHauptfenster& fenster, TSchuetzenEinbau& schuetzen)
    : m_Fenster(fenster)
    , m_Schuetzen(schuetzen)
    , m_Scheibe(std::make_unique<TArchivScheibe>(1))
{
    QWidget* eltern = &fenster.Fenster();
    m_EintragForm = std::make_unique<TArchivEintragForm>(eltern);
    m_EintragForm->SetFehlerMelder([this](const QString& text) { m_Fenster.Dienste().Fehler(text); });
    fenster.Dienste().SetArchivEintragForm(m_EintragForm.get());

    m_Seite = new TArchivSeite(fenster.Daten(), fenster.Dienste(), eltern);
    fenster.SeiteEinfuegen(*m_Seite, "Archi&v", IHauptfenster::TPlatz::Archiv);
    m_Form = new TArchivForm(fenster.Dienste(), eltern);

    QMenu& menue = fenster.Menue("&Datei", "Scheiben");
    menue.addAction("Alle löschen", this, &TArchivEinbau::AlleLoeschen);
    menue.addAction("Datenbank reparieren", this, &TArchivEinbau::Reparieren);

    fenster.BeimZeigen(IHauptfenster::TPlatz::Archiv, [this] { m_Seite->Aktivieren(); });
    connect(m_Seite, &TArchivSeite::karteOeffnen, this, &TArchivEinbau::KarteOeffnen);
    connect(m_Seite, &TArchivSeite::statistikGewuenscht, this, &TArchivEinbau::StatistikZeigen);
    connect(m_Seite, &TArchivSeite::introGewaehlt, this, [this] { m_Fenster.SeiteZeigen(IHauptfenster::TPlatz::Start); });
    connect(m_Seite, &TArchivSeite::schuetzeWaehlen, this, &TArchivEinbau::SchuetzeFuerSuche);
}

// The page's table handle belongs to the tables' engine, which goes with the window's data.
TArchivEinbau::~TArchivEinbau()
{
    delete m_Seite;
    m_Fenster.Dienste().SetArchivEintragForm(nullptr);
}

void TArchivEinbau::SchuetzeFuerSuche()
{
    // The dialog picks the shooter of the search once, then serves the current shooter again.
    TSchuetzeForm& form = m_Schuetzen.Form();
    m_Seite->SetSuchSchuetze(0, {});
    form.OnSelect = [this, &form](TSchuetze* schuetze) {
        m_Seite->SetSuchSchuetze(
            schuetze ? schuetze->OID() : 0, schuetze ? QString::fromStdString(schuetze->Name()) : QString());
        form.hide();
        form.OnSelect = [this](TSchuetze* s) { m_Schuetzen.Gewaehlt(s); };
        m_Seite->SearchButtonClick();
    };
    form.SetModus(TSchuetzeForm::Einzelwahl);
    form.show();
    form.raise();
}

void TArchivEinbau::StatistikZeigen()
{
    std::vector<TStatistikAuswahl> zeilen;
    for (const TArchivSeite::TAuswahl& a : m_Seite->Auswahl())
        zeilen.push_back({ a.OID, a.SOID });
    try {
        auto statistik = TStatistikForm::AusArchiv(m_Fenster.Daten(), zeilen, m_Fenster.Dienste(), &m_Fenster.Fenster());
        statistik->SetRingauswertung(m_Fenster.Streifen().Einstellungen().RingAuswertung);
        statistik->SetDruck(StatistikDruck(DruckUmgebung(m_Fenster)));
        m_Fenster.Dienste().DialogAusfuehren(*statistik);
    } catch (const std::exception& e) {
        m_Fenster.FehlerZeigen(Q(e.what()));
    }
}

void TArchivEinbau::KarteOeffnen(std::int32_t oid)
{
    TArchivScheibe& karte = *m_Scheibe;
    TDataModule1& daten = m_Fenster.Daten();
    try {
        karte.setOID(oid);
        // A key no longer in the table leaves the card as it was.
        karte.Load(daten.ArchivCBTable, true);
    } catch (const std::exception& e) {
        m_Fenster.FehlerZeigen(Q(e.what()));
        return;
    }
    m_Fenster.ZeigeScheibe(&karte);
    karte.Notify();

    TSchuetze& schuetze = m_Fenster.AktuellerSchuetze();
    schuetze.setOID(karte.SOID());
    bool geladen = false;
    try {
        geladen = karte.SOID() > 0 && schuetze.Load(daten.SchuetzeCBTable, true);
    } catch (const std::exception& e) {
        Logamsg(e.what());
    }
    if (!geladen) {
        schuetze.Assign(nullptr);
        schuetze.setOID(0);
    }
    schuetze.Notify();

    m_Form->SetRingauswertung(m_Fenster.Streifen().Einstellungen().RingAuswertung);
    m_Form->Zeigen(karte);
    m_Form->show();
    m_Form->raise();
}

void TArchivEinbau::AlleLoeschen()
{
    if (!m_Fenster.Dienste().Warnfrage("Dies löscht ALLE Scheiben !\nSind Sie sich wirklich sicher ?", "RIQ"))
        return;
    try {
        m_Fenster.Daten().AlleScheibenLoeschen();
    } catch (const std::exception& e) {
        m_Fenster.FehlerZeigen(Q(e.what()));
    }
}

void TArchivEinbau::Reparieren()
{
    if (!m_Fenster.Dienste().Frage("Index neu erzeugen ?"))
        return;
    try {
        m_Fenster.Daten().ScheibenReparieren();
        m_Fenster.Dienste().Hinweis("Index neu aufgebaut");
    } catch (const std::exception& e) {
        m_Fenster.FehlerZeigen(Q(e.what()));
    }
}

} // namespace riq
