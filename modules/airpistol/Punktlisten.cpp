#include "Punktlisten.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace riq {

double TCenterpointList::xdurchschnitt()
{
    while (!m_aList.empty()) {
        double sum = 0;
        for (const TCenterpoint& c : m_aList)
            sum += (c.xl + c.xr) / 2.0;
        const double m = sum / double(m_aList.size());
        std::size_t weitester = 0;
        double groessterAbstand = -1;
        for (std::size_t i = 0; i < m_aList.size(); ++i) {
            const double d = std::fabs((m_aList[i].xl + m_aList[i].xr) / 2.0 - m);
            if (d > groessterAbstand) {
                groessterAbstand = d;
                weitester = i;
            }
        }
        if (groessterAbstand < 3)
            return m;
        m_aList.erase(m_aList.begin() + std::ptrdiff_t(weitester));
    }
    return 0;
}

int32_t TCenterpointList::durchmesser() const
{
    int32_t d = -1;
    for (const TCenterpoint& c : m_aList)
        d = std::max(d, std::abs(c.xr - c.xl));
    return d;
}

double TMyPoint::distance(const TMyPoint& other) const
{
    const double dx = x - other.x, dy = y - other.y;
    return std::sqrt(dx * dx + dy * dy);
}

TPoint TListOfPoints::Average() const
{
    if (m_items.empty())
        return {};
    double sx = 0, sy = 0;
    for (const TMyPoint& p : m_items) {
        sx += p.x;
        sy += p.y;
    }
    const double n = double(m_items.size());
    return {int(std::nearbyint(sx / n)), int(std::nearbyint(sy / n))};
}

void TListOfListOfPoints::add(TMyPoint p, double bound)
{
    const int i = findnearest(p, bound);
    if (i >= 0)
        m_lists[std::size_t(i)].add(p);
    else {
        m_lists.emplace_back();
        m_lists.back().add(p);
    }
}

int TListOfListOfPoints::findnearest(TMyPoint p, double& bound) const
{
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        const TListOfPoints& list = m_lists[i];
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

} // namespace riq
