// Accuracy on generated air-pistol cards, per scan condition: every hole found, none invented,
// and how far the found hole centres lie from the true ones. The figures are printed; run
//   airpistol_tests --gtest_filter='*Genauigkeit*'
// in a release build to see them for 20 cards per condition (the sanitizer build uses fewer).

#include "Kartenlauf.h"
#include "Programmordner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

namespace riq::lp {
namespace {

using testgen::GeneratorOptions;

struct Bedingung {
    const char* name;
    void (*setze)(GeneratorOptions&);
    bool ueberlappendesPaar = false;
    friend std::ostream& operator<<(std::ostream& os, const Bedingung& b) { return os << b.name; }
};

int kartenProBedingung()
{
    if (const char* n = std::getenv("RIQ_GENAUIGKEIT_KARTEN"))
        return std::max(1, std::atoi(n));
#if defined(__SANITIZE_ADDRESS__)
    return 4; // the generator alone takes seconds per card under the sanitizers
#else
    return 20;
#endif
}

class Genauigkeit : public ::testing::TestWithParam<Bedingung> {
protected:
    test::TempProgramFolder ordner;
};

TEST_P(Genauigkeit, FindsEveryHoleAndNoOther)
{
    const Bedingung& b = GetParam();
    const int karten = kartenProBedingung();
    std::vector<double> lochFehler, zentrumFehler, richtungFehler;
    int gefunden = 0, erfunden = 0;
    for (int k = 0; k < karten; ++k) {
        GeneratorOptions o;
        o.seed = uint64_t(1000 + k);
        b.setze(o);
        const auto& face = testgen::airPistolFace();
        const auto holes = b.ueberlappendesPaar ? testgen::holesWithOverlappingPair(face, 10, o.seed)
                                                : testgen::separateHoles(face, 10, o.seed);
        const testkarten::Kartenergebnis e = testkarten::auswerten(testgen::generateTarget(face, holes, o), 10);
        ASSERT_FALSE(e.text.starts_with("Error:")) << "seed " << o.seed << ": " << e.text;
        EXPECT_EQ(10, e.gefunden) << "seed " << o.seed;
        EXPECT_EQ(0, e.erfunden) << "seed " << o.seed;
        gefunden += e.gefunden;
        erfunden += e.erfunden;
        lochFehler.insert(lochFehler.end(), e.fehlerPx.begin(), e.fehlerPx.end());
        zentrumFehler.push_back(e.zentrumFehlerPx);
        richtungFehler.insert(richtungFehler.end(), e.richtungFehler.begin(), e.richtungFehler.end());
    }
    const auto loch = testkarten::kennzahlen(lochFehler);
    const auto zentrum = testkarten::kennzahlen(zentrumFehler);
    const auto richtung = testkarten::kennzahlen(richtungFehler);
    std::printf("Genauigkeit %-12s %2d Karten: %3d/%3d Löcher gefunden, %d erfunden | Lochmitte Median %.2f px, "
                "p90 %.2f px, schlechteste %.2f px | Zentrum Median %.2f px, schlechtestes %.2f px | "
                "Richtung (> 10 mm) p90 %.2f°, schlechteste %.2f°\n",
        b.name, karten, gefunden, 10 * karten, erfunden, loch.median, loch.p90, loch.schlechteste, zentrum.median,
        zentrum.schlechteste, richtung.p90, richtung.schlechteste);
    RecordProperty("loch_median_px", std::to_string(loch.median));
    RecordProperty("loch_p90_px", std::to_string(loch.p90));
    RecordProperty("loch_schlechteste_px", std::to_string(loch.schlechteste));

    // The steps place a hole's centre about 2 px from the truth (the candidates are averaged
    // in scan order and lean to the top left), under 4 px for nine in ten, within 8 px for all.
    EXPECT_LT(loch.median, 3.0);
    EXPECT_LT(loch.p90, 4.0);
    EXPECT_LT(loch.schlechteste, 8.0);
    EXPECT_LT(zentrum.schlechteste, 2.0);
    // A skewed card is not straightened: its directions are off by the skew.
    EXPECT_LT(richtung.schlechteste, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Bedingungen, Genauigkeit,
    ::testing::Values(Bedingung { "sauber", [](GeneratorOptions&) {} },
        Bedingung { "rauschen", [](GeneratorOptions& o) { o.noiseSigma = 6; } },
        Bedingung { "unschaerfe", [](GeneratorOptions& o) { o.blurSigmaPx = 1.0; } },
        Bedingung { "jpeg85", [](GeneratorOptions& o) { o.jpegQuality = 85; } },
        Bedingung { "verschoben",
            [](GeneratorOptions& o) {
                o.shiftXMm = (o.seed % 2 ? 3 : -3);
                o.shiftYMm = (o.seed % 3 ? -3 : 3);
            } },
        Bedingung { "schraeg", [](GeneratorOptions& o) { o.skewDegrees = o.seed % 2 ? 1 : -1; } },
        Bedingung { "alles",
            [](GeneratorOptions& o) {
                o.noiseSigma = 6;
                o.blurSigmaPx = 1.0;
                o.jpegQuality = 85;
                o.shiftXMm = (o.seed % 2 ? 3 : -3);
                o.shiftYMm = 2;
                o.skewDegrees = o.seed % 2 ? -1 : 1;
            } },
        Bedingung { "viertel", [](GeneratorOptions& o) { o.quarterTurns = 1; } },
        Bedingung { "halb", [](GeneratorOptions& o) { o.quarterTurns = 2; } },
        Bedingung { "dreiviertel", [](GeneratorOptions& o) { o.quarterTurns = 3; } },
        Bedingung { "paar", [](GeneratorOptions&) {}, true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace riq::lp
