#include "TScheibenBild.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace riq {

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

void TScheibenBild::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.fillRect(rect(), palette().window());
    if (!m_bild.isNull())
        maler.drawImage(0, 0, m_bild);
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
