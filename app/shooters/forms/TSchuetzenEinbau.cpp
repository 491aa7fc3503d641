#include "TSchuetzenEinbau.h"

#include "IHauptfenster.h"
#include "TAuswertungsTab.h"
#include "TDataModule1.h"
#include "TQtFensterDienste.h"
#include "TSchuetze.h"
#include "TSchuetzeForm.h"
#include "TSchuetzenAnzeige.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>

namespace riq {

TSchuetzenEinbau::TSchuetzenEinbau(IHauptfenster& fenster, std::initializer_list<TSchuetzenAnzeige*> anzeigen)
    : m_Fenster(fenster)
    , m_Anzeigen(anzeigen)
{
    m_Form = new TSchuetzeForm(fenster.Daten(), fenster.Dienste(), &fenster.Fenster());
    m_Form->OnSelect = [this](TSchuetze* schuetze) { Gewaehlt(schuetze); };
    for (TSchuetzenAnzeige* anzeige : m_Anzeigen)
        connect(anzeige, &TSchuetzenAnzeige::schuetzeGewaehlt, this, &TSchuetzenEinbau::DialogZeigen);
    connect(&fenster.AuswertungsTab(), &TAuswertungsTab::schuetzeGewaehlt, this, &TSchuetzenEinbau::DialogZeigen);

    QMenu& menue = fenster.Menue("&Datei", "Schützen");
    CSVImportAct = menue.addAction("CSV-Import", this, [this] {
        m_Form->CSVSeiteZeigen();
        DialogZeigen();
    });
    CSVExportAct = menue.addAction("CSV-Export", this, [this] {
        m_Form->CSVSeiteZeigen();
        DialogZeigen();
    });
    menue.addSeparator();
    menue.addAction("Alle löschen", this, &TSchuetzenEinbau::AlleLoeschen);
    menue.addAction("Datenbank reparieren", this, &TSchuetzenEinbau::Reparieren);

    fenster.BeiAenderung(IHauptfenster::TAenderung::Schuetze, [this] { Zeigen(); });
    SetCSVAktiv(false);
    Zeigen();
}

TSchuetzenEinbau::~TSchuetzenEinbau() = default;

void TSchuetzenEinbau::Zeigen()
{
    for (TSchuetzenAnzeige* anzeige : m_Anzeigen)
        anzeige->Zeigen(&m_Fenster.AktuellerSchuetze());
}

void TSchuetzenEinbau::DialogZeigen()
{
    m_Form->OnSelect = [this](TSchuetze* schuetze) { Gewaehlt(schuetze); };
    m_Form->SetModus(TSchuetzeForm::Einzelwahl);
    m_Form->show();
    m_Form->raise();
    m_Form->activateWindow();
}

void TSchuetzenEinbau::Gewaehlt(TSchuetze* schuetze)
{
    if (schuetze)
        m_Fenster.AktuellerSchuetze().Assign(schuetze);
    m_Form->hide();
}

bool TSchuetzenEinbau::AusDerListe(const QObject* quelle, const QMimeData& daten) const
{
    return daten.hasFormat(TSchuetzeForm::MimeTyp) && quelle == static_cast<const QObject*>(m_Form->ListBox1);
}

void TSchuetzenEinbau::SetCSVAktiv(bool aktiv)
{
    CSVImportAct->setEnabled(aktiv);
    CSVExportAct->setEnabled(aktiv);
    m_Form->SetCSVAktiv(aktiv);
}

void TSchuetzenEinbau::AlleLoeschen()
{
    if (!m_Fenster.Dienste().Warnfrage("Dies löscht ALLE Schützen !\nSind Sie sich wirklich sicher ?", "RIQ"))
        return;
    try {
        m_Fenster.Daten().AlleSchuetzenLoeschen();
        TSchuetze& schuetze = m_Fenster.AktuellerSchuetze();
        schuetze.Assign(nullptr);
        schuetze.setOID(0);
        schuetze.Notify();
    } catch (const std::exception& e) {
        m_Fenster.FehlerZeigen(QString::fromStdString(e.what()));
    }
}

void TSchuetzenEinbau::Reparieren()
{
    if (!m_Fenster.Dienste().Frage("Index neu erzeugen ?"))
        return;
    try {
        m_Fenster.Daten().SchuetzenReparieren();
        m_Fenster.Dienste().Hinweis("Index neu aufgebaut");
    } catch (const std::exception& e) {
        m_Fenster.FehlerZeigen(QString::fromStdString(e.what()));
    }
}

} // namespace riq
