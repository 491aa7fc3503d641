#include "Streifenpunkte.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace riq::lg {

namespace {

// Cards of one row lie less than this apart in y: the card search radius R.
constexpr int Zeilenabstand = 160;

} // namespace

double TMyPoint::distance(const TMyPoint& other) const
{
    const double dx = X - other.X, dy = Y - other.Y;
    return std::sqrt(dx * dx + dy * dy);
}

TPoint TListOfPoints::Average() const
{
    if (m_items.empty())
        return {};
    double sx = 0, sy = 0;
    for (const TMyPoint& p : m_items) {
        sx += p.X;
        sy += p.Y;
    }
    const double n = double(m_items.size());
    return { int(std::nearbyint(sx / n)), int(std::nearbyint(sy / n)) };
}

bool TListOfListOfPoints::add(TMyPoint p, double bound)
{
    const int i = findnearest(p, bound);
    if (i >= 0) {
        m_lists[std::size_t(i)].add(p);
        return false;
    }
    m_lists.emplace_back().add(p);
    return true;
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

int Zeilenvergleich(TPoint a, TPoint b)
{
    if (std::abs(a.y - b.y) >= Zeilenabstand)
        return a.y < b.y ? -1 : 1;
    return a.x < b.x ? -1 : a.x > b.x ? 1 : 0;
}

void TListOfListOfPoints::Sort()
{
    if (m_lists.size() > 1)
        QuickSort(0, count() - 1);
}

void TListOfListOfPoints::QuickSort(int L, int R)
{
    // The pivot is the middle cluster's mean, taken once; swaps do not change it. The pivot
    // itself stops both scans, so they never leave L … R even for a comparison that is not
    // transitive (rows that overlap in a chain); the bounds are kept for plain safety.
    int I = 0;
    do {
        I = L;
        int J = R;
        const TPoint P = m_lists[std::size_t((L + R) / 2)].Average();
        do {
            while (I < R && Zeilenvergleich(m_lists[std::size_t(I)].Average(), P) < 0)
                ++I;
            while (J > L && Zeilenvergleich(m_lists[std::size_t(J)].Average(), P) > 0)
                --J;
            if (I <= J) {
                std::swap(m_lists[std::size_t(I)], m_lists[std::size_t(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            QuickSort(L, J);
        L = I;
    } while (I < R);
}

} // namespace riq::lg
