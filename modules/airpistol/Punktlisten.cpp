/*
 * Summarises the chord list of the centre search: a mean of the chord midpoints that drops
 * outlying chords one at a time (shrinking the list), and the widest chord.
 */
#include "Punktlisten.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace riq::lp {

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
        // Example: midpoints 100, 101, 110 give mean 103.67; 110 lies 6.33 away and is erased;
        // then 100 and 101 give 100.5, both within 3, so 100.5 is returned.
        if (groessterAbstand < 3)
            return m;
        m_aList.erase(m_aList.begin() + std::ptrdiff_t(weitester));
    }
    return 0;
}

int32_t TCenterpointList::durchmesser() const
{
    // Starting at −1 marks an empty list.
    int32_t d = -1;
    for (const TCenterpoint& c : m_aList)
        d = std::max(d, std::abs(c.xr - c.xl));
    return d;
}

} // namespace riq::lp
