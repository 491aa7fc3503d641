#include "TSchuetzenAnzeige.h"

#include "TSchuetze.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace riq {

TSchuetzenAnzeige::TSchuetzenAnzeige(QWidget* parent)
    : QGroupBox("Schütze", parent)
{
    setObjectName("SchuetzenAnzeige");
    auto* layout = new QVBoxLayout(this);
    SchuetzeLabel = new QLabel(this);
    SchuetzeLabel->setObjectName("SchuetzeLabel");
    QFont fett = SchuetzeLabel->font();
    fett.setBold(true);
    SchuetzeLabel->setFont(fett);
    VereinLabel = new QLabel(this);
    VereinLabel->setObjectName("VereinLabel");
    SchuetzeButton = new QPushButton("Schüt&ze", this);
    SchuetzeButton->setObjectName("SchuetzeButton");
    SchuetzeButton->setToolTip("Schützen suchen und auswählen (oder aus der Liste hierher ziehen)");
    SchuetzeButton->setMinimumHeight(36);
    layout->addWidget(SchuetzeLabel);
    layout->addWidget(VereinLabel);
    layout->addWidget(SchuetzeButton);
    connect(SchuetzeButton, &QPushButton::clicked, this, &TSchuetzenAnzeige::schuetzeGewaehlt);
    Zeigen(nullptr);
}

void TSchuetzenAnzeige::Zeigen(const TSchuetze* schuetze)
{
    if (!schuetze || schuetze->OID() <= 0 || schuetze->IsEmpty()) {
        SchuetzeLabel->setText("unbekannt");
        VereinLabel->setText("unbekannt");
        return;
    }
    SchuetzeLabel->setText(QString::fromStdString(schuetze->Vorname() + " " + schuetze->Name()).trimmed());
    VereinLabel->setText(QString::fromStdString(schuetze->Verein()));
}

} // namespace riq
