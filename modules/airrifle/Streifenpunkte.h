#pragma once

#include "Bitmap32.h"
#include "Punktgruppen.h"
#include "TPoint.h"

namespace riq::lg {

// The point lists of the card search: the grid points on which the ring test succeeded, grouped
// into one cluster per card, and the card order of a strip.

using riq::TMyPoint;

// The grid points of one card, with the card's cut square in strip pixels and the centre
// files.so reported for it in pixels of the cut.
class TListOfPoints : public riq::TListOfPoints {
public:
    PixelRect Ausschnitt;
    TPoint Zentrum;
    // The card centre in strip pixels: Ausschnitt's top-left corner + Zentrum.
    TPoint Scheibenmitte() const { return { Ausschnitt.left + Zentrum.x, Ausschnitt.top + Zentrum.y }; }
};

// The clusters, in the order they were started.
class TListOfListOfPoints : public TPunktgruppen<TListOfPoints> {
public:
    // Sorts the clusters into reading order by Zeilenvergleich with the platform list's
    // quicksort (not stable; equal clusters may change places).
    void Sort();
};

// Reading order of two cards by the means (ax, ay), (bx, by) of their clusters: cards whose
// rows lie 160 pixels or more apart by y, others (one row) by x. Negative when a comes first,
// positive when b does, 0 for the same x in one row.
int Zeilenvergleich(TPoint a, TPoint b);

} // namespace riq::lg
