#pragma once

#include "TPoint.h"

#include <string>
#include <vector>

namespace riq::lp {

// A hit found on the working picture: its centre in pixels and how badly the template fitted
// (0 for a clean single hole).
struct THit {
    int x = 0;
    int y = 0;
    int errorcnt = 0;
    std::string comment; // always empty
};

class THitList {
public:
    void add(THit hit) { m_items.push_back(std::move(hit)); }
    void clear() { m_items.clear(); }
    int count() const { return int(m_items.size()); }
    const THit& items(int i) const { return m_items.at(std::size_t(i)); }
    void deleteItem(int i) { m_items.erase(m_items.begin() + i); }

    // Orders the hits by error count, ascending, with the list quicksort the numbering of the
    // hits has always come from: middle element as pivot, not stable. Hits of equal error
    // count therefore keep the order this procedure gives them, which decides their numbers
    // in the result text.
    void sort();

private:
    std::vector<THit> m_items;
};

// Drops, from the last to the first, every hit farther than maxr pixels from cp (distance in
// 32-bit floats) and logs each in the application log ("verwerfe Treffer " + index + " da r > "
// + maxr). Returns the number of hits dropped.
int ferneTrefferVerwerfen(THitList& hits, TPoint cp, double maxr);

// Cuts surplus hits from the end of the sorted list while there are more than `shots` and more
// than `found` (the single hits, which are never cut). check runs before each cut.
template <class Check> void ueberzaehligeTrefferKuerzen(THitList& hits, int shots, int found, Check&& check)
{
    while (hits.count() > shots && hits.count() > found) {
        check();
        hits.deleteItem(hits.count() - 1);
    }
}

} // namespace riq::lp
