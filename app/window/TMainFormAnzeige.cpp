// What the evaluation workflow shows through the main window, the evaluation page's own
// connections, and the notices of the sheet and the shown card.

#include "TMainForm.h"

#include "AppLog.h"
#include "QtText.h"
#include "ScheibenCodes.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TBatchSeite.h"
#include "TBildanzeigeForm.h"
#include "TDatenquelleSeite.h"
#include "TDurchgang.h"
#include "TFernsteuerung.h"
#include "TNeueScheibe.h"
#include "TObserverForm.h"
#include "TTrefferKorrektur.h"
#include "TWettkampfSeite.h"
#include "TZielStreifen.h"

#include <QApplication>
#include <QMenu>
#include <QLabel>
#include <QPushButton>

namespace riq {

namespace fs = std::filesystem;

// ---- the evaluation page and its hit correction ----

void TMainForm::AuswertungVerbinden()
{
    TAuswertungsSeite* seite = m_AuswertungsTab->Seite;
    connect(m_Korrektur, &TTrefferKorrektur::geaendert, this, [this] {
        m_AuswertungsTab->Seite->ZielKnoepfeAktualisieren(*m_Streifen);
        ScheibeGeaendert(*AktuelleScheibe());
    });
    connect(seite, &TAuswertungsSeite::kontextMenue, m_Korrektur, &TTrefferKorrektur::MenueZeigen);
    connect(m_AuswertungsTab, &TAuswertungsTab::korrekturGewaehlt, this, [this] {
        QPushButton* knopf = m_AuswertungsTab->KorrekturButton;
        m_Korrektur->MenueZeigen(knopf->mapToGlobal(QPoint(0, knopf->height())));
    });
    connect(m_AuswertungsTab, &TAuswertungsTab::neueScheibeGewaehlt, this, [this] { neueScheibeAction(true); });
    connect(m_AuswertungsTab, &TAuswertungsTab::archivierenGewaehlt, this, &TMainForm::InsArchivBitBtnClick);
    connect(m_AuswertungsTab, &TAuswertungsTab::introGewaehlt, this, [this] { SeiteZeigen(TPlatz::Start); });
    connect(
        m_AuswertungsTab, &TAuswertungsTab::debugGewaehlt, this, [this] { DebugMenu->menuAction()->setVisible(true); });
    connect(seite, &TAuswertungsSeite::statusGeaendert, this, [this](const QString& text, const QString& lage) {
        StatusTreffer->setText(text);
        StatusLage->setText(lage); // the page sends it with its "Trefferlage:" prefix
    });
    connect(seite, &TAuswertungsSeite::zielGewaehlt, this, [this](int tag) {
        try {
            Zielwahl(tag);
        } catch (const std::exception& e) {
            FehlerZeigen(QString::fromStdString(e.what()));
        }
    });
}

// ---- the operator's actions, carried out by the workflow ----

void TMainForm::FehlerZeigen(const QString& text)
{
    m_Ablauf->FehlerMelden(text.toStdString());
}

void TMainForm::neueScheibeAction(bool auswerten, bool fern)
{
    // Remote commands wait while this runs; at its end its reply is what "scan" answers.
    const TFernsteuerung::TLauf lauf(m_Fernsteuerung.get(), *m_Ablauf);
    DatenquelleSeite().AnsteuerungAbgleichen();
    m_Ablauf->SetFernauftrag(fern);
    m_Ablauf->NeueScheibeAusfuehren(auswerten);
    m_Ablauf->SetFernauftrag(false);
}

void TMainForm::ScheibeAuswerten(const QString& bilddatei)
{
    DatenquelleSeite().AnsteuerungAbgleichen();
    m_Ablauf->ScheibeAuswerten(bilddatei.toStdString());
}

void TMainForm::InsArchivBitBtnClick()
{
    // Cleared before archiving notifies, so a stored card's button goes off; a card the
    // operator declined to store keeps its open correction and its button.
    const bool offen = m_AuswertungsTab->Seite->KorrekturUngespeichert();
    m_AuswertungsTab->Seite->SetKorrekturUngespeichert(false);
    bool gespeichert = false;
    try {
        gespeichert = m_Ablauf->Archivieren();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
    if (offen && !gespeichert) {
        m_AuswertungsTab->Seite->SetKorrekturUngespeichert(true);
        m_AuswertungsTab->InsArchivBitBtn->setEnabled(!Bearbeiten());
    }
}

// ---- what the workflow shows ----

void TMainForm::ScheibeGezeigt(TScheibe& scheibe)
{
    scheibe.Attach(m_Beobachter);
    scheibe.Attach(m_ObserverForm->Beobachter());
    m_ObserverForm->Protokoll("currentscheibe:" + Q(ScheibentypText(scheibe.Typ())));
    TAuswertungsSeite& seite = *m_AuswertungsTab->Seite;
    seite.SetRingauswertung(m_Streifen->Einstellungen().RingAuswertung);
    seite.ZeigeScheibe(&scheibe);
    seite.SetNeueScheibePanelSichtbar(&scheibe == &NeueScheibe());
}

void TMainForm::ZielGewaehlt(int tag, const std::filesystem::path& bild)
{
    const fs::path quelle(m_Ablauf->Bildpfad());
    StatusBild->setText(quelle.empty() ? QString() : "Bild: " + QString::fromStdString(quelle.filename().string()));
    TAuswertungsSeite& seite = *m_AuswertungsTab->Seite;
    seite.SetGewaehltesZiel(tag);
    seite.ZielKnoepfeAktualisieren(*m_Streifen);
    seite.SetSerieAufnehmenAktiv(tag > 0 && !Bearbeiten() && !m_Durchgang->FindeGleiche(*AktuelleScheibe()));
    if (bild.empty())
        return;
    m_BildanzeigeForm->SetSkalierung(
        tag <= 0 ? TBildanzeigeForm::TSkalierung::Einpassen : TBildanzeigeForm::TSkalierung::Strecken);
    BildZeigen(bild);
}

void TMainForm::StreifenZurueckgesetzt()
{
    StatusBild->clear();
    m_AuswertungsTab->Seite->ZielKnoepfeAktualisieren(*m_Streifen);
}

void TMainForm::AnzeigeNeuAufbauen()
{
    TAuswertungsSeite& seite = *m_AuswertungsTab->Seite;
    seite.SchussWaehlen(nullptr);
    seite.MassstabEinpassen();
    seite.Aktualisieren();
}

void TMainForm::AuswertungBeginnt()
{
    PageControl1->setCurrentWidget(m_AuswertungsTab);
}

void TMainForm::WettkampfseiteZeigen()
{
    SeiteZeigen(TPlatz::Wettkampf);
    if (m_Wettkampf)
        m_Wettkampf->Seite().BlinkenStarten();
}

void TMainForm::BildZeigen(const fs::path& datei)
{
    if (!m_BildanzeigeForm->BildLaden(datei))
        Logamsg("kann " + datei.string() + " nicht anzeigen");
}

void TMainForm::ScheibenAnzahl(int n)
{
    m_BildanzeigeForm->SetAnzahlScheiben(n);
}

void TMainForm::ArchivierenMoeglich(bool moeglich)
{
    m_AuswertungsTab->InsArchivBitBtn->setEnabled(moeglich && !Bearbeiten());
}

void TMainForm::BatchLog(std::string_view zeile)
{
    m_Batch->Protokoll(zeile);
}

void TMainForm::SchussmodusBeginnen()
{
    m_Korrektur->SchussmodusBeginnen(true);
}

void TMainForm::SchussmodusVerlassen()
{
    if (m_Korrektur->SchussmodusAktiv())
        m_Korrektur->SchussmodusVerlassen();
}

void TMainForm::Zwischendurch()
{
    QApplication::processEvents();
}

bool TMainForm::WettkampfLaeuft()
{
    return m_Wettkampf && m_Wettkampf->Laeuft();
}

// ---- notifications ----

void TMainForm::SubjectChanged(ISubject& subjekt)
{
    if (m_Streifen && &subjekt == &m_Streifen->Beobachter())
        StreifenGeaendert();
    else if (auto* scheibe = dynamic_cast<TScheibe*>(&subjekt))
        ScheibeGeaendert(*scheibe);
}

void TMainForm::StreifenGeaendert()
{
    if (TScheibe* erste = m_Streifen->Items(0))
        NeueScheibe().UebernehmeVon(*erste, false);
    m_AuswertungsTab->StreifenZeigen(*m_Streifen, NeueScheibe());
    Melden(TAenderung::Streifen);
}

void TMainForm::ScheibeGeaendert(TScheibe& scheibe)
{
    // The page shows one target: the labels, the caption and the archive button follow that
    // one, not every card of the sheet that reports a change behind it.
    if (&scheibe != AktuelleScheibe())
        return;
    m_AuswertungsTab->ScheibeGeaendert(scheibe, *m_Ablauf, Bearbeiten());
    // An archived card corrected by hand, the correction not stored yet: archiving stores it.
    if (m_AuswertungsTab->Seite->KorrekturUngespeichert() && !Bearbeiten())
        m_AuswertungsTab->InsArchivBitBtn->setEnabled(true);
    // A card goes into the pass once.
    if (m_Durchgang && m_Durchgang->FindeGleiche(scheibe))
        m_AuswertungsTab->Seite->SetSerieAufnehmenAktiv(false);
    // A card of the pass (the correction menu shows it in place of the sheet card) says where
    // it belongs, and the page keeps its caption line, so the target does not jump.
    if (m_Durchgang) {
        const TDurchgang::TFundstelle stelle = m_Durchgang->Suche(scheibe);
        if (stelle.Serie >= 0)
            m_AuswertungsTab->Seite->SetUeberschrift(
                "Serie " + QString::number(stelle.Serie + 1) + ", Scheibe " + QString::number(stelle.Position + 1),
                true);
    }
}

} // namespace riq
