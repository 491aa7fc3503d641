#pragma once

#include "SaneGeraet.h"

#include <QDialog>

#include <string>
#include <vector>

namespace riq::scanner {

// "GUI-aktiv" on Linux: SANE has no dialog of the device maker, so the operator sets the
// device's own options here before the scan — every option that is active, settable and a
// single value, with its current value. Nothing is sent before "Scannen".
class TOptionenForm : public QDialog {
public:
    TOptionenForm(SaneGeraet& geraet, const std::string& scanner, QWidget* parent = nullptr);

    // Sends every value the operator changed, in the order shown, by option name. Returns the
    // refusals as German texts; empty when the device took everything.
    std::vector<std::string> uebernehmen();

    // The input of an option (QCheckBox, QComboBox or QLineEdit), or null; for tests.
    QWidget* feld(const std::string& optionName) const;

private:
    struct Feld {
        SaneOption option;
        QWidget* eingabe = nullptr;
        QString anfangswert;
    };
    QString wert(const Feld& feld) const;

    SaneGeraet& m_geraet;
    std::vector<Feld> m_felder;
};

} // namespace riq::scanner
