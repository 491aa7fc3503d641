/*
 * Finds hits in a prepared picture in two stages, both on a grid of every fifth pixel kept 20
 * pixels from the edges. The single-hit stage centres each clean single hole with the template,
 * tapes it over in the search copy K and crosses it out in a view. That view may be a full picture
 * or a TSchwarzSicht, and the public overloads of each stage feed one shared template. The black
 * that remains is then clustered into AOIs, each a grey picture holding copies of K around its
 * grid points, with two size bounds that reject pictures holding no card. SecondStep runs last on
 * those AOIs and turns their clusters back into hits in picture coordinates.
 */
#include "Treffersuche.h"

#include "Bildvorbereitung.h"
#include "ModulGlobals.h"
#include "Zeichnen.h"

#include <stdexcept>
#include <string>

namespace riq::lp {

namespace {
constexpr int Rand = 20; // the scans keep this far from every edge
constexpr int Raster = 5; // grid step
// Each AOI picture is enlarged by this on every side, and SecondStep subtracts it again when it
// maps AOI positions back to the picture.
constexpr int AOIFenster = 20; // half-size of the square copied around each grid point
// What the centre search says of a picture without a card; past the bounds of the overlap
// search the picture holds none either.
constexpr const char* KeineScheibe = "Keine Scheibe erkannt !";

// A found hit is crossed out in the view: markpoint's red cross.
void kreuz(TPoint p, Bitmap32& V)
{
    markpoint(p, V);
}

// Draws the same cross as markpoint. Red is not black, so the cross clears these bits and the
// search no longer sees the crossed pixels as black.
void kreuz(TPoint p, TSchwarzSicht& V)
{
    for (int x = p.x - 5; x <= p.x + 5; ++x)
        V.setPixel(x, p.y, 0xFFFF0000u);
    for (int y = p.y - 5; y <= p.y + 5; ++y)
        V.setPixel(p.x, y, 0xFFFF0000u);
}

// Grid example: for K 100 pixels wide, x runs 20, 25, …, 75. K is changed during the scan, so a
// grid point reads the picture as earlier hits left it.
template <class Sicht> void einzeltreffer(Sicht& V, Bitmap32& K, const TSchuss& t, THitList& Hits, TLaufkontrolle& lauf)
{
    for (int y = Rand; y < K.height() - Rand; y += Raster) {
        lauf.CheckForTimeout();
        for (int x = Rand; x < K.width() - Rand; x += Raster) {
            lauf.CheckForTimeout();
            if (!Treffermoeglich(x, y, K) || !t.IsEinzelschuss(x, y, K))
                continue;
            // A res.x still at 10000 or beyond after the call is read as no centre found.
            TPoint res { 10000, 10000 };
            t.findbestSingleshot(x, y, res, V, K);
            if (res.x >= 10000)
                continue;
            // Taped over before the scan moves on. At a 5-pixel step, several grid points fall
            // into one hole, and this keeps the same hole from being taken again.
            t.schussabkleben(res, K);
            // Single hits carry error count 0; only SecondStep's hits carry an error count.
            Hits.add({ res.x, res.y, 0, {} });
            lauf.Info(std::to_string(Hits.count()) + " Treffer gefunden.");
            kreuz(res, V);
        }
    }
}

template <class Sicht>
int aois(Sicht& V, const Bitmap32& K, TAOIList& ListofAOIs, const tAuswertungsDaten& settings, TLaufkontrolle& lauf)
{
    Tlistoflists L(theScaling.scale(201));
    int punkte = 0;
    for (int y = Rand; y < K.height() - Rand; y += Raster) {
        lauf.CheckForTimeout();
        for (int x = Rand; x < K.width() - Rand; x += Raster) {
            lauf.CheckForTimeout();
            if (!Treffermoeglich(x, y, K))
                continue;
            // Counted before any painting or clustering, so the throw comes at the 400001st black
            // grid point, however far the scan has got.
            if (++punkte > MaxAOIRasterpunkte)
                throw std::runtime_error(KeineScheibe);
            V.setPixel(x, y, Gruen);
            Tnearestlist* g = L.getneareslist(x, y, -1, nullptr);
            if (!g)
                g = L.createnewlist();
            g->add({ x, y }, 0, -1);
            // A list that is still empty after the add is dropped, so L holds only filled
            // clusters.
            if (g->empty())
                L.deleteList(g);
        }
    }

    // Few grid points can still span the picture (a long thin line of black): the AOIs are
    // measured before their pictures are made.
    int64_t flaeche = 0;
    // Widths and heights are multiplied in 64 bits. Example: K is 3000 x 3000, so the bound is 2 ×
    // 9000000 = 18000000. One cluster spanning the picture brings 3040 × 3040 = 9241600, and two
    // such clusters exceed the bound.
    for (int i = 0; i < L.count(); ++i) {
        const Tnearestlist& g = L.items(i);
        flaeche += int64_t(g.width() + 2 * AOIFenster) * int64_t(g.height() + 2 * AOIFenster);
    }
    if (flaeche > MaxAOIBildanteil * int64_t(K.width()) * int64_t(K.height()))
        throw std::runtime_error(KeineScheibe);

    for (int i = 0; i < L.count(); ++i) {
        lauf.CheckForTimeout();
        const Tnearestlist& g = L.items(i);
        auto a = std::make_unique<TAOI>();
        a->linksoben = g.linksoben();
        // Pixels of the AOI that no copied window reaches keep the grey background.
        a->fBM.setSize(g.width() + 2 * AOIFenster, g.height() + 2 * AOIFenster, Grau);
        for (int k = 0; k < g.count(); ++k) {
            const TPoint p = g.items(k).point;
            a->fBM.Draw(p.x - a->linksoben.x, p.y - a->linksoben.y,
                PixelRect { p.x - AOIFenster, p.y - AOIFenster, p.x + AOIFenster, p.y + AOIFenster }, K);
        }
        ListofAOIs.add(std::move(a));
    }
    // Candidate centres are marked only after every AOI exists, in a separate pass that checks the
    // timeout for each AOI.
    for (int i = 0; i < ListofAOIs.count(); ++i) {
        lauf.CheckForTimeout();
        ListofAOIs.items(i).filllistoflists(settings, lauf);
    }
    // Equals the number of AOIs added by this call.
    return L.count();
}

} // namespace

void einzeltrefferSuchen(Bitmap32& V, Bitmap32& K, const TSchuss& t, THitList& Hits, TLaufkontrolle& lauf)
{
    einzeltreffer(V, K, t, Hits, lauf);
}

void einzeltrefferSuchen(TSchwarzSicht& V, Bitmap32& K, const TSchuss& t, THitList& Hits, TLaufkontrolle& lauf)
{
    einzeltreffer(V, K, t, Hits, lauf);
}

int aoisSammeln(
    Bitmap32& V, const Bitmap32& K, TAOIList& ListofAOIs, const tAuswertungsDaten& settings, TLaufkontrolle& lauf)
{
    return aois(V, K, ListofAOIs, settings, lauf);
}

int aoisSammeln(
    TSchwarzSicht& V, const Bitmap32& K, TAOIList& ListofAOIs, const tAuswertungsDaten& settings, TLaufkontrolle& lauf)
{
    return aois(V, K, ListofAOIs, settings, lauf);
}

// The count is checked before each pass. If the AOIs already hold `missing` clusters, no search
// runs at all. After threshold 100 the loop ends whatever the count. Every pass reruns
// searchtreffer on every AOI.
void SecondStep(int missing, TAOIList& ListofAOIs, THitList& Hits, TLaufkontrolle& lauf)
{
    if (missing <= 0)
        return;
    for (int threshold = 0; threshold <= 100; ++threshold) {
        if (ListofAOIs.trefferanzahl() >= missing)
            break;
        lauf.CheckForTimeout();
        for (int i = 0; i < ListofAOIs.count(); ++i)
            ListofAOIs.items(i).searchtreffer(threshold, lauf);
    }
    for (int i = 0; i < ListofAOIs.count(); ++i) {
        TAOI& a = ListofAOIs.items(i);
        // AOIs without a list of lists add no hits.
        if (!a.flistoflists)
            continue;
        for (int k = 0; k < a.flistoflists->count(); ++k) {
            const THitPoint h = a.flistoflists->items(k).Averagepoint();
            markpoint(hitpointtopoint(h), a.fBM);
            // An AOI position h maps back to the picture as linksoben + h − AOIFenster. Example:
            // linksoben (100, 200) and h (25, 30) give (105, 210).
            Hits.add({ a.linksoben.x + h.x - AOIFenster, a.linksoben.y + h.y - AOIFenster, h.errorcnt, {} });
        }
    }
}

} // namespace riq::lp
