#include "TSerienSeite.h"

#include "IObserver.h"
#include "Knopf.h"
#include "SeitenFormat.h"
#include "TDurchgang.h"
#include "TQtFensterDienste.h"
#include "TSerie.h"
#include "TStatistikForm.h"
#include "TTrefferTabelle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace riq {

TSerienSeite::TSerienSeite(TDurchgang& durchgang, TQtFensterDienste& dienste, QWidget* parent)
    : QWidget(parent)
    , m_Durchgang(durchgang)
    , m_Dienste(dienste)
{
    setObjectName("SerienSeite");
    auto* layout = new QVBoxLayout(this);

    SerienTabs = new QTabBar(this);
    SerienTabs->setObjectName("SerienTabControl");
    SerienTabs->setExpanding(false);
    layout->addWidget(SerienTabs);

    auto* mitte = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    SerieLabel = new QLabel(this);
    SerieLabel->setObjectName("SerieLabel");
    QFont gross = SerieLabel->font();
    gross.setBold(true);
    gross.setPointSize(14);
    SerieLabel->setFont(gross);
    SchussProScheibeLabel = new QLabel(this);
    SchussProScheibeLabel->setObjectName("SchussProScheibeLabel");
    ScheibenProSerieLabel = new QLabel(this);
    ScheibenProSerieLabel->setObjectName("ScheibenProSerieLabel");
    SchussProSerieLabel = new QLabel(this);
    SchussProSerieLabel->setObjectName("SchussProSerieLabel");
    for (QLabel* l : { SerieLabel, SchussProScheibeLabel, ScheibenProSerieLabel, SchussProSerieLabel })
        links->addWidget(l);

    ScheibenListe = new QListWidget(this);
    ScheibenListe->setObjectName("ScheibenListBox");
    links->addWidget(ScheibenListe, 1);

    ScheibeLoeschenButton = Knopf("Scheibe löschen", this, "ScheibeLoeschenButton");
    NeuerDurchgangButton = Knopf("Neuen Durchgang", this, "NeuerDurchgangButton");
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(ScheibeLoeschenButton);
    knoepfe->addWidget(NeuerDurchgangButton);
    BitBtn20 = Knopf("Aus&druck", this, "BitBtn20");
    knoepfe->addWidget(BitBtn20);
    knoepfe->addStretch();
    links->addLayout(knoepfe);
    mitte->addLayout(links, 1);

    RingTabelle = new TTrefferTabelle(this);
    RingTabelle->setObjectName("SerienRingGrid");
    mitte->addWidget(RingTabelle);
    layout->addLayout(mitte, 1);

    auto* unten = new QGridLayout;
    auto* fortschrittLabel = new QLabel("Durchgangsfortschritt", this);
    DurchgangsFortschritt = new QProgressBar(this);
    DurchgangsFortschritt->setObjectName("DurchgangsFortschritt");
    DurchgangsFortschritt->setFormat("%v / %m");
    GesamtsummeLabel = new QLabel(this);
    GesamtsummeLabel->setObjectName("GesamtsummeLabel");
    GesamtsummeLabel->setFont(gross);
    unten->addWidget(fortschrittLabel, 0, 0);
    unten->addWidget(DurchgangsFortschritt, 0, 1);
    unten->addWidget(GesamtsummeLabel, 1, 0, 1, 2);
    layout->addLayout(unten);

    connect(SerienTabs, &QTabBar::currentChanged, this, [this](int) { SerieZeigen(); });
    connect(ScheibenListe, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* zeile) { ZeileDoppelklick(ScheibenListe->row(zeile)); });
    connect(ScheibeLoeschenButton, &QPushButton::clicked, this, &TSerienSeite::ScheibeLoeschen);
    connect(NeuerDurchgangButton, &QPushButton::clicked, this, &TSerienSeite::NeuerDurchgang);
    connect(BitBtn20, &QPushButton::clicked, this, &TSerienSeite::BitBtn20Click);

    Aktualisieren();
    m_Beobachter = std::make_shared<TRueckrufBeobachter>([this](ISubject&) { Aktualisieren(); });
    m_Durchgang.Attach(m_Beobachter);
}

// The pass holds its observers weakly: ours drops out of its lists when it goes. Detaching
// here would reach into the pass, which the window frees before its pages.
TSerienSeite::~TSerienSeite() = default;

void TSerienSeite::SetRingauswertung(int modus)
{
    m_Ringauswertung = modus;
    Aktualisieren();
}

void TSerienSeite::SerieWaehlen(int index)
{
    if (index >= 0 && index < SerienTabs->count())
        SerienTabs->setCurrentIndex(index);
}

int TSerienSeite::GewaehlteSerie() const
{
    return SerienTabs->currentIndex();
}

void TSerienSeite::Aktualisieren()
{
    {
        // Changing the number of tabs moves the current one; the series is shown once below.
        const QSignalBlocker sperre(SerienTabs);
        const int anzahl = m_Durchgang.AnzahlSerien();
        while (SerienTabs->count() > anzahl)
            SerienTabs->removeTab(SerienTabs->count() - 1);
        while (SerienTabs->count() < anzahl)
            SerienTabs->addTab(QString());
        for (int i = 0; i < anzahl; ++i) {
            const TSerie* serie = m_Durchgang.Serien(i);
            QString text = "Serie " + QString::number(serie->Nummer());
            if (serie->Count() > 0)
                text += " (" + SummenText(serie->Gesamt().Summe(m_Ringauswertung), m_Ringauswertung) + ")";
            SerienTabs->setTabText(i, text);
        }
        if (anzahl > 0 && SerienTabs->currentIndex() < 0)
            SerienTabs->setCurrentIndex(0);
    }

    DurchgangsFortschritt->setMaximum(std::max(m_Durchgang.ScheibenSoll(), 1));
    DurchgangsFortschritt->setValue(std::min(m_Durchgang.ScheibenIst(), DurchgangsFortschritt->maximum()));
    GesamtsummeLabel->setText("Gesamtsumme: " + QString::fromStdString(m_Durchgang.GesamtsummeText(m_Ringauswertung)));
    SerieZeigen();
}

void TSerienSeite::SerieZeigen()
{
    const TSerie* serie = m_Durchgang.Serien(SerienTabs->currentIndex());
    ScheibenListe->clear();
    if (!serie) {
        SerieLabel->clear();
        SchussProScheibeLabel->clear();
        ScheibenProSerieLabel->clear();
        SchussProSerieLabel->clear();
        RingTabelle->Fuellen(nullptr, m_Ringauswertung);
        ScheibeLoeschenButton->setEnabled(false);
        return;
    }
    SerieLabel->setText("Serie " + QString::number(serie->Nummer()));
    SchussProScheibeLabel->setText("Schuss pro Scheibe: " + QString::number(serie->SchussProScheibe()));
    ScheibenProSerieLabel->setText("Scheiben pro Serie: " + QString::number(serie->ScheibenProSerie()));
    SchussProSerieLabel->setText("-> Schuss pro Serie: " + QString::number(serie->SchussProSerie()));

    // A card of more shots than a series has leaves no slot at all, yet the series still takes
    // cards; they are listed all the same rather than hidden.
    const int zeilen = std::max(serie->ScheibenProSerie(), serie->Count());
    for (int j = 0; j < zeilen; ++j) {
        auto* zeile = new QListWidgetItem(j < serie->Count() ? "gewertet" : "leer", ScheibenListe);
        zeile->setData(Qt::UserRole, j);
    }
    RingTabelle->Fuellen(&serie->Gesamt(), m_Ringauswertung);
    if (QTableWidgetItem* summe = RingTabelle->item(TTrefferTabelle::SummenZeile, 0))
        summe->setText("Summe");
    ScheibeLoeschenButton->setEnabled(true);
}

void TSerienSeite::ZeileDoppelklick(int zeile)
{
    // Looked up anew: the line may outlive its card by a notification still to come.
    if (TScheibe* scheibe = m_Durchgang.Ziel(SerienTabs->currentIndex(), zeile))
        emit scheibeZeigen(scheibe);
}

void TSerienSeite::ScheibeLoeschen()
{
    try {
        TSerie* serie = m_Durchgang.Serien(SerienTabs->currentIndex());
        if (!serie || serie->Count() == 0)
            return;
        if (!m_Dienste.Frage("Letzte Scheibe dieser Serie aus der Serie löschen ?"))
            return;
        emit scheibeWirdEntfernt(serie->Last());
        serie->LetzteEntfernen();
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

void TSerienSeite::NeuerDurchgang()
{
    try {
        if (!m_Dienste.Frage("Neuen Durchgang beginnen ?"))
            return;
        m_Durchgang.Zuruecksetzen();
        emit durchgangZurueckgesetzt();
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

void TSerienSeite::BitBtn20Click()
{
    try {
        const TSerie* serie = m_Durchgang.Serien(SerienTabs->currentIndex());
        if (!serie || serie->Count() == 0)
            throw std::runtime_error("Serie \"leer\" !");
        auto form = TStatistikForm::AusSerie(*serie, m_Dienste, this);
        form->SetRingauswertung(m_Ringauswertung);
        form->SetDruck(m_StatistikDruck);
        m_Dienste.DialogAusfuehren(*form);
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

} // namespace riq
