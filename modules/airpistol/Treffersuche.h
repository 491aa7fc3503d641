#pragma once

#include "AOI.h"
#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "THitList.h"
#include "TLaufkontrolle.h"
#include "TSchuss.h"

namespace riq::lp {

// The two stages of the hit search on a prepared picture (holes black on paper white).

// Single hits: on a 5-pixel grid 20 pixels from the edges, every clean single hole of the
// search copy K is centred with the template t, taped over in K, marked in the view V and
// added to Hits with error count 0.
void einzeltrefferSuchen(Bitmap32& V, Bitmap32& K, const TSchuss& t, THitList& Hits, TLaufkontrolle& lauf);
// The same with a view that only knows which pixels are still black: the same hits, for a run
// whose view picture nobody looks at.
void einzeltrefferSuchen(TSchwarzSicht& V, Bitmap32& K, const TSchuss& t, THitList& Hits, TLaufkontrolle& lauf);

// How much black a card can leave after its single hits are taped over: the holes that overlap
// or touch, a few hundred grid points even for forty shots. A card scanned with black around
// it, or evaluated as another type, leaves its surroundings or its ring zone black as well:
// up to about as many grid points as its picture has black pixels / 25, some 300000 at most
// for a card picture of 3000 x 3000. The bound lies beyond any scan at the module's 300 dpi:
// 400000 grid points are 10 million pixels of black, more than a whole A4 page holds. A
// picture past it is no card but noise or the like, and the clusters and AOIs of its overlap
// search would grow with it, to several times its memory and far past the time limit.
inline constexpr int MaxAOIRasterpunkte = 400000;
// The AOI pictures together, in pixels of the picture searched: a card's AOIs cover a part of
// it (the black ring zone of a card evaluated as another type, one AOI of about the picture's
// size and a few small ones), while every long thin cluster across it would bring a whole
// picture's worth of AOI.
inline constexpr int MaxAOIBildanteil = 2;

// What stays black in K after the single hits (holes that overlap or touch) is collected
// from the same grid into clusters, and each cluster into an AOI of ListofAOIs whose
// candidate centres are then marked (TAOI::filllistoflists). Grid points are painted green
// in V. Returns the number of clusters. Throws std::runtime_error "Keine Scheibe erkannt !"
// as soon as more than MaxAOIRasterpunkte grid points are black, and before any AOI is made
// when the AOIs would hold more than MaxAOIBildanteil times the pixels of K.
int aoisSammeln(
    Bitmap32& V, const Bitmap32& K, TAOIList& ListofAOIs, const tAuswertungsDaten& settings, TLaufkontrolle& lauf);
int aoisSammeln(
    TSchwarzSicht& V, const Bitmap32& K, TAOIList& ListofAOIs, const tAuswertungsDaten& settings, TLaufkontrolle& lauf);

// With `missing` hits still to be found, lowers the acceptance threshold from 0 to 100 until
// the AOIs together hold that many hit clusters, then adds every cluster's mean as a hit with
// the cluster's mean error. Nothing happens for missing ≤ 0.
void SecondStep(int missing, TAOIList& ListofAOIs, THitList& Hits, TLaufkontrolle& lauf);

} // namespace riq::lp
