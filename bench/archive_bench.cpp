// The archive of 100,000 cards from 1,000 shooters: opening it as the program does at start
// (both tables, every tag built in memory), and the archive page's search by shooter, by date
// and by remark. The table is written once into a temporary folder and, for the searches,
// stays open throughout, as it does while RIQ runs.
//
//   build/bench/archive_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "ArchivSuche.h"
#include "TDataModule1.h"
#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace riq;

constexpr int Karten = 100000;
constexpr int Schuetzen = 1000;
constexpr int Tage = 5 * 365; // from 1.1.2014 on

// Remarks as a range writes them: a few recurring words, some cards without one.
constexpr std::array<const char*, 10> Bemerkungen = { "Training", "Training 2", "Liga", "Liga Runde 3",
    "Vereinsmeisterschaft", "Kreismeisterschaft", "Übung", "Probe", "Pokal", "" };

// Ten hits as the card writes them, so records are as long as real ones.
const std::string Treffer = "Hit:0=1034/9000C:,Hit:1=987/12000C:,Hit:2=1012/27000C:,Hit:3=899/31000C:,"
                            "Hit:4=1045/4500C:,Hit:5=956/18000C:,Hit:6=1001/22500C:,Hit:7=978/33000C:,"
                            "Hit:8=1023/1500C:,Hit:9=940/7500C:";

struct Archiv {
    test::TempDir ordner;

    Archiv()
    {
        TDataModule1 daten;
        daten.open(ordner.path());
        auto& t = daten.ArchivCBTable;
        const std::chrono::sys_days start { std::chrono::year(2014) / 1 / 1 };
        std::uint32_t zufall = 11;
        const auto naechste = [&zufall](std::uint32_t n) {
            zufall = zufall * 1664525u + 1013904223u;
            return (zufall >> 8) % n;
        };
        for (int oid = 1; oid <= Karten; ++oid) {
            t.AppendStart();
            t.ReplaceInteger("OID", oid);
            t.ReplaceInteger("SchussRad", 45);
            t.ReplaceString("Treffer", Treffer);
            t.ReplaceString("Bemerkung", Bemerkungen[naechste(Bemerkungen.size())]);
            t.ReplaceDate("Datum", std::chrono::year_month_day { start + std::chrono::days(naechste(Tage)) });
            t.ReplaceInteger("SOID", 1 + naechste(Schuetzen));
            t.ReplaceInteger("TYP", 1);
            t.AppendEnd();
        }
        t.Flush(true);
    }
};

Archiv& archiv()
{
    static Archiv a;
    return a;
}

// What the program does at start: both tables opened, their tags built from every record.
void BM_Oeffnen(benchmark::State& state)
{
    auto& a = archiv();
    for (auto _ : state) {
        TDataModule1 daten;
        daten.open(a.ordner.path());
        benchmark::DoNotOptimize(daten.ArchivCBTable.RecordCount());
    }
}
BENCHMARK(BM_Oeffnen)->Unit(benchmark::kMillisecond);

// The page's own handle on the open archive.
struct Seite {
    TDataModule1 daten;
    TDbfTable handle { daten.CBEngine1 };

    Seite()
    {
        daten.open(archiv().ordner.path());
        daten.OpenAlias(handle, "scheiben");
    }
};

void BM_Suchen(benchmark::State& state, TArchivKriterien kriterien)
{
    static Seite seite;
    std::size_t gefunden = 0;
    for (auto _ : state) {
        auto zeilen = ArchivSuchen(seite.handle, kriterien);
        gefunden = zeilen.size();
        benchmark::DoNotOptimize(zeilen.data());
    }
    state.counters["gefunden"] = static_cast<double>(gefunden);
}

TArchivKriterien kriterien(std::int32_t soid, std::optional<std::chrono::year_month_day> datum, std::string bemerkung)
{
    return { soid, datum, std::move(bemerkung) };
}

// One shooter's cards: about a hundred, through the scope on the tag SOID.
BENCHMARK_CAPTURE(BM_Suchen, schuetze, kriterien(500, std::nullopt, ""))->Unit(benchmark::kMillisecond);
// One day: the filter over every card, about fifty found.
BENCHMARK_CAPTURE(BM_Suchen, datum, kriterien(0, DatumLesen("1.2.2014"), ""))->Unit(benchmark::kMillisecond);
// One remark of ten: the filter over every card, a tenth found.
BENCHMARK_CAPTURE(BM_Suchen, bemerkung, kriterien(0, std::nullopt, "training"))->Unit(benchmark::kMillisecond);
// No criterion: every card listed, for comparison.
BENCHMARK_CAPTURE(BM_Suchen, alle, kriterien(0, std::nullopt, ""))->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
