#include "Streifenpunkte.h"

#include "PlattformQuickSort.h"

#include <cstdlib>

namespace riq::lg {

namespace {

// Cards of one row lie less than this apart in y: the card search radius R.
constexpr int Zeilenabstand = 160;

} // namespace

int Zeilenvergleich(TPoint a, TPoint b)
{
    if (std::abs(a.y - b.y) >= Zeilenabstand)
        return a.y < b.y ? -1 : 1;
    return a.x < b.x ? -1 : a.x > b.x ? 1 : 0;
}

void TListOfListOfPoints::Sort()
{
    PlattformQuickSort(
        m_lists, [](const TListOfPoints& l) { return l.Average(); }, Zeilenvergleich);
}

} // namespace riq::lg
