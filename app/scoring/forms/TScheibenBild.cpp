/*
 * Holds the target picture in a widget fixed to the picture's size, so the mouse positions its
 * signals report are picture pixels. The shot cursor is separate state, painted over the picture
 * in paintEvent. Its setters repaint only the cursor's old and new rectangles, so CursorRechteck
 * must see the old state before that state changes.
 */
#include "TScheibenBild.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace riq {

namespace {

// How far the shot cursor's lines reach beyond its circle.
constexpr int SchussCursorStrahl = 50;

} // namespace

TScheibenBild::TScheibenBild(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("Image1");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TScheibenBild::SetBildGroesse(int seite)
{
    seite = std::max(seite, 1);
    // A picture of the same side is kept as it is; a new image has undefined contents until the
    // target draws on it.
    if (m_bild.width() != seite || m_bild.height() != seite)
        m_bild = QImage(seite, seite, QImage::Format_RGB32);
    setFixedSize(seite, seite);
}

void TScheibenBild::Leeren()
{
    m_bild = QImage();
    setFixedSize(1, 1);
    update();
}

QSize TScheibenBild::sizeHint() const
{
    return m_bild.isNull() ? QSize(1, 1) : m_bild.size();
}

void TScheibenBild::SetSchussCursor(QPoint mitte, int durchmesser)
{
    const QRect alt = CursorRechteck();
    m_cursorSichtbar = true;
    m_cursorMitte = mitte;
    m_cursorDurchmesser = std::max(durchmesser, 0);
    // Both the old and the new rectangle repaint, so the previous cursor is wiped.
    update(alt);
    update(CursorRechteck());
}

void TScheibenBild::SchussCursorVerbergen()
{
    if (!m_cursorSichtbar)
        return;
    // Repainted before the flag clears, because CursorRechteck is empty while the cursor is
    // hidden.
    update(CursorRechteck());
    m_cursorSichtbar = false;
}

QRect TScheibenBild::CursorRechteck() const
{
    if (!m_cursorSichtbar)
        return {};
    // Example: diameter 20 gives 10 + 50 + 2 = 62 and a 125x125 square, which leaves spare pixels
    // for the pen.
    const int weite = m_cursorDurchmesser / 2 + SchussCursorStrahl + 2;
    return QRect(m_cursorMitte - QPoint(weite, weite), QSize(2 * weite + 1, 2 * weite + 1));
}

void TScheibenBild::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    // The widget is marked opaque, so every pixel has to be painted here.
    maler.fillRect(rect(), palette().window());
    if (!m_bild.isNull())
        maler.drawImage(0, 0, m_bild);

    const int r = m_cursorDurchmesser / 2;
    const int x = m_cursorMitte.x();
    const int y = m_cursorMitte.y();
    if (!m_cursorSichtbar || x - r - 1 < 0 || y - r - 1 < 0)
        return;
    // Inverting keeps the cursor visible on the white paper and in the black aiming area
    // alike; it is painted over the picture, which stays as the card drew it.
    maler.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    maler.setPen(QPen(Qt::black, 1));
    maler.drawLine(x - r, y, x - r - SchussCursorStrahl, y);
    maler.drawLine(x + r, y, x + r + SchussCursorStrahl, y);
    maler.drawLine(x, y - r, x, y - r - SchussCursorStrahl);
    maler.drawLine(x, y + r, x, y + r + SchussCursorStrahl);
    maler.setBrush(QColor(0xC0, 0xC0, 0xC0));
    maler.drawEllipse(m_cursorMitte, r, r);
}

void TScheibenBild::mouseMoveEvent(QMouseEvent* event)
{
    emit mausBewegt(event->position().toPoint());
}

void TScheibenBild::mousePressEvent(QMouseEvent* event)
{
    emit mausGedrueckt(event->position().toPoint(), event->button());
}

} // namespace riq
