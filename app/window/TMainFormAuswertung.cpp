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

QString Zahl(double wert)
{
    return QString::number(wert);
}

TScheibe::Zeitpunkt AlsZeitpunkt(const QDate& datum)
{
    return std::chrono::system_clock::from_time_t(QDateTime(datum, QTime(0, 0)).toSecsSinceEpoch());
}

// Keeps the scanner unsymmetric while a picture file is evaluated and restores the flag on
// every way out.
class SymmetrieAus {
public:
    SymmetrieAus(TRIQScanner& scanner, bool aktiv)
        : m_Scanner(scanner)
        , m_Vorher(aktiv && scanner.IstSymmetrisch())
    {
        if (m_Vorher)
            m_Scanner.SetzeSymmetrisch(false);
    }
    ~SymmetrieAus()
    {
        if (!m_Vorher)
            return;
        try {
            m_Scanner.SetzeSymmetrisch(true);
        } catch (const std::exception& e) {
            Logamsg(e.what());
        }
    }
    SymmetrieAus(const SymmetrieAus&) = delete;
    SymmetrieAus& operator=(const SymmetrieAus&) = delete;

private:
    TRIQScanner& m_Scanner;
    bool m_Vorher;
};

} // namespace

bool TMainForm::IstStreifenGesamt(const TScheibe* scheibe) const
{
    return scheibe && scheibe == m_StreifenGesamt;
}

void TMainForm::FehlerZeigen(const QString& text)
{
    if (m_Fernmodus)
        BatchLog(text);
    else
        m_Dienste->Fehler(text);
}

bool TMainForm::AutoArchiv() const
{
    return AutomatischCheckBox->isChecked();
}

void TMainForm::SetAutoArchiv(bool an)
{
    AutomatischCheckBox->setChecked(an);
}

void TMainForm::QuelleWaehlen()
{
    m_Streifen->Auswertung().AnsteuerungWaehlen(AnsteuerungVonIndex(QuellenIndex()));
}

// ---- "neue Scheibe" ----

void TMainForm::neueScheibeAction(bool auswerten)
{
    try {
        QuelleWaehlen();
        m_Streifen->AlleZuruecksetzen();
        Seite->ZielKnoepfeAktualisieren(*m_Streifen);

        if (TScheibe* erste = m_Streifen->Items(0))
            m_NeueScheibe->UebernehmeVon(*erste, false);
        else
            m_NeueScheibe->Schuesse().Clear();
        ZeigeScheibe(m_NeueScheibe.get());

        if (m_Programmodus == Wettkampf) {
            // Competitions come later; none can be running yet.
            m_Dienste->Hinweis("Bitte erst Wettkampf starten");
            PageControl1->setCurrentWidget(WettkampfTabSheet);
        } else {
            const fs::path ordner = programFolder();
            std::error_code fehler;
            fs::remove(ordner / "work.bmp", fehler);
            for (const auto& eintrag : fs::directory_iterator(ordner, fehler)) {
                const std::string name = eintrag.path().filename().string();
                if (name.starts_with("lgscheibe_") && name.ends_with(".bmp"))
                    fs::remove(eintrag.path(), fehler);
            }
            TScheibenInfoFile::Delete();
            m_AktuelleScheibe->Zuruecksetzen();
            Seite->SchussWaehlen(nullptr);
            Seite->MassstabEinpassen();
            Seite->Aktualisieren();

            if (auswerten) {
                QuelleWaehlen();
                ScheibeAuswerten();
            }
            Zielwahl(m_Streifen->Count() < 2 ? 1 : 0);
        }
    } catch (const EAbort&) {
        // The operator cancelled: nothing to show.
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
    m_AntwortCode = 100;
    m_AntwortText = Q(m_Streifen->Gesamt().TrefferText(m_Streifen->Einstellungen().RingAuswertung));
}

void TMainForm::ScheibeAuswerten(const QString& bilddatei)
{
    PageControl1->setCurrentWidget(AuswertungTabSheet);
    const int art = m_Streifen->Auswertung().Ansteuerung().value_or(TScheibenauswertung::Bilddatei);
    const SymmetrieAus symmetrie(*m_Scanner, art == TScheibenauswertung::Bilddatei);

    InsArchivBitBtn->setEnabled(false);
    m_AktuelleScheibe->SetSOID(0); // the current shooter comes with the shooter register
    std::error_code fehler;
    fs::remove(programFolder() / "newimage.bmp", fehler);
    Logamsg("Auswertung gestartet");
    QApplication::processEvents();

    QString datei;
    if (art == TScheibenauswertung::Bilddatei) {
        if (!bilddatei.isEmpty()) {
            datei = bilddatei;
        } else if (!m_Vorgabedatei.isEmpty() && QFileInfo::exists(m_Vorgabedatei)) {
            datei = m_Vorgabedatei;
        } else {
            TIniFile riqIni(programFolder() / "RIQ.ini");
            const std::string vorgabe = (programFolder() / ScheibentypText(m_AktuelleScheibe->Typ())).string();
            const QString ordner = Q(riqIni.ReadString("ImportPfad", "Pfad", vorgabe));
            datei = m_Dienste->DateiOeffnen("Bilddatei öffnen", ordner, "Bilddateien (*.bmp *.jpg)");
            if (datei.isEmpty())
                throw EAbort("Auswahl abgebrochen !");
            riqIni.WriteString("ImportPfad", "Pfad", QFileInfo(datei).absolutePath().toStdString());
        }
    }

    BildHolenUndAuswerten(datei);

    Seite->MassstabEinpassen();
    Seite->Aktualisieren();
    Logamsg("Auswertung beendet");

    const int ring = m_Streifen->Einstellungen().RingAuswertung;
    const int soll = m_Streifen->Einstellungen().SchussProScheibe;
    if (m_Streifen->Count() < 2) {
        TScheibe* scheibe = m_Streifen->Items(0);
        if (!scheibe)
            throw std::runtime_error("keine Scheibe im Streifen");
        ZeigeScheibe(scheibe);
        const int anzahl = scheibe->Schuesse().Count();
        if (anzahl < soll) {
            if (m_Fernmodus) {
                BatchLog("RIQ erkennt zuwenig Treffer !");
            } else if (m_Dienste->Frage("Achtung \nAuswertung erkennt zuwenig Treffer !\n"
                           + QString::number(soll - anzahl) + " Treffer setzen !")) {
                // Setting hits by hand comes with hit correction; the card stays as it is.
                return;
            }
        } else if (anzahl > soll) {
            Logamsg("Auswertung erkennt zuviele Treffer (" + std::to_string(anzahl)
                + ") ! Scheibe kann nicht gewertet werden !");
            if (m_Fernmodus)
                BatchLog("RIQ erkennt zuviele Treffer !");
            else
                throw std::runtime_error("Achtung \nAuswertung erkennt zuviele Treffer (" + std::to_string(anzahl)
                    + ")!" + "\n" + "Scheibe kann nicht gewertet werden !");
        }
    } else {
        m_BildanzeigeForm->SetAnzahlScheiben(m_Streifen->Count());
        m_StreifenGesamt = &m_Streifen->Durchschnittsscheibe();
        ZeigeScheibe(m_StreifenGesamt);
        bool falsch = false;
        for (int i = 0; i < m_Streifen->Count(); ++i)
            falsch = falsch || m_Streifen->Items(i)->Schuesse().Count() != soll;
        if (falsch) {
            if (m_Fernmodus)
                BatchLog("RIQ erkennt falsche Schussanzahl !");
            else
                m_Dienste->Hinweis("Für eine oder mehrere Scheiben wurde die falsche Anzahl Schüsse detektiert !\n"
                                   "Sie sind rot markiert !");
        }
        m_Streifen->Beobachter().Notify();
    }

    NachAuswertung();

    if (m_Fernmodus) {
        BatchLog("ergebnis:" + Q(m_AktuelleScheibe->TrefferText(ring)));
        BatchLog("ergebnis:" + Zahl(m_AktuelleScheibe->Summe(ring)));
    }
}

void TMainForm::BildHolenUndAuswerten(const QString& datei)
{
    const int art = m_Streifen->Auswertung().Ansteuerung().value_or(TScheibenauswertung::Bilddatei);
    const fs::path ordner = programFolder();
    Bitmap32 bild;
    if (art == TScheibenauswertung::Bilddatei) {
        if (!m_Fernmodus) {
            const int typ = m_AktuelleScheibe->Typ();
            const std::vector<std::string> zeile { "file=" + datei.toStdString(), "comand=interpret",
                typ == 1       ? "typ=LP"
                    : typ == 2 ? "typ=LG"
                    : typ == 5 ? "typ=KK"
                               : "typ=?",
                "schuss=" + std::to_string(m_Streifen->Einstellungen().SchussProScheibe) };
            m_Batchzeile = Q(joinCommaText(zeile));
        }
        const QString endung = QFileInfo(datei).suffix().toLower();
        ImageResult gelesen;
        if (endung == "jpg")
            gelesen = readJpegFile(fs::path(datei.toStdString()));
        else if (endung == "bmp")
            gelesen = readBmpFile(fs::path(datei.toStdString()));
        if (!gelesen.ok())
            throw std::runtime_error(gelesen.error);
        bild = std::move(gelesen.bitmap);
        if (!bild.empty()) {
            const SaveResult gesichert = writeBmpFile(bild, ordner / "work.bmp");
            if (!gesichert.error.empty())
                Logamsg(gesichert.error);
        }
        m_Bildpfad = datei;
        if (!bild.empty())
            BildZeigen(ordner / "work.bmp");
    } else if (art == TScheibenauswertung::Scanner) {
        TScheibenTypModul* modul = m_Streifen->Modul();
        if (!modul)
            throw std::runtime_error("moduletype nicht gesetzt");
        double x = modul->ScanbereichX();
        double y = modul->ScanbereichY();
        if (m_Scanner->IstSymmetrisch() && modul->ScheibenProScan() == 10) {
            x = 7;
            y = 59;
        } else if (m_Scanner->IstSymmetrisch() && modul->ScheibenProScan() == 5) {
            x = 7;
            y = 35;
        }
        m_Scanner->Scannen(bild, x, y);
        const fs::path scan = ordner / (modul->Name() + ".bmp");
        for (const fs::path& ziel : { scan, ordner / "work.bmp" }) {
            const SaveResult gesichert = writeBmpFile(bild, ziel);
            if (!gesichert.error.empty())
                Logamsg(gesichert.error);
        }
        m_Bildpfad = Q(scan.string());
        BildZeigen(scan);
    }

    ZeigeScheibe(m_NeueScheibe.get());
    m_NeueScheibe->Schuesse().Clear();
    QApplication::processEvents();
    m_Streifen->Auswerten(bild);
}

void TMainForm::BildZeigen(const fs::path& datei)
{
    if (!m_BildanzeigeForm->BildLaden(datei))
        Logamsg("kann " + datei.string() + " nicht anzeigen");
}

void TMainForm::NachAuswertung()
{
    // Outside a running competition (there is none yet).
    InsArchivBitBtn->setEnabled(!ScheibenSetupFrame->Bearbeiten());
    if (AutoArchiv())
        Archivieren();
}

// ---- archiving ----

void TMainForm::InsArchivBitBtnClick()
{
    try {
        Archivieren();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

TDbfTable& TMainForm::ArchivTabelle()
{
    if (!m_ArchivOffen) {
        m_Daten->open(programFolder());
        m_ArchivOffen = true;
    }
    return m_Daten->ArchivCBTable;
}

void TMainForm::Archivieren()
{
    TScheibe* scheibe = m_AktuelleScheibe;
    if (!scheibe)
        return;
    if (scheibe == m_StreifenGesamt) {
        if (!m_Dienste->Frage("alle Scheiben auf einmal speichern ?"))
            return;
        if (!m_Dienste->ArchivEintragAbfragen(*m_ArchivEintragForm))
            throw std::runtime_error("Abbruch durch Benutzer");
        const QString bemerkung = m_ArchivEintragForm->Bemerkung();
        const auto datum = AlsZeitpunkt(m_ArchivEintragForm->Datum());
        for (int i = m_Streifen->Count() - 1; i >= 0; --i) {
            TScheibe& karte = *m_Streifen->Items(i);
            karte.SetDatum(datum);
            karte.SetBemerkung((bemerkung + "_" + QString::number(i + 1)).toStdString());
            karte.SetSOID(0);
            karte.Save(ArchivTabelle());
        }
        m_Dienste->Hinweis("Alle Scheiben gespeichert.");
        scheibe->Notify();
        return;
    }
    if (dynamic_cast<TDurchschnittsScheibe*>(scheibe))
        return;

    if (scheibe->OID() > 0) {
        if (m_Dienste->Frage("Scheibe ist bereits im Archiv gespeichert !\nÜberschreiben ?")) {
            scheibe->Save(ArchivTabelle());
            return;
        }
        const auto schluessel = scheibe->OID();
        scheibe->setOID(0);
        if (!m_Dienste->Frage("Scheibe im Archiv speichern ?")) {
            scheibe->setOID(schluessel);
            return;
        }
    }
    if (!m_Dienste->ArchivEintragAbfragen(*m_ArchivEintragForm))
        throw std::runtime_error("Abbruch durch Benutzer");
    scheibe->SetBemerkung(m_ArchivEintragForm->Bemerkung().toStdString());
    scheibe->SetDatum(AlsZeitpunkt(m_ArchivEintragForm->Datum()));
    scheibe->SetSOID(0);
    scheibe->setOID(0);
    scheibe->Save(ArchivTabelle());
    scheibe->Notify();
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
            m_NeueScheibe->UebernehmeVon(*erste, false);
        else
            m_NeueScheibe->Schuesse().Clear();
        ZeigeScheibe(m_NeueScheibe.get());
        m_NeueScheibe->Zuruecksetzen();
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
        m_Streifen->Auswertung().Einstellungen(*m_Streifen);
        m_Scanner->Notify();
        if (m_AktuelleScheibe)
            m_AktuelleScheibe->Notify();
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
    Schuss30Button->setEnabled(bearbeiten && m_Programmodus != FreiesSchiessen);
    Schuss40Button->setEnabled(bearbeiten && m_Programmodus != FreiesSchiessen);
    Seite->SetSerieAufnehmenAktiv(!bearbeiten);
}

// ---- showing targets ----

void TMainForm::ZeigeScheibe(TScheibe* scheibe)
{
    if (!scheibe)
        scheibe = m_NeueScheibe.get();
    m_AktuelleScheibe = scheibe;
    if (!scheibe)
        return;
    scheibe->Attach(m_Beobachter);
    scheibe->Attach(m_ObserverForm->Beobachter());
    m_ObserverForm->Protokoll("currentscheibe:" + Q(ScheibentypText(scheibe->Typ())));
    Seite->SetRingauswertung(m_Streifen ? m_Streifen->Einstellungen().RingAuswertung : 1);
    Seite->ZeigeScheibe(scheibe);
    Seite->SetNeueScheibePanelSichtbar(scheibe == m_NeueScheibe.get());
}

void TMainForm::Zielwahl(int tag)
{
    TScheibe* scheibe = nullptr;
    if (tag == 0) {
        // A rebuilt sheet brings a new combined card: remember the one shown.
        m_StreifenGesamt = &m_Streifen->Durchschnittsscheibe();
        scheibe = m_StreifenGesamt;
    } else {
        scheibe = m_Streifen->Items(tag - 1);
    }
    if (!scheibe)
        return;
    Seite->SetGewaehltesZiel(tag);
    ZeigeScheibe(scheibe);
    scheibe->Notify();
    Seite->ZielKnoepfeAktualisieren(*m_Streifen);
    Seite->SetSerieAufnehmenAktiv(tag > 0 && !ScheibenSetupFrame->Bearbeiten());
    const fs::path bild
        = tag < 0 ? programFolder() / "work.bmp" : programFolder() / ("lgscheibe_" + std::to_string(tag - 1) + ".bmp");
    if (fs::exists(bild)) {
        m_BildanzeigeForm->SetSkalierung(
            tag <= 0 ? TBildanzeigeForm::TSkalierung::Einpassen : TBildanzeigeForm::TSkalierung::Strecken);
        BildZeigen(bild);
    }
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
        m_NeueScheibe->UebernehmeVon(*erste, false);
    Seite->MassstabEinpassen(m_NeueScheibe.get());

    const auto& e = m_Streifen->Einstellungen();
    ScheibenSetupFrame->ZeigeEinstellungen(e.Typ, e.RingAuswertung, e.SchussProScheibe);
    const QString ringText = Q(RingAuswertungText(e.RingAuswertung));
    Seite->SetInfoLabels(Q(ScheibentypText(m_NeueScheibe->Typ())),
        QString::number(m_NeueScheibe->SchussProScheibe()) + " Schuss", ringText);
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
    if (&scheibe != m_AktuelleScheibe)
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
        scheibe.OID() <= 0 && &scheibe != m_NeueScheibe.get() && !ScheibenSetupFrame->Bearbeiten());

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
            &scheibe == m_StreifenGesamt && erste && erste->OID() <= 0 && !ScheibenSetupFrame->Bearbeiten());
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
    Seite->SetUeberschrift(ueberschrift, !ueberschrift.isEmpty() && &scheibe != m_NeueScheibe.get());
    Seite->SetNeueScheibePanelSichtbar(&scheibe == m_NeueScheibe.get());
}

} // namespace riq
