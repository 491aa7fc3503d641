#pragma once

#include "Punktgruppen.h"
#include "TPoint.h"

#include <cstdint>
#include <vector>

namespace riq::lp {

// The point lists of the aim finding: the chords of the centre search and the clusters of
// grid points on which the aiming disc test succeeded (Punktgruppen.h).

// One chord: the first dark position from the low side, the one from the high side, and the
// scan line it was found on.
struct TCenterpoint {
    int32_t xl = 0;
    int32_t xr = 0;
    int32_t y = 0;
};

class TCenterpointList {
public:
    void add(int32_t xl, int32_t xr, int32_t y) { m_aList.push_back({ xl, xr, y }); }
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

// The clusters of grid points of the aim finding.
using TListOfListOfPoints = TPunktgruppen<>;

} // namespace riq::lp
