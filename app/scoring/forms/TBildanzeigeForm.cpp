/*
 * Shows one picture file in a floating tool window, as a scaled copy held by a label inside a
 * scroll area. Loading, turning, the zoom bar, the magnifier and resizes all end in Darstellen,
 * which derives the shown size from the scaling mode and, for fit and stretch, moves the zoom bar
 * to match with its signal blocked. m_skalierung is the shared state: moving the bar switches to
 * zoom mode, while SetSkalierung and ZielBildZeigen choose fit or stretch. SetAnzahlScheiben must
 * come before loading, because the quarter turn of a strip is decided at load time.
 */
#include "TBildanzeigeForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

namespace riq {

namespace {

constexpr int ZoomMinimum = 10;
constexpr int ZoomMaximum = 3600;
// The magnifier shows the picture at four times the natural size.
constexpr int LupenPosition = 4 * TBildanzeigeForm::ZoomTeiler;
// A whole scan at high zoom would need gigabytes; beyond this many pixels the view stays at
// the largest size that fits.
constexpr double GroesstePixelzahl = 40e6;

} // namespace

TBildanzeigeForm::TBildanzeigeForm(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName("BildanzeigeForm");
    setWindowTitle("Bearbeitetes Bild");
    setWindowOpacity(0.9);
    resize(520, 620);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* leiste = new QHBoxLayout;
    auto* drehen = new QPushButton("um 90 ° drehen", this);
    drehen->setObjectName("DrehenButton");
    connect(drehen, &QPushButton::clicked, this, &TBildanzeigeForm::Drehen);
    leiste->addWidget(drehen);
    m_lupe = new QToolButton(this);
    m_lupe->setObjectName("LupeButton");
    m_lupe->setText("Lupe");
    m_lupe->setToolTip("Lupe");
    m_lupe->setCheckable(true);
    // Switching the magnifier on remembers the bar position and jumps to four times size.
    // Switching it off returns to the remembered position, even if the bar was moved in between.
    connect(m_lupe, &QToolButton::toggled, this, [this](bool an) {
        if (an) {
            m_zoomVorLupe = ZoomPosition();
            SetZoomPosition(LupenPosition);
        } else {
            SetZoomPosition(m_zoomVorLupe);
        }
    });
    leiste->addWidget(m_lupe);
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName("ZoomBar");
    m_zoom->setRange(ZoomMinimum, ZoomMaximum);
    m_zoom->setValue(ZoomNachLaden);
    // Any move of the bar that is not blocked switches to zoom mode. Code that sets the bar blocks
    // this signal so that fit and stretch survive.
    connect(m_zoom, &QSlider::valueChanged, this, [this](int) {
        m_skalierung = TSkalierung::Zoom;
        Darstellen();
    });
    leiste->addWidget(m_zoom, 1);
    layout->addLayout(leiste);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_anzeige = new QLabel;
    m_anzeige->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_anzeige);
    layout->addWidget(m_scroll, 1);
}

TBildanzeigeForm::~TBildanzeigeForm() = default;

bool TBildanzeigeForm::BildLaden(const std::filesystem::path& datei)
{
    QImage bild;
    // On failure nothing is changed, so the earlier picture and file name stay.
    if (!bild.load(QString::fromStdString(datei.string())) || bild.isNull())
        return false;
    m_bild = std::move(bild);
    m_datei = datei;
    // A strip lies across the scan; turned once it reads from top to bottom in the window.
    if (m_anzahlScheiben > 1)
        m_bild = m_bild.transformed(QTransform().rotate(90));
    m_skalierung = TSkalierung::Zoom;
    {
        // Blocked so that the bar's handler does not render a second time; Darstellen below
        // renders once.
        const QSignalBlocker sperre(m_zoom);
        m_zoom->setValue(ZoomNachLaden);
    }
    Darstellen();
    return true;
}

bool TBildanzeigeForm::ZielBildZeigen(int tag, const std::filesystem::path& programmOrdner)
{
    // Tag 3, for example, reads "lgscheibe_2.bmp" from the program folder.
    const std::filesystem::path datei
        = programmOrdner / (tag < 0 ? std::string("work.bmp") : "lgscheibe_" + std::to_string(tag - 1) + ".bmp");
    std::error_code fehler;
    if (!std::filesystem::is_regular_file(datei, fehler) || !BildLaden(datei))
        return false;
    // BildLaden has just set zoom mode; this replaces it, so the picture is rendered twice.
    SetSkalierung(tag <= 0 ? TSkalierung::Einpassen : TSkalierung::Strecken);
    return true;
}

void TBildanzeigeForm::SetAnzahlScheiben(int anzahl)
{
    m_anzahlScheiben = std::max(anzahl, 1);
}

void TBildanzeigeForm::SetSkalierung(TSkalierung art)
{
    m_skalierung = art;
    Darstellen();
}

void TBildanzeigeForm::SetZoomPosition(int position)
{
    m_skalierung = TSkalierung::Zoom;
    {
        const QSignalBlocker sperre(m_zoom);
        // Out-of-range positions are clamped, so 5000 becomes 3600. The blocker keeps the bar's
        // handler from rendering a second time.
        m_zoom->setValue(std::clamp(position, ZoomMinimum, ZoomMaximum));
    }
    Darstellen();
}

int TBildanzeigeForm::ZoomPosition() const
{
    return m_zoom->value();
}

double TBildanzeigeForm::Massstab() const
{
    return double(ZoomPosition()) / ZoomTeiler;
}

void TBildanzeigeForm::Drehen()
{
    if (m_bild.isNull())
        return;
    m_bild = m_bild.transformed(QTransform().rotate(90));
    Darstellen();
}

void TBildanzeigeForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only fit and stretch depend on the view size. A zoomed picture keeps its size and the scroll
    // area adapts to it.
    if (m_skalierung != TSkalierung::Zoom)
        Darstellen();
}

void TBildanzeigeForm::Darstellen()
{
    if (m_bild.isNull()) {
        m_anzeige->clear();
        m_anzeige->resize(1, 1);
        return;
    }
    const QSize sicht = m_scroll->viewport()->size().expandedTo(QSize(1, 1));
    QSize ziel;
    switch (m_skalierung) {
    case TSkalierung::Zoom: {
        // Example: a 1000x800 picture at position 150 has scale 1/6 and becomes 167x133 after
        // rounding. Neither side goes below 1 pixel.
        const double s = double(ZoomPosition()) / ZoomTeiler;
        ziel = QSize(
            std::max(1, int(std::lround(m_bild.width() * s))), std::max(1, int(std::lround(m_bild.height() * s))));
        break;
    }
    case TSkalierung::Einpassen:
        ziel = m_bild.size().scaled(sicht, Qt::KeepAspectRatio);
        break;
    case TSkalierung::Strecken:
        ziel = sicht;
        break;
    }
    const double pixel = double(ziel.width()) * ziel.height();
    // Example: 4000x3000 at position 3600 would be 16000x12000, which is 192 million pixels. f =
    // sqrt(40/192) ≈ 0.456 gives 7302x5477 and keeps the proportions.
    if (pixel > GroesstePixelzahl) {
        const double f = std::sqrt(GroesstePixelzahl / pixel);
        ziel = QSize(std::max(1, int(ziel.width() * f)), std::max(1, int(ziel.height() * f)));
    }
    if (m_skalierung != TSkalierung::Zoom) {
        // The zoom bar follows the scale the picture is shown at.
        const QSignalBlocker sperre(m_zoom);
        // Example: a 1000-wide picture fitted to 500 pixels sets the bar to 450.
        m_zoom->setValue(
            std::clamp(int(std::lround(ZoomTeiler * double(ziel.width()) / m_bild.width())), ZoomMinimum, ZoomMaximum));
    }
    m_anzeige->setPixmap(QPixmap::fromImage(m_bild.scaled(ziel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_anzeige->resize(ziel);
}

} // namespace riq
