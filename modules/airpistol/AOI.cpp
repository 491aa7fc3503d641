/*
 * Marks candidate pixels in an AOI picture and groups them into clusters, counting each cluster as
 * a hit. filllistoflists writes a mark into fBM for each pixel whose fit test passes and resets
 * the candidate cache. The first searchtreffer after it reads those marks into m_kandidaten, and
 * every later call reuses them. Each Tnearestlist keeps its members together with a bounding box
 * and a 32-pixel cell index, and uses them to answer nearest-member queries. Tlistoflists owns the
 * clusters and picks the nearest one, and TAOIList adds up the hit counts of its AOIs.
 */
#include "AOI.h"

#include "ModulGlobals.h"
#include "TSchuss.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace riq::lp {

namespace {
// A member farther than this (squared) is never "the nearest point" of a cluster.
constexpr int NaechsterPunktGrenze = 1000;
// Start value of the smallest distance in the cluster search.
constexpr int KleinsterStart = 10000;
// Side of the index cells; at least √1000.
constexpr int Zelle = 32;
// Below this many members a list is searched from end to end.
constexpr std::size_t Direkt = 48;

// Rounds toward minus infinity, so negative coordinates also get cells 32 wide: 31 → 0, −1 → −1,
// −32 → −1, −33 → −2.
int zellIndex(int v)
{
    return v >= 0 ? v / Zelle : -((-v + Zelle - 1) / Zelle);
}

// cy goes in as unsigned so that a negative value is not sign-extended over cx's high bits: (1,
// −1) gives 0x1_FFFFFFFF.
int64_t zellSchluessel(int cx, int cy)
{
    return (int64_t(cx) << 32) ^ int64_t(uint32_t(cy));
}

int quadrat(int a)
{
    return a * a;
}
} // namespace

TPoint hitpointtopoint(const THitPoint& h)
{
    return { h.x, h.y };
}

// The first member starts the bounding box. The cell entry takes the member's future index (the
// current size) before the push.
void Tnearestlist::anhaengen(const TcheckPoint& c)
{
    if (m_FItems.empty()) {
        m_minX = m_maxX = c.point.x;
        m_minY = m_maxY = c.point.y;
    } else {
        m_minX = std::min(m_minX, c.point.x);
        m_maxX = std::max(m_maxX, c.point.x);
        m_minY = std::min(m_minY, c.point.y);
        m_maxY = std::max(m_maxY, c.point.y);
    }
    m_zellen[zellSchluessel(zellIndex(c.point.x), zellIndex(c.point.y))].push_back(int(m_FItems.size()));
    m_FItems.push_back(c);
}

// The farther edge on each axis: with x = 0 and the box spanning x 10…50, the x term is 50² =
// 2500.
int Tnearestlist::boxFern(int x, int y) const
{
    return quadrat(std::max(std::abs(x - m_minX), std::abs(x - m_maxX)))
        + quadrat(std::max(std::abs(y - m_minY), std::abs(y - m_maxY)));
}

// 0 on an axis where x or y lies within the box, so a point inside the box gives 0.
int Tnearestlist::boxNah(int x, int y) const
{
    const int dx = x < m_minX ? m_minX - x : (x > m_maxX ? x - m_maxX : 0);
    const int dy = y < m_minY ? m_minY - y : (y > m_maxY ? y - m_maxY : 0);
    return dx * dx + dy * dy;
}

void Tnearestlist::add(TPoint p, int errorcnt, int span)
{
    Tnearestlist* h = m_owner->getneareslist(p.x, p.y, span, this);
    if (h) {
        // Grid points are visited once each, so no member can already be in the other cluster.
        for (const TcheckPoint& c : m_FItems)
            h->anhaengen(c);
        // The cell index is cleared together with the items so that it holds no indices into the
        // emptied vector. The stale box does not matter, since anhaengen restarts it on an empty
        // list.
        m_FItems.clear();
        m_zellen.clear();
        return;
    }
    anhaengen({ p, errorcnt });
}

std::optional<int> Tnearestlist::getnearestpoint(int x, int y) const
{
    std::optional<int> result;
    // If even the box is 1000 or more away, no member can fall below the bound.
    if (m_FItems.empty() || boxNah(x, y) >= NaechsterPunktGrenze)
        return result;
    int kleinste = NaechsterPunktGrenze;
    // A strict < keeps the first of several equal members.
    if (m_FItems.size() <= Direkt) {
        for (std::size_t i = 0; i < m_FItems.size(); ++i) {
            const int d = m_FItems[i].abstand(x, y);
            if (d < kleinste) {
                kleinste = d;
                result = int(i);
            }
        }
        return result;
    }
    // The same answer from the nine cells around (x, y): the nearest member, the first of
    // equals by its place in the list.
    const int cx = zellIndex(x), cy = zellIndex(y);
    for (int zy = cy - 1; zy <= cy + 1; ++zy)
        for (int zx = cx - 1; zx <= cx + 1; ++zx) {
            const auto zelle = m_zellen.find(zellSchluessel(zx, zy));
            if (zelle == m_zellen.end())
                continue;
            for (int i : zelle->second) {
                const int d = m_FItems[std::size_t(i)].abstand(x, y);
                // Cells are visited out of list order, so on a tie the lower index wins, which
                // matches the linear scan.
                if (d < kleinste || (d == kleinste && result && i < *result)) {
                    kleinste = d;
                    result = i;
                }
            }
        }
    return result;
}

std::optional<int> Tnearestlist::getfarpoint(int x, int y) const
{
    std::optional<int> result;
    // Starting at −1 lets any member, even at distance 0, be taken; an empty cluster gives none.
    int groesste = -1;
    for (std::size_t i = 0; i < m_FItems.size(); ++i) {
        const int d = m_FItems[i].abstand(x, y);
        if (d > groesste) {
            groesste = d;
            result = int(i);
        }
    }
    return result;
}

// Sums run in 64 bits, and the division truncates toward zero: x values 1 and 2 give 1, −1 and −2
// give −1.
THitPoint Tnearestlist::Averagepoint() const
{
    if (m_FItems.empty())
        return {};
    int64_t sx = 0, sy = 0, se = 0;
    for (const TcheckPoint& c : m_FItems) {
        sx += c.point.x;
        sy += c.point.y;
        se += c.errorcnt;
    }
    const int64_t n = int64_t(m_FItems.size());
    return { int(sx / n), int(sy / n), int(se / n) };
}

// The result combines two minima and need not be a member itself.
TPoint Tnearestlist::linksoben() const
{
    if (m_FItems.empty())
        throw std::runtime_error("kein linksobenpunkt definiert");
    TPoint p = m_FItems.front().point;
    for (const TcheckPoint& c : m_FItems) {
        p.x = std::min(p.x, c.point.x);
        p.y = std::min(p.y, c.point.y);
    }
    return p;
}

// Calls linksoben twice, so it throws on an empty cluster; members from x 3 to 10 give 7, not 8.
int Tnearestlist::width() const
{
    int maxX = linksoben().x;
    for (const TcheckPoint& c : m_FItems)
        maxX = std::max(maxX, c.point.x);
    return maxX - linksoben().x;
}

int Tnearestlist::height() const
{
    int maxY = linksoben().y;
    for (const TcheckPoint& c : m_FItems)
        maxY = std::max(maxY, c.point.y);
    return maxY - linksoben().y;
}

// The owner keeps the cluster; the pointer lasts until deleteList or clear.
Tnearestlist* Tlistoflists::createnewlist()
{
    m_lists.push_back(std::make_unique<Tnearestlist>(*this));
    return m_lists.back().get();
}

// A pointer the owner does not hold removes nothing.
void Tlistoflists::deleteList(const Tnearestlist* list)
{
    std::erase_if(m_lists, [&](const std::unique_ptr<Tnearestlist>& l) { return l.get() == list; });
}

Tnearestlist* Tlistoflists::naechste(int x, int y, int span, const Tnearestlist* except, bool aoi)
{
    Tnearestlist* result = nullptr;
    int kleinste = KleinsterStart;
    for (const auto& list : m_lists) {
        if (list.get() == except)
            continue;
        const std::optional<int> p = list->getnearestpoint(x, y);
        if (!p)
            continue;
        // p is set only for a non-empty cluster, so the index is valid here and in the getfarpoint
        // calls below.
        const int d = list->m_FItems[std::size_t(*p)].abstand(x, y);
        // On equal distances the cluster earlier in the list keeps its place.
        if (d >= kleinste)
            continue;
        // The box corner is an upper bound of the farthest member, so getfarpoint only runs when
        // the box alone cannot show the cluster fits within span.
        if (aoi && list->boxFern(x, y) >= span
            && !(list->m_FItems[std::size_t(*list->getfarpoint(x, y))].abstand(x, y) < span))
            continue;
        kleinste = d;
        // kleinste falls even above the join distance; only a cluster below it can become the
        // result.
        if (d < m_join2)
            result = list.get();
    }
    // A cluster whose farthest member lies exactly span away is kept here; clusters chosen by the
    // AOI search already passed the stricter test.
    if (result && span > 0 && result->boxFern(x, y) > span
        && result->m_FItems[std::size_t(*result->getfarpoint(x, y))].abstand(x, y) > span)
        result = nullptr;
    return result;
}

Tnearestlist* Tlistoflists::getneareslist(int x, int y, int span, const Tnearestlist* except)
{
    return naechste(x, y, span, except, false);
}

Tnearestlist* Tlistoflists::getnearestAOIlist(int x, int y, int span, const Tnearestlist* except)
{
    return naechste(x, y, span, except, true);
}

void TAOI::filllistoflists(const tAuswertungsDaten& settings, TLaufkontrolle& lauf)
{
    // New marks make the cached candidates stale, so the next searchtreffer gathers them again.
    m_kandidatenGesammelt = false;
    flistoflists = std::make_unique<Tlistoflists>(theScaling.scale(201));
    const TSchuss s(theScaling.scale(45), settings);
    const Bitmap32 C = fBM;
    const int m = theScaling.scale(24);
    const int c = theScaling.const_5();
    // TreffermoeglichAOI for every pixel from one table of black counts.
    const TSchwarzSummen summen(C, -c, -c, C.width() + c, C.height() + c);
    // The scale(24) margin keeps tested centres away from the AOI border.
    for (int i = m; i < C.height() - m; ++i) {
        lauf.CheckForTimeout();
        for (int j = m; j < C.width() - m; ++j) {
            // The black count is a cheap test, and only pixels with enough black pay for
            // getfehler.
            if (summen.anzahl(j - c, i - c, j + c, i + c) <= AOISchwarzMehrAls)
                continue;
            const TFehler e = s.getfehler(j, i, C);
            // The doubled errors go into red, green and blue under alpha 0x80: e0 = 5, e1 = 30, e2
            // = 12 give 0x800A183C.
            if (e.e0 <= 20 || e.e1 <= 20 || e.e2 <= 20)
                fBM.scanLine(i)[j]
                    = 0x80000000u | uint32_t(2 * e.e0) << 16 | uint32_t(2 * e.e2) << 8 | uint32_t(2 * e.e1);
        }
    }
}

void TAOI::searchtreffer(int threshold, TLaufkontrolle& lauf)
{
    // Covers a search without a preceding filllistoflists.
    if (!flistoflists)
        flistoflists = std::make_unique<Tlistoflists>(theScaling.scale(201));
    flistoflists->clear();
    trefferanzahl = 0;
    const int span = theScaling.scale(400);
    if (!m_kandidatenGesammelt) {
        m_kandidaten.clear();
        for (int i = 0; i < fBM.height(); ++i) {
            const uint32_t* row = fBM.scanLine(i);
            for (int j = 0; j < fBM.width(); ++j) {
                const uint32_t p = row[j];
                // Alpha 128 singles out marks; the error is the sum of the three stored bytes, so
                // 0x800A183C gives 10 + 24 + 60 = 94.
                if ((p >> 24) == 128)
                    m_kandidaten.push_back({ j, i, int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF) });
            }
        }
        m_kandidatenGesammelt = true;
    }
    for (const Kandidat& k : m_kandidaten) {
        lauf.CheckForTimeout();
        // A candidate whose error equals the threshold is left out.
        if (k.fehler >= threshold)
            continue;
        // Candidates come in scan order; each joins the nearest cluster within join distance and
        // span, or starts a new one.
        Tnearestlist* g = flistoflists->getnearestAOIlist(k.x, k.y, span, nullptr);
        if (!g)
            g = flistoflists->createnewlist();
        g->addAOIPoint({ k.x, k.y }, k.fehler);
    }
    // Clusters here only grow by addAOIPoint and none is emptied, so the list count equals the
    // number of clusters.
    trefferanzahl = flistoflists->count();
}

TAOI& TAOIList::add(std::unique_ptr<TAOI> aoi)
{
    m_items.push_back(std::move(aoi));
    return *m_items.back();
}

int TAOIList::trefferanzahl() const
{
    int sum = 0;
    for (const auto& a : m_items)
        sum += a->trefferanzahl;
    return sum;
}

} // namespace riq::lp
