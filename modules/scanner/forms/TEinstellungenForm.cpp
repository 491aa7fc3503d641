/*
 * Builds and runs the warning dialog that asks whether a scan may go on after the scanner did not
 * take a parameter. Warnung first asks Scanner.ini, through warnungAnzeigen, whether the key is
 * still shown for the scanner set by SetScannerName. Only then does it fill the text and run the
 * dialog modally; after OK with the box ticked it silences the key through warnungAbschalten.
 */
#include "TEinstellungenForm.h"

#include "IniFile.h"
#include "Logger.h"
#include "ScannerIni.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace riq::scanner {

TEinstellungenForm::TEinstellungenForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Warnung"));
    Label1 = new QLabel(QStringLiteral("Der Scanner:"), this);
    ScannerLabel = new QLabel(this);
    Label2 = new QLabel(QStringLiteral("kann folgende Parameter nicht korrekt übernehmen:"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(80);
    CheckBox1 = new QCheckBox(QStringLiteral("Diesen Dialog nicht mehr anzeigen"), this);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    AbbruchButton = new QPushButton(QStringLiteral("A&bbruch"), this);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(AbbruchButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(CheckBox1);
    knoepfe->addStretch();
    knoepfe->addWidget(OkButton);
    knoepfe->addWidget(AbbruchButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ScannerLabel);
    layout->addWidget(Label2);
    layout->addWidget(Memo1);
    layout->addLayout(knoepfe);
}

void TEinstellungenForm::SetScannerName(const std::string& name)
{
    m_scannerName = name;
    ScannerLabel->setText(QString::fromStdString(name));
}

bool TEinstellungenForm::Warnung(std::string_view schluessel, std::string_view meldung)
{
    m_schluessel = schluessel;
    // The box is cleared on each call, so a tick from an earlier warning of the same dialog cannot
    // silence this key as well.
    CheckBox1->setChecked(false);
    TIniFile ini(scannerIniPfad());
    // A silenced key counts as consent: the caller carries on without the operator seeing
    // anything.
    if (!warnungAnzeigen(ini, m_scannerName, schluessel))
        return true;
    Memo1->setPlainText(QString::fromUtf8(meldung.data(), qsizetype(meldung.size())));
    if (exec() != QDialog::Accepted)
        return false;
    if (CheckBox1->isChecked()) {
        // A failed write is only logged; the answer OK still stands and the scan goes on.
        try {
            warnungAbschalten(ini, m_scannerName, schluessel);
        } catch (const std::exception& e) {
            doLog(std::string("Scanner.ini nicht geschrieben: ") + e.what());
        }
    }
    return true;
}

} // namespace riq::scanner
