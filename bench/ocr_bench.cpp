// The orientation search on a generated air-pistol card: the whole TextRichtung, and the
// pattern search over the card's four boxes word by word against 64 pixels per word.

#include "HoleSets.h"
#include "OCRPatternUnit.h"
#include "TargetGenerator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace riq;

// One generated air-pistol card in one turn: its picture, its true target centre rounded to whole
// pixels, and the four search boxes from the orientation search, binarised once so that the timed
// search does no thresholding.
struct Karte {
    Bitmap32 bild;
    TPoint zentrum;
    std::array<Bitmap32, 4> suchfelder; // binarised, as the search sees them
};

// Builds the card for a turn on its first use and keeps it in a static array after that; `at`
// throws for any turn outside 0 to 3. A card whose turn the full search does not read back stops
// the run, so no benchmark times a misread card.
const Karte& karte(int quarterTurns)
{
    static std::array<Karte, 4> karten;
    Karte& k = karten.at(std::size_t(quarterTurns));
    if (k.bild.empty()) {
        const auto& face = testgen::airPistolFace();
        testgen::GeneratorOptions options;
        options.quarterTurns = quarterTurns;
        auto target = testgen::generateTarget(face, testgen::separateHoles(face, 10, 1), options);
        k.bild = std::move(target.picture);
        k.zentrum = TPoint { int(std::lround(target.truth.centrePx.x)), int(std::lround(target.truth.centrePx.y)) };
        TOCR ocr;
        ocr.setOCRDebug(true);
        tAuswertungsDaten ad {};
        ad.Typ = stLP;
        if (ocr.TextRichtung(k.zentrum, ad, 75, luftpistolenMuster(), k.bild).Richtung != quarterTurns)
            throw std::runtime_error("the generated card is not read in its turn");
        // The boxes are read from the same TOCR object right after its TextRichtung call.
        k.suchfelder = ocr.searchBoxes();
        for (Bitmap32& box : k.suchfelder)
            TOCR::binarisieren(box);
    }
    return k;
}

void BM_OCR_TextRichtung(benchmark::State& state)
{
    const Karte& k = karte(int(state.range(0)));
    tAuswertungsDaten ad {};
    ad.Typ = stLP;
    // A new TOCR is made in every iteration, so no state carries over from one timed run to the
    // next.
    for (auto _ : state) {
        TOCR ocr;
        benchmark::DoNotOptimize(ocr.TextRichtung(k.zentrum, ad, 75, luftpistolenMuster(), k.bild));
    }
}
// Only turns 0 and 1 are timed, so only those two cards are ever built.
BENCHMARK(BM_OCR_TextRichtung)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The four boxes of one card, each in four turns.
void suche(benchmark::State& state, bool packed)
{
    const Karte& k = karte(0);
    for (auto _ : state)
        for (const Bitmap32& box : k.suchfelder) {
            // The fitter is built for each box inside the loop, so its setup cost is part of the
            // time.
            TPatternFitt fitt(luftpistolenMuster());
            TPatternHit m;
            // Both variants search the same binarised boxes, which keeps the packed and naive
            // timings comparable.
            if (packed)
                fitt.searchPattern(box, m);
            else
                fitt.searchPatternNaive(box, m);
            benchmark::DoNotOptimize(m);
        }
}

void BM_OCR_SuchePacked(benchmark::State& state)
{
    suche(state, true);
}
void BM_OCR_SucheNaiv(benchmark::State& state)
{
    suche(state, false);
}
BENCHMARK(BM_OCR_SuchePacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OCR_SucheNaiv)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
