/*
 * Shows a modal choice of pass length and of the shots per card for LP and LG, pre-set from the
 * pass and from RIQ.ini in the program folder. The helpers in the anonymous namespace build each
 * list with its offered values and read the selection back with a fallback default. OKClick writes
 * both list values to the file first and only then changes the pass, so an exception from writing
 * leaves the pass untouched and the dialog open. m_DurchgangGeleert then tells the caller whether
 * the pass got a new length.
 */
#include "TSerieneinstellungForm.h"

#include "IniFile.h"
#include "ProgramFolder.h"
#include "TDurchgang.h"
#include "TQtFensterDienste.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <initializer_list>

namespace riq {

namespace {

std::filesystem::path RIQIni()
{
    return programFolder() / "RIQ.ini";
}

// A list of the offered shot counts with the stored one selected (the default when the
// stored one is not offered).
QListWidget* SchussListe(std::initializer_list<int> werte, int gespeichert, int vorgabe, QWidget* eltern)
{
    auto* liste = new QListWidget(eltern);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int wert : werte)
        liste->addItem(QString::number(wert));
    // Exact text match: a stored 3 for LP finds no row, so the row of the default (2) is selected
    // instead.
    const auto zeilen = liste->findItems(QString::number(gespeichert), Qt::MatchExactly);
    liste->setCurrentItem(
        zeilen.isEmpty() ? liste->findItems(QString::number(vorgabe), Qt::MatchExactly).value(0) : zeilen.front());
    return liste;
}

int GewaehlterWert(const QListWidget* liste, int vorgabe)
{
    const QListWidgetItem* zeile = liste->currentItem();
    // With no current row the caller's default is returned, the same default the list was built
    // with.
    return zeile ? zeile->text().toInt() : vorgabe;
}

} // namespace

TSerieneinstellungForm::TSerieneinstellungForm(TDurchgang& durchgang, TQtFensterDienste& dienste, QWidget* parent)
    : QDialog(parent)
    , m_Durchgang(durchgang)
    , m_Dienste(dienste)
{
    setObjectName("SerieneinstellungForm");
    setWindowTitle("Serieneinstellung");
    auto* layout = new QVBoxLayout(this);

    auto* laenge = new QGroupBox("Durchgang", this);
    auto* laengeLayout = new QVBoxLayout(laenge);
    Schuss30RadioButton = new QRadioButton("30 Schuss", laenge);
    Schuss30RadioButton->setObjectName("Schuss30RadioButton");
    Schuss40RadioButton = new QRadioButton("40 Schuss", laenge);
    Schuss40RadioButton->setObjectName("Schuss40RadioButton");
    laengeLayout->addWidget(Schuss30RadioButton);
    laengeLayout->addWidget(Schuss40RadioButton);
    (durchgang.SchussProDurchgang() == 30 ? Schuss30RadioButton : Schuss40RadioButton)->setChecked(true);
    layout->addWidget(laenge);

    // Read once here; a missing key yields the given fallback, which is also the list's default.
    const TIniFile ini(RIQIni());
    auto* listen = new QHBoxLayout;
    auto* lp = new QGroupBox("Schuss pro Scheibe LP", this);
    auto* lpLayout = new QVBoxLayout(lp);
    LPListBox = SchussListe({ 2, 5, 10 }, ini.ReadInteger("LP", "SchussproScheibe", 2), 2, lp);
    LPListBox->setObjectName("LPListBox");
    lpLayout->addWidget(LPListBox);
    auto* lg = new QGroupBox("Schuss pro Scheibe LG", this);
    auto* lgLayout = new QVBoxLayout(lg);
    LGListBox = SchussListe({ 1, 2 }, ini.ReadInteger("LG", "SchussproScheibe", 1), 1, lg);
    // Three short lines: the lists need no more room than that.
    for (QListWidget* liste : { LPListBox, LGListBox })
        liste->setMaximumHeight(4 * liste->fontMetrics().height() + 2 * liste->frameWidth());
    LGListBox->setObjectName("LGListBox");
    lgLayout->addWidget(LGListBox);
    listen->addWidget(lp);
    listen->addWidget(lg);
    layout->addLayout(listen);

    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
    knoepfe->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    layout->addWidget(knoepfe);
    // OK goes through OKClick, which accepts only after the file was written; Cancel rejects
    // directly and writes nothing.
    connect(knoepfe, &QDialogButtonBox::accepted, this, &TSerieneinstellungForm::OKClick);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TSerieneinstellungForm::Durchgangstyp() const
{
    // Only two states: type 1 whenever the 30-shot button is not checked.
    return Schuss30RadioButton->isChecked() ? 0 : 1;
}

int TSerieneinstellungForm::LPSchussProScheibe() const
{
    return GewaehlterWert(LPListBox, 2);
}

int TSerieneinstellungForm::LGSchussProScheibe() const
{
    return GewaehlterWert(LGListBox, 1);
}

void TSerieneinstellungForm::OKClick()
{
    try {
        TIniFile ini(RIQIni());
        ini.WriteInteger("LP", "SchussproScheibe", LPSchussProScheibe());
        ini.WriteInteger("LG", "SchussproScheibe", LGSchussProScheibe());
        // A new length discards every series with its cards; the same length again must not.
        const int schuss = Durchgangstyp() == 0 ? 30 : 40;
        if (m_Durchgang.SchussProDurchgang() != schuss) {
            m_Durchgang.SetzeSchussProDurchgang(schuss);
            // The flag is never reset here, so the caller can read it after the dialog has closed.
            m_DurchgangGeleert = true;
        }
        // Reached only when both writes succeeded; an exception skips accept and the dialog stays
        // open.
        accept();
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

} // namespace riq
