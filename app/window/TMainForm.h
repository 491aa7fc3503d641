#pragma once

#include "IAuswertungsAnzeige.h"
#include "IObserver.h"
#include "SharedLibrary.h"
#include "TAuswertungsAblauf.h"
#include "TModulListe.h"

#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QLabel;
class QMenu;
class QTabWidget;

namespace riq {

class ISubject;
class TArchivEintragForm;
class TArchivForm;
class TArchivScheibe;
class TArchivSeite;
class TAuswertungsTab;
class TBatchSeite;
class TBildanzeigeForm;
class TDataModule1;
class TDatenquelleSeite;
class TDurchgang;
class TExportMenue;
class TFernsteuerung;
class TInfoForm;
class TIntroSeite;
class TLigawettkampf;
class TWettkampfBuchung;
class TWettkampfSeite;
class TNeueScheibe;
class TObserverForm;
class TQtFensterDienste;
class TRIQScanner;
class TScheibe;
class TSchuetze;
class TSchuetzeForm;
class TSchuetzenAnzeige;
class TSerienPanel;
class TSerienSeite;
class TTrefferKorrektur;
class TZielStreifen;

// The main window "Automatische ScheibenAuswertung RIQ", the shell around the pages: it starts
// the program up, hosts the pages in PageControl1 (intro, "Datenquelle", "Aus&wertung", the
// pages still to come, batch mode), carries the menus, the status bar and the developer
// keyboard, and shows what the evaluation workflow tells it. It owns the sheet, the workflow
// (which owns the new-target object), the scanner wrapper, the module list and the tables, and
// observes the targets, the sheet and the scanner. Each page owns its widgets and its logic and
// reports through its signals what the shell must do.
class TMainForm : public QMainWindow, public IAuswertungsAnzeige {
    Q_OBJECT
public:
    // Program modes.
    enum : int {
        FreiesSchiessen = TAuswertungsAblauf::FreiesSchiessen,
        Durchgang = TAuswertungsAblauf::Durchgang,
        Wettkampf = TAuswertungsAblauf::Wettkampf
    };

    // Builds the window in the program folder (FormCreate): opens or creates the tables, loads
    // the scanner library and registers the modules. argumente is the command line (index 0
    // the program). dienste answers the dialogs (null: real Qt dialogs). Throws
    // std::runtime_error "kann scanner.dll nicht laden/finden" without scanner.so, and the
    // errors of the tables.
    explicit TMainForm(std::vector<std::string> argumente, std::unique_ptr<TQtFensterDienste> dienste = {});
    ~TMainForm() override;

    // ---- state ----

    TScheibe* AktuelleScheibe() const { return m_Ablauf->AktuelleScheibe(); }
    int Programmodus() const { return m_Ablauf->Programmodus(); }
    // "automatisch" on the "Datenquelle" page.
    bool AutoArchiv() const;
    void SetAutoArchiv(bool an);
    bool Fernmodus() const { return m_Ablauf->Fernmodus(); }
    // An image file used instead of asking while it exists (automatic mode).
    void SetVorgabedatei(const QString& datei) { m_Ablauf->SetVorgabedatei(datei.toStdString()); }
    QString Vorgabedatei() const { return QString::fromStdString(m_Ablauf->Vorgabedatei()); }
    QString Batchzeile() const { return QString::fromStdString(m_Ablauf->Batchzeile()); }
    // The reply of the last evaluation for remote control.
    int AntwortCode() const { return m_Ablauf->AntwortCode(); }
    QString AntwortText() const { return QString::fromStdString(m_Ablauf->AntwortText()); }
    // The evaluation workflow the window shows.
    TAuswertungsAblauf& Ablauf() { return *m_Ablauf; }

    TZielStreifen& Streifen() { return *m_Streifen; }
    // The shooter whose cards are evaluated and archived now (OID 0 or less: none).
    TSchuetze& AktuellerSchuetze() { return *m_AktuellerSchuetze; }
    // The shooter dialog "Schützendaten", bound to the current shooter.
    TSchuetzeForm& SchuetzeForm() { return *m_SchuetzeForm; }
    // The current shooter's boxes on the start page and the page "Datenquelle".
    TSchuetzenAnzeige& SchuetzenAnzeigeIntro() { return *m_SchuetzenAnzeigeIntro; }
    TSchuetzenAnzeige& SchuetzenAnzeigeDaten() { return *m_SchuetzenAnzeigeDaten; }
    // The pass of pass mode, from start-up to exit.
    TDurchgang& AktuellerDurchgang() { return *m_Durchgang; }
    // Hit correction on the evaluation page: its context menu and the shot mode.
    TTrefferKorrektur& Trefferkorrektur() { return *m_Korrektur; }
    TDataModule1& Daten() { return *m_Daten; }
    TQtFensterDienste& Dienste() { return *m_Dienste; }
    TModulListe& Module() { return m_Module; }
    TRIQScanner& Scanner() { return *m_Scanner; }
    TNeueScheibe& NeueScheibe() { return m_Ablauf->NeueScheibe(); }
    TArchivEintragForm& ArchivEintragForm() { return *m_ArchivEintragForm; }
    // The processed-image window ("Originalbild") and the debug observer window (switch "DBG").
    TBildanzeigeForm& BildanzeigeForm() { return *m_BildanzeigeForm; }
    TObserverForm& ObserverForm() { return *m_ObserverForm; }
    // The progress window "Treffersuche ..." shown while a module evaluates.
    TInfoForm& InfoForm() { return *m_InfoForm; }

    // ---- the pages; each is the widget of its tab in PageControl1 ----

    TIntroSeite& IntroSeite() { return *m_Intro; }
    TDatenquelleSeite& DatenquelleSeite() { return *m_Datenquelle; }
    TAuswertungsTab& AuswertungsTab() { return *m_AuswertungsTab; }
    TBatchSeite& BatchSeite() { return *m_Batch; }
    // Remote control: the receiver "RIQ Remote Ctrl", the TCP server and the notice window.
    TFernsteuerung& Fernsteuerung() { return *m_Fernsteuerung; }
    // "Archi&v" (the tab ArchivTabSheet) and the card window "Archiv".
    TArchivSeite& ArchivSeite() { return *m_ArchivSeite; }
    TArchivForm& ArchivForm() { return *m_ArchivForm; }
    // The object archived cards are opened into.
    TArchivScheibe& ArchivScheibe() { return *m_ArchivScheibe; }
    // "Serienerfassung" (the tab SerieTabSheet, shown in pass mode) and the series panel
    // "Serienauswertung" of the evaluation page.
    TSerienSeite& SerienSeite() { return *m_SerienSeite; }
    TSerienPanel& SerienPanel() { return *m_SerienPanel; }
    // The export plug-ins: the menu "Export/Import", the automatic export, the archive's CSV.
    TExportMenue& ExportMenue() { return *m_ExportMenue; }
    // The league match of the program folder and its page "Wett&kampf" (the tab
    // WettkampfTabSheet, shown in competition mode).
    TLigawettkampf& LigaWettkampf() { return *m_Wettkampf; }
    TWettkampfSeite& WettkampfSeite() { return *m_WettkampfSeite; }

    // ---- operator actions ----

    // "neue Scheibe" (button "Scheibe"): resets the sheet and, with auswerten, evaluates a new
    // picture and shows the result. A failure ends it with an error box ("Auswahl abgebrochen !"
    // with none; in Fernmodus into the batch log); the program stays usable. fern: a remote
    // command runs it, and nothing is asked that only the operator at the screen could answer.
    void neueScheibeAction(bool auswerten = true, bool fern = false);
    // The evaluation itself; throws what fails (see neueScheibeAction).
    void ScheibeAuswerten(const QString& bilddatei = {});
    // "&archivieren"; a failure shows its error box.
    void InsArchivBitBtnClick();
    // Shows target button n (0 combined, n ≥ 1 sheet target n).
    void Zielwahl(int tag);
    // Shows a target (null: the new-target object).
    void ZeigeScheibe(TScheibe* scheibe);
    // Switches the program mode (0, 20, 30; anything else is free mode).
    void ProgrammodusSetzen(int modus);
    // "30 Schuss"/"40 Schuss": the pass length (any other n counts as 40) and the pass type
    // kept at exit (0 for 30, 1 for 40).
    void SchussProDurchgangSetzen(int schuss);
    int Durchgangstyp() const { return m_Durchgangstyp; }
    // "in die Serie aufnehmen": the shown card goes into the pass; a complete pass is first
    // restarted on the operator's word.
    void SerieAddBitBtnClick();
    // The developer keyboard: one typed character (Escape clears the buffer).
    void Tastenbefehl(QChar zeichen);
    void EscapeTaste();
    const QString& Befehlspuffer() const { return m_Befehlspuffer; }
    // Activation (FormActivate): version line, batch menu; the first one also runs the first
    // start set-up and builds the sheet.
    void FormActivate();
    // A double click on an archived card: it is loaded and shown on the evaluation page and in
    // the window "Archiv", and its shooter becomes the current shooter (none when he is gone).
    void ArchivKarteOeffnen(std::int32_t oid);
    // "S&tatistik" of the archive page: the window "Statistik" with the selected cards;
    // "Keine Scheiben für Statistik ausgewählt !" without any.
    void StatistikZeigen();
    // "Schüt&ze": the shooter dialog, not modal, picking the current shooter.
    void SchuetzenDialogZeigen();
    // The dialog's choice: the shooter becomes the current one (a copy), the dialog hides.
    void SchuetzeGewaehlt(TSchuetze* schuetze);
    // Whether a drop at this point of the window (its own coordinates), coming from quelle
    // with these data, is a shooter from the dialog's list landing where it may: on the
    // window, the start page, "Datenquelle" or a "Schüt&ze" button, not on the card pages.
    bool SchuetzenAblageErlaubt(QPoint punkt, const QObject* quelle, const QMimeData& daten) const;
    // Whether the CSV commands of the shooters work (an export plug-in "CSV-Exports" was
    // loaded; the debug entry "excel", Ctrl+E, toggles it).
    void SetCSVAktiv(bool aktiv);
    bool CSVAktiv() const { return m_CSVAktiv; }
    // Menu "Datei": "Alle löschen" and "Datenbank reparieren" of the shooters and the cards,
    // each after its question.
    void SchuetzenAlleLoeschen();
    void SchuetzenReparieren();
    void ScheibenAlleLoeschen();
    void ScheibenReparieren();
    // Menu "Serieneinstellung" (Einstellungen1): the pass length and the shots per card
    // offered for series.
    void Einstellungen1Click();
    // Menu "Start-Logo"; a failure shows its error box.
    void Einzelscheibenausdruck1Click();
    // Writes the settings kept at exit ("Einstellungen.ini": [Auswertung] "typ", [Serie]
    // "Modus", "durchgangstyp"); failures are logged, never raised.
    void EinstellungenBeimBeendenSchreiben();

    // ---- the shell's own widgets ----

    QTabWidget* PageControl1 = nullptr;
    QWidget* SerieTabSheet = nullptr; // the series page
    QWidget* WettkampfTabSheet = nullptr; // the competition page
    QWidget* ArchivTabSheet = nullptr; // the archive page
    QLabel* StatusTreffer = nullptr; // status bar panel 0
    QLabel* StatusLage = nullptr; // panel 1
    QLabel* StatusBild = nullptr; // the picture the shown result came from
    QAction* neueScheibeAct = nullptr;
    QMenu* BatchmodeMenu = nullptr;
    QMenu* DebugMenu = nullptr;
    QAction* StartLogoAct = nullptr;
    QAction* SchussbildAct = nullptr; // "Schussbildauswertung", only with schussbild.so
    QAction* BearbeitetesBildAct = nullptr; // "&Bearbeitetes Bild anzeigen"
    QAction* Einstellungen1 = nullptr; // "Serieneinstellung"
    QAction* CSVImportAct = nullptr; // "Datei" → "Schützen" → "CSV-Import"
    QAction* CSVExportAct = nullptr;
    QAction* ExcelAct = nullptr; // debug "excel", Ctrl+E: the CSV switch

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

    // ---- IAuswertungsAnzeige: what the workflow shows through the window ----

    void ScheibeGezeigt(TScheibe& scheibe) override;
    void ZielGewaehlt(int tag, const std::filesystem::path& bild) override;
    void StreifenZurueckgesetzt() override;
    void AnzeigeNeuAufbauen() override;
    void AuswertungBeginnt() override;
    void WettkampfseiteZeigen() override;
    void BildZeigen(const std::filesystem::path& datei) override;
    void ScheibenAnzahl(int n) override;
    void ArchivierenMoeglich(bool moeglich) override;
    void BatchLog(std::string_view zeile) override;
    void SchussmodusBeginnen() override;
    void SchussmodusVerlassen() override;
    void Zwischendurch() override;
    bool WettkampfLaeuft() override;

private:
    class TBeobachter;

    void SeitenAufbauen();
    void SeitenVerbinden();
    void SerienSeitenAufbauen();
    void SchuetzenAufbauen();
    void ArchivAufbauen();
    void WettkampfAufbauen();
    // At the first activation: an unfinished match of an earlier run is ignored, deleted or
    // loaded as the operator chooses.
    void WettkampfEinrichten();
    void SchuetzeGeaendert();
    void MenuesAufbauen();
    void Erstaktivierung();
    // The editing rules of the whole window, from the settings frame's editing state.
    void BearbeitenZustandSetzen();
    void SubjectChanged(ISubject& subjekt);
    void StreifenGeaendert();
    void ScheibeGeaendert(TScheibe& scheibe);
    void FehlerZeigen(const QString& text);
    void SchussbildLaden();
    void ExportPluginsLaden();

    std::vector<std::string> m_Argumente;
    std::unique_ptr<TQtFensterDienste> m_Dienste;
    std::unique_ptr<TDataModule1> m_Daten;
    std::unique_ptr<TRIQScanner> m_Scanner;
    TModulListe m_Module;
    std::unique_ptr<TZielStreifen> m_Streifen;
    std::unique_ptr<TDurchgang> m_Durchgang;
    // Declared after the sheet: it goes first, and lets go of the sheet's clear handler.
    std::unique_ptr<TAuswertungsAblauf> m_Ablauf;
    TTrefferKorrektur* m_Korrektur = nullptr; // a child of the window
    std::unique_ptr<TArchivEintragForm> m_ArchivEintragForm;
    std::unique_ptr<TBildanzeigeForm> m_BildanzeigeForm;
    std::unique_ptr<TObserverForm> m_ObserverForm;
    TInfoForm* m_InfoForm = nullptr; // a child of the window
    std::shared_ptr<IObserver> m_Beobachter;
    // The optional shot-pattern evaluation; stays loaded until the program ends.
    SharedLibrary m_Schussbild;
    using TSchussbildExecute = void (*)(tAuswertungsDaten*);
    TSchussbildExecute m_SchussbildExecute = nullptr;

    // The pages, owned by PageControl1.
    TIntroSeite* m_Intro = nullptr;
    TDatenquelleSeite* m_Datenquelle = nullptr;
    TAuswertungsTab* m_AuswertungsTab = nullptr;
    TBatchSeite* m_Batch = nullptr;
    TSerienSeite* m_SerienSeite = nullptr;
    TSerienPanel* m_SerienPanel = nullptr;
    std::unique_ptr<TSchuetze> m_AktuellerSchuetze;
    std::shared_ptr<IObserver> m_SchuetzenBeobachter;
    TSchuetzeForm* m_SchuetzeForm = nullptr;
    TArchivSeite* m_ArchivSeite = nullptr;
    TArchivForm* m_ArchivForm = nullptr;
    std::unique_ptr<TArchivScheibe> m_ArchivScheibe;
    TSchuetzenAnzeige* m_SchuetzenAnzeigeIntro = nullptr;
    TSchuetzenAnzeige* m_SchuetzenAnzeigeDaten = nullptr;
    bool m_CSVAktiv = false;
    TExportMenue* m_ExportMenue = nullptr; // a child of the window
    std::unique_ptr<TLigawettkampf> m_Wettkampf;
    TWettkampfSeite* m_WettkampfSeite = nullptr; // deleted before the match it shows
    std::unique_ptr<TWettkampfBuchung> m_WettkampfBuchung;
    std::unique_ptr<TFernsteuerung> m_Fernsteuerung;

    int m_Durchgangstyp = 1;
    QString m_Befehlspuffer;
    bool m_ErsteAktivierung = true;
    bool m_SwitchDBG = false;
    bool m_SwitchSerie = false;
};

} // namespace riq
