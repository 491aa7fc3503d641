#include "TWettkampladenForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace riq {

TWettkampladenForm::TWettkampladenForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("WettkampladenForm");
    setWindowTitle("Wettkampf nicht beendet");
    auto* layout = new QVBoxLayout(this);
    TextLabel = new QLabel(QString::fromUtf8("Es existiert eine \"aktuelle\" Wettkampfdatei !"), this);
    layout->addWidget(TextLabel);

    auto* gruppe = new QGroupBox(QString::fromUtf8("möchten Sie"), this);
    auto* spalte = new QVBoxLayout(gruppe);
    IgnorierenRadio = new QRadioButton("Datei ignorieren", gruppe);
    LoeschenRadio = new QRadioButton(QString::fromUtf8("Datei löschen"), gruppe);
    LadenRadio = new QRadioButton("Wettkampf laden", gruppe);
    for (QRadioButton* knopf : { IgnorierenRadio, LoeschenRadio, LadenRadio })
        spalte->addWidget(knopf);
    IgnorierenRadio->setChecked(true);
    layout->addWidget(gruppe);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    connect(OKButton, &QPushButton::clicked, this, &TWettkampladenForm::OKClick);
}

void TWettkampladenForm::OKClick()
{
    m_Antwort = LoeschenRadio->isChecked() ? Loeschen : LadenRadio->isChecked() ? Laden : Ignorieren;
    done(m_Antwort);
}

void TWettkampladenForm::SetAuswahl(int antwort)
{
    (antwort == Loeschen ? LoeschenRadio : antwort == Laden ? LadenRadio : IgnorierenRadio)->setChecked(true);
}

} // namespace riq
