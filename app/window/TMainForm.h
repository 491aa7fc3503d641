#pragma once

#include "IAuswertungsAnzeige.h"
#include "IHauptfenster.h"
#include "IObserver.h"
#include "SharedLibrary.h"
#include "TArchivEinbau.h"
#include "TAuswertungsAblauf.h"
#include "TDatenquelleEinbau.h"
#include "TModulListe.h"
#include "TSchuetzenEinbau.h"
#include "TSerienEinbau.h"
#include "TWettkampfEinbau.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <map>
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

// The main window "Automatische ScheibenAuswertung RIQ", the shell the areas plug into: it
// creates what every area shares (the sheet, the workflow with the new-target object, the pass,
// the scanner wrapper, the module list, the tables, the current shooter, the dialogs), hosts
// its own pages (intro, "Aus&wertung", batch mode) with the hit correction, and lets each area
// install its pages, menu items and after-evaluation steps through IHauptfenster: the driver's
// "Datenquelle", series, shooters, reports, archive, league match, export and remote control.
// It keeps start-up, shutdown, the mode switch and the developer keyboard, and shows what the
// evaluation workflow tells it.
class TMainForm : public QMainWindow, public IAuswertungsAnzeige, public IHauptfenster {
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

    // ---- IHauptfenster: what the areas get ----

    QWidget& Fenster() override { return *this; }
    void SeiteEinfuegen(QWidget& seite, const QString& titel, TPlatz platz, bool sichtbar = true) override;
    void SeiteZeigen(TPlatz platz) override;
    void SeiteSichtbar(TPlatz platz, bool sichtbar) override;
    void BeimZeigen(TPlatz platz, std::function<void()> tun) override;
    QMenu& Menue(const QString& titel, const QString& untermenue = {}) override;
    void Statusmeldung(const QString& text) override;
    TAuswertungsAblauf& Ablauf() override { return *m_Ablauf; }
    TZielStreifen& Streifen() override { return *m_Streifen; }
    TScheibe* AktuelleScheibe() override { return m_Ablauf->AktuelleScheibe(); }
    // Shows a target (null: the new-target object).
    void ZeigeScheibe(TScheibe* scheibe) override { m_Ablauf->ZeigeScheibe(scheibe); }
    TSchuetze& AktuellerSchuetze() override { return *m_AktuellerSchuetze; }
    // The pass of pass mode, from start-up to exit.
    TDurchgang& AktuellerDurchgang() override { return *m_Durchgang; }
    void SetDurchgangstyp(int typ) override { m_Durchgangstyp = typ; }
    TDataModule1& Daten() override { return *m_Daten; }
    TRIQScanner& Scanner() override { return *m_Scanner; }
    TDatenquelleSeite& DatenquelleSeite() override { return m_Datenquelle->Seite(); }
    TAuswertungsTab& AuswertungsTab() override { return *m_AuswertungsTab; }
    void BeiAenderung(TAenderung was, std::function<void()> tun) override;
    int Programmodus() const override { return m_Ablauf->Programmodus(); }
    // Switches the program mode (0, 20, 30; anything else is free mode).
    void ProgrammodusSetzen(int modus) override;
    // "30 Schuss"/"40 Schuss": the pass length (any other n counts as 40) and the pass type
    // kept at exit (0 for 30, 1 for 40).
    void SchussProDurchgangSetzen(int schuss) override;
    bool Bearbeiten() const override;
    // "neue Scheibe" (button "Scheibe"): resets the sheet and, with auswerten, evaluates a new
    // picture and shows the result. A failure ends it with an error box ("Auswahl abgebrochen !"
    // with none; in Fernmodus into the batch log); the program stays usable. fern: a remote
    // command runs it, and nothing is asked that only the operator at the screen could answer.
    void neueScheibeAction(bool auswerten = true, bool fern = false) override;
    TQtFensterDienste& Dienste() override { return *m_Dienste; }
    void FehlerZeigen(const QString& text) override;

    // ---- state ----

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

    // The shooter dialog "Schützendaten", bound to the current shooter.
    TSchuetzeForm& SchuetzeForm() { return m_Schuetzen->Form(); }
    // The current shooter's boxes on the start page and the page "Datenquelle".
    TSchuetzenAnzeige& SchuetzenAnzeigeIntro() { return *m_SchuetzenAnzeigeIntro; }
    TSchuetzenAnzeige& SchuetzenAnzeigeDaten() { return *m_SchuetzenAnzeigeDaten; }
    // Hit correction on the evaluation page: its context menu and the shot mode.
    TTrefferKorrektur& Trefferkorrektur() { return *m_Korrektur; }
    TModulListe& Module() { return m_Module; }
    TNeueScheibe& NeueScheibe() { return m_Ablauf->NeueScheibe(); }
    TArchivEintragForm& ArchivEintragForm() { return m_Archiv->EintragForm(); }
    // The processed-image window ("Originalbild") and the debug observer window (switch "DBG").
    TBildanzeigeForm& BildanzeigeForm() { return *m_BildanzeigeForm; }
    TObserverForm& ObserverForm() { return *m_ObserverForm; }
    // The progress window "Treffersuche ..." shown while a module evaluates.
    TInfoForm& InfoForm() { return *m_InfoForm; }

    // ---- the pages; each is the widget of its tab in PageControl1 ----

    TIntroSeite& IntroSeite() { return *m_Intro; }
    TBatchSeite& BatchSeite() { return *m_Batch; }
    // Remote control: the receiver "RIQ Remote Ctrl", the TCP server and the notice window.
    TFernsteuerung& Fernsteuerung() { return *m_Fernsteuerung; }
    // "Archi&v" (the tab ArchivTabSheet) and the card window "Archiv".
    TArchivSeite& ArchivSeite() { return m_Archiv->Seite(); }
    TArchivForm& ArchivForm() { return m_Archiv->Form(); }
    // The object archived cards are opened into.
    TArchivScheibe& ArchivScheibe() { return m_Archiv->Scheibe(); }
    // "Serienerfassung" (the tab SerieTabSheet, shown in pass mode) and the series panel
    // "Serienauswertung" of the evaluation page.
    TSerienSeite& SerienSeite() { return m_Serie->Seite(); }
    TSerienPanel& SerienPanel() { return m_Serie->Panel(); }
    // The export plug-ins: the menu "Export/Import", the automatic export, the archive's CSV.
    TExportMenue& ExportMenue() { return *m_ExportMenue; }
    // The league match of the program folder and its page "Wett&kampf" (the tab
    // WettkampfTabSheet, shown in competition mode).
    TLigawettkampf& LigaWettkampf() { return m_Wettkampf->Wettkampf(); }
    TWettkampfBuchung& WettkampfBuchung() { return m_Wettkampf->Buchung(); }
    TWettkampfSeite& WettkampfSeite() { return m_Wettkampf->Seite(); }

    // ---- operator actions ----

    // The evaluation itself; throws what fails (see neueScheibeAction).
    void ScheibeAuswerten(const QString& bilddatei = {});
    // "&archivieren"; a failure shows its error box.
    void InsArchivBitBtnClick();
    // Shows target button n (0 combined, n ≥ 1 sheet target n).
    void Zielwahl(int tag) { m_Ablauf->Zielwahl(tag); }
    int Durchgangstyp() const { return m_Durchgangstyp; }
    // "in die Serie aufnehmen" and "Serieneinstellung" (see TSerienEinbau).
    void SerieAddBitBtnClick() { m_Serie->SerieAufnehmen(); }
    void Einstellungen1Click() { m_Serie->EinstellungenZeigen(); }
    // The developer keyboard: one typed character (Escape clears the buffer).
    void Tastenbefehl(QChar zeichen);
    void EscapeTaste();
    const QString& Befehlspuffer() const { return m_Befehlspuffer; }
    // Activation (FormActivate): version line, batch menu; the first one also runs the first
    // start set-up and builds the sheet.
    void FormActivate();
    // A double click on an archived card and "S&tatistik" of the archive page (see
    // TArchivEinbau).
    void ArchivKarteOeffnen(std::int32_t oid) { m_Archiv->KarteOeffnen(oid); }
    void StatistikZeigen() { m_Archiv->StatistikZeigen(); }
    // "Schüt&ze" and the dialog's choice (see TSchuetzenEinbau).
    void SchuetzenDialogZeigen() { m_Schuetzen->DialogZeigen(); }
    void SchuetzeGewaehlt(TSchuetze* schuetze) { m_Schuetzen->Gewaehlt(schuetze); }
    // Whether a drop at this point of the window (its own coordinates), coming from quelle
    // with these data, is a shooter from the dialog's list landing where it may: on the
    // window, the start page, "Datenquelle" or a "Schüt&ze" button, not on the card pages.
    bool SchuetzenAblageErlaubt(QPoint punkt, const QObject* quelle, const QMimeData& daten) const;
    // Whether the CSV commands of the shooters and the archive work (an export plug-in
    // "CSV-Exports" was loaded; the debug entry "excel", Ctrl+E, toggles it).
    void SetCSVAktiv(bool aktiv);
    bool CSVAktiv() const { return m_CSVAktiv; }
    // Menu "Datei": "Alle löschen" and "Datenbank reparieren" of the shooters and the cards,
    // each after its question.
    void SchuetzenAlleLoeschen() { m_Schuetzen->AlleLoeschen(); }
    void SchuetzenReparieren() { m_Schuetzen->Reparieren(); }
    void ScheibenAlleLoeschen() { m_Archiv->AlleLoeschen(); }
    void ScheibenReparieren() { m_Archiv->Reparieren(); }
    // Menu "Start-Logo"; a failure shows its error box.
    void Einzelscheibenausdruck1Click();
    // Writes the settings kept at exit ("Einstellungen.ini": [Auswertung] "typ", [Serie]
    // "Modus", "durchgangstyp"); failures are logged, never raised.
    void EinstellungenBeimBeendenSchreiben();

    // ---- the shell's own widgets, and those the areas installed ----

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
    void MenuesAufbauen();
    void BereicheEinbauen();
    void AuswertungVerbinden();
    void Erstaktivierung();
    // The editing rules of the whole window, from the settings frame's editing state.
    void BearbeitenZustandSetzen();
    void Melden(TAenderung was);
    void SubjectChanged(ISubject& subjekt);
    void StreifenGeaendert();
    void ScheibeGeaendert(TScheibe& scheibe);
    void SchussbildLaden();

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
    std::unique_ptr<TBildanzeigeForm> m_BildanzeigeForm;
    std::unique_ptr<TObserverForm> m_ObserverForm;
    TInfoForm* m_InfoForm = nullptr; // a child of the window
    std::shared_ptr<IObserver> m_Beobachter;
    // The optional shot-pattern evaluation; stays loaded until the program ends.
    SharedLibrary m_Schussbild;
    using TSchussbildExecute = void (*)(tAuswertungsDaten*);
    TSchussbildExecute m_SchussbildExecute = nullptr;

    // The shell's own pages, owned by PageControl1, and where every page stands.
    TIntroSeite* m_Intro = nullptr;
    TAuswertungsTab* m_AuswertungsTab = nullptr;
    TBatchSeite* m_Batch = nullptr;
    std::map<TPlatz, QWidget*> m_Seiten;
    std::multimap<TPlatz, std::function<void()>> m_BeimZeigen;
    std::multimap<TAenderung, std::function<void()>> m_Aenderungen;
    std::unique_ptr<TSchuetze> m_AktuellerSchuetze;
    std::shared_ptr<IObserver> m_SchuetzenBeobachter;
    TSchuetzenAnzeige* m_SchuetzenAnzeigeIntro = nullptr;
    TSchuetzenAnzeige* m_SchuetzenAnzeigeDaten = nullptr;
    bool m_CSVAktiv = false;

    // The areas, in the order they install; they go in the reverse order, before what they show.
    std::unique_ptr<TDatenquelleEinbau> m_Datenquelle;
    std::unique_ptr<TSerienEinbau> m_Serie;
    std::unique_ptr<TSchuetzenEinbau> m_Schuetzen;
    std::unique_ptr<QObject> m_Bericht;
    std::unique_ptr<TArchivEinbau> m_Archiv;
    std::unique_ptr<TWettkampfEinbau> m_Wettkampf;
    TExportMenue* m_ExportMenue = nullptr; // a child of the window
    std::unique_ptr<TFernsteuerung> m_Fernsteuerung;

    int m_Durchgangstyp = 1;
    QString m_Befehlspuffer;
    bool m_ErsteAktivierung = true;
    bool m_SwitchDBG = false;
    bool m_SwitchSerie = false;
};

} // namespace riq
