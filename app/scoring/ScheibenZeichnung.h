#pragma once

// Drawing a target card onto a QImage. This is the only part of the scoring model that uses
// Qt (QtGui's QImage and QPainter); the cards, shots and arithmetic stay free of it.

#include "Farben.h"

#include <QColor>

class QImage;

namespace riq {

class TScheibe;
class TSchuss;
struct TTreffer;

// The Qt colour of a Windows colour value $00BBGGRR.
QColor QFarbe(TColor farbe);

// Draws the whole card at scale s (pixels per 1/256 inch): background, rings, ring numbers
// (on pictures wider than 200 pixels), the shots in their state colours and, when asked for
// and s <= 1, the average. With AutoZoom the scale is chosen so that the rings from two rings
// outside the lowest shot inwards fill the width. Sets the card's Zentrum, Massstab, Versatz
// and Bild (the picture must outlive later ZeichneTreffer calls). A null picture, or any
// failure, ends the drawing quietly; the picture may then be partly drawn.
void Zeichnen(TScheibe& scheibe, QImage& bild, double s);
// Zeichnen with the scale that fits the outer radius into the picture's width.
void ZeichnenEinpassen(TScheibe& scheibe, QImage& bild);

// Draws one shot on the card's last picture in the colour derived from basis by its state,
// and remembers the pixel in its BildPos. Nothing without a picture.
void ZeichneTreffer(TScheibe& scheibe, TSchuss& schuss, TColor basis);
// Draws a hit record (position relative to the centre, flags) the same way.
void ZeichneTreffer(TScheibe& scheibe, const TTreffer& treffer, TColor basis);

// Draws the mean point of the shots (as Trefferlage finds it) as a hit labelled "D"; with
// fadenkreuz also a green vertical and horizontal line through it across the picture.
// Nothing without a picture or without shots above 0.
void ZeichneMittelpunkt(TScheibe& scheibe, TColor farbe, bool fadenkreuz);

// Draws the direction rose of the card's shots into the picture: a circle, eight spokes and
// nine cells (the centre and eight directions), each flood-filled in a red that deepens with
// the number of shots in it.
void ZeichneRichtungsrose(const TScheibe& scheibe, QImage& bild);

} // namespace riq
