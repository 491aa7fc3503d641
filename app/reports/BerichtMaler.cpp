#include "BerichtMaler.h"

#include "Farben.h"
#include "ScheibenZeichnung.h"
#include "TScheibe.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace riq {

namespace {

// Cards are drawn as pictures at print resolution, but the drawing code draws its rings and
// the mean point's crosshair one pixel wide: beyond 200 dpi they fade on paper.
constexpr double HoechsteBildDpi = 200;

// The window keeps picking shots by the pixels of its own last drawing of a card; drawing
// the card for a report must leave that drawing as it found it.
class LetzteZeichnungMerken {
public:
    explicit LetzteZeichnungMerken(TScheibe& scheibe)
        : m_Scheibe(scheibe)
        , m_Bild(scheibe.Bild())
        , m_Zentrum(scheibe.Zentrum())
        , m_Massstab(scheibe.Massstab())
        , m_Versatz(scheibe.Versatz())
    {
        for (TSchuss& schuss : scheibe.Schuesse().Schuesse())
            m_BildPos.push_back(schuss.BildPos());
    }
    ~LetzteZeichnungMerken()
    {
        m_Scheibe.SetBild(m_Bild);
        m_Scheibe.SetZentrum(m_Zentrum);
        m_Scheibe.SetMassstab(m_Massstab);
        m_Scheibe.SetVersatz(m_Versatz);
        std::size_t i = 0;
        for (TSchuss& schuss : m_Scheibe.Schuesse().Schuesse())
            if (i < m_BildPos.size())
                schuss.SetBildPos(m_BildPos[i++]);
    }
    LetzteZeichnungMerken(const LetzteZeichnungMerken&) = delete;
    LetzteZeichnungMerken& operator=(const LetzteZeichnungMerken&) = delete;

private:
    TScheibe& m_Scheibe;
    QImage* m_Bild;
    TVektor m_Zentrum;
    double m_Massstab;
    int m_Versatz;
    std::vector<TPoint> m_BildPos;
};

} // namespace

TBerichtMaler::TBerichtMaler(QPainter& painter, QPagedPaintDevice& geraet, TSeitenrahmen rahmen)
    : m_Painter(painter)
    , m_Geraet(geraet)
    , m_Rahmen(std::move(rahmen))
    , m_ProMm(geraet.logicalDpiX() / 25.4)
{
    if (m_Rahmen)
        m_Rahmen(*this, m_Seite);
}

QRectF TBerichtMaler::Rechteck(double x, double y, double breite, double hoehe) const
{
    return QRectF(x * m_ProMm, y * m_ProMm, breite * m_ProMm, hoehe * m_ProMm);
}

void TBerichtMaler::Text(double x, double y, double breite, double hoehe, const QString& text, const QFont& schrift,
    int flags, const QColor& farbe, const QColor& hintergrund)
{
    const QRectF rechteck = Rechteck(x, y, breite, hoehe);
    if (hintergrund.alpha() > 0)
        m_Painter.fillRect(rechteck, hintergrund);
    m_Painter.setFont(schrift);
    m_Painter.setPen(farbe);
    m_Painter.drawText(rechteck, flags, text);
}

double TBerichtMaler::TextHoehe(const QString& text, const QFont& schrift, double breite, int flags) const
{
    const QFontMetricsF metrik(schrift, &m_Geraet);
    if (text.isEmpty())
        return metrik.height() / m_ProMm;
    const QRectF rahmen(0, 0, breite * m_ProMm, 1e7);
    return metrik.boundingRect(rahmen, flags, text).height() / m_ProMm;
}

void TBerichtMaler::Linie(double x1, double y1, double x2, double y2, const QColor& farbe)
{
    m_Painter.setPen(QPen(farbe, 0.2 * m_ProMm));
    m_Painter.drawLine(QPointF(x1 * m_ProMm, y1 * m_ProMm), QPointF(x2 * m_ProMm, y2 * m_ProMm));
}

void TBerichtMaler::Flaeche(double x, double y, double breite, double hoehe, const QColor& farbe)
{
    m_Painter.fillRect(Rechteck(x, y, breite, hoehe), farbe);
}

void TBerichtMaler::Bild(double x, double y, double breite, double hoehe, const QImage& bild)
{
    // A screen preview shows the print-resolution picture scaled down: smoothly, or its thin
    // ring lines break up into dots.
    m_Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_Painter.drawImage(Rechteck(x, y, breite, hoehe), bild);
}

void TBerichtMaler::Scheibe(double x, double y, double seite, TScheibe& scheibe, bool mittelpunkt)
{
    if (scheibe.Radien()[10] <= 0)
        return;
    const double dpi = std::min(static_cast<double>(m_Geraet.logicalDpiX()), HoechsteBildDpi);
    const int pixel = std::max(1, static_cast<int>(std::lround(seite / 25.4 * dpi)));
    QImage bild(pixel, pixel, QImage::Format_RGB32);
    {
        LetzteZeichnungMerken merken(scheibe);
        ZeichnenEinpassen(scheibe, bild);
        if (mittelpunkt)
            ZeichneMittelpunkt(scheibe, clGrau, true);
    }
    Bild(x, y, seite, seite, bild);
}

void TBerichtMaler::NeueSeite()
{
    m_Geraet.newPage();
    ++m_Seite;
    if (m_Rahmen)
        m_Rahmen(*this, m_Seite);
}

QFont TBerichtMaler::Schrift(double punkt, bool fett, bool kursiv, bool unterstrichen)
{
    QFont schrift(QStringLiteral("DejaVu Sans"));
    schrift.setPointSizeF(punkt);
    schrift.setBold(fett);
    schrift.setItalic(kursiv);
    schrift.setUnderline(unterstrichen);
    // Without ligatures a reader copying from the PDF gets "Treffer", not a single ff glyph.
    schrift.setStyleStrategy(QFont::PreferNoShaping);
    return schrift;
}

} // namespace riq
