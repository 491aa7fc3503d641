// The register's search over 10,000 shooters, as the dialog runs it on every "&Suche" (the
// work handle opened on the register, the typed filter over every record in name order, and a
// shooter made for each one found), and the dialog's list filled with all of them. The
// register lies in a temporary folder and stays open throughout, as it does while RIQ runs
// (its tags are built once, when it opens).
//
//   build/bench/shooters_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "TDataModule1.h"
#include "TQtFensterDienste.h"
#include "TSchuetzeForm.h"
#include "TSchuetzenRegister.h"
#include "TempDir.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace riq;

constexpr int Anzahl = 10000;

// Names made of syllables, so prefixes repeat as in a real club list and umlauts are common.
std::string name(std::uint32_t& zufall, int silben)
{
    static constexpr std::array<const char*, 16> teile = { "Mü", "ller", "Schm", "idt", "Wei", "ß", "Kö", "hler", "Bau",
        "er", "Hof", "mann", "Zie", "gler", "Lä", "ng" };
    std::string text;
    for (int i = 0; i < silben; ++i) {
        zufall = zufall * 1664525u + 1013904223u;
        text += teile[(zufall >> 16) % teile.size()];
    }
    return text;
}

struct Register {
    test::TempDir ordner;
    TDataModule1 daten;

    Register()
    {
        daten.open(ordner.path());
        std::uint32_t zufall = 7;
        for (int i = 0; i < Anzahl; ++i) {
            TSchuetze s;
            s.SetName(name(zufall, 3));
            s.SetVorname(name(zufall, 2));
            s.SetVerein("SV " + name(zufall, 2));
            s.SetBem1(i % 10 == 0 ? "Jugend" : "");
            s.Save(daten.SchuetzeCBTable);
        }
        daten.SchuetzeCBTable.Flush();
    }
};

Register& register_()
{
    static Register r;
    return r;
}

void BM_SchuetzenSuchen(benchmark::State& state, TSuchKriterien kriterien)
{
    auto& r = register_();
    std::size_t gefunden = 0;
    for (auto _ : state) {
        auto liste = SchuetzenSuchen(r.daten, kriterien);
        gefunden = liste.size();
        benchmark::DoNotOptimize(liste.data());
    }
    state.counters["gefunden"] = static_cast<double>(gefunden);
}

// A surname prefix with an umlaut: about one shooter in sixteen.
BENCHMARK_CAPTURE(BM_SchuetzenSuchen, name_mue, TSuchKriterien { "", "mü", "", "", "" })->Unit(benchmark::kMillisecond);
// Two fields, few found: the filter's cost alone, nearly.
BENCHMARK_CAPTURE(BM_SchuetzenSuchen, vorname_und_verein, TSuchKriterien { "Wei", "", "", "", "sv hof" })
    ->Unit(benchmark::kMillisecond);
// No criteria: the list the dialog fills when it opens, every shooter made.
BENCHMARK_CAPTURE(BM_SchuetzenSuchen, alle, TSuchKriterien {})->Unit(benchmark::kMillisecond);

// The dialog's list filled with every shooter, as when it opens: the search, a row per shooter
// and the club list, then one layout pass of the 40-pixel rows.
void BM_ListeFuellen(benchmark::State& state)
{
    auto& r = register_();
    TQtFensterDienste dienste;
    TSchuetzeForm form(r.daten, dienste);
    form.resize(1280, 800);
    for (auto _ : state) {
        form.ListeFuellen();
        form.ListBox1->doItemsLayout();
        benchmark::DoNotOptimize(form.Anzahl());
    }
    state.counters["zeilen"] = form.Anzahl();
}
BENCHMARK(BM_ListeFuellen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The dialog needs an application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
