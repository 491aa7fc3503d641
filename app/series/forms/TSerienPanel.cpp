#include "TSerienPanel.h"

#include "IObserver.h"
#include "SeitenFormat.h"
#include "TDurchgang.h"
#include "TQtFensterDienste.h"
#include "TSerie.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace riq {

namespace {

// The card pointer kept with a cell, for the window and its tests.
constexpr int ScheibenRolle = Qt::UserRole;

} // namespace

TSerienPanel::TSerienPanel(TDurchgang& durchgang, TQtFensterDienste& dienste, QWidget* parent)
    : QWidget(parent)
    , m_Durchgang(durchgang)
    , m_Dienste(dienste)
{
    setObjectName("SerienPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    TitelLabel = new QLabel("Serienauswertung", this);
    TitelLabel->setObjectName("SerienTitelLabel");
    TitelLabel->setAlignment(Qt::AlignCenter);
    TitelLabel->installEventFilter(this);
    layout->addWidget(TitelLabel);

    SerienGrid = new QTableWidget(this);
    SerienGrid->setObjectName("SerienStringGrid");
    SerienGrid->setToolTip("Doppelclick zeigt ausgewählte Scheibe(n)");
    SerienGrid->horizontalHeader()->hide();
    SerienGrid->verticalHeader()->hide();
    SerienGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SerienGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont fett = SerienGrid->font();
    fett.setBold(true);
    fett.setPointSize(11);
    SerienGrid->setFont(fett);
    SerienGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SerienGrid->setWordWrap(false);
    layout->addWidget(SerienGrid, 1);

    GesamtSummeLabel = new QLabel(this);
    GesamtSummeLabel->setObjectName("GesamtSummeLabel");
    GesamtSummeLabel->setFont(fett);
    GesamtSummeLabel->setCursor(Qt::PointingHandCursor);
    GesamtSummeLabel->installEventFilter(this);
    layout->addWidget(GesamtSummeLabel);

    connect(SerienGrid, &QTableWidget::cellDoubleClicked, this, &TSerienPanel::ZelleDoppelklick);

    Aktualisieren();
    m_Beobachter = std::make_shared<TRueckrufBeobachter>([this](ISubject&) { Aktualisieren(); });
    m_Durchgang.Attach(m_Beobachter);
}

// The pass holds its observers weakly: ours drops out of its lists when it goes. Detaching
// here would reach into the pass, which the window frees before its pages.
TSerienPanel::~TSerienPanel() = default;

void TSerienPanel::SetRingauswertung(int modus)
{
    m_Ringauswertung = modus;
    Aktualisieren();
}

int TSerienPanel::SummenZeile() const
{
    return SerienGrid->rowCount() - 1;
}

void TSerienPanel::Zelle(int zeile, int spalte, const QString& text)
{
    auto* zelle = new QTableWidgetItem(text); // the grid owns its items
    zelle->setTextAlignment(spalte == 0 ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignRight | Qt::AlignVCenter));
    if (zeile == KopfZeile || spalte == 0) {
        zelle->setBackground(palette().button());
        // The captions in the page's plain font: "Serie 4" and "Summe" fit the narrow column
        // beside the bold sums.
        QFont schlicht = SerienGrid->font();
        schlicht.setBold(false);
        schlicht.setPointSize(9);
        zelle->setFont(schlicht);
    }
    SerienGrid->setItem(zeile, spalte, zelle);
}

void TSerienPanel::Aktualisieren()
{
    const int serien = m_Durchgang.AnzahlSerien();
    // As many rows as the fullest series needs: with more shots per card than a series has,
    // a series has no slot and yet takes cards.
    int plaetze = 0;
    for (int i = 0; i < serien; ++i) {
        const TSerie* serie = m_Durchgang.Serien(i);
        plaetze = std::max({ plaetze, serie->ScheibenProSerie(), serie->Count() });
    }
    SerienGrid->clearContents();
    SerienGrid->setColumnCount(serien + 1);
    SerienGrid->setRowCount(plaetze + 2);
    const int summenZeile = SummenZeile();

    Zelle(KopfZeile, 0, QString());
    for (int j = 0; j < plaetze; ++j)
        Zelle(j + 1, 0, QString::number(j + 1));
    Zelle(summenZeile, 0, "Summe");
    for (int i = 0; i < serien; ++i) {
        const TSerie* serie = m_Durchgang.Serien(i);
        const int spalte = i + 1;
        Zelle(KopfZeile, spalte, "Serie " + QString::number(serie->Nummer()));
        for (int j = 0; j < plaetze; ++j) {
            TScheibe* scheibe = serie->Scheibe(j);
            Zelle(j + 1, spalte, scheibe ? SummenText(scheibe->Summe(m_Ringauswertung), m_Ringauswertung) : QString());
            SerienGrid->item(j + 1, spalte)->setData(ScheibenRolle, QVariant::fromValue(static_cast<void*>(scheibe)));
        }
        Zelle(summenZeile, spalte,
            serie->Count() > 0 ? SummenText(serie->Gesamt().Summe(m_Ringauswertung), m_Ringauswertung) : QString());
    }
    SerienGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    SerienGrid->resizeRowsToContents();
    // No empty grid below the sums; a long series scrolls.
    int hoehe = 2 * SerienGrid->frameWidth();
    for (int zeile = 0; zeile < SerienGrid->rowCount(); ++zeile)
        hoehe += SerienGrid->rowHeight(zeile);
    SerienGrid->setMaximumHeight(hoehe);
    GesamtSummeLabel->setText("Gesamt-Summe: " + QString::fromStdString(m_Durchgang.GesamtsummeText(m_Ringauswertung)));
}

TScheibe* TSerienPanel::ZellenScheibe(int zeile, int spalte) const
{
    const QTableWidgetItem* zelle = SerienGrid->item(zeile, spalte);
    return zelle ? static_cast<TScheibe*>(zelle->data(ScheibenRolle).value<void*>()) : nullptr;
}

void TSerienPanel::ZelleDoppelklick(int zeile, int spalte)
{
    try {
        if (zeile < 0 || spalte < 0 || zeile > SummenZeile() || spalte > m_Durchgang.AnzahlSerien())
            return;
        if (zeile == KopfZeile || zeile == SummenZeile()) {
            if (spalte == 0) {
                m_Durchgang.Gesamtscheiben();
                emit scheibeZeigen(&m_Durchgang.Gesamt(), "Durchgang");
            } else {
                TSerie* serie = m_Durchgang.Serien(spalte - 1);
                serie->Gesamtscheibe();
                emit scheibeZeigen(&serie->Gesamt(), "Serie " + QString::number(serie->Nummer()));
            }
            return;
        }
        if (spalte == 0)
            return;
        // The pass decides which card is there: a cell may still name a card that a change
        // without notification has taken away.
        TScheibe* scheibe = m_Durchgang.Ziel(spalte - 1, zeile - 1);
        if (!scheibe) {
            m_Dienste.Hinweis("nicht beschossen !");
            return;
        }
        emit scheibeZeigen(scheibe, QString());
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

void TSerienPanel::GesamtSummeKlick()
{
    try {
        m_Durchgang.Gesamtscheiben();
        emit scheibeZeigen(&m_Durchgang.Gesamt(), "Durchgang");
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

bool TSerienPanel::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == GesamtSummeLabel) {
        switch (ereignis->type()) {
        case QEvent::Enter: {
            QPalette farben = GesamtSummeLabel->palette();
            farben.setColor(QPalette::WindowText, Qt::darkGreen);
            GesamtSummeLabel->setPalette(farben);
            break;
        }
        case QEvent::Leave:
            GesamtSummeLabel->setPalette(palette());
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton
                && GesamtSummeLabel->rect().contains(static_cast<QMouseEvent*>(ereignis)->position().toPoint()))
                GesamtSummeKlick();
            return true;
        default:
            break;
        }
    } else if (objekt == TitelLabel && ereignis->type() == QEvent::MouseButtonDblClick) {
        emit gesamtKopieren();
        return true;
    }
    return QWidget::eventFilter(objekt, ereignis);
}

} // namespace riq
