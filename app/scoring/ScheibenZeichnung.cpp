#include "ScheibenZeichnung.h"

#include "AuswertungsDaten.h"
#include "TScheibe.h"
#include "TTreffer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace riq {

namespace {

// A colour value of 0 stands for "none given" in the disc routine and is drawn grey.
TColor OderGrau(TColor farbe)
{
    return farbe == 0 ? clGrau : farbe;
}

// A value with one decimal in the locale's separator, as the card's summary writes the average.
std::string EineNachkommastelle(double wert)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", wert);
    return text;
}

// Every painter draws without antialiasing: a hit or a ring is exactly its colour, and the flood
// fill of the direction rose finds closed borders.
void Einrichten(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
}

// A circle of radius r around (x, y), through the bounding box of the rounded corners: with a
// fill a disc, else only its outline. Pen width 1.
void Kreis(QPainter& p, double x, double y, double r, TColor rand, const TColor* fuellung)
{
    const double x1 = std::nearbyint(x - r);
    const double y1 = std::nearbyint(y - r);
    const double x2 = std::nearbyint(x + r);
    const double y2 = std::nearbyint(y + r);
    p.setPen(QPen(QFarbe(OderGrau(rand)), 1));
    if (fuellung)
        p.setBrush(QFarbe(OderGrau(*fuellung)));
    else
        p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(x1, y1, x2 - x1, y2 - y1));
}

void Scheibe(QPainter& p, double x, double y, double r, TColor rand, TColor fuellung)
{
    Kreis(p, x, y, r, rand, &fuellung);
}

void Ring(QPainter& p, double x, double y, double r, TColor rand)
{
    Kreis(p, x, y, r, rand, nullptr);
}

QFont Schrift(int pixel)
{
    QFont font;
    font.setPixelSize(std::max(pixel, 1));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void ZeichnePunkt(TScheibe& scheibe, const TTreffer& treffer, TColor farbe, TPoint* bildPos)
{
    QImage* bild = scheibe.Bild();
    if (!bild || bild->isNull())
        return;
    const double s = scheibe.Massstab();
    const double x = s * (treffer.X + scheibe.Zentrum().X) + scheibe.Versatz();
    const double y = s * (treffer.Y + scheibe.Zentrum().Y) + scheibe.Versatz();
    QPainter p(bild);
    Einrichten(p);
    Scheibe(p, x, y, 2 * scheibe.SchussRad() * s, clGrau, farbe);
    if (bildPos)
        *bildPos = TPoint { static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)) };
}

// Fills the 4-connected area of the seed's colour with the new colour, as a surface fill does.
void Fuellen(QImage& bild, int x0, int y0, QRgb neu)
{
    if (!bild.rect().contains(x0, y0))
        return;
    const QRgb alt = bild.pixel(x0, y0);
    if (alt == neu)
        return;
    std::vector<QPoint> stapel { QPoint(x0, y0) };
    while (!stapel.empty()) {
        const QPoint pt = stapel.back();
        stapel.pop_back();
        if (!bild.rect().contains(pt) || bild.pixel(pt) != alt)
            continue;
        bild.setPixel(pt, neu);
        stapel.emplace_back(pt.x() + 1, pt.y());
        stapel.emplace_back(pt.x() - 1, pt.y());
        stapel.emplace_back(pt.x(), pt.y() + 1);
        stapel.emplace_back(pt.x(), pt.y() - 1);
    }
}

// The point at distance r from (cx, cy) in direction grad (clockwise from straight up).
QPointF Richtung(double cx, double cy, double r, double grad)
{
    const double b = grad * std::numbers::pi / 180.0;
    return QPointF(cx + r * std::sin(b), cy - r * std::cos(b));
}

} // namespace

QColor QFarbe(TColor farbe)
{
    return QColor(
        static_cast<int>(farbe & 0xFF), static_cast<int>((farbe >> 8) & 0xFF), static_cast<int>((farbe >> 16) & 0xFF));
}

void Zeichnen(TScheibe& scheibe, QImage& bild, double s)
{
    try {
        if (bild.isNull())
            return;
        const auto& radien = scheibe.Radien();
        const double d = radien[10] > 0 ? 2.0 * radien[10] : 1.0;
        scheibe.SetZentrum(TVektor { d / 2, d / 2 });
        scheibe.SetVersatz(0);

        if (scheibe.AutoZoom()) {
            // Zoom onto the rings from two rings outside the lowest shot inwards.
            for (int k = 0; k <= 10; ++k) {
                if (scheibe.AnzahlRing(k) == 0)
                    continue;
                const int i = 10 - k;
                const int z = i < 9 ? radien[static_cast<size_t>(i) + 2] : 0;
                if (z > 0) {
                    s = bild.width() / (2.0 * z);
                    scheibe.SetVersatz(static_cast<int>(std::nearbyint((z - radien[10]) * s)));
                }
                break;
            }
        }
        scheibe.SetMassstab(s);
        scheibe.SetBild(&bild);
        const double cx = scheibe.Zentrum().X * s + scheibe.Versatz();
        const double cy = scheibe.Zentrum().Y * s + scheibe.Versatz();

        {
            QPainter p(&bild);
            Einrichten(p);
            p.fillRect(bild.rect(), QFarbe(clScheibenGrund));
            int schrift = static_cast<int>(std::nearbyint(30 * s));
            if (scheibe.Typ() == stLG)
                schrift /= 2;
            p.setFont(Schrift(schrift));
            const QFontMetrics fm(p.font());
            const bool nummern = bild.width() > 200;

            for (int i = 9; i >= 0; --i) {
                const double r = s * radien[static_cast<size_t>(i)];
                switch (scheibe.Typ()) {
                case stLP:
                    if (i < 4)
                        Scheibe(p, cx, cy, r, clGrau, clSilber);
                    else
                        Ring(p, cx, cy, r, clGrau);
                    break;
                case stLG:
                    if (i < 7)
                        Scheibe(p, cx, cy, r, clGrau, clSilber);
                    else
                        Ring(p, cx, cy, r, clGrau);
                    break;
                case stKK:
                    if (i < 7)
                        Scheibe(p, cx, cy, r, clWeiss, clSilber);
                    else
                        Ring(p, cx, cy, r, clGrau);
                    if (i == 6) {
                        // The black of small bore reaches a little beyond ring 4.
                        Scheibe(p, cx, cy, s * (radien[6] + 35), clSilber, clSilber);
                        Ring(p, cx, cy, r, clWeiss);
                    }
                    break;
                default:
                    Ring(p, cx, cy, r, clGrau);
                    break;
                }
                if (i > 1 && nummern) {
                    const QString text = QString::number(10 - i);
                    const double mitte = s * (radien[static_cast<size_t>(i) - 1] + radien[static_cast<size_t>(i)]) / 2;
                    const double w = fm.horizontalAdvance(QStringLiteral("8"));
                    const double h = fm.height();
                    p.setPen(Qt::black);
                    for (const QPointF& at : { QPointF(cx - mitte, cy), QPointF(cx + mitte, cy),
                             QPointF(cx, cy - mitte), QPointF(cx, cy + mitte) })
                        p.drawText(QPointF(at.x() - w / 2, at.y() - h / 2 + fm.ascent()), text);
                }
            }
        }

        for (TSchuss& schuss : scheibe.Schuesse().Schuesse())
            ZeichneTreffer(scheibe, schuss, schuss.Grenzwertig() ? clGelb : clRot);

        if (scheibe.ZeigeDurchschnitt() && s <= 1) {
            QPainter p(&bild);
            Einrichten(p);
            int schrift = static_cast<int>(std::nearbyint(30 * s));
            if (scheibe.Typ() == stLG)
                schrift /= 2;
            p.setFont(Schrift(schrift));
            const QFontMetrics fm(p.font());
            const QString text = QString::fromStdString("Durchschnitt:" + EineNachkommastelle(scheibe.Durchschnitt()));
            const double w = fm.horizontalAdvance(text);
            const double h = fm.height();
            const double band = s * (radien[9] + radien[10]) / 2;
            p.setPen(QFarbe(clAqua));
            p.drawText(QPointF(cx - w / 2 - h, cy - band - h / 2 + fm.ascent()), text);
        }
    } catch (...) {
        // A drawing never takes the program down; the picture stays as far as it got.
    }
}

void ZeichnenEinpassen(TScheibe& scheibe, QImage& bild)
{
    const int aussen = scheibe.Radien()[10];
    Zeichnen(scheibe, bild, aussen > 0 ? bild.width() / (2.0 * aussen) : 1.0);
}

void ZeichneTreffer(TScheibe& scheibe, TSchuss& schuss, TColor basis)
{
    const TVektor v = scheibe.VektorAusSchuss(schuss.Winkel(), schuss.Ring());
    const TTreffer treffer
        = TTreffer::AusSchuss(schuss, static_cast<int>(std::nearbyint(v.X)), static_cast<int>(std::nearbyint(v.Y)));
    const TColor farbe = TrefferFarbe(treffer, basis, schuss.Korrigiert(), schuss.ManuellGesetzt());
    TPoint bildPos = schuss.BildPos();
    ZeichnePunkt(scheibe, treffer, farbe, &bildPos);
    schuss.SetBildPos(bildPos);
}

void ZeichneTreffer(TScheibe& scheibe, const TTreffer& treffer, TColor basis)
{
    ZeichnePunkt(scheibe, treffer, TrefferFarbe(treffer, basis), nullptr);
}

void ZeichneMittelpunkt(TScheibe& scheibe, TColor farbe, bool fadenkreuz)
{
    const auto m = scheibe.Mittelpunkt();
    QImage* bild = scheibe.Bild();
    if (!m || !bild || bild->isNull())
        return;
    TTreffer treffer;
    treffer.X = static_cast<int>(m->X);
    treffer.Y = static_cast<int>(m->Y);
    treffer.Text = "D";
    TPoint pos;
    ZeichnePunkt(scheibe, treffer, TrefferFarbe(treffer, farbe), &pos);
    if (fadenkreuz) {
        QPainter p(bild);
        Einrichten(p);
        p.setPen(QPen(QFarbe(clLimette), 1));
        p.drawLine(pos.x, 0, pos.x, bild->height() - 1);
        p.drawLine(0, pos.y, bild->width() - 1, pos.y);
    }
}

void ZeichneRichtungsrose(const TScheibe& scheibe, QImage& bild)
{
    if (bild.isNull())
        return;
    if (bild.format() != QImage::Format_RGB32 && bild.format() != QImage::Format_ARGB32)
        bild = bild.convertToFormat(QImage::Format_RGB32);
    const int w = bild.width();
    const int h = bild.height();
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    {
        QPainter p(&bild);
        Einrichten(p);
        p.fillRect(bild.rect(), Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        const int rand = w / 6;
        p.drawEllipse(QRect(QPoint(rand, rand), QPoint(w - rand, h - rand)));
        // Spokes of 50 pixels close the cells only up to a 150-pixel picture; on a larger one
        // they reach the outer circle, or every fill would run into its neighbours.
        const double speiche = std::max(50.0, std::max(w, h) / 2.0 - rand + 2);
        const double klein = std::min(8, w / 6);
        p.drawEllipse(QRectF(cx - klein, cy - klein, 2 * klein, 2 * klein));
        for (int k = 0; k < 8; ++k) {
            // The spokes are turned one degree so that no seed point lies on one.
            const double grad = 22.5 + k * 45 + 1;
            p.drawLine(Richtung(cx, cy, 5, grad), Richtung(cx, cy, speiche, grad));
        }
    }

    std::array<int, 9> anzahl {};
    for (const TSchuss& s : scheibe.Schuesse().Schuesse())
        ++anzahl[static_cast<size_t>(s.Sektor())];
    const int m = *std::max_element(anzahl.begin(), anzahl.end());
    // Without shots every cell keeps its pale start colour.
    const int stufe = m > 0 ? (200 / m) % 256 : 0;
    for (int zelle = 0; zelle < 9; ++zelle) {
        const int bg = 200 - anzahl[static_cast<size_t>(zelle)] * stufe;
        const QRgb farbe = qRgb(255, bg, bg);
        const QPointF saat = zelle == 0 ? QPointF(cx, cy) : Richtung(cx, cy, 10, 45.0 * zelle - 5);
        Fuellen(bild, static_cast<int>(std::floor(saat.x())), static_cast<int>(std::floor(saat.y())), farbe);
    }
}

} // namespace riq
