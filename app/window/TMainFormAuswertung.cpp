// The evaluation workflow of the main window: "neue Scheibe", the evaluation of a picture,
// archiving, the settings buttons, choosing and showing targets, and the reactions to the
// notifications of targets, sheet, scanner and settings frame.

#include "TMainForm.h"

#include "AppLog.h"
#include "BmpFormat.h"
#include "CommaText.h"
#include "IniFile.h"
#include "JpegFormat.h"
#include "ProgramFolder.h"
#include "ScheibenCodes.h"
#include "ScheibenInfoFile.h"
#include "TArchivEintragForm.h"
#include "TAuswertungsSeite.h"
#include "TBildanzeigeForm.h"
#include "TDataModule1.h"
#include "TNeueScheibe.h"
#include "TObserverForm.h"
#include "TQtFensterDienste.h"
#include "TRIQScanner.h"
#include "TScheibenSetupFrame.h"
#include "TZielStreifen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <chrono>

namespace riq {

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

void TMainForm::FehlerZeigen(const QString& text)
{
    m_Ablauf->FehlerMelden(text.toStdString());
}

bool TMainForm::AutoArchiv() const
{
    return AutomatischCheckBox->isChecked();
}

void TMainForm::SetAutoArchiv(bool an)
{
    AutomatischCheckBox->setChecked(an);
}

void TMainForm::AnsteuerungAbgleichen()
{
    if (m_Ablauf && m_QuellenGruppe)
        m_Ablauf->SetAnsteuerung(AnsteuerungVonIndex(QuellenIndex()));
}

void TMainForm::QuelleWaehlen()
{
    AnsteuerungAbgleichen();
    m_Ablauf->QuelleWaehlen();
}

// ---- the operator's actions, carried out by the workflow ----

void TMainForm::neueScheibeAction(bool auswerten)
{
    AnsteuerungAbgleichen();
    m_Ablauf->NeueScheibeAusfuehren(auswerten);
}

void TMainForm::ScheibeAuswerten(const QString& bilddatei)
{
    AnsteuerungAbgleichen();
    m_Ablauf->ScheibeAuswerten(bilddatei.toStdString());
}

void TMainForm::InsArchivBitBtnClick()
{
    try {
        m_Ablauf->Archivieren();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

// ---- what the workflow shows ----

void TMainForm::ScheibeGezeigt(TScheibe& scheibe)
{
    scheibe.Attach(m_Beobachter);
    scheibe.Attach(m_ObserverForm->Beobachter());
    m_ObserverForm->Protokoll("currentscheibe:" + Q(ScheibentypText(scheibe.Typ())));
    Seite->SetRingauswertung(m_Streifen->Einstellungen().RingAuswertung);
    Seite->ZeigeScheibe(&scheibe);
    Seite->SetNeueScheibePanelSichtbar(&scheibe == &NeueScheibe());
}

void TMainForm::ZielGewaehlt(int tag, const std::filesystem::path& bild)
{
    Seite->SetGewaehltesZiel(tag);
    Seite->ZielKnoepfeAktualisieren(*m_Streifen);
    Seite->SetSerieAufnehmenAktiv(tag > 0 && !ScheibenSetupFrame->Bearbeiten());
    if (bild.empty())
        return;
    m_BildanzeigeForm->SetSkalierung(
        tag <= 0 ? TBildanzeigeForm::TSkalierung::Einpassen : TBildanzeigeForm::TSkalierung::Strecken);
    BildZeigen(bild);
}

void TMainForm::StreifenZurueckgesetzt()
{
    Seite->ZielKnoepfeAktualisieren(*m_Streifen);
}

void TMainForm::AnzeigeNeuAufbauen()
{
    Seite->SchussWaehlen(nullptr);
    Seite->MassstabEinpassen();
    Seite->Aktualisieren();
}

void TMainForm::AuswertungBeginnt()
{
    PageControl1->setCurrentWidget(AuswertungTabSheet);
}

void TMainForm::WettkampfseiteZeigen()
{
    PageControl1->setCurrentWidget(WettkampfTabSheet);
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
    InsArchivBitBtn->setEnabled(moeglich && !ScheibenSetupFrame->Bearbeiten());
}

void TMainForm::BatchLog(std::string_view zeile)
{
    BatchMemo->appendPlainText(QString::fromUtf8(zeile.data(), static_cast<qsizetype>(zeile.size())));
}

void TMainForm::Zwischendurch()
{
    QApplication::processEvents();
}

// ---- settings ----

void TMainForm::ScheibenEinstellungButtonClick()
{
    try {
        if (!ScheibenSetupFrame->Bearbeiten()) {
            ScheibenSetupFrame->Merken();
            ScheibenSetupFrame->SetBearbeiten(true);
            return;
        }
        m_Streifen->EinstellungenUebernehmen(ScheibenSetupFrame->Eingaben(), m_Module);
        ScheibenSetupFrame->SetBearbeiten(false);
        QuelleWaehlen();
        if (TScheibe* erste = m_Streifen->Items(0))
            NeueScheibe().UebernehmeVon(*erste, false);
        else
            NeueScheibe().Schuesse().Clear();
        ZeigeScheibe(&NeueScheibe());
        NeueScheibe().Zuruecksetzen();
        m_Streifen->EinstellungenSpeichern();
        m_Module.AlleSpeichern();
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

void TMainForm::AbbruchButtonClick()
{
    m_Streifen->Beobachter().Notify();
    ScheibenSetupFrame->Wiederherstellen();
    ScheibenSetupFrame->SetBearbeiten(false);
}

void TMainForm::Button8Click()
{
    try {
        QuelleWaehlen();
        m_Streifen->ModulEinrichten();
        m_Scanner->Notify();
        AktuelleScheibe()->Notify();
        Seite->MassstabEinpassen();
        Seite->Aktualisieren();
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

void TMainForm::BearbeitenZustandSetzen()
{
    const bool bearbeiten = ScheibenSetupFrame && ScheibenSetupFrame->Bearbeiten();
    if (!ScheibeButton)
        return;
    ScheibenEinstellungButton->setText(bearbeiten ? "Speichern" : "&Einstellung ändern");
    AbbruchButton->setVisible(bearbeiten);
    ScheibeButton->setEnabled(!bearbeiten);
    neueScheibeAct->setEnabled(!bearbeiten);
    QuellenGroupBox->setEnabled(!bearbeiten);
    if (bearbeiten)
        InsArchivBitBtn->setEnabled(false);
    for (QPushButton* k : findChildren<QPushButton*>()) {
        if (k->objectName().endsWith("IntroButton"))
            k->setEnabled(!bearbeiten);
    }
    // The series and competition behind these buttons come later; they follow the rules of
    // the editing state all the same.
    WettkampfButton->setEnabled(bearbeiten);
    DurchgangButton->setEnabled(bearbeiten);
    FreiButton->setEnabled(bearbeiten);
    Schuss30Button->setEnabled(bearbeiten && Programmodus() != FreiesSchiessen);
    Schuss40Button->setEnabled(bearbeiten && Programmodus() != FreiesSchiessen);
    Seite->SetSerieAufnehmenAktiv(!bearbeiten);
}

// ---- showing targets ----

void TMainForm::ZeigeScheibe(TScheibe* scheibe)
{
    m_Ablauf->ZeigeScheibe(scheibe);
}

void TMainForm::Zielwahl(int tag)
{
    m_Ablauf->Zielwahl(tag);
}

// ---- notifications ----

void TMainForm::SubjectChanged(ISubject& subjekt)
{
    if (m_Streifen && &subjekt == &m_Streifen->Beobachter())
        StreifenGeaendert();
    else if (m_Scanner && &subjekt == static_cast<ISubject*>(m_Scanner.get()))
        ScannerGeaendert();
    else if (ScheibenSetupFrame && &subjekt == &ScheibenSetupFrame->Beobachter())
        BearbeitenZustandSetzen();
    else if (auto* scheibe = dynamic_cast<TScheibe*>(&subjekt))
        ScheibeGeaendert(*scheibe);
}

void TMainForm::StreifenGeaendert()
{
    const int anzahl = m_Streifen->Modul() ? std::max(m_Streifen->Modul()->ScheibenProScan(), 1) : 1;
    const bool mehrere = anzahl > 1;
    Seite->SetMehrfachPanel(mehrere, anzahl);
    ScheibenSetupFrame->SetMehrereScheiben(mehrere);

    if (TScheibe* erste = m_Streifen->Items(0))
        NeueScheibe().UebernehmeVon(*erste, false);
    Seite->MassstabEinpassen(&NeueScheibe());

    const auto& e = m_Streifen->Einstellungen();
    ScheibenSetupFrame->ZeigeEinstellungen(e.Typ, e.RingAuswertung, e.SchussProScheibe);
    const QString ringText = Q(RingAuswertungText(e.RingAuswertung));
    Seite->SetInfoLabels(Q(ScheibentypText(NeueScheibe().Typ())),
        QString::number(NeueScheibe().SchussProScheibe()) + " Schuss", ringText);
    Seite->SetRingauswertung(e.RingAuswertung);

    if (const auto art = m_Streifen->Auswertung().Ansteuerung()) {
        const int index = *art == 0 ? 2 : *art == 1 ? 1 : 0;
        if (index < m_QuellenItems.size())
            SetQuellenIndex(index);
    }
    ScheibenSetupFrame->SetLayoutIndex(m_Streifen->ScheibenProScanIndex());
    Seite->ZielKnoepfeAktualisieren(*m_Streifen);
}

void TMainForm::ScannerGeaendert()
{
    if (ScheibenSetupFrame->LayoutsFuellen(m_Scanner->IstSymmetrisch())) {
        m_Dienste->Hinweis("Achtung\ndurch die Umsetzung des Scannerns wird\neine neue Scheibeneinstellung nötig !");
        PageControl1->setCurrentWidget(DatenquelleTabSheet);
    }
}

void TMainForm::ScheibeGeaendert(TScheibe& scheibe)
{
    // The page shows one target: the labels, the caption and the archive button follow that
    // one, not every card of the sheet that reports a change behind it.
    if (&scheibe != AktuelleScheibe())
        return;
    QString ueberschrift;
    Seite->Aktualisieren();
    // A combined card has no shots per card of its own: it shows the sheet's.
    const int schuss
        = scheibe.SchussProScheibe() > 0 ? scheibe.SchussProScheibe() : m_Streifen->Einstellungen().SchussProScheibe;
    Seite->SetInfoLabels(Q(ScheibentypText(scheibe.Typ())), QString::number(schuss) + " Schuss",
        Q(RingAuswertungText(m_Streifen->Einstellungen().RingAuswertung)));
    // The empty new-target object is no result: there is nothing to archive while it shows.
    InsArchivBitBtn->setEnabled(
        scheibe.OID() <= 0 && &scheibe != &NeueScheibe() && !ScheibenSetupFrame->Bearbeiten());

    if (auto* gesamt = dynamic_cast<TDurchschnittsScheibe*>(&scheibe)) {
        switch (gesamt->Art()) {
        case TDurchschnittsScheibe::EinzelScheibe:
            ueberschrift = "Durchschnittsscheibe (Scheibe)";
            break;
        case TDurchschnittsScheibe::Serie:
            ueberschrift = scheibe.Bemerkung().empty() ? "Durchschnittsscheibe (Serie)"
                                                       : "Durchschnittsscheibe (Serie " + Q(scheibe.Bemerkung()) + ")";
            break;
        case TDurchschnittsScheibe::Durchgang:
            ueberschrift = "Durchschnittsscheibe (Durchgang)";
            break;
        case TDurchschnittsScheibe::Erfassung:
            ueberschrift = "Durchschnittsscheibe (Erfassung)";
            break;
        default:
            ueberschrift = "Durchschnittsscheibe";
            break;
        }
        const TScheibe* erste = m_Streifen->Items(0);
        InsArchivBitBtn->setEnabled(
            m_Ablauf->IstStreifenGesamt(&scheibe) && erste && erste->OID() <= 0 && !ScheibenSetupFrame->Bearbeiten());
        Seite->SetSerieAufnehmenAktiv(false);
    }
    if (ueberschrift.isEmpty())
        ueberschrift = Q(scheibe.Bemerkung());
    const int position = m_Streifen->IndexOf(scheibe);
    if (position >= 0)
        ueberschrift = "Erfassungsscheibe Nummer: " + QString::number(position + 1);
    if (scheibe.AusArchiv() && scheibe.Datum()) {
        const auto sekunden
            = std::chrono::duration_cast<std::chrono::seconds>(scheibe.Datum()->time_since_epoch()).count();
        ueberschrift = "Archivscheibe vom " + QDateTime::fromSecsSinceEpoch(sekunden).date().toString("dd.MM.yyyy");
    }
    Seite->SetUeberschrift(ueberschrift, !ueberschrift.isEmpty() && &scheibe != &NeueScheibe());
    Seite->SetNeueScheibePanelSichtbar(&scheibe == &NeueScheibe());
}

} // namespace riq
