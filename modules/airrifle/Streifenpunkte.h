#pragma once

#include "Bitmap32.h"
#include "TPoint.h"

#include <vector>

namespace riq::lg {

// The point lists of the card search: the grid points on which the ring test succeeded, grouped
// into one cluster per card, and the card order of a strip.

struct TMyPoint {
    double X = 0;
    double Y = 0;
    double distance(const TMyPoint& other) const;
};

// The grid points of one card, with the card's cut square in strip pixels and the centre
// files.so reported for it in pixels of the cut.
class TListOfPoints {
public:
    void add(TMyPoint p) { m_items.push_back(p); }
    int count() const { return int(m_items.size()); }
    const TMyPoint& items(int i) const { return m_items.at(std::size_t(i)); }
    // Each coordinate the mean of the members, halves to even; (0, 0) for an empty list.
    TPoint Average() const;

    PixelRect Ausschnitt;
    TPoint Zentrum;
    // The card centre in strip pixels: Ausschnitt's top-left corner + Zentrum.
    TPoint Scheibenmitte() const { return { Ausschnitt.left + Zentrum.x, Ausschnitt.top + Zentrum.y }; }

private:
    std::vector<TMyPoint> m_items;
};

// The clusters, in the order they were started.
class TListOfListOfPoints {
public:
    // Puts p into the cluster findnearest(p, bound) names, or into a new cluster at the end;
    // true when it started a new cluster.
    bool add(TMyPoint p, double bound);
    // The index of the first cluster, in list order, that has a member (in member order)
    // nearer than bound, and bound lowered to that distance; −1 when there is none.
    int findnearest(TMyPoint p, double& bound) const;
    int count() const { return int(m_lists.size()); }
    TListOfPoints& items(int i) { return m_lists.at(std::size_t(i)); }
    const TListOfPoints& items(int i) const { return m_lists.at(std::size_t(i)); }
    void clear() { m_lists.clear(); }

    // Sorts the clusters into reading order by Zeilenvergleich with the platform list's
    // quicksort (not stable; equal clusters may change places).
    void Sort();

private:
    void QuickSort(int L, int R);

    std::vector<TListOfPoints> m_lists;
};

// Reading order of two cards by the means (ax, ay), (bx, by) of their clusters: cards whose
// rows lie 160 pixels or more apart by y, others (one row) by x. Negative when a comes first,
// positive when b does, 0 for the same x in one row.
int Zeilenvergleich(TPoint a, TPoint b);

} // namespace riq::lg
