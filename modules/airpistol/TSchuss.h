#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "TPoint.h"
#include "TSchwarzSicht.h"

#include <array>
#include <vector>

namespace riq::lp {

// The test template of one pellet hole: three rings of 64 points around a candidate centre,
// the outer one (a2tp, 1.1 r) on paper, the middle (a1tp, 0.9 r) and the inner one (itp,
// 0.45 r) in the hole. Small-bore cards use 1.3 r, 0.7 r and 0.7 r / 3.
//
// Ring points that fall outside the picture count as paper (white).

// Error counts of a candidate centre: e0 ring points missing paper around, e1 and e2 ring
// points missing hole inside.
struct TFehler {
    int e0 = 0;
    int e1 = 0;
    int e2 = 0;
};

// A candidate centre of one hole and its error sum.
struct TschussPoint {
    TPoint point;
    int afc = 0;
};

class Tschussliste {
public:
    void add(TPoint p, int afc) { m_items.push_back({ p, afc }); }
    int count() const { return int(m_items.size()); }
    // The rounded mean (halves to even) of all candidates whose error sum is at most j, for
    // the smallest j = 20, 21, … that has any; so the candidates with sums up to 20, or the
    // single best one. Leaves res unchanged for an empty list.
    void best(TPoint& res) const;

private:
    std::vector<TschussPoint> m_items;
};

// Counts of exactly black pixels over a rectangle of a picture, from a summed-area table, for
// the many square tests of one window. Pixels outside the picture are not black.
class TSchwarzSummen {
public:
    // The table over [x0, x1) × [y0, y1).
    TSchwarzSummen(const Bitmap32& P, int x0, int y0, int x1, int y1);
    // Black pixels in the square [xa, xb] × [ya, yb] (inclusive), which must lie within the
    // rectangle of the table.
    int anzahl(int xa, int ya, int xb, int yb) const;

private:
    int& at(int u, int v) { return m_summe[std::size_t(v) * std::size_t(m_w + 1) + std::size_t(u)]; }
    int at(int u, int v) const { return m_summe[std::size_t(v) * std::size_t(m_w + 1) + std::size_t(u)]; }

    int m_x0, m_y0, m_w, m_h;
    std::vector<int> m_summe;
};

// True when all 121 pixels of the 11 × 11 square around (x, y) are exactly black.
bool Treffermoeglich(int x, int y, const Bitmap32& P);
// The overlapping-hit variant: more than AOISchwarzMehrAls of the (2c + 1)² pixels around
// (x, y) exactly black, c being const_5 of the scale.
inline constexpr int AOISchwarzMehrAls = 109;
bool TreffermoeglichAOI(int x, int y, const Bitmap32& P, int c);

class TSchuss {
public:
    static constexpr int Punkte = 64;

    // The rings for a pellet of d pixels; the settings choose the small-bore radii (typ 5) and
    // the module's TestTrefferInnen.
    TSchuss(int d, const tAuswertungsDaten& settings);

    int adurchmesser() const { return m_adurchmesser; }
    // The ring points centred at (x, y): shifted by (x − r, y − r), each coordinate raised to
    // at least 0.
    std::array<TPoint, Punkte> a1tp(int x, int y) const { return movecheckkarray(m_a1tp, x, y); }
    std::array<TPoint, Punkte> a2tp(int x, int y) const { return movecheckkarray(m_a2tp, x, y); }
    std::array<TPoint, Punkte> itp(int x, int y) const { return movecheckkarray(m_itp, x, y); }

    // A clean single hole around (x, y): at most 10 points of a2tp not white and at most 15
    // points of itp not black.
    bool IsEinzelschuss(int x, int y, const Bitmap32& P) const;
    // The error counts at (x, y). A ring point i whose a2tp index y × width + x lies beyond
    // (width − 1) × (height − 1) is left out.
    TFehler getfehler(int x, int y, const Bitmap32& P) const;
    // The centre of the hole at (x, y) of the search copy K: every pixel of the d × d square
    // around it that could be a hole centre (in K) and is still black in the view V is scored
    // and marked in V by its errors; res becomes the best of the candidates found in scan
    // order (see Tschussliste::best), (10000, 10000) when none, and stays as it was when
    // K(x, y) is not black.
    void findbestSingleshot(int x, int y, TPoint& res, Bitmap32& V, const Bitmap32& K) const;
    // The same with a view that only knows which pixels are still black.
    void findbestSingleshot(int x, int y, TPoint& res, TSchwarzSicht& V, const Bitmap32& K) const;
    // Paints the hole at (x, y) out of K: the a2tp disc red, then a1tp green, then itp blue,
    // anti-aliased.
    void schussabkleben(TPoint p, Bitmap32& K) const;

private:
    template <class Sicht> void findbest(int x, int y, TPoint& res, Sicht& V, const Bitmap32& K) const;

    using Ring = std::array<TPoint, Punkte>;
    std::array<TPoint, Punkte> movecheckkarray(const Ring& ring, int x, int y) const;
    // The ring points as index steps from the centre in a picture `width` wide.
    struct Versaetze {
        int width = -1;
        std::array<std::ptrdiff_t, Punkte> a1 {}, a2 {}, in {};
    };
    const Versaetze& versaetze(int width) const;

    int m_adurchmesser = 0;
    int m_r = 0;
    Ring m_a1tp {};
    Ring m_a2tp {};
    Ring m_itp {};
    int m_rand = 0; // how far a ring point can lie from the centre in x or y
    mutable Versaetze m_versaetze; // for the width last asked for
};

} // namespace riq::lp
