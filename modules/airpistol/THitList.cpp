/*
 * Orders the hit list by error count and drops hits lying farther than a given radius from the
 * centre; both work in place on the THitList passed in.
 */
#include "THitList.h"

#include "AppLog.h"
#include "NumberText.h"
#include "PlattformQuickSort.h"

#include <cmath>

namespace riq::lp {

void THitList::sort()
{
    PlattformQuickSort(
        m_items, [](const THit& h) { return h.errorcnt; }, [](int a, int b) { return a < b ? -1
                                                                                  : a > b  ? 1
                                                                                           : 0; });
}

int ferneTrefferVerwerfen(THitList& hits, TPoint cp, double maxr)
{
    int verworfen = 0;
    // Walking from the last index down keeps the indices of the hits still to be checked valid
    // after deleteItem shifts later hits down.
    for (int i = hits.count() - 1; i >= 0; --i) {
        const THit& h = hits.items(i);
        const float dx = float(h.x - cp.x), dy = float(h.y - cp.y);
        const float q = dx * dx + dy * dy;
        // A hit exactly on cp (q = 0) is never dropped; dx = 30, dy = 40 gives 50, dropped for
        // maxr 49.9 and kept for maxr 50.
        if (q > 0 && std::sqrt(double(q)) > maxr) {
            Logamsg("verwerfe Treffer " + std::to_string(i) + " da r > " + FloatToStr(maxr));
            hits.deleteItem(i);
            ++verworfen;
        }
    }
    return verworfen;
}

} // namespace riq::lp
