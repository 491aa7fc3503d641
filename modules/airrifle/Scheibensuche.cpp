#include "Scheibensuche.h"

#include <cmath>
#include <cstddef>
#include <numbers>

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

// Calls f(x, y, index of (x, y)) for every grid point: x outer when spaltenZuerst, y outer
// otherwise.
template <class F> void rasterDurchlaufen(const TIntensitaeten& b, bool spaltenZuerst, F f)
{
    const int xEnd = b.width() - Rand, yEnd = b.height() - Rand;
    const auto index = [&](int x, int y) { return std::ptrdiff_t(y) * b.width() + x; };
    if (spaltenZuerst) {
        for (int x = Rand; x <= xEnd; x += Raster)
            for (int y = Rand; y <= yEnd; y += Raster)
                f(x, y, index(x, y));
    } else {
        for (int y = Rand; y <= yEnd; y += Raster)
            for (int x = Rand; x <= xEnd; x += Raster)
                f(x, y, index(x, y));
    }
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

TIntensitaeten::TIntensitaeten(const Bitmap32& bild)
    : m_width(bild.width())
    , m_height(bild.height())
    , m_werte(bild.pixels().size())
{
    const uint32_t* p = bild.bits();
    for (uint8_t& w : m_werte)
        w = Bitmap32::Intensity(*p++);
}

std::optional<int> Schwelle(const TIntensitaeten& b)
{
    const std::vector<std::ptrdiff_t> innen = alsIndex(CreateCircleArray2(R, {}), b.width());
    int64_t summe = 0, anzahl = 0;
    const uint8_t* werte = b.data();
    rasterDurchlaufen(b, true, [&](int, int, std::ptrdiff_t i) {
        for (const std::ptrdiff_t d : innen)
            summe += werte[i + d];
        anzahl += InnenPunkte;
    });
    if (anzahl == 0)
        return std::nullopt;
    return int(std::nearbyint(double(summe) / double(anzahl))) + 10;
}

void Scheibensuche(const TIntensitaeten& b, int T, TListOfListOfPoints& clusters, std::vector<std::string>* protokoll)
{
    const std::vector<std::ptrdiff_t> innen = alsIndex(CreateCircleArray2(R, {}), b.width());
    const std::vector<std::ptrdiff_t> aussen = alsIndex(CreateOuterCircleArray(R + 30, {}), b.width());
    const uint8_t* werte = b.data();
    rasterDurchlaufen(b, false, [&](int x, int y, std::ptrdiff_t i) {
        int dunkel = 0;
        for (const std::ptrdiff_t d : innen)
            dunkel += werte[i + d] < T;
        if (dunkel < MindestDunkel)
            return;
        int hell = 0;
        for (std::size_t k = 1; k < aussen.size(); ++k)
            hell += werte[i + aussen[k]] >= T;
        if (hell < MindestHell)
            return;
        clusters.add({ double(x), double(y) }, 3 * R);
    });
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
