#pragma once

#include "IObserver.h"
#include "SharedLibrary.h"
#include "TModulListe.h"

#include <QMainWindow>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace riq {

class ISubject;
class TArchivEintragForm;
class TBildanzeigeForm;
class TObserverForm;
class TAuswertungsSeite;
class TDataModule1;
class TDbfTable;
class TNeueScheibe;
class TQtFensterDienste;
class TRIQScanner;
class TScheibe;
class TScheibenSetupFrame;
class TZielStreifen;

// An operation the operator abandoned on purpose ("Auswahl abgebrochen !"): it ends the
// operation like any failure but shows nothing.
class EAbort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The main window "Automatische ScheibenAuswertung RIQ": the intro page, the input source and
// sheet settings on "Datenquelle", the evaluation on "Aus&wertung", archiving, the batch mode
// and the developer commands. It owns the sheet, the scanner wrapper, the module list, the
// new-target object and the tables, and observes the targets, the sheet, the scanner and the
// settings frame.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Program modes.
    enum : int { FreiesSchiessen = 0, Durchgang = 20, Wettkampf = 30 };

    // Builds the window in the program folder (FormCreate): opens or creates the tables, loads
    // the scanner library and registers the modules. argumente is the command line (index 0
    // the program). dienste answers the dialogs (null: real Qt dialogs). Throws
    // std::runtime_error "kann scanner.dll nicht laden/finden" without scanner.so, and the
    // errors of the tables.
    explicit TMainForm(std::vector<std::string> argumente, std::unique_ptr<TQtFensterDienste> dienste = {});
    ~TMainForm() override;

    // ---- state ----

    TScheibe* AktuelleScheibe() const { return m_AktuelleScheibe; }
    int Programmodus() const { return m_Programmodus; }
    bool AutoArchiv() const;
    void SetAutoArchiv(bool an);
    bool Fernmodus() const { return m_Fernmodus; }
    // An image file used instead of asking while it exists (automatic mode).
    void SetVorgabedatei(const QString& datei) { m_Vorgabedatei = datei; }
    const QString& Vorgabedatei() const { return m_Vorgabedatei; }
    const QString& Batchzeile() const { return m_Batchzeile; }
    // The reply of the last evaluation for remote control.
    int AntwortCode() const { return m_AntwortCode; }
    const QString& AntwortText() const { return m_AntwortText; }

    TZielStreifen& Streifen() { return *m_Streifen; }
    TDataModule1& Daten() { return *m_Daten; }
    TQtFensterDienste& Dienste() { return *m_Dienste; }
    TModulListe& Module() { return m_Module; }
    TRIQScanner& Scanner() { return *m_Scanner; }
    TNeueScheibe& NeueScheibe() { return *m_NeueScheibe; }
    TArchivEintragForm& ArchivEintragForm() { return *m_ArchivEintragForm; }
    // The processed-image window ("Originalbild") and the debug observer window (switch "DBG").
    TBildanzeigeForm& BildanzeigeForm() { return *m_BildanzeigeForm; }
    TObserverForm& ObserverForm() { return *m_ObserverForm; }

    // ---- operator actions ----

    // "neue Scheibe" (button "Scheibe"): resets the sheet and, with auswerten, evaluates a new
    // picture and shows the result. A failure ends it with an error box ("Auswahl abgebrochen !"
    // with none; in Fernmodus into the batch log); the program stays usable.
    void neueScheibeAction(bool auswerten = true);
    // The evaluation itself; throws what fails (see neueScheibeAction).
    void ScheibeAuswerten(const QString& bilddatei = {});
    // "&archivieren"; a failure shows its error box.
    void InsArchivBitBtnClick();
    // "&Einstellung ändern" / "Speichern", "A&bbruch" and "?".
    void ScheibenEinstellungButtonClick();
    void AbbruchButtonClick();
    void Button8Click();
    // Shows target button n (0 combined, n ≥ 1 sheet target n).
    void Zielwahl(int tag);
    // Shows a target (null: the new-target object).
    void ZeigeScheibe(TScheibe* scheibe);
    // Index of the input source choice and its input kind (0 → 2, 1 → 1, 2 → 0, else 0).
    int QuellenIndex() const;
    void SetQuellenIndex(int index);
    QStringList QuellenItems() const { return m_QuellenItems; }
    static int AnsteuerungVonIndex(int index);
    // Switches the program mode (0, 20, 30).
    void ProgrammodusSetzen(int modus);
    // The developer keyboard: one typed character (Escape clears the buffer).
    void Tastenbefehl(QChar zeichen);
    void EscapeTaste();
    const QString& Befehlspuffer() const { return m_Befehlspuffer; }
    // Activation (FormActivate): version line, batch menu; the first one also runs the first
    // start set-up and builds the sheet.
    void FormActivate();
    // Menu "Start-Logo".
    void Einzelscheibenausdruck1Click();
    // Batch mode: "Save To Batch", "Start Batch", "batchmode end", "save result".
    void SaveToBatchClick();
    void StartBatchClick();
    void BatchEndeClick();
    void SaveResultClick();
    // Adds a line to the batch log.
    void BatchLog(const QString& zeile);
    // Writes the settings kept at exit ("Einstellungen.ini": [Auswertung] "typ", [Serie]
    // "Modus", "durchgangstyp"); failures are logged, never raised.
    void EinstellungenBeimBeendenSchreiben();

    // ---- widgets, by the names an operator and the tests look for ----

    QTabWidget* PageControl1 = nullptr;
    QWidget* IntroTabSheet = nullptr;
    QWidget* DatenquelleTabSheet = nullptr;
    QWidget* AuswertungTabSheet = nullptr;
    QWidget* SerieTabSheet = nullptr;
    QWidget* WettkampfTabSheet = nullptr;
    QWidget* ArchivTabSheet = nullptr;
    QWidget* BatchTabSheet = nullptr;
    QLabel* IntroImage = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* CopyrightLabel = nullptr;
    QGroupBox* QuellenGroupBox = nullptr; // "Scheibenauswertung"
    TScheibenSetupFrame* ScheibenSetupFrame = nullptr;
    QPushButton* ScheibenEinstellungButton = nullptr;
    QPushButton* AbbruchButton = nullptr;
    QPushButton* Button8 = nullptr; // "?"
    QPushButton* WettkampfButton = nullptr;
    QPushButton* DurchgangButton = nullptr;
    QPushButton* FreiButton = nullptr;
    QPushButton* Schuss30Button = nullptr;
    QPushButton* Schuss40Button = nullptr;
    QLabel* ModusLabel = nullptr;
    QCheckBox* AutomatischCheckBox = nullptr;
    TAuswertungsSeite* Seite = nullptr;
    QPushButton* ScheibeButton = nullptr;
    QPushButton* InsArchivBitBtn = nullptr;
    QPushButton* DebugButton = nullptr;
    QLabel* StatusTreffer = nullptr; // status bar panel 0
    QLabel* StatusLage = nullptr; // panel 1
    QPlainTextEdit* BatchMemo = nullptr;
    QAction* neueScheibeAct = nullptr;
    QMenu* BatchmodeMenu = nullptr;
    QMenu* DebugMenu = nullptr;
    QAction* StartLogoAct = nullptr;
    QAction* SchussbildAct = nullptr; // "Schussbildauswertung", only with schussbild.so
    QAction* BearbeitetesBildAct = nullptr; // "&Bearbeitetes Bild anzeigen"
    QLineEdit* Edit1 = nullptr; // debug image path

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    class TBeobachter;

    void SeitenAufbauen();
    void IntroSeiteAufbauen();
    void DatenquelleSeiteAufbauen();
    void AuswertungSeiteAufbauen();
    void BatchSeiteAufbauen();
    void MenuesAufbauen();
    void QuellenNeuAufbauen(int index);
    void QuelleWaehlen();
    void IntroBildLaden();
    void Erstaktivierung();
    void BildHolenUndAuswerten(const QString& bilddatei);
    void NachAuswertung();
    void Archivieren();
    // The archive table, opened again first when it could not be opened so far (another
    // program held it); throws the table's message when it still cannot be opened.
    TDbfTable& ArchivTabelle();
    void BearbeitenZustandSetzen();
    void SubjectChanged(ISubject& subjekt);
    void StreifenGeaendert();
    void ScannerGeaendert();
    void ScheibeGeaendert(TScheibe& scheibe);
    void FehlerZeigen(const QString& text);
    void ScheibeVerlassen(TScheibe* scheibe);
    bool IstStreifenGesamt(const TScheibe* scheibe) const;
    void BildZeigen(const std::filesystem::path& datei);
    void SchussbildLaden();

    std::vector<std::string> m_Argumente;
    std::unique_ptr<TQtFensterDienste> m_Dienste;
    std::unique_ptr<TDataModule1> m_Daten;
    bool m_ArchivOffen = false;
    std::unique_ptr<TRIQScanner> m_Scanner;
    TModulListe m_Module;
    std::unique_ptr<TZielStreifen> m_Streifen;
    std::unique_ptr<TNeueScheibe> m_NeueScheibe;
    std::unique_ptr<TArchivEintragForm> m_ArchivEintragForm;
    std::unique_ptr<TBildanzeigeForm> m_BildanzeigeForm;
    std::unique_ptr<TObserverForm> m_ObserverForm;
    std::shared_ptr<IObserver> m_Beobachter;
    // The optional shot-pattern evaluation; stays loaded until the program ends.
    SharedLibrary m_Schussbild;
    using TSchussbildExecute = void (*)(tAuswertungsDaten*);
    TSchussbildExecute m_SchussbildExecute = nullptr;

    TScheibe* m_AktuelleScheibe = nullptr;
    TScheibe* m_StreifenGesamt = nullptr; // the sheet's combined card since it was last shown
    int m_Programmodus = FreiesSchiessen;
    int m_Durchgangstyp = 1;
    bool m_Fernmodus = false;
    QString m_Vorgabedatei;
    QString m_Batchzeile;
    QString m_Bildpfad;
    int m_AntwortCode = 0;
    QString m_AntwortText;
    QStringList m_QuellenItems;
    QButtonGroup* m_QuellenGruppe = nullptr;
    QVBoxLayout* m_QuellenLayout = nullptr;
    QString m_Befehlspuffer;
    bool m_ErsteAktivierung = true;
    bool m_SwitchDBG = false;
    bool m_SwitchSerie = false;
};

} // namespace riq
