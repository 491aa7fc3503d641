#include "Punktgruppen.h"

#include <cmath>

namespace riq {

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
    return { int(std::nearbyint(sx / n)), int(std::nearbyint(sy / n)) };
}

} // namespace riq
