/*
 * Finds and removes pellet holes on a two-colour picture with a template of three point rings.
 * getfehler counts the ring points that miss paper outside or hole inside. findbest scores every
 * possible centre in a window and hands the improving candidates to Tschussliste, which averages
 * the best. schussabkleben paints a found hole over so later searches pass it by. TSchwarzSummen
 * lets findbest test each pixel's 11 × 11 black square from four table reads.
 */
#include "TSchuss.h"

#include "Bildvorbereitung.h"
#include "ModulGlobals.h"
#include "Zeichnen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace riq::lp {

namespace {

// Outside the picture there is paper. Ring points are never left of or above the picture.
inline uint32_t punkt(const Bitmap32& P, TPoint p)
{
    // Casting to unsigned turns negative coordinates into huge values, so one comparison per axis
    // rejects both sides.
    return unsigned(p.x) < unsigned(P.width()) && unsigned(p.y) < unsigned(P.height()) ? P.scanLine(p.y)[p.x] : Weiss;
}

} // namespace

TSchwarzSummen::TSchwarzSummen(const Bitmap32& P, int x0, int y0, int x1, int y1)
    : m_x0(x0)
    , m_y0(y0)
    , m_w(std::max(0, x1 - x0))
    , m_h(std::max(0, y1 - y0))
    , m_summe(std::size_t(m_w + 1) * std::size_t(m_h + 1))
{
    for (int v = 0; v < m_h; ++v) {
        const int y = m_y0 + v;
        const bool zeileDrin = unsigned(y) < unsigned(P.height());
        const uint32_t* row = zeileDrin ? P.scanLine(y) : nullptr;
        int zeile = 0;
        for (int u = 0; u < m_w; ++u) {
            const int x = m_x0 + u;
            zeile += zeileDrin && unsigned(x) < unsigned(P.width()) && row[x] == Schwarz;
            // Each entry is the entry above plus the black count of this row up to u. Row 0 and
            // column 0 stay at the vector's zeros, so anzahl may subtract them.
            at(u + 1, v + 1) = at(u + 1, v) + zeile;
        }
    }
}

int TSchwarzSummen::anzahl(int xa, int ya, int xb, int yb) const
{
    // The +1 makes the square inclusive: [x0, x0 + 10] reads columns 0 and 11 of the table.
    const int u0 = xa - m_x0, v0 = ya - m_y0, u1 = xb - m_x0 + 1, v1 = yb - m_y0 + 1;
    return at(u1, v1) - at(u0, v1) - at(u1, v0) + at(u0, v0);
}

void Tschussliste::best(TPoint& res) const
{
    if (m_items.empty())
        return;
    int kleinste = m_items.front().afc;
    for (const TschussPoint& c : m_items)
        kleinste = std::min(kleinste, c.afc);
    // With a smallest sum of 7 every candidate up to 20 is averaged; with 25, only those at 25. n
    // is at least 1 because the smallest one always qualifies.
    const int j = std::max(20, kleinste);
    double sx = 0, sy = 0;
    int n = 0;
    for (const TschussPoint& c : m_items)
        if (c.afc <= j) {
            sx += c.point.x;
            sy += c.point.y;
            ++n;
        }
    res = { int(std::nearbyint(sx / n)), int(std::nearbyint(sy / n)) };
}

bool Treffermoeglich(int x, int y, const Bitmap32& P)
{
    // A pixel outside the picture is not black, so the square must lie inside.
    if (x - 5 < 0 || y - 5 < 0 || x + 5 >= P.width() || y + 5 >= P.height())
        return false;
    for (int j = y - 5; j <= y + 5; ++j) {
        const uint32_t* row = P.scanLine(j);
        for (int i = x - 5; i <= x + 5; ++i)
            if (row[i] != Schwarz)
                return false;
    }
    return true;
}

bool TreffermoeglichAOI(int x, int y, const Bitmap32& P, int c)
{
    int schwarz = 0;
    for (int j = y - c; j <= y + c; ++j) {
        // Only pixels inside the picture are counted. Near the edge fewer than (2c + 1)² can be
        // black, so a square there must still exceed AOISchwarzMehrAls.
        if (j < 0 || j >= P.height())
            continue;
        const uint32_t* row = P.scanLine(j);
        for (int i = std::max(x - c, 0); i <= x + c && i < P.width(); ++i)
            schwarz += row[i] == Schwarz;
    }
    return schwarz > AOISchwarzMehrAls;
}

TSchuss::TSchuss(int d, const tAuswertungsDaten& settings)
    : m_adurchmesser(d)
    , m_r(d / 2)
{
    const double r = m_r;
    // For d = 40 (r = 20) the rings lie at 18, 22 and 9 pixels.
    double ra1 = 0.9 * r, ra2 = 1.1 * r, ri = 0.45 * r;
    if (settings.Typ == stKK) {
        ra1 = TrefferSucheParameter.TestTrefferInnen / 100.0 * r;
        ra2 = 1.3 * r;
        ri = ra1 / 3;
    }
    for (int i = 0; i < Punkte; ++i) {
        const double theta = i * 2 * std::numbers::pi / Punkte;
        const double s = std::sin(theta), c = std::cos(theta);
        auto ring = [&](double rho) {
            // The rings are stored around (r, r), the template's own centre; point 0 lies straight
            // below it.
            return TPoint { int(std::nearbyint(r + s * rho)), int(std::nearbyint(r + c * rho)) };
        };
        m_a1tp[std::size_t(i)] = ring(ra1);
        m_a2tp[std::size_t(i)] = ring(ra2);
        m_itp[std::size_t(i)] = ring(ri);
    }
    // m_rand is the largest offset of any ring point from the centre; getfehler uses it to decide
    // whether the fast path stays inside the picture.
    for (const Ring* ring : { &m_a1tp, &m_a2tp, &m_itp })
        for (TPoint p : *ring)
            m_rand = std::max({ m_rand, std::abs(p.x - m_r), std::abs(p.y - m_r) });
}

const TSchuss::Versaetze& TSchuss::versaetze(int width) const
{
    // The steps are recomputed only when the width changes; m_versaetze is mutable so a const
    // TSchuss can keep them.
    if (m_versaetze.width != width) {
        m_versaetze.width = width;
        for (std::size_t i = 0; i < Punkte; ++i) {
            // Offset dy × width + dx reads the same pixel as (x + dx, y + dy) when that pixel lies
            // inside the picture.
            auto versatz = [&](TPoint p) { return std::ptrdiff_t(p.y - m_r) * width + (p.x - m_r); };
            m_versaetze.a1[i] = versatz(m_a1tp[i]);
            m_versaetze.a2[i] = versatz(m_a2tp[i]);
            m_versaetze.in[i] = versatz(m_itp[i]);
        }
    }
    return m_versaetze;
}

std::array<TPoint, TSchuss::Punkte> TSchuss::movecheckkarray(const Ring& ring, int x, int y) const
{
    Ring moved;
    for (std::size_t i = 0; i < ring.size(); ++i)
        moved[i] = { std::max(0, ring[i].x + x - m_r), std::max(0, ring[i].y + y - m_r) };
    return moved;
}

bool TSchuss::IsEinzelschuss(int x, int y, const Bitmap32& P) const
{
    int nichtWeiss = 0;
    for (TPoint p : a2tp(x, y))
        if (punkt(P, p) != Weiss && ++nichtWeiss > 10)
            return false;
    int nichtSchwarz = 0;
    for (TPoint p : itp(x, y))
        if (punkt(P, p) != Schwarz && ++nichtSchwarz > 15)
            return false;
    return true;
}

TFehler TSchuss::getfehler(int x, int y, const Bitmap32& P) const
{
    const int W = P.width(), H = P.height();
    const int64_t grenze = int64_t(W - 1) * (H - 1);
    // Away from the edges no point is raised to 0, none lies outside and none is left out:
    // the rings are read through fixed index steps.
    if (x - m_rand >= 0 && y - m_rand >= 0 && x + m_rand < W && y + m_rand < H
        && int64_t(y + m_rand) * W + x + m_rand <= grenze) {
        const Versaetze& v = versaetze(W);
        const uint32_t* mitte = P.bits() + std::ptrdiff_t(y) * W + x;
        TFehler e;
        for (std::size_t i = 0; i < Punkte; ++i) {
            e.e0 += mitte[v.a2[i]] != Weiss;
            e.e1 += mitte[v.a1[i]] != Schwarz;
            e.e2 += mitte[v.in[i]] != Schwarz;
        }
        return e;
    }
    const Ring a2 = a2tp(x, y), a1 = a1tp(x, y), in = itp(x, y);
    TFehler e;
    for (std::size_t i = 0; i < a2.size(); ++i) {
        // The skip tests only a2's index but drops point i of all three rings.
        if (int64_t(a2[i].y) * W + a2[i].x > grenze)
            continue;
        e.e0 += punkt(P, a2[i]) != Weiss;
        e.e1 += punkt(P, a1[i]) != Schwarz;
        e.e2 += punkt(P, in[i]) != Schwarz;
    }
    return e;
}

void TSchuss::findbestSingleshot(int x, int y, TPoint& res, Bitmap32& V, const Bitmap32& K) const
{
    findbest(x, y, res, V, K);
}

void TSchuss::findbestSingleshot(int x, int y, TPoint& res, TSchwarzSicht& V, const Bitmap32& K) const
{
    findbest(x, y, res, V, K);
}

template <class Sicht> void TSchuss::findbest(int x, int y, TPoint& res, Sicht& V, const Bitmap32& K) const
{
    if (K.pixel(x, y, Weiss) != Schwarz)
        return;
    res = { 10000, 10000 };
    int best = 1000;
    Tschussliste kandidaten;
    const int r = m_adurchmesser / 2;
    // Treffermoeglich for every pixel of the window from one table of black counts.
    const TSchwarzSummen summen(K, x - r - 5, y - r - 5, x + r + 5, y + r + 5);
    auto moeglich = [&](int j, int i) {
        return j - 5 >= 0 && i - 5 >= 0 && j + 5 < K.width() && i + 5 < K.height()
            && summen.anzahl(j - 5, i - 5, j + 5, i + 5) == 121;
    };
    for (int i = y - r; i < y + r; ++i) {
        for (int j = x - r; j < x + r; ++j) {
            if (!moeglich(j, i) || V.pixel(j, i, Weiss) != Schwarz)
                continue;
            const TFehler e = getfehler(j, i, K);
            // A pixel is passed over only when all three counts exceed 30.
            if (e.e0 > 30 && e.e1 > 30 && e.e2 > 30)
                continue;
            // The scored pixel shows its errors and is never scored again.
            const uint32_t rot = uint32_t(std::min(255, 4 * e.e0));
            const uint32_t gruen = uint32_t(std::min(255, 4 * e.e2));
            const uint32_t blau = uint32_t(std::min(255, 4 * e.e1));
            V.setPixel(j, i, 0xFF000000u | rot << 16 | gruen << 8 | blau);
            const int t = e.e0 + e.e1 + e.e2;
            // Only strict improvements are added, so the list holds falling sums in scan order.
            if (t < best) {
                kandidaten.add({ j, i }, t);
                res = { j, i };
                best = t;
            }
        }
    }
    kandidaten.best(res);
}

void TSchuss::schussabkleben(TPoint p, Bitmap32& K) const
{
    auto polygon = [](const Ring& ring) {
        std::vector<FloatPoint> v;
        v.reserve(ring.size());
        for (TPoint q : ring)
            v.push_back({ q.x + 0.5, q.y + 0.5 });
        return v;
    };
    // The outer disc is painted first and the smaller ones over it, leaving three concentric
    // bands.
    fillPolygonAA(K, polygon(a2tp(p.x, p.y)), 0xFFFF0000u);
    fillPolygonAA(K, polygon(a1tp(p.x, p.y)), 0xFF008000u);
    fillPolygonAA(K, polygon(itp(p.x, p.y)), 0xFF0000FFu);
}

} // namespace riq::lp
