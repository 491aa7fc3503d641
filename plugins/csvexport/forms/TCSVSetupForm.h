#pragma once

#include "TCSVExport.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;

namespace riq {

// "csv-setup": when to export, the separator and the export file.
class TCSVSetupForm : public QDialog {
    Q_OBJECT
public:
    explicit TCSVSetupForm(QWidget* parent = nullptr);

    // Presets the dialog from the settings; a value it does not offer leaves its group empty.
    void Zeigen(const TCSVEinstellungen& einstellungen);
    // What "speichern" stores: an empty group leaves its setting as it was.
    void Uebernehmen(TCSVEinstellungen& einstellungen) const;

    QButtonGroup* sRadioGroup1 = nullptr; // "wann"
    QButtonGroup* sRadioGroup2 = nullptr; // "Trennzeichen"
    QLineEdit* sFilenameEdit1 = nullptr;
    QPushButton* Button1 = nullptr; // "abbruch"
    QPushButton* Button2 = nullptr; // "speichern"
};

// The problem dialog: what went wrong with the export file, and another name to try.
class TTExportProblemForm : public QDialog {
    Q_OBJECT
public:
    enum : int { ErneutVersuchen = 1, Abbruch = 2 };
    TTExportProblemForm(const QString& text, const QString& datei, QWidget* parent = nullptr);

    QPlainTextEdit* sMemo1 = nullptr;
    QLineEdit* sFilenameEdit1 = nullptr;
    QPushButton* sButton1 = nullptr; // "erneut versuchen"
    QPushButton* sButton2 = nullptr; // "abbruch"
};

} // namespace riq
