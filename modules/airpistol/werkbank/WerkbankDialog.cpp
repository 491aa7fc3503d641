/*
 * Shows a developer window for an evaluation: selecting a step in the list converts that step's
 * raw pixel words into a pixmap in a zoomable view, and pointer moves over the view report the
 * position and intensity of the pixel beneath. The dialog keeps only a span over the caller's
 * steps and reads their pixels whenever the selection or the pointer changes, so the steps must
 * outlive it. werkbankFensterMoeglich tells whether widgets can be shown at all.
 */
#include "WerkbankDialog.h"

#include "WerkbankBild.h"

#include "Bitmap32.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace riq::lp {

namespace {

// A card at 300 dpi is about 2000 pixels wide; it opens scaled down to fit this many.
constexpr double StartGroesse = 800;

} // namespace

// The picture view: the mouse wheel zooms about the pointer by 1.1 per notch, dragging pans,
// and the pointer's picture position is reported for the status line.
class ZoomAnsicht : public QGraphicsView {
public:
    // Each wheel event zooms once by this factor, whatever the size of its delta; only the sign
    // counts.
    static constexpr double ZoomFaktor = 1.1;

    explicit ZoomAnsicht(QGraphicsScene* scene, QWidget* parent)
        : QGraphicsView(scene, parent)
    {
        setObjectName(QStringLiteral("bildAnsicht"));
        // Keeps the scene point under the pointer fixed while scale() zooms.
        setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
        setDragMode(QGraphicsView::ScrollHandDrag);
        setBackgroundBrush(Qt::darkGray);
        // Without tracking, move events, and with them the position line, would arrive only while
        // a button is held.
        viewport()->setMouseTracking(true);
    }

    // Set by the dialog; while empty no position is reported.
    std::function<void(QPointF)> onPointer;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        const int delta = event->angleDelta().y();
        // A purely horizontal wheel gives a y delta of 0; ignoring it passes the event on.
        if (delta == 0) {
            event->ignore();
            return;
        }
        const double f = delta > 0 ? ZoomFaktor : 1 / ZoomFaktor;
        scale(f, f);
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (onPointer)
            onPointer(mapToScene(event->position().toPoint()));
        // The base handler is still called so that dragging keeps panning.
        QGraphicsView::mouseMoveEvent(event);
    }
};

bool werkbankFensterMoeglich()
{
    // A QCoreApplication (a headless host) cannot show widgets, and widgets belong to the
    // application's own thread.
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // A thread check alone would accept a QCoreApplication, hence the cast.
    return app != nullptr && QThread::currentThread() == app->thread();
}

WerkbankDialog::WerkbankDialog(const std::string& titel, std::span<const RiqWerkbankSchritt> schritte,
    const std::string& ergebnis, QWidget* parent)
    : QDialog(parent)
    , m_schritte(schritte)
{
    setWindowTitle(QString::fromStdString(titel));
    resize(1200, 900);

    m_schritteListe = new QListWidget;
    m_schritteListe->setObjectName(QStringLiteral("schritte"));
    for (const RiqWerkbankSchritt& s : schritte)
        m_schritteListe->addItem(QString::fromUtf8(s.name ? s.name : ""));

    auto* scene = new QGraphicsScene(this);
    m_bild = scene->addPixmap(QPixmap());
    // Created without a parent; adding it to the layout below reparents it to the dialog.
    m_ansicht = new ZoomAnsicht(scene, nullptr);
    m_ansicht->onPointer = [this](QPointF p) { zeigePosition(p); };
    m_position = new QLabel;
    m_position->setObjectName(QStringLiteral("position"));

    auto* rechts = new QWidget;
    auto* rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    rechtsLayout->addWidget(m_ansicht, 1);
    rechtsLayout->addWidget(m_position);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_schritteListe);
    splitter->addWidget(rechts);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 220, 980 });

    auto* ergebnisFeld = new QPlainTextEdit(QString::fromStdString(ergebnis));
    ergebnisFeld->setObjectName(QStringLiteral("ergebnis"));
    ergebnisFeld->setReadOnly(true);
    ergebnisFeld->setMaximumHeight(120);

    auto* knoepfe = new QDialogButtonBox;
    QPushButton* ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    // Enter accepts the dialog.
    ok->setDefault(true);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(ergebnisFeld);
    layout->addWidget(knoepfe);

    // Connected before setCurrentRow below, so the initial selection already shows its picture.
    connect(m_schritteListe, &QListWidget::currentRowChanged, this, [this](int row) { zeigeSchritt(row); });

    // Open on the last step, the picture the result came from, with the largest picture
    // scaled to fit.
    if (!schritte.empty()) {
        // Largest side among the steps that have pixels; 2000 gives f = 0.4. Smaller pictures are
        // never enlarged.
        int seite = 0;
        for (const RiqWerkbankSchritt& s : schritte)
            if (s.pixels)
                seite = std::max({ seite, s.width, s.height });
        if (seite > StartGroesse) {
            const double f = StartGroesse / seite;
            m_ansicht->scale(f, f);
        }
        m_schritteListe->setCurrentRow(int(schritte.size()) - 1);
    }
}

void WerkbankDialog::zeigeSchritt(int index)
{
    // Also reached with −1 when the list loses its selection; m_aktuell = −1 then silences
    // zeigePosition.
    if (index < 0 || std::size_t(index) >= m_schritte.size()) {
        m_aktuell = -1;
        m_bild->setPixmap(QPixmap());
        return;
    }
    m_aktuell = index;
    const RiqWerkbankSchritt& s = m_schritte[std::size_t(index)];
    m_bild->setPixmap(QPixmap::fromImage(werkbankBild(s.pixels, s.width, s.height)));
    // Without this the scene keeps the largest area it has ever held, and a smaller picture would
    // scroll over empty space.
    m_ansicht->scene()->setSceneRect(m_bild->boundingRect());
}

void WerkbankDialog::zeigePosition(QPointF scenePos)
{
    if (m_aktuell < 0)
        return;
    const RiqWerkbankSchritt& s = m_schritte[std::size_t(m_aktuell)];
    // floor maps −0.5 to −1, which the check rejects; a plain int cast would turn it into 0, a
    // real pixel.
    const double px = std::floor(scenePos.x()), py = std::floor(scenePos.y());
    if (!s.pixels || px < 0 || py < 0 || px >= s.width || py >= s.height) {
        m_position->clear();
        return;
    }
    const int x = int(px), y = int(py);
    // Rows lie one after another, so with width 2000 the pixel (3, 2) is word 4003; size_t keeps
    // the product from overflowing int.
    const uint32_t pixel = s.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)];
    m_position->setText(QStringLiteral("x: %1  y: %2  Intensität: %3").arg(x).arg(y).arg(Bitmap32::Intensity(pixel)));
}

} // namespace riq::lp
