#pragma once

#include "TSchuetzenRegister.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace riq {

class TDataModule1;
class TQtFensterDienste;

// The shooter dialog "Schützendaten": search the register, create, change and delete shooters,
// pick one as the current shooter (double click, Enter or dragging it onto the main window),
// hand shooters to the two teams of a league match (mode 10), and export and import member
// lists as delimited text. The list owns the shooters it shows; a caller copies what it needs.
// Escape in the list moves the focus to the page's first field (first name of the search,
// surname of the edit page); Escape anywhere else closes the dialog as "Schließen" does.
class TSchuetzeForm : public QDialog {
    Q_OBJECT
public:
    // The MIME type a dragged shooter travels as: its OID in decimal.
    static constexpr const char* MimeTyp = "application/x-riq-schuetze";

    // Modes: 0 picks one shooter, 10 lines up teams.
    enum : int { Einzelwahl = 0, Mannschaft = 10 };
    // Edit states: browsing, a new shooter, changing the chosen one.
    enum : int { Blaettern = 0, NeuAnlegen = 1, Aendern = 2 };

    TSchuetzeForm(TDataModule1& daten, TQtFensterDienste& dienste, QWidget* parent = nullptr);
    ~TSchuetzeForm() override;

    // Called with the chosen shooter (double click or Enter in the list), with null by "A&bbruch".
    std::function<void(TSchuetze*)> OnSelect;
    // Called once per selected shooter by the two team buttons (team 1 or 2).
    std::function<void(int, TSchuetze&)> OnAddToTeam;

    void SetModus(int modus);
    int Modus() const { return m_Modus; }
    int Zustand() const { return m_Zustand; }
    // Whether the CSV buttons work: an export plug-in "CSV-Exports" was loaded.
    void SetCSVAktiv(bool aktiv);
    bool CSVAktiv() const { return m_CSVAktiv; }
    // Shows the CSV page when the form opens next (the menu's "CSV-Import"/"CSV-Export").
    void CSVSeiteZeigen();
    // Opens next on the page "Bearbeiten" with a new shooter begun (the first start).
    void NeuerSchuetzeBeimZeigen();

    // The shooters the list shows, in its order.
    int Anzahl() const { return static_cast<int>(m_Schuetzen.size()); }
    TSchuetze* Schuetze(int zeile) const;
    // The shooter of the list's current row; null without one.
    TSchuetze* AktuellerSchuetze() const;

    // ---- what the operator does ----

    // "&Suche" (and Enter on the search page): the list shows the shooters matching the
    // search fields.
    void SearchButtonClick();
    // Refills the list (no criteria: every shooter); errors of the table are shown.
    void ListeFuellen(const TSuchKriterien& kriterien = {});
    // A click on a list row: the shooter goes into the edit fields, state 2.
    void ZeileGewaehlt(int zeile);
    void NewButtonClick();
    // "S&peichern": "Keine Daten !" for a shooter without any text.
    void SaveButtonClick();
    // "&Löschen" with its question: the selected shooters and their cards. Afterwards the row
    // above the topmost deleted one is highlighted and shown in the edit fields (empty fields
    // and browsing when the list is empty); "&Löschen" waits for the next click on a row.
    void DelButtonClick();
    // Double click or Enter in the list: OnSelect with the row's shooter.
    void Auswaehlen(int zeile);
    void Team1Click();
    void Team2Click();
    void SchuetzenExportBitBtnClick();
    void SchuetzeImportBitBtnClick();

    // ---- widgets (public for the window and the tests) ----

    QTabWidget* Seiten = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLineEdit* SVNamEdit = nullptr;
    QLineEdit* SNNamEdit = nullptr;
    QLineEdit* SBem1Edit = nullptr;
    QLineEdit* SBem2Edit = nullptr;
    QComboBox* SVereinEdit = nullptr;
    QPushButton* SearchButton = nullptr;
    QLineEdit* SchuetzeNameEdit = nullptr;
    QLineEdit* SchuetzeVornameEdit = nullptr;
    QLineEdit* SchuetzeBem1Edit = nullptr;
    QLineEdit* SchuetzeBem2Edit = nullptr;
    QLineEdit* VereinEdit = nullptr;
    QPushButton* DelButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* NewButton = nullptr;
    QPushButton* SchuetzenExportBitBtn = nullptr;
    QPushButton* SchuetzeImportBitBtn = nullptr;
    QLineEdit* ImportExportLabeledEdit = nullptr;
    QPushButton* DefineImportExportFileButton = nullptr;
    QButtonGroup* RadioGroup1 = nullptr;
    QLineEdit* ImportBemerkungLabeledEdit = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPlainTextEdit* CSVProtokollMemo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    class TZeilenMaler;
    class TListe;

    void SeitenAufbauen();
    void ZustandSetzen(int zustand);
    TSuchKriterien Kriterien() const;
    TTrennzeichen Trennzeichen() const;
    void Protokoll(const QString& zeile);
    void TeamHinzufuegen(int team);
    // The file of the CSV page, or one the operator chooses; empty when none.
    QString ExportDatei();
    QString ImportDatei();

    TDataModule1& m_Daten;
    TQtFensterDienste& m_Dienste;
    std::vector<std::unique_ptr<TSchuetze>> m_Schuetzen;
    int m_Modus = Einzelwahl;
    int m_Zustand = Blaettern;
    bool m_CSVAktiv = false;
    bool m_CSVSeiteZeigen = false;
    bool m_NeuBeimZeigen = false;
};

} // namespace riq
