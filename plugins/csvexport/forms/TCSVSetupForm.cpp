/*
 * Builds the setup and problem dialogs in code rather than from a form file. In the setup form,
 * each radio group stands for one setting through its button ids: "wann" id i means ExportOn i+1,
 * and "Trennzeichen" id i means Trennzeichen[i]. Zeigen and Uebernehmen both rely on that mapping,
 * so the text arrays and Trennzeichen must stay in the same order. The problem form ends with
 * ErneutVersuchen or Abbruch through done(), and both forms share the file line built by
 * DateiZeile.
 */
#include "TCSVSetupForm.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace riq {

namespace {

const char* const Filter = "CSV-dateien (*.csv);;Textdateien (*.txt)";
// Index i is the separator stored for the button with id i: 0 Punkt, 1 Komma, 2 Semikolon, 3 the
// literal tab character.
const char* const Trennzeichen[] = { ".", ",", ";", "\t" };

// The file edit with its button for the file dialog, as both dialogs have it.
QLineEdit* DateiZeile(QWidget* eltern, QBoxLayout* layout)
{
    // The widgets are parented to eltern and the row goes into the caller's layout; the edit is
    // returned so that the form can keep its pointer.
    auto* zeile = new QHBoxLayout;
    auto* edit = new QLineEdit(eltern);
    edit->setObjectName("sFilenameEdit1");
    edit->setMaxLength(255);
    edit->setMinimumWidth(320);
    auto* waehlen = new QPushButton("...", eltern);
    waehlen->setToolTip("Exportdatei wählen");
    waehlen->setFixedWidth(32);
    // The context object eltern also owns edit, so the connection is dropped along with the dialog
    // before the captured pointer could dangle.
    QObject::connect(waehlen, &QPushButton::clicked, eltern, [eltern, edit] {
        QFileDialog dialog(eltern, "Exportdatei", edit->text(), Filter);
        dialog.setDefaultSuffix("txt");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The export appends to the chosen file, so picking an existing one must not ask about
        // overwriting.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // Guards first(), since an accepted dialog is not assumed to carry a selection.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            edit->setText(dialog.selectedFiles().first());
    });
    zeile->addWidget(edit, 1);
    zeile->addWidget(waehlen);
    layout->addLayout(zeile);
    return edit;
}

} // namespace

TCSVSetupForm::TCSVSetupForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("csv-setup");
    setObjectName("TCSVSetupForm");
    auto* layout = new QVBoxLayout(this);

    auto* wann = new QGroupBox("wann", this);
    auto* wannLayout = new QVBoxLayout(wann);
    sRadioGroup1 = new QButtonGroup(this);
    const QString wannTexte[] = { "autom. nach jeder Scheibenauswertung", "manuell (per Menue \"CSV-Export\")" };
    // Button ids 0 and 1 are what Uebernehmen turns into ExportOn 1 and 2.
    for (int i = 0; i < 2; ++i) {
        auto* knopf = new QRadioButton(wannTexte[i], wann);
        sRadioGroup1->addButton(knopf, i);
        wannLayout->addWidget(knopf);
    }
    layout->addWidget(wann);

    auto* trenn = new QGroupBox("Trennzeichen", this);
    auto* trennLayout = new QGridLayout(trenn);
    sRadioGroup2 = new QButtonGroup(this);
    const QString trennTexte[] = { "Punkt '.'", "Komma ','", "Semikolon ';'", "Tabulatorzeichen" };
    for (int i = 0; i < 4; ++i) {
        auto* knopf = new QRadioButton(trennTexte[i], trenn);
        sRadioGroup2->addButton(knopf, i);
        // Two rows and two columns: Punkt at (0,0), Komma at (1,0), Semikolon at (0,1), tab at
        // (1,1).
        trennLayout->addWidget(knopf, i % 2, i / 2);
    }
    layout->addWidget(trenn);

    layout->addWidget(new QLabel("Exportdatei", this));
    sFilenameEdit1 = DateiZeile(this, layout);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    Button1 = new QPushButton("abbruch", this);
    Button2 = new QPushButton("speichern", this);
    // Enter saves.
    Button2->setDefault(true);
    knoepfe->addWidget(Button1);
    knoepfe->addWidget(Button2);
    layout->addLayout(knoepfe);
    // exec() returns Rejected for "abbruch" and Accepted for "speichern"; TCSVDialoge::Setup
    // checks for Accepted.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
}

void TCSVSetupForm::Zeigen(const TCSVEinstellungen& einstellungen)
{
    // A button group with one checked button refuses to uncheck it by itself.
    for (QButtonGroup* gruppe : { sRadioGroup1, sRadioGroup2 }) {
        gruppe->setExclusive(false);
        for (QAbstractButton* knopf : gruppe->buttons())
            knopf->setChecked(false);
        gruppe->setExclusive(true);
    }
    // Any other value, for example 7, leaves the group unchecked, so checkedId() is -1.
    if (einstellungen.ExportOn == 1 || einstellungen.ExportOn == 2)
        sRadioGroup1->button(einstellungen.ExportOn - 1)->setChecked(true);
    // An exact string comparison; a separator not on offer, such as "|", checks no button.
    for (int i = 0; i < 4; ++i)
        if (einstellungen.Trennzeichen == Trennzeichen[i])
            sRadioGroup2->button(i)->setChecked(true);
    sFilenameEdit1->setText(QString::fromStdString(einstellungen.Exportdatei));
}

void TCSVSetupForm::Uebernehmen(TCSVEinstellungen& einstellungen) const
{
    // checkedId() is -1 with nothing checked; id 1, for example, gives ExportOn 2.
    if (sRadioGroup1->checkedId() >= 0)
        einstellungen.ExportOn = sRadioGroup1->checkedId() + 1;
    if (sRadioGroup2->checkedId() >= 0)
        einstellungen.Trennzeichen = Trennzeichen[sRadioGroup2->checkedId()];
    // Unlike the groups, the file name is always taken, even when empty.
    einstellungen.Exportdatei = sFilenameEdit1->text().toStdString();
}

TTExportProblemForm::TTExportProblemForm(const QString& text, const QString& datei, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("CSV-Export");
    setObjectName("TTExportProblemForm");
    auto* layout = new QVBoxLayout(this);
    sMemo1 = new QPlainTextEdit(text, this);
    sMemo1->setReadOnly(true);
    sMemo1->setMinimumSize(420, 110);
    layout->addWidget(sMemo1);
    layout->addWidget(new QLabel("Exportdatei", this));
    sFilenameEdit1 = DateiZeile(this, layout);
    sFilenameEdit1->setText(datei);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    sButton1 = new QPushButton("erneut versuchen", this);
    sButton2 = new QPushButton("abbruch", this);
    sButton1->setDefault(true);
    knoepfe->addWidget(sButton1);
    knoepfe->addWidget(sButton2);
    layout->addLayout(knoepfe);
    // The codes 1 and 2 become the return value of exec(), which TCSVDialoge::Problem compares
    // against ErneutVersuchen.
    connect(sButton1, &QPushButton::clicked, this, [this] { done(ErneutVersuchen); });
    connect(sButton2, &QPushButton::clicked, this, [this] { done(Abbruch); });
}

} // namespace riq
