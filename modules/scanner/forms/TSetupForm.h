#pragma once

#include "SaneSitzung.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace riq::scanner {

class TTestViewForm;

// The setup dialog "Scannerauswahl": the scanner to use, "Benutzersteuerung aktiv"
// ("GUI-aktiv"), the centred sheet feeder flag, contrast, gamma and brightness; "Speichern"
// rewrites Scanner.ini, "&Test" scans with these settings and shows the test view.
class TSetupForm : public QDialog {
public:
    explicit TSetupForm(QWidget* parent = nullptr);
    ~TSetupForm() override;

    // The scanner chosen in the list changed: its symmetry flag, the D430 mode, and whether
    // the feeder controls apply.
    void ComboBox1Change();
    // After the operator ticked or unticked the symmetry box (or clicked its label).
    void CheckBox2Click();
    // "Speichern": rewrites Scanner.ini and closes with OK. With an edit that is not a number
    // the operator is told so and nothing is written.
    bool Button1Click();
    // "&Test": a test scan of 17 × 17 cm with the dialog's settings, shown in the test view.
    void Button3Click();

    bool D430Modus() const { return m_d430; }
    // The test view, made by the first test scan and kept; null before.
    TTestViewForm* testView() const { return m_testView.get(); }

    QPlainTextEdit* Memo1;
    QComboBox* ComboBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QLabel* Label1;
    QLineEdit* LabeledEdit1; // Kontrast
    QLineEdit* LabeledEdit2; // Gamma (hidden, as it always was)
    QLineEdit* LabeledEdit3; // Helligkeit
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // The three edits as numbers; nothing (after telling the operator) when one is not.
    std::optional<std::vector<double>> bildwerte();
    bool hatEinzug(const std::string& produktName);

    std::optional<SaneSitzung> m_sitzung;
    std::vector<SaneGeraetInfo> m_geraete;
    std::unique_ptr<TTestViewForm> m_testView;
    bool m_d430 = false;
    bool m_aktiviert = false;
};

} // namespace riq::scanner
