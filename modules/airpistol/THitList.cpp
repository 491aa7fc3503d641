#include "THitList.h"

#include "AppLog.h"
#include "NumberText.h"

#include <cmath>
#include <utility>

namespace riq {

void THitList::sort()
{
    if (m_items.size() > 1)
        QuickSort(0, count() - 1);
}

void THitList::QuickSort(int L, int R)
{
    // The pivot is the value of the middle element taken once; swaps do not change it.
    int I = 0;
    do {
        I = L;
        int J = R;
        const int pivot = m_items[std::size_t((L + R) / 2)].errorcnt;
        do {
            while (m_items[std::size_t(I)].errorcnt < pivot)
                ++I;
            while (m_items[std::size_t(J)].errorcnt > pivot)
                --J;
            if (I <= J) {
                std::swap(m_items[std::size_t(I)], m_items[std::size_t(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            QuickSort(L, J);
        L = I;
    } while (I < R);
}

int ferneTrefferVerwerfen(THitList& hits, TPoint cp, double maxr)
{
    int verworfen = 0;
    for (int i = hits.count() - 1; i >= 0; --i) {
        const THit& h = hits.items(i);
        const float dx = float(h.x - cp.x), dy = float(h.y - cp.y);
        const float q = dx * dx + dy * dy;
        if (q > 0 && std::sqrt(double(q)) > maxr) {
            Logamsg("verwerfe Treffer " + std::to_string(i) + " da r > " + FloatToStr(maxr));
            hits.deleteItem(i);
            ++verworfen;
        }
    }
    return verworfen;
}

} // namespace riq
