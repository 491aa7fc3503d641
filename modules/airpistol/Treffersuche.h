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

// What stays black in K after the single hits (holes that overlap or touch) is collected
// from the same grid into clusters, and each cluster into an AOI of ListofAOIs whose
// candidate centres are then marked (TAOI::filllistoflists). Grid points are painted green
// in V. Returns the number of clusters.
int aoisSammeln(
    Bitmap32& V, const Bitmap32& K, TAOIList& ListofAOIs, const tAuswertungsDaten& settings, TLaufkontrolle& lauf);
int aoisSammeln(
    TSchwarzSicht& V, const Bitmap32& K, TAOIList& ListofAOIs, const tAuswertungsDaten& settings, TLaufkontrolle& lauf);

// With `missing` hits still to be found, lowers the acceptance threshold from 0 to 100 until
// the AOIs together hold that many hit clusters, then adds every cluster's mean as a hit with
// the cluster's mean error. Nothing happens for missing ≤ 0.
void SecondStep(int missing, TAOIList& ListofAOIs, THitList& Hits, TLaufkontrolle& lauf);

} // namespace riq::lp
