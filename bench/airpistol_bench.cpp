// The air-pistol evaluation on a generated 2008 × 2008 card at 300 dpi: one full `auswertung`
// through files.so exactly as the main program calls it (wall-clock time: the call includes
// writing "work.bmp"), and the steps of a run one by one through the module's static library.
// The card carries eight separate holes and one overlapping pair, so both hit searches have
// work.
//
//   build/bench/airpistol_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "AOI.h"
#include "Bildvorbereitung.h"
#include "BmpFormat.h"
#include "HoleSets.h"
#include "ImageHandle.h"
#include "ModulGlobals.h"
#include "OCRPatternUnit.h"
#include "SharedLibrary.h"
#include "TAuswertungForm.h"
#include "TSchuss.h"
#include "TargetGenerator.h"
#include "Treffersuche.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace riq;
using namespace riq::lp;

constexpr int Schuesse = 10;

tAuswertungsDaten einstellungen()
{
    tAuswertungsDaten ad {};
    ad.Typ = stLP;
    ad.SchussProScheibe = Schuesse;
    return ad;
}

// A card and the state of a run before each step, made once per card.
struct Karte {
    Bitmap32 bild; // as generated
    std::vector<std::byte> bmp; // the same as a 24-bit BMP file, as a scanner's picture is
    std::vector<std::byte> bmp32; // and as the 32-bit BMP a host's picture writes itself as
    Bitmap32 nachCenter; // after the first center: what the orientation search reads
    TPoint zentrum; // that centre
    Bitmap32 geschnitten; // cut around the aiming disc and centred: the hit search's input
    Bitmap32 vorbereitet; // after zweifarbig and two glaetten
    Bitmap32 V, K; // view and search copy after the single hits
    THitList einzeltreffer; // the single hits
    std::vector<std::pair<TPoint, Bitmap32>> aois; // corner and marked pixels of each AOI
    // Holds centre, aim radius and ring diameter of the cut picture, which the preparation
    // steps read; a run with "cmd:only center" sets them without searching hits.
    std::unique_ptr<TAuswertungForm> form;
};

Karte machKarte(int quarterTurns)
{
    Karte k;
    const auto& face = testgen::airPistolFace();
    testgen::GeneratorOptions options;
    options.quarterTurns = quarterTurns;
    k.bild = testgen::generateTarget(face, testgen::holesWithOverlappingPair(face, Schuesse, 1), options).picture;
    EncodeResult bmp = writeBmp(k.bild, 24);
    if (!bmp.ok())
        throw std::runtime_error(bmp.error);
    k.bmp = std::move(bmp.bytes);
    k.bmp32 = writeBmp(k.bild, 32).bytes;

    const tAuswertungsDaten ad = einstellungen();
    {
        TAuswertungForm f;
        f.SetAD(ad);
        f.setBild(k.bild);
        k.zentrum = f.center();
        k.nachCenter = f.bild();
    }

    k.form = std::make_unique<TAuswertungForm>();
    k.form->setOhneZeitlimit(true);
    k.form->setCmd(TAuswertungForm::OnlyCenter);
    k.form->setBild(k.bild);
    const std::string ergebnis = k.form->Auswertung(ad);
    if (!ergebnis.ends_with("OK"))
        throw std::runtime_error("Zentrumssuche: " + ergebnis);
    k.geschnitten = k.form->bild();
    k.form->zweifarbig();
    k.form->glaetten();
    k.form->glaetten();
    k.vorbereitet = k.form->bild();

    TLaufkontrolle lauf;
    lauf.start(true);
    const TSchuss t(theScaling.scale(45), ad);
    k.V = k.vorbereitet;
    k.K = k.vorbereitet;
    einzeltrefferSuchen(k.V, k.K, t, k.einzeltreffer, lauf);
    Bitmap32 V = k.V;
    TAOIList aois;
    aoisSammeln(V, k.K, aois, ad, lauf);
    for (int i = 0; i < aois.count(); ++i)
        k.aois.emplace_back(aois.items(i).linksoben, aois.items(i).fBM);
    return k;
}

const Karte& karte(int quarterTurns = 0)
{
    static std::array<std::unique_ptr<Karte>, 4> karten;
    auto& k = karten.at(std::size_t(quarterTurns));
    if (!k)
        k = std::make_unique<Karte>(machKarte(quarterTurns));
    return *k;
}

// ---- the whole evaluation through the module's export ----

// The main program's picture: it writes itself as the BMP bytes it holds.
int bmpSchreiben(void* handle, RiqBmpSink sink, void* context)
{
    const auto* bytes = static_cast<const std::vector<std::byte>*>(handle);
    return sink(context, bytes->data(), bytes->size());
}

int bmpLaden(void*, const void*, size_t)
{
    return 0; // the evaluation never hands a picture back
}

TDllAuswertung auswertungExport(std::string& fehler)
{
    // Loaded once and kept to the end of the process, as the main program keeps its modules.
    static const SharedLibrary modul = SharedLibrary::load(RIQ_PROGRAM_DIR "/files.so", SharedLibrary::Unload::Never);
    if (!modul) {
        fehler = modul.error();
        return nullptr;
    }
    auto fn = modul.bind<TDllAuswertung>("auswertung");
    if (!fn)
        fehler = "files.so exportiert kein auswertung";
    return fn;
}

void BM_Auswertung(benchmark::State& state)
{
    std::string fehler;
    const TDllAuswertung auswertung = auswertungExport(fehler);
    if (!auswertung) {
        state.SkipWithError(fehler.c_str());
        return;
    }
    const Karte& k = karte(int(state.range(0)));
    RiqImage bild { const_cast<std::vector<std::byte>*>(&k.bmp), bmpSchreiben, bmpLaden };
    std::array<char, 2048> text {};
    int treffer = 0;
    for (auto _ : state) {
        text.fill(0);
        text[0] = ' ';
        tAuswertungsDaten ad = einstellungen();
        if (!auswertung(&bild, text.data(), int32_t(text.size() - 1), &ad)) {
            state.SkipWithError(text.data());
            return;
        }
    }
    for (std::string_view rest(text.data()); rest.find("Hit:") != rest.npos; ++treffer)
        rest.remove_prefix(rest.find("Hit:") + 4);
    state.counters["Treffer"] = treffer;
}
BENCHMARK(BM_Auswertung)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The call as the main program and riqcli make it: the host's bitmap writes itself as a
// 32-bit BMP through the image handle, then the module reads and evaluates it.
void BM_Auswertung_Host(benchmark::State& state)
{
    std::string fehler;
    const TDllAuswertung auswertung = auswertungExport(fehler);
    if (!auswertung) {
        state.SkipWithError(fehler.c_str());
        return;
    }
    Bitmap32 karteBild = karte(int(state.range(0))).bild;
    RiqImage bild = makeRiqImage(karteBild);
    std::array<char, 2048> text {};
    for (auto _ : state) {
        text.fill(0);
        text[0] = ' ';
        tAuswertungsDaten ad = einstellungen();
        if (!auswertung(&bild, text.data(), int32_t(text.size() - 1), &ad)) {
            state.SkipWithError(text.data());
            return;
        }
    }
}
BENCHMARK(BM_Auswertung_Host)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the steps ----

void BM_Stufe_center(benchmark::State& state)
{
    const Karte& k = karte();
    TAuswertungForm f;
    f.SetAD(einstellungen());
    for (auto _ : state) {
        state.PauseTiming();
        f.setBild(k.bild);
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.center());
    }
}
BENCHMARK(BM_Stufe_center)->Unit(benchmark::kMillisecond);

// Reading the caller's picture: the BMP bytes (24 or 32 bit) decoded into the working picture.
void BM_Stufe_BildLesen(benchmark::State& state)
{
    const Karte& k = karte();
    const std::vector<std::byte>& bytes = state.range(0) == 24 ? k.bmp : k.bmp32;
    for (auto _ : state) {
        ImageResult r = readBmp(std::span<const std::byte>(bytes));
        benchmark::DoNotOptimize(r.bitmap.bits());
    }
}
BENCHMARK(BM_Stufe_BildLesen)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

// The host's side of handing the picture over: the bitmap written as 32-bit BMP bytes.
void BM_Stufe_BildSchreiben(benchmark::State& state)
{
    const Karte& k = karte();
    for (auto _ : state) {
        EncodeResult r = writeBmp(k.bild, 32);
        benchmark::DoNotOptimize(r.bytes.data());
    }
}
BENCHMARK(BM_Stufe_BildSchreiben)->Unit(benchmark::kMillisecond);

// The quarter turn that sets a turned card upright, in place as the run does it.
void BM_Stufe_Vierteldrehung(benchmark::State& state)
{
    const Karte& k = karte();
    Bitmap32 bild;
    for (auto _ : state) {
        state.PauseTiming();
        bild = k.bild;
        state.ResumeTiming();
        bild.Rotate90();
        benchmark::DoNotOptimize(bild.bits());
    }
}
BENCHMARK(BM_Stufe_Vierteldrehung)->Unit(benchmark::kMillisecond);

void BM_Stufe_OCR_TextRichtung(benchmark::State& state)
{
    const Karte& k = karte();
    const tAuswertungsDaten ad = einstellungen();
    for (auto _ : state) {
        TOCR ocr;
        benchmark::DoNotOptimize(ocr.TextRichtung(k.zentrum, ad, 75, luftpistolenMuster(), k.nachCenter));
    }
}
BENCHMARK(BM_Stufe_OCR_TextRichtung)->Unit(benchmark::kMillisecond);

// The orientation step of a run: the search, the turn, and "work.bmp" written to the
// program folder (here the benchmark's own folder).
void BM_Stufe_LP_OCR(benchmark::State& state)
{
    const Karte& k = karte(int(state.range(0)));
    TAuswertungForm f;
    f.SetAD(einstellungen());
    for (auto _ : state) {
        state.PauseTiming();
        f.setBild(k.nachCenter);
        state.ResumeTiming();
        f.LP_OCR(k.zentrum);
    }
}
BENCHMARK(BM_Stufe_LP_OCR)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Aim finding: the disc test on its grid and the cut around the disc.
void BM_Stufe_findaim(benchmark::State& state)
{
    const Karte& k = karte();
    TAuswertungForm f;
    f.SetAD(einstellungen());
    for (auto _ : state) {
        state.PauseTiming();
        f.setBild(k.nachCenter);
        state.ResumeTiming();
        f.findaim();
    }
}
BENCHMARK(BM_Stufe_findaim)->Unit(benchmark::kMillisecond);

// The preparation as FirstStep runs it: zweifarbig and two passes of glaetten in one sweep.
void BM_Stufe_Vorbereitung(benchmark::State& state)
{
    const Karte& k = karte();
    Bitmap32 bild;
    for (auto _ : state) {
        state.PauseTiming();
        bild = k.geschnitten;
        state.ResumeTiming();
        vorbereiten(bild, k.form->cp(), k.form->aimRadius(), k.form->durchmesser(), stLP, theScaling);
    }
}
BENCHMARK(BM_Stufe_Vorbereitung)->Unit(benchmark::kMillisecond);

// The same as the single steps do it, for comparison.
void BM_Stufe_Vorbereitung_Schritte(benchmark::State& state)
{
    const Karte& k = karte();
    for (auto _ : state) {
        state.PauseTiming();
        k.form->setBild(k.geschnitten);
        state.ResumeTiming();
        k.form->zweifarbig();
        k.form->glaetten();
        k.form->glaetten();
    }
}
BENCHMARK(BM_Stufe_Vorbereitung_Schritte)->Unit(benchmark::kMillisecond);

// FirstStep as a run calls it: centre of the cut picture, preparation, single hits, AOIs.
void BM_Stufe_FirstStep(benchmark::State& state)
{
    const Karte& k = karte();
    for (auto _ : state) {
        state.PauseTiming();
        k.form->setBild(k.geschnitten);
        state.ResumeTiming();
        k.form->FirstStep();
    }
}
BENCHMARK(BM_Stufe_FirstStep)->Unit(benchmark::kMillisecond);

// The single-hit search of FirstStep alone, on the prepared picture.
void BM_Stufe_Einzeltreffer(benchmark::State& state)
{
    const Karte& k = karte();
    const TSchuss t(theScaling.scale(45), einstellungen());
    TLaufkontrolle lauf;
    lauf.start(true);
    Bitmap32 V, K;
    THitList hits;
    for (auto _ : state) {
        state.PauseTiming();
        V = k.vorbereitet;
        K = k.vorbereitet;
        hits.clear();
        state.ResumeTiming();
        einzeltrefferSuchen(V, K, t, hits, lauf);
    }
    state.counters["Treffer"] = hits.count();
}
BENCHMARK(BM_Stufe_Einzeltreffer)->Unit(benchmark::kMillisecond);

// Collecting what the single hits left into AOIs and marking their candidate centres.
void BM_Stufe_AOIs(benchmark::State& state)
{
    const Karte& k = karte();
    const tAuswertungsDaten ad = einstellungen();
    TLaufkontrolle lauf;
    lauf.start(true);
    Bitmap32 V;
    for (auto _ : state) {
        state.PauseTiming();
        V = k.V;
        TAOIList aois;
        state.ResumeTiming();
        aoisSammeln(V, k.K, aois, ad, lauf);
        benchmark::DoNotOptimize(aois.count());
    }
    state.counters["AOIs"] = double(k.aois.size());
}
BENCHMARK(BM_Stufe_AOIs)->Unit(benchmark::kMillisecond);

// The overlapping hits: SecondStep with the hits the single-hit search left missing.
void BM_Stufe_SecondStep(benchmark::State& state)
{
    const Karte& k = karte();
    TLaufkontrolle lauf;
    lauf.start(true);
    THitList hits;
    for (auto _ : state) {
        state.PauseTiming();
        TAOIList aois;
        for (const auto& [linksoben, fBM] : k.aois) {
            auto a = std::make_unique<TAOI>();
            a->linksoben = linksoben;
            a->fBM = fBM;
            a->flistoflists = std::make_unique<Tlistoflists>(theScaling.scale(201));
            aois.add(std::move(a));
        }
        hits = k.einzeltreffer;
        state.ResumeTiming();
        SecondStep(Schuesse - k.einzeltreffer.count(), aois, hits, lauf);
    }
    state.counters["Treffer"] = hits.count();
}
BENCHMARK(BM_Stufe_SecondStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
