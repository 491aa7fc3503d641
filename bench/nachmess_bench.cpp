// What measuring the hits again adds to an evaluation: per air-pistol card (10 hits, the frame
// search over the four turns and the target centre's re-measurement included) and per air-rifle card (2 hits, the copy
// of the card's picture that the strip callback keeps included). The module's answers come from one real run through
// the sheet beforehand; only the re-measurement is timed.
//
//   build/bench/nachmess_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "AirRifleStrip.h"
#include "HoleSets.h"
#include "ImageHandle.h"
#include "Nachmessung.h"
#include "ResultText.h"
#include "TModulListe.h"
#include "TMultiScheibenModul.h"
#include "TOhneFenster.h"
#include "TZielStreifen.h"
#include "TargetGenerator.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace riq;

struct Fall {
    Bitmap32 bild;
    std::string roh;
};

// One card, its picture as the module saw it and the module's answer.
Fall Vorbereiten(bool lg)
{
    TOhneFenster fenster;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen(fenster);
    streifen.SetNachmessModus(TNachmessModus::Anzeigen);
    Fall f;
    if (!lg) {
        streifen.EinstellungenUebernehmen({ "10", "Luftpistole", 0, 1 }, module);
        const auto& face = testgen::airPistolFace();
        testgen::GeneratorOptions o;
        o.seed = 3;
        o.quarterTurns = 1;
        f.bild = testgen::generateTarget(face, testgen::separateHoles(face, 10, 3), o).picture;
        streifen.Auswerten(f.bild);
        f.roh = streifen.Rohtexte().front();
    } else {
        streifen.EinstellungenUebernehmen({ "2", "Luftgewehr", 1, 1 }, module);
        const auto& face = testgen::airRifleFace();
        testgen::StripSheetOptions o;
        o.seed = 3;
        Bitmap32 blatt = testgen::generateStrip(face, testgen::stripHoles(face, 5, 2, 3), o).picture;
        streifen.Auswerten(blatt);
        auto* modul = dynamic_cast<TMultiScheibenModul*>(streifen.Modul());
        if (!modul || modul->MultiProzess().Kartenbilder().empty())
            throw std::runtime_error("keine Kartenbilder");
        f.bild = modul->MultiProzess().Kartenbilder().front();
        f.roh = streifen.Rohtexte().front();
    }
    return f;
}

void Nachmessen(const Fall& f, int typ, benchmark::State& state)
{
    const ResultItems items = readResultText(f.roh);
    if (!items.exactCentre || items.polarHits.empty()) {
        state.SkipWithError("Antwort ohne Treffer");
        return;
    }
    const FloatPoint nc { items.exactCentre->x, items.exactCentre->y };
    const auto rahmen = LPRahmenFinden(
        f.bild, 300, nc, items.offset.value_or(TPoint {}), 1890, items.polarHits, 4.5, SpiegelRadiusMm(typ), typ == 1);
    if (!rahmen) {
        state.SkipWithError("Rahmen nicht gefunden");
        return;
    }
    benchmark::DoNotOptimize(TrefferNachmessen(f.bild, *rahmen, 300, nc, items.polarHits, 4.5, SpiegelRadiusMm(typ)));
}

void BM_NachmessungLPKarte(benchmark::State& state)
{
    static const Fall f = Vorbereiten(false);
    for (auto _ : state)
        Nachmessen(f, 1, state);
}
BENCHMARK(BM_NachmessungLPKarte)->Unit(benchmark::kMillisecond);

void BM_NachmessungLGKarte(benchmark::State& state)
{
    static Fall f = Vorbereiten(true);
    for (auto _ : state) {
        // What the strip callback does for each card: read the module's picture back.
        RiqImage bild = makeRiqImage(f.bild);
        ImageResult kopie = readRiqImage(&bild);
        benchmark::DoNotOptimize(kopie.bitmap.bits());
        Nachmessen(f, 2, state);
    }
}
BENCHMARK(BM_NachmessungLGKarte)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
