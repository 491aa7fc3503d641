#include "TAuswertungsSeite.h"

#include "AuswertungsSeiteIntern.h"
#include "Farben.h"
#include "ScheibenCodes.h"
#include "ScheibenZeichnung.h"
#include "SeitenFormat.h"
#include "THinweisFenster.h"
#include "TObserverForm.h"
#include "TScheibe.h"
#include "TPrgMode.h"
#include "TScheibenBild.h"
#include "TSchuss.h"
#include "TTrefferTabelle.h"
#include "TZielKnoepfe.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

// The page's construction, its ring mode, the shown target and its scale; the selection and
// the panels around the target live in TAuswertungsSeiteAuswahl.cpp and TAuswertungsSeitePanels.cpp.

namespace riq {

using namespace auswertungsseite;

namespace {

// Below this the target vanishes; above the side limit the picture alone would take hundreds of
// megabytes. Zooming stops at both ends instead of drawing nothing or exhausting memory.
constexpr double KleinsterMassstab = 0.01;
constexpr int GroessteBildseite = 5000;
constexpr int HinweisDauerMs = 4000;

QFrame* NeuesPanel(QWidget* eltern, const char* name)
{
    auto* panel = new QFrame(eltern);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

bool KarteUnsicher(const TScheibe& scheibe, double& guete)
{
    const std::optional<double> kleinste = scheibe.KleinsteGuete();
    if (!kleinste || !(*kleinste < NachmessGueteSchwelle))
        return false;
    guete = *kleinste;
    return true;
}

// The height inside the scroll box's frame: a target fitted to it needs no scroll bar.
int ScrollBoxHoehe(const QScrollArea& box)
{
    return box.contentsRect().height();
}

} // namespace

TAuswertungsSeite::TAuswertungsSeite(QWidget* parent)
    : QWidget(parent)
    , m(std::make_unique<Impl>())
{
    setObjectName("AuswertungsSeite");
    // Lets the selection signal travel through queued connections and signal spies.
    qRegisterMetaType<TSchuss*>("riq::TSchuss*");
    auto* haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(4, 4, 4, 4);
    haupt->setSpacing(6);

    // ---- left: caption, new-target panel, zoom bar and the target ----
    auto* links = new QVBoxLayout;
    links->setSpacing(4);

    m->ueberschriftPanel = NeuesPanel(this, "UeberschriftPanel");
    auto* ueLayout = new QHBoxLayout(m->ueberschriftPanel);
    ueLayout->setContentsMargins(6, 3, 6, 3);
    m->ueberschrift = new QLabel(m->ueberschriftPanel);
    m->ueberschrift->setObjectName("Label17");
    m->ueberschrift->setAlignment(Qt::AlignCenter);
    QFont fett = m->ueberschrift->font();
    fett.setBold(true);
    fett.setPointSizeF(fett.pointSizeF() * 1.2);
    m->ueberschrift->setFont(fett);
    ueLayout->addWidget(m->ueberschrift);
    m->ueberschriftPanel->hide();
    links->addWidget(m->ueberschriftPanel);

    m->neueScheibePanel = NeuesPanel(this, "NeueScheibePanel");
    auto* nsLayout = new QHBoxLayout(m->neueScheibePanel);
    nsLayout->setContentsMargins(6, 3, 6, 3);
    auto* nsLabel = new QLabel("neue Scheibe", m->neueScheibePanel);
    nsLabel->setAlignment(Qt::AlignCenter);
    nsLabel->setFont(fett);
    nsLayout->addWidget(nsLabel);
    m->neueScheibePanel->hide();
    links->addWidget(m->neueScheibePanel);

    m->werkzeugPanel = NeuesPanel(this, "WerkzeugPanel");
    auto* wLayout = new QHBoxLayout(m->werkzeugPanel);
    wLayout->setContentsMargins(3, 2, 3, 2);
    auto knopf = [this, wLayout](const QString& text, const QString& hinweis, void (TAuswertungsSeite::*slot)()) {
        auto* b = new QToolButton(m->werkzeugPanel);
        b->setText(text);
        b->setToolTip(hinweis);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        wLayout->addWidget(b);
        return b;
    };
    knopf("Zoom +", "zoom in", &TAuswertungsSeite::ZoomIn)->setObjectName("ZoomIn");
    knopf("Zoom −", "zoom out", &TAuswertungsSeite::ZoomOut)->setObjectName("ZoomOut");
    knopf("1:1", "fester Zoom", &TAuswertungsSeite::ZoomFest)->setObjectName("ZoomFest");
    wLayout->addStretch(1);
    // A card with an unsure hit says so above the target, in the borderline colour, so the
    // operator looks before archiving.
    m->unsicherLabel = new QLabel(m->werkzeugPanel);
    m->unsicherLabel->setObjectName("UnsicherLabel");
    m->unsicherLabel->setStyleSheet("QLabel { background-color: #ffff00; color: black; padding: 1px 6px; }");
    m->unsicherLabel->hide();
    wLayout->addWidget(m->unsicherLabel);
    links->addWidget(m->werkzeugPanel);

    m->scrollBox = new QScrollArea(this);
    m->scrollBox->setObjectName("ScrollBox1");
    m->scrollBox->setAlignment(Qt::AlignCenter);
    m->scrollBox->setWidgetResizable(false);
    m->bild = new TScheibenBild;
    m->bild->Leeren();
    m->scrollBox->setWidget(m->bild);
    m->scrollBox->installEventFilter(this);
    links->addWidget(m->scrollBox, 1);
    haupt->addLayout(links, 1);

    // ---- right: target buttons, hit table, labels, memo ----
    auto* rechts = new QVBoxLayout;
    rechts->setSpacing(6);
    m->knoepfe = new TZielKnoepfe(this);
    m->knoepfe->hide();
    connect(m->knoepfe, &TZielKnoepfe::zielGewaehlt, this, &TAuswertungsSeite::zielGewaehlt);
    connect(m->knoepfe, &TZielKnoepfe::serieAufnehmen, this, &TAuswertungsSeite::serieAufnehmen);
    rechts->addWidget(m->knoepfe);

    m->tabelle = new TTrefferTabelle(this);
    m->tabelle->setFixedHeight(m->tabelle->sizeHint().height());
    connect(m->tabelle, &TTrefferTabelle::ringGewaehlt, this, [this](int ring) { TabellenZeileGewaehlt(ring + 1); });
    rechts->addWidget(m->tabelle);

    m->teilerPanel = NeuesPanel(this, "TeilerPanel");
    auto* tLayout = new QVBoxLayout(m->teilerPanel);
    tLayout->setContentsMargins(6, 3, 6, 3);
    m->ringLabel = new QLabel(m->teilerPanel);
    m->ringLabel->setObjectName("RingLabel");
    m->teilerLabel = new QLabel(m->teilerPanel);
    m->teilerLabel->setObjectName("TeilerLabel");
    QFont gross = m->ringLabel->font();
    gross.setPointSizeF(gross.pointSizeF() * 1.3);
    gross.setBold(true);
    m->ringLabel->setFont(gross);
    m->teilerLabel->setFont(gross);
    tLayout->addWidget(m->ringLabel);
    tLayout->addWidget(m->teilerLabel);
    rechts->addWidget(m->teilerPanel);

    auto* infoPanel = NeuesPanel(this, "InfoPanel");
    auto* iLayout = new QVBoxLayout(infoPanel);
    iLayout->setContentsMargins(6, 3, 6, 3);
    m->typLabel = new QLabel(infoPanel);
    m->typLabel->setObjectName("TypLabel");
    m->schussLabel = new QLabel(infoPanel);
    m->schussLabel->setObjectName("SchussLabel");
    m->ringModusLabel = new QLabel(infoPanel);
    m->ringModusLabel->setObjectName("RingModusLabel");
    iLayout->addWidget(m->typLabel);
    iLayout->addWidget(m->schussLabel);
    iLayout->addWidget(m->ringModusLabel);
    rechts->addWidget(infoPanel);

    m->trefferInfoPanel = NeuesPanel(this, "TrefferInfoPanel");
    auto* mLayout = new QVBoxLayout(m->trefferInfoPanel);
    mLayout->setContentsMargins(2, 2, 2, 2);
    m->memo = new QPlainTextEdit(m->trefferInfoPanel);
    m->memo->setObjectName("Memo2");
    m->memo->setReadOnly(true);
    m->memo->setMinimumHeight(6 * m->memo->fontMetrics().height());
    mLayout->addWidget(m->memo);
    rechts->addWidget(m->trefferInfoPanel, 1);

    auto* rechtsRahmen = new QWidget(this);
    rechtsRahmen->setLayout(rechts);
    rechts->setContentsMargins(0, 0, 0, 0);
    rechtsRahmen->setFixedWidth(std::max(300, fontMetrics().horizontalAdvance("Scheiben der Bildverarbeitung") + 80));
    haupt->addWidget(rechtsRahmen);

    m->rechts = rechts;
    m->stdModus = std::make_unique<TStdMode>(*this);
    m->modus = m->stdModus.get();
    connect(m->bild, &TScheibenBild::mausBewegt, this, [this](QPoint pixel) { m->modus->MausBewegt(pixel); });
    connect(m->bild, &TScheibenBild::mausGedrueckt, this, [this](QPoint pixel, Qt::MouseButton knopf) {
        if (knopf == Qt::LeftButton)
            m->modus->MausGedrueckt(pixel);
        else if (knopf == Qt::RightButton) {
            // The menu acts on the hit under the pointer, not on one chosen by hovering before
            // (after a hit was set by a click the pointer has not moved off the new hit).
            SchussWaehlen(SchussBei(pixel));
            emit kontextMenue(m->bild->mapToGlobal(pixel));
        }
    });

    m->hinweisBesitz = std::make_unique<THinweisFenster>();
    m->hinweis = m->hinweisBesitz.get();
    m->hinweisTimer = new QTimer(this);
    m->hinweisTimer->setSingleShot(true);
    m->hinweisTimer->setInterval(HinweisDauerMs);
    connect(m->hinweisTimer, &QTimer::timeout, this, &TAuswertungsSeite::HinweisAbgelaufen);

    TeilerPanelLeeren();
}

TAuswertungsSeite::~TAuswertungsSeite()
{
    // The timer must not fire into a half-destroyed page.
    m->hinweisTimer->stop();
}

// ---- ring mode ----

void TAuswertungsSeite::SetRingauswertung(int modus)
{
    m->ringauswertung = modus;
    Aktualisieren();
}

int TAuswertungsSeite::Ringauswertung() const
{
    return m->ringauswertung;
}

// ---- the shown target ----

void TAuswertungsSeite::ZeigeScheibe(TScheibe* scheibe)
{
    TScheibe* alt = m->scheibe;
    if (alt && alt != scheibe && alt->Bild() == &m->bild->Bild())
        alt->SetBild(nullptr); // that picture is about to show another target
    const bool hatteAuswahl = m->auswahl != nullptr;
    m->scheibe = scheibe;
    m->auswahl = nullptr;
    m->korrekturUngespeichert = false;
    m->hinweisTimer->stop();
    m->hinweis->hide();
    TeilerPanelLeeren();
    if (scheibe) {
        if (scheibe->Typ() != m->letzterTyp || m->massstab <= 0)
            MassstabEinpassen();
        m->letzterTyp = scheibe->Typ();
        if (m->observer) {
            scheibe->Attach(m->observer->Beobachter());
            m->observer->Protokoll("currentscheibe:" + QString::fromStdString(ScheibentypText(scheibe->Typ())));
        }
    }
    Aktualisieren();
    if (hatteAuswahl)
        emit schussGewaehlt(nullptr);
}

void TAuswertungsSeite::SetObserverFenster(TObserverForm* fenster)
{
    m->observer = fenster;
}

TScheibe* TAuswertungsSeite::AktuelleScheibe() const
{
    return m->scheibe;
}

void TAuswertungsSeite::Aktualisieren()
{
    TScheibe* scheibe = m->scheibe;
    if (m->auswahl && !m->GueltigeAuswahl()) {
        // The shot went away with a change of the target.
        m->hinweis->hide();
        m->hinweisTimer->stop();
        TeilerPanelLeeren();
    }
    std::vector<std::string> zeilen;
    if (scheibe)
        scheibe->Zusammenfassung(zeilen, m->ringauswertung);
    QStringList text;
    for (const std::string& zeile : zeilen)
        text << QString::fromStdString(zeile);
    m->memo->setPlainText(text.join('\n'));
    m->tabelle->Fuellen(scheibe, m->ringauswertung);
    double guete = 0;
    if (scheibe && KarteUnsicher(*scheibe, guete)) {
        m->unsicherLabel->setText(UnsicherText(guete));
        m->unsicherLabel->show();
    } else {
        m->unsicherLabel->hide();
    }
    Neuzeichnen();
    if (scheibe)
        emit statusGeaendert(QString::fromStdString(scheibe->TrefferText(m->ringauswertung)),
            "Trefferlage:" + QString::fromStdString(scheibe->Trefferlage()));
    else
        emit statusGeaendert(QString(), QString());
}

void TAuswertungsSeite::Neuzeichnen()
{
    TScheibe* scheibe = m->scheibe;
    if (!scheibe || m->massstab <= 0) {
        m->bild->Leeren();
        return;
    }
    const int durchmesser = std::max(2 * scheibe->Radien()[10], 1);
    const long seite = std::lround(durchmesser * m->massstab);
    m->bild->SetBildGroesse(static_cast<int>(std::clamp(seite, 1L, long(GroessteBildseite))));
    Zeichnen(*scheibe, m->bild->Bild(), m->massstab);
    for (TSchuss& schuss : scheibe->Schuesse().Schuesse())
        if (!schuss.Grenzwertig() && Unsicher(schuss))
            ZeichneTreffer(*scheibe, schuss, clGelb);
    if (TSchuss* auswahl = m->GueltigeAuswahl())
        ZeichneTreffer(*scheibe, *auswahl, clLimette);
    m->bild->update();
}

// ---- scale ----

double TAuswertungsSeite::Anzeigemassstab() const
{
    return m->massstab;
}

void TAuswertungsSeite::SetAnzeigemassstab(double massstab)
{
    if (!(massstab >= KleinsterMassstab))
        return;
    const int radius = m->scheibe ? m->scheibe->Radien()[10] : 0;
    if (radius > 0 && 2 * radius * massstab > GroessteBildseite)
        return;
    m->massstab = massstab;
    Neuzeichnen();
}

void TAuswertungsSeite::MassstabEinpassen(const TScheibe* vorlage)
{
    const TScheibe* scheibe = vorlage ? vorlage : m->scheibe;
    if (!scheibe || scheibe->Radien()[10] <= 0)
        return;
    SetAnzeigemassstab(double(ScrollBoxHoehe(*m->scrollBox)) / (2.0 * scheibe->Radien()[10]));
}

void TAuswertungsSeite::ZoomIn()
{
    SetAnzeigemassstab(m->massstab + 0.1);
}

void TAuswertungsSeite::ZoomOut()
{
    SetAnzeigemassstab(m->massstab - 0.1);
}

void TAuswertungsSeite::ZoomFest()
{
    SetAnzeigemassstab(logicalDpiX() / 270.0);
}

void TAuswertungsSeite::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ScrollBoxGeaendert();
}

bool TAuswertungsSeite::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Panels appearing or going change the scroll box without resizing the page.
    if (objekt == m->scrollBox && ereignis->type() == QEvent::Resize)
        ScrollBoxGeaendert();
    return QWidget::eventFilter(objekt, ereignis);
}

void TAuswertungsSeite::ScrollBoxGeaendert()
{
    if (!m->scheibe || m->scheibe->Radien()[10] <= 0)
        return;
    const double s
        = double(ScrollBoxHoehe(*m->scrollBox) - 2 * m->werkzeugPanel->height()) / (2.0 * m->scheibe->Radien()[10]);
    SetAnzeigemassstab(s);
}

} // namespace riq
