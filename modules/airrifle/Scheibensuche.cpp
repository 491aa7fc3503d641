#include "Scheibensuche.h"

#include "DunkelBits.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <utility>

namespace riq::lg {

namespace {

constexpr int InnenPunkte = 1000;
constexpr int MindestDunkel = 999 - 999 / 3; // 666
constexpr int MindestHell = 99 - 99 / 3; // 66

// The offsets as steps in the row-after-row intensity array of a picture of that width.
std::vector<std::ptrdiff_t> alsIndex(const std::vector<TPoint>& punkte, int width)
{
    std::vector<std::ptrdiff_t> index;
    index.reserve(punkte.size());
    for (const TPoint& p : punkte)
        index.push_back(std::ptrdiff_t(p.y) * width + p.x);
    return index;
}

// The grid points' coordinates along one side of length n: Rand, Rand + Raster, … up to
// n − Rand; none when the side is shorter than 2 × Rand.
int Rasterpunkte(int n)
{
    return n < 2 * Rand ? 0 : (n - 2 * Rand) / Raster + 1;
}

std::vector<TPoint> kreise(int r, TPoint c, int anzahl)
{
    std::vector<TPoint> punkte(std::size_t(anzahl * 100));
    for (int k = 0; k < anzahl; ++k) {
        const double rho = r - 5 * k;
        for (int j = 0; j < 100; ++j) {
            const double theta = j * 2 * std::numbers::pi / 100;
            punkte[std::size_t(k * 100 + j)] = { int(std::nearbyint(std::sin(theta) * rho + c.x)),
                int(std::nearbyint(std::cos(theta) * rho + c.y)) };
        }
    }
    return punkte;
}

} // namespace

std::vector<TPoint> CreateCircleArray2(int r, TPoint c)
{
    return kreise(r, c, 10);
}

std::vector<TPoint> CreateOuterCircleArray(int r, TPoint c)
{
    return kreise(r, c, 1);
}

TDunkelMaske::TDunkelMaske(const Bitmap32& bild, int T)
    : m_width(bild.width())
    , m_height(bild.height())
    , m_bits(DunkelBits(bild, T))
{
}

std::optional<int> Schwelle(const Bitmap32& bild)
{
    const int w = bild.width(), h = bild.height();
    const int spalten = Rasterpunkte(w), zeilen = Rasterpunkte(h);
    if (spalten == 0 || zeilen == 0)
        return std::nullopt;
    // The sum over every grid point and every circle offset (dx, dy) is, offset by offset, the
    // sum of every Raster-th pixel of a row from Rand + dx on, over the rows Rand + dy + k Raster.
    // Running sums along every Raster-th pixel give each such row part in one step, so the
    // picture is read once, row after row, instead of a thousand times in scattered places.
    // The offsets by their row, and the rows by their remainder modulo Raster: a picture row y
    // takes the offsets whose dy has the remainder of y − Rand.
    std::map<int, std::vector<int>> nachDy;
    for (const TPoint& d : CreateCircleArray2(R, {}))
        nachDy[d.y].push_back(d.x);
    std::vector<std::vector<std::pair<int, std::vector<int>>>> nachRest(Raster);
    for (auto& [dy, dxs] : nachDy)
        nachRest[std::size_t((dy % Raster + Raster) % Raster)].emplace_back(dy, std::move(dxs));
    std::vector<int64_t> laufend(std::size_t(w), 0);
    int64_t summe = 0;
    for (int y = 0; y < h; ++y) {
        const auto& gruppen = nachRest[std::size_t(((y - Rand) % Raster + Raster) % Raster)];
        // Whether y − dy is one of the grid rows (its remainder is right by the group).
        const auto rasterzeile = [&](int dy) { return y - Rand - dy >= 0 && (y - Rand - dy) / Raster < zeilen; };
        if (std::none_of(gruppen.begin(), gruppen.end(), [&](const auto& g) { return rasterzeile(g.first); }))
            continue;
        const uint32_t* zeile = bild.scanLine(y);
        for (int x = 0; x < w; ++x)
            laufend[std::size_t(x)] = Bitmap32::Intensity(zeile[x]) + (x >= Raster ? laufend[std::size_t(x - Raster)] : 0);
        for (const auto& [dy, dxs] : gruppen) {
            if (!rasterzeile(dy))
                continue;
            for (const int dx : dxs) {
                const int erstes = Rand + dx, letztes = erstes + (spalten - 1) * Raster;
                summe += laufend[std::size_t(letztes)] - (erstes >= Raster ? laufend[std::size_t(erstes - Raster)] : 0);
            }
        }
    }
    const int64_t anzahl = int64_t(spalten) * zeilen * InnenPunkte;
    return int(std::nearbyint(double(summe) / double(anzahl))) + 10;
}

void Scheibensuche(const TDunkelMaske& maske, TListOfListOfPoints& clusters, std::vector<std::string>* protokoll)
{
    const std::vector<std::ptrdiff_t> innen = alsIndex(CreateCircleArray2(R, {}), maske.width());
    const std::vector<std::ptrdiff_t> aussen = alsIndex(CreateOuterCircleArray(R + 30, {}), maske.width());
    const int spalten = Rasterpunkte(maske.width()), zeilen = Rasterpunkte(maske.height());
    // A point is given up as soon as it can no longer reach its counts: most grid points lie
    // off every disc and show that after a third of the inner circles.
    constexpr int HoechstHellInnen = InnenPunkte - MindestDunkel;
    constexpr int HoechstDunkelAussen = 99 - MindestHell;
    for (int zy = 0; zy < zeilen; ++zy) {
        for (int zx = 0; zx < spalten; ++zx) {
            const int x = Rand + zx * Raster, y = Rand + zy * Raster;
            const std::ptrdiff_t i = std::ptrdiff_t(y) * maske.width() + x;
            int hellInnen = 0;
            for (std::size_t k = 0; k < innen.size() && hellInnen <= HoechstHellInnen; ++k)
                hellInnen += !maske.dunkel(i + innen[k]);
            if (hellInnen > HoechstHellInnen)
                continue;
            int dunkelAussen = 0;
            for (std::size_t k = 1; k < aussen.size() && dunkelAussen <= HoechstDunkelAussen; ++k)
                dunkelAussen += maske.dunkel(i + aussen[k]);
            if (dunkelAussen > HoechstDunkelAussen)
                continue;
            clusters.add({ double(x), double(y) }, 3 * R);
        }
    }
    if (!protokoll)
        return;
    protokoll->push_back(std::to_string(clusters.count()) + " scheiben gefunden!");
    if (clusters.count() > 0)
        protokoll->push_back(std::to_string(clusters.items(0).Average().y) + " radius:" + std::to_string(R));
    for (int k = 0; k < clusters.count(); ++k) {
        const TPoint m = clusters.items(k).Average();
        protokoll->push_back(
            "spalte:" + std::to_string(m.x / Schnittgroesse) + " zeile:" + std::to_string(m.y / Schnittgroesse));
    }
}

PixelRect Schnittquadrat(TPoint m)
{
    constexpr int h = R + 130;
    return { m.x - h, m.y - h, m.x + h, m.y + h };
}

Bitmap32 Ausschneiden(const Bitmap32& streifen, const PixelRect& quadrat)
{
    Bitmap32 schnitt(Schnittgroesse, Schnittgroesse, 0xFFFFFFFF);
    schnitt.Draw(0, 0, quadrat, streifen);
    return schnitt;
}

} // namespace riq::lg
