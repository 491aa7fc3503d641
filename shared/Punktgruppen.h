#pragma once

#include "TPoint.h"

#include <vector>

namespace riq {

// The grid points on which a module's ring or disc test succeeded, grouped into one cluster
// per target: the aim finding of the air-pistol module and the card search of the air-rifle
// module group them the same way.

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

// The clusters, in the order they were started; Liste is TListOfPoints or a cluster type
// derived from it that carries more of its target.
template <class Liste = TListOfPoints> class TPunktgruppen {
public:
    // Puts p into the cluster findnearest(p, bound) names, or into a new cluster at the end;
    // true when it started a new cluster.
    bool add(TMyPoint p, double bound)
    {
        const int i = findnearest(p, bound);
        if (i >= 0) {
            m_lists[std::size_t(i)].add(p);
            return false;
        }
        m_lists.emplace_back().add(p);
        return true;
    }
    // The index of the first cluster, in list order, that has a member (in member order)
    // nearer than bound, and bound lowered to that distance; −1 when there is none.
    int findnearest(TMyPoint p, double& bound) const
    {
        for (std::size_t i = 0; i < m_lists.size(); ++i) {
            const Liste& list = m_lists[i];
            for (int k = 0; k < list.count(); ++k) {
                const double d = p.distance(list.items(k));
                if (d < bound) {
                    bound = d;
                    return int(i);
                }
            }
        }
        return -1;
    }
    int count() const { return int(m_lists.size()); }
    Liste& items(int i) { return m_lists.at(std::size_t(i)); }
    const Liste& items(int i) const { return m_lists.at(std::size_t(i)); }
    void clear() { m_lists.clear(); }

protected:
    std::vector<Liste> m_lists;
};

} // namespace riq
