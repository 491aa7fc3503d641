#pragma once

#include "Bitmap32.h"
#include "SaneScan.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace riq::scanner {

class TEinstellungenForm;

// The scan dialog "Scanner": tells the operator how to put the card in, starts the scan on
// "&Scheibe erfassen" (or by itself when the hint is switched off), shows the status lines
// and then the picture. One dialog per scan; the picture is read out after it closed.
class TAuswertungForm : public QDialog {
public:
    explicit TAuswertungForm(QWidget* parent = nullptr);
    ~TAuswertungForm() override;

    // Remembers the area (centimetres), shows the hint view and runs the dialog modally; returns
    // when it closed: Accepted after a scan (with or without a picture), Rejected after
    // "A&bbruch".
    int Einlesen(double breiteCm, double hoeheCm);

    // The non-modal use of the setup dialog's test scan: this scanner, this symmetry and
    // these contrast, gamma and brightness ("TestWerte") instead of those in Scanner.ini.
    void setTestAuftrag(const std::string& scannerName, bool symmetrisch, const Bildwerte& testWerte);
    // For tests: what a scan of this dialog sends besides (riqcli's --option).
    void setZusatzOptionen(std::vector<std::pair<std::string, std::string>> optionen);

    // The action of "&Scheibe erfassen": stores the hint switch, scans and closes the dialog.
    void ScheibeErfassen();
    // Scans; a failure is shown in a message box. True when a picture arrived.
    bool TwainScan();
    // Scans and passes failures on (ScanFehler, EResException, ScanAbbruch): for the setup
    // dialog, which treats a refused resolution itself.
    ScanErgebnis scanAusfuehren(int dpi = 300, bool testScan = false);

    // One status line, unless it repeats the last one.
    void Status(std::string_view text);
    // 0 the hint, 1 the status list, 2 the picture; in the compact layout only the status line.
    void Ansicht(int ansicht);

    bool Kompakt() const { return m_kompakt; }
    bool scanLaeuft() const { return m_scanLaeuft; }
    // The picture of the last scan (empty when there was none): what the host receives.
    const Bitmap32& bild() const { return m_bild; }
    // Whether the last scan failed with a message box that named the reason.
    bool fehlerGemeldet() const { return m_fehlerGemeldet; }

    // The controls, named as in the form of old.
    QWidget* Panel2;
    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QListWidget* ListBox1;
    QLabel* Image1;
    QWidget* Panel1;
    QLabel* StaticText1;
    QTimer* Timer2;
    TEinstellungenForm* EinstellungenForm;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    class Rueckmeldung;
    void FormActivate();
    // Widens the hint to its longest line, so no text is cut.
    void HinweisBreiteAnpassen();

    std::unique_ptr<Rueckmeldung> m_rueckmeldung;
    double m_breiteCm = 17;
    double m_hoeheCm = 17;
    std::optional<std::string> m_scannerName;
    std::optional<bool> m_symmetrisch;
    std::optional<Bildwerte> m_testWerte; // "TestWerte"
    std::vector<std::pair<std::string, std::string>> m_zusatzOptionen;
    bool m_kompakt = false; // "Kompakt"
    bool m_aktiviert = false;
    bool m_scanLaeuft = false;
    bool m_abbruchGewuenscht = false;
    std::string m_letzterStatus;
    Bitmap32 m_bild;
    bool m_fehlerGemeldet = false;
};

} // namespace riq::scanner
