#pragma once

#include "TPoint.h"

#include <cstdint>
#include <vector>

namespace riq {

// The point lists of the aim finding: the chords of the centre search and the clusters of
// grid points on which the aiming disc test succeeded.

// One chord: the first dark position from the low side, the one from the high side, and the
// scan line it was found on.
struct TCenterpoint {
    int32_t xl = 0;
    int32_t xr = 0;
    int32_t y = 0;
};

class TCenterpointList {
public:
    void add(int32_t xl, int32_t xr, int32_t y) { m_aList.push_back({xl, xr, y}); }
    int count() const { return int(m_aList.size()); }
    const TCenterpoint& items(int i) const { return m_aList.at(std::size_t(i)); }

    // The robust mean of the chord midpoints: while the midpoint farthest from the mean (the
    // first of equals) lies 3 or more away, that chord is removed from the list and the mean
    // taken again. 0 for an empty list.
    double xdurchschnitt();
    // The longest chord |xr − xl|; −1 for an empty list.
    int32_t durchmesser() const;

private:
    std::vector<TCenterpoint> m_aList;
};

struct TMyPoint {
    double x = 0;
    double y = 0;
    double distance(const TMyPoint& other) const;
};

// One cluster of grid points.
class TListOfPoints {
public:
    void add(TMyPoint p) { m_items.push_back(p); }
    int count() const { return int(m_items.size()); }
    const TMyPoint& items(int i) const { return m_items.at(std::size_t(i)); }
    // Each coordinate the mean of the members, halves to even; (0, 0) for an empty list.
    TPoint Average() const;

private:
    std::vector<TMyPoint> m_items;
};

// The clusters, in the order they were started.
class TListOfListOfPoints {
public:
    // Adds p to the first cluster that holds a point nearer than bound (see findnearest), or
    // starts a new cluster at the end.
    void add(TMyPoint p, double bound);
    // The index of the first cluster, in list order, that has a member (in member order)
    // nearer than bound, and bound lowered to that distance; −1 when there is none.
    int findnearest(TMyPoint p, double& bound) const;
    int count() const { return int(m_lists.size()); }
    const TListOfPoints& items(int i) const { return m_lists.at(std::size_t(i)); }
    void clear() { m_lists.clear(); }

private:
    std::vector<TListOfPoints> m_lists;
};

} // namespace riq
