// The air-rifle strip evaluation on generated sheets at 300 dpi: one strip of 5 cards and one
// sheet of 4 strips (20 cards), each with one hole per card, through RIQ_LG.so's export
// auswertfctMitCB exactly as the main program calls it (buffer 1025/1024, a callback that keeps
// every card's reply), and the card search alone through the module's static library. The
// sheets lie upright, or turned 2 degrees clockwise: such a sheet is straightened first (its
// left edge runs down to the left), the slowest of the usual cases.
//
// RIQ_LG.so looks for files.so in its own program folder, the folder of the running program:
// the build copies both modules beside this benchmark, and the run writes its pictures there.
//
//   build/bench/airrifle_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "AirRifleStrip.h"
#include "AuswertungsDaten.h"
#include "BmpFormat.h"
#include "Scheibensuche.h"
#include "SharedLibrary.h"
#include "Streifenwinkel.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace riq;

struct Bogen {
    Bitmap32 bild;
    std::vector<std::byte> bmp; // as a 24-bit BMP file, as a scanner's picture is
};

// The sheets, made once: 1 strip (5 cards) or 4 strips (20 cards), turned clockwise by grad.
const Bogen& bogen(int streifen, int grad = 0)
{
    static std::map<std::pair<int, int>, Bogen> boegen;
    auto it = boegen.find({ streifen, grad });
    if (it == boegen.end()) {
        testgen::StripSheetOptions o;
        o.strips = streifen;
        o.tiltDegrees = grad;
        const auto& face = testgen::airRifleFace();
        Bogen b;
        b.bild = testgen::generateStrip(face, testgen::stripHoles(face, 5 * streifen, 1, 1), o).picture;
        EncodeResult bmp = writeBmp(b.bild, 24);
        if (!bmp.ok())
            throw std::runtime_error(bmp.error);
        b.bmp = std::move(bmp.bytes);
        it = boegen.emplace(std::pair(streifen, grad), std::move(b)).first;
    }
    return it->second;
}

int bmpSchreiben(void* handle, RiqBmpSink sink, void* context)
{
    const auto* bytes = static_cast<const std::vector<std::byte>*>(handle);
    return sink(context, bytes->data(), bytes->size());
}

int bmpLaden(void*, const void*, size_t)
{
    return 0; // the evaluation never hands the strip back
}

int antworten = 0;

int32_t karteErhalten(RiqImage*, const char*)
{
    ++antworten;
    return 1;
}

TDllAuswertfctMitCB mitRueckruf(std::string& fehler)
{
    // Loaded once and kept to the end of the process, as the main program keeps its modules.
    static const SharedLibrary modul = SharedLibrary::load(RIQ_BENCH_DIR "/RIQ_LG.so", SharedLibrary::Unload::Never);
    if (!modul) {
        fehler = modul.error();
        return nullptr;
    }
    auto fn = modul.bind<TDllAuswertfctMitCB>("auswertfctMitCB");
    if (!fn)
        fehler = "RIQ_LG.so exportiert kein auswertfctMitCB";
    return fn;
}

void BM_Streifenauswertung(benchmark::State& state)
{
    std::string fehler;
    const TDllAuswertfctMitCB auswerten = mitRueckruf(fehler);
    if (!auswerten) {
        state.SkipWithError(fehler.c_str());
        return;
    }
    const Bogen& b = bogen(int(state.range(0)), int(state.range(1)));
    RiqImage bild { const_cast<std::vector<std::byte>*>(&b.bmp), bmpSchreiben, bmpLaden };
    std::array<char, 1025> text {};
    for (auto _ : state) {
        text.fill(0);
        antworten = 0;
        tAuswertungsDaten ad { stLG, raZentelRinge, 0, 0, 1 };
        auswerten(&bild, text.data(), int32_t(text.size() - 1), &ad, karteErhalten);
        if (std::string_view(text.data()) != "OK") {
            state.SkipWithError(text.data());
            return;
        }
    }
    state.counters["Scheiben"] = antworten;
}
BENCHMARK(BM_Streifenauswertung)
    ->ArgsProduct({ { 1, 4 }, { 0, 2 } })
    ->ArgNames({ "Streifen", "Grad" })
    ->Unit(benchmark::kMillisecond);

// The strip's own steps before the cards are cut out: strip angle, threshold and ring test.
void BM_Kartensuche(benchmark::State& state)
{
    const Bogen& b = bogen(int(state.range(0)));
    int karten = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lg::Streifenwinkel(b.bild));
        lg::TListOfListOfPoints cluster;
        lg::Scheibensuche(lg::TDunkelMaske(b.bild, lg::Schwelle(b.bild).value_or(0)), cluster);
        karten = cluster.count();
    }
    state.counters["Scheiben"] = karten;
}
BENCHMARK(BM_Kartensuche)->Arg(1)->Arg(4)->ArgName("Streifen")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
