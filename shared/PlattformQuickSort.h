#pragma once

#include <utility>
#include <vector>

namespace riq {

// The list quicksort of the platform the evaluation modules were designed on, step for step:
// the pivot is the key of the middle element, taken once per partition (swaps do not change
// it), and equal elements may change places. The modules order hits and cards exactly as that
// sort did, which decides which of two equal hits is dropped and which card comes first.
// vergleich(a, b) is negative when a comes first and positive when b does. The pivot itself
// stops both scans; the bounds only keep a comparison that is not transitive (rows of cards
// overlapping in a chain) inside the list.
template <class T, class Schluessel, class Vergleich>
void PlattformQuickSort(std::vector<T>& liste, int L, int R, Schluessel schluessel, Vergleich vergleich)
{
    int I = 0;
    do {
        I = L;
        int J = R;
        const auto P = schluessel(liste[std::size_t((L + R) / 2)]);
        do {
            while (I < R && vergleich(schluessel(liste[std::size_t(I)]), P) < 0)
                ++I;
            while (J > L && vergleich(schluessel(liste[std::size_t(J)]), P) > 0)
                --J;
            if (I <= J) {
                std::swap(liste[std::size_t(I)], liste[std::size_t(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            PlattformQuickSort(liste, L, J, schluessel, vergleich);
        L = I;
    } while (I < R);
}

// The whole list.
template <class T, class Schluessel, class Vergleich>
void PlattformQuickSort(std::vector<T>& liste, Schluessel schluessel, Vergleich vergleich)
{
    if (liste.size() > 1)
        PlattformQuickSort(liste, 0, int(liste.size()) - 1, schluessel, vergleich);
}

} // namespace riq
