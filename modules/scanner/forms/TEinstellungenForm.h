#pragma once

#include <QDialog>

#include <string>
#include <string_view>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace riq::scanner {

// The warning "Warnung" about a parameter the scanner did not take. The operator confirms
// (the scan goes on) or cancels (the scan stops), and can silence the warning for this
// parameter and scanner with "Diesen Dialog nicht mehr anzeigen". Made once per scan dialog
// and used for all warnings of its scans.
class TEinstellungenForm : public QDialog {
public:
    explicit TEinstellungenForm(QWidget* parent = nullptr);

    // The scanner shown in the dialog; its Scanner.ini section holds the warning keys.
    void SetScannerName(const std::string& name);
    // Shows the message modally unless [scanner] schluessel in Scanner.ini silences it. True
    // when the scan may go on (silenced, or "OK"; a ticked box then writes the key as false),
    // false for "A&bbruch".
    bool Warnung(std::string_view schluessel, std::string_view meldung);

    const std::string& schluessel() const { return m_schluessel; }

    QLabel* Label1;
    QLabel* ScannerLabel;
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QCheckBox* CheckBox1;
    QPushButton* OkButton;
    QPushButton* AbbruchButton;

private:
    std::string m_scannerName;
    std::string m_schluessel;
};

} // namespace riq::scanner
