#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "TLaufkontrolle.h"
#include "TPoint.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace riq::lp {

// Clusters of points and the areas of interest (AOIs) of the overlapping-hit search. All
// distances here are squared, in pixels².

struct TcheckPoint {
    TPoint point;
    int errorcnt = 0;
    int abstand(int x, int y) const
    {
        const int dx = x - point.x, dy = y - point.y;
        return dx * dx + dy * dy;
    }
};

// The mean of a cluster: coordinates and error count, each by integer division.
struct THitPoint {
    int x = 0;
    int y = 0;
    int errorcnt = 0;
};

TPoint hitpointtopoint(const THitPoint& h);

class Tlistoflists;

// One cluster of points, owned by a Tlistoflists.
class Tnearestlist {
public:
    explicit Tnearestlist(Tlistoflists& owner)
        : m_owner(&owner)
    {
    }
    Tnearestlist(const Tnearestlist&) = delete;
    Tnearestlist& operator=(const Tnearestlist&) = delete;

    // Joins this cluster to another one near p: when the owner has another cluster near p
    // (getneareslist with span, this one excepted), all members move there, this cluster is
    // left empty and p is not added; otherwise p is appended.
    void add(TPoint p, int errorcnt, int span);
    // Appends p without any test.
    void addAOIPoint(TPoint p, int errorcnt) { anhaengen({ p, errorcnt }); }

    bool empty() const { return m_FItems.empty(); }
    int count() const { return int(m_FItems.size()); }
    const TcheckPoint& items(int i) const { return m_FItems.at(std::size_t(i)); }

    // The first member with the smallest squared distance below 1000 from (x, y).
    std::optional<int> getnearestpoint(int x, int y) const;
    // The first member with the largest squared distance from (x, y).
    std::optional<int> getfarpoint(int x, int y) const;
    THitPoint Averagepoint() const;
    // (minimum x, minimum y) of the members; throws "kein linksobenpunkt definiert" when empty.
    TPoint linksoben() const;
    int width() const;
    int height() const;

    // Squared distances from (x, y) to the farthest corner of the members' bounding box (an
    // upper bound of the farthest member) and to the box itself (a lower bound of the nearest).
    int boxFern(int x, int y) const;
    int boxNah(int x, int y) const;

private:
    friend class Tlistoflists;
    void anhaengen(const TcheckPoint& c);

    Tlistoflists* m_owner;
    std::vector<TcheckPoint> m_FItems;
    // Member indices by cell of 32 × 32 pixels: a member nearer than the bound of 1000 (31.6
    // pixels) lies in one of the nine cells around the asking point. Big clusters (a large
    // black area) would otherwise make every search quadratic.
    std::unordered_map<int64_t, std::vector<int>> m_zellen;
    int m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
};

// The clusters of one search. joinDistance2 is the squared distance below which a point joins
// a cluster (scale(201) pixels²).
class Tlistoflists {
public:
    explicit Tlistoflists(int joinDistance2)
        : m_join2(joinDistance2)
    {
    }

    Tnearestlist* createnewlist();
    void deleteList(const Tnearestlist* list);
    void clear() { m_lists.clear(); }
    int count() const { return int(m_lists.size()); }
    Tnearestlist& items(int i) { return *m_lists.at(std::size_t(i)); }
    const Tnearestlist& items(int i) const { return *m_lists.at(std::size_t(i)); }

    // Over all clusters but except, in order: the one whose nearest member (getnearestpoint) is
    // nearest to (x, y), provided that is nearer than the join distance; none when with span > 0
    // that cluster's farthest member lies more than span away.
    Tnearestlist* getneareslist(int x, int y, int span, const Tnearestlist* except);
    // The same, counting only clusters whose farthest member lies less than span away.
    Tnearestlist* getnearestAOIlist(int x, int y, int span, const Tnearestlist* except);

private:
    Tnearestlist* naechste(int x, int y, int span, const Tnearestlist* except, bool aoi);

    int m_join2;
    std::vector<std::unique_ptr<Tnearestlist>> m_lists;
};

// An area of interest: the pixels of the search copy around a cluster of grid points where
// black was left after the single hits were taped over.
class TAOI {
public:
    TPoint linksoben; // top-left grid point; AOI pixel (u, v) is picture pixel
                      // (linksoben.x − 20 + u, linksoben.y − 20 + v)
    int solltreffer = -1; // nothing reads it
    Bitmap32 fBM;
    std::unique_ptr<Tlistoflists> flistoflists;
    int trefferanzahl = 0;

    // Marks every pixel of fBM that could be the centre of a pellet hole of scale(45) pixels
    // (alpha 128, red 2 e0, green 2 e2, blue 2 e1), leaving an AOI margin of scale(24).
    void filllistoflists(const tAuswertungsDaten& settings, TLaufkontrolle& lauf);
    // Clusters the marked pixels whose error 2 (e0 + e1 + e2) is below threshold;
    // trefferanzahl becomes the number of clusters.
    void searchtreffer(int threshold, TLaufkontrolle& lauf);

private:
    // The marked pixels in scan order with their errors, gathered at the first search: the
    // threshold loop then visits them instead of the whole AOI each time.
    struct Kandidat {
        int x, y, fehler;
    };
    std::vector<Kandidat> m_kandidaten;
    bool m_kandidatenGesammelt = false;
};

class TAOIList {
public:
    TAOI& add(std::unique_ptr<TAOI> aoi);
    void clear() { m_items.clear(); }
    int count() const { return int(m_items.size()); }
    TAOI& items(int i) { return *m_items.at(std::size_t(i)); }
    const TAOI& items(int i) const { return *m_items.at(std::size_t(i)); }
    // The sum over the AOIs.
    int trefferanzahl() const;

private:
    std::vector<std::unique_ptr<TAOI>> m_items;
};

} // namespace riq::lp
