#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace riq {

class TScheibe;

// Paints report pages on a paged device (a printer, the preview's printer, a PDF) in
// millimetres from the paper's top left corner, so one layout serves every device. Fonts are
// given in points and resolved against the device, so they print at their size at any
// resolution.
class TBerichtMaler {
public:
    // Draws the frame of the page just begun (header, footer); called with the page number
    // from 1 for the first page and after every page break.
    using TSeitenrahmen = std::function<void(TBerichtMaler&, int seite)>;

    // The painter must be active on the device. The frame of page 1 is drawn at once.
    TBerichtMaler(QPainter& painter, QPagedPaintDevice& geraet, TSeitenrahmen rahmen);

    // Device pixels per millimetre.
    double ProMm() const { return m_ProMm; }
    QRectF Rechteck(double x, double y, double breite, double hoehe) const;

    // The text in the box (millimetres), with Qt alignment and wrapping flags; a background
    // colour other than transparent fills the box first.
    void Text(double x, double y, double breite, double hoehe, const QString& text, const QFont& schrift, int flags = 0,
        const QColor& farbe = Qt::black, const QColor& hintergrund = Qt::transparent);
    // The height in millimetres the text takes when wrapped to the width.
    double TextHoehe(const QString& text, const QFont& schrift, double breite, int flags = 0) const;
    void Linie(double x1, double y1, double x2, double y2, const QColor& farbe = Qt::black);
    void Flaeche(double x, double y, double breite, double hoehe, const QColor& farbe);
    void Bild(double x, double y, double breite, double hoehe, const QImage& bild);

    // Draws the card fitted into a square of the given side: a picture of the device's
    // resolution (at most 200 dpi) drawn by the card's own drawing code, with the mean-point
    // marker when asked. The card's last drawing (picture, scale, centre, the shots' pixels)
    // is left as it was, so the window that shows the card is not disturbed. Nothing for a
    // card without ring geometry.
    void Scheibe(double x, double y, double seite, TScheibe& scheibe, bool mittelpunkt);

    // Starts the next page and draws its frame.
    void NeueSeite();
    int Seite() const { return m_Seite; }

    // A font of the report: DejaVu Sans (what every Debian system has) at a point size.
    static QFont Schrift(double punkt, bool fett = false, bool kursiv = false, bool unterstrichen = false);

private:
    QPainter& m_Painter;
    QPagedPaintDevice& m_Geraet;
    TSeitenrahmen m_Rahmen;
    double m_ProMm;
    int m_Seite = 1;
};

} // namespace riq
