#include "Bildvorbereitung.h"

#include "AuswertungsDaten.h"
#include "Zeichnen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace riq {

namespace {

int kanal(uint32_t p, int shift, int a)
{
    return std::clamp(int((p >> shift) & 0xFF) + a, 0, 255);
}

// Intensity(Lighten(p, a)) by one table per channel: each table holds the channel's weighted
// share after lightening, so a pixel costs three look-ups.
class TIntensitaetNach {
public:
    explicit TIntensitaetNach(int a)
    {
        for (int c = 0; c < 256; ++c) {
            const int v = std::clamp(c + a, 0, 255);
            m_r[std::size_t(c)] = 61 * v;
            m_g[std::size_t(c)] = 174 * v;
            m_b[std::size_t(c)] = 21 * v;
        }
    }
    int operator()(uint32_t p) const
    {
        return (m_r[(p >> 16) & 0xFF] + m_g[(p >> 8) & 0xFF] + m_b[p & 0xFF]) >> 8;
    }

private:
    std::array<int, 256> m_r{}, m_g{}, m_b{};
};

// The two-colour rule of zweifarbig for a run of pixels: each darkened by d in every channel
// (channels stop at 0), then black when its intensity is below unten or above oben, white
// otherwise. The weighted sum stays below 2^16, so the loop works in 16-bit lanes.
void schwellen(uint32_t* p, int n, int d, int unten, int oben)
{
    const uint16_t dd = uint16_t(d), u = uint16_t(unten), o = uint16_t(oben);
    for (int i = 0; i < n; ++i) {
        const uint32_t c = p[i];
        const uint16_t r = uint16_t((c >> 16) & 0xFF), g = uint16_t((c >> 8) & 0xFF), b = uint16_t(c & 0xFF);
        const uint16_t rr = r > dd ? uint16_t(r - dd) : 0, gg = g > dd ? uint16_t(g - dd) : 0;
        const uint16_t bb = b > dd ? uint16_t(b - dd) : 0;
        const uint16_t intensitaet = uint16_t(uint16_t(61 * rr + 174 * gg + 21 * bb) >> 8);
        p[i] = (intensitaet < u || intensitaet > o) ? Schwarz : Weiss;
    }
}

// The average intensity after darkening every channel by d (channels stop at 0). Darkening k
// times by 4 equals darkening once by 4k, since each step only clamps at 0.
int durchschnitt(const Bitmap32& b, int d)
{
    const int64_t n = int64_t(b.width()) * b.height() - 1;
    if (n <= 0)
        return 0;
    const TIntensitaetNach intensitaet(-d);
    int64_t sum = 0;
    for (uint32_t p : b.pixels())
        sum += intensitaet(p);
    return int(sum / n);
}

std::vector<FloatPoint> pixelPolygon(const std::vector<TFixedPoint>& punkte)
{
    std::vector<FloatPoint> polygon;
    polygon.reserve(punkte.size());
    for (const TFixedPoint& p : punkte)
        polygon.push_back({p.X / 65536.0 + 0.5, p.Y / 65536.0 + 0.5});
    return polygon;
}

} // namespace

uint32_t Lighten(uint32_t p, int a)
{
    return (p & 0xFF000000u) | uint32_t(kanal(p, 16, a)) << 16 | uint32_t(kanal(p, 8, a)) << 8 | uint32_t(kanal(p, 0, a));
}

int AverageIntensity(const Bitmap32& b)
{
    return durchschnitt(b, 0);
}

std::vector<TFixedPoint> CreateCircleArray(double r, TPoint c)
{
    std::vector<TFixedPoint> punkte(1000);
    for (int i = 0; i < 1000; ++i) {
        const double theta = i * 2 * std::numbers::pi / 1000;
        punkte[std::size_t(i)] = {int32_t(std::nearbyint((std::sin(theta) * r + c.x) * 65536)),
                                  int32_t(std::nearbyint((std::cos(theta) * r + c.y) * 65536))};
    }
    return punkte;
}

std::vector<TPoint> CreateCircleArray2(int r, TPoint c)
{
    std::vector<TPoint> punkte(1000);
    for (int k = 0; k < 10; ++k) {
        const double rho = r - 5 * k;
        for (int j = 0; j < 100; ++j) {
            const double theta = j * 2 * std::numbers::pi / 100;
            punkte[std::size_t(k * 100 + j)] = {int(std::nearbyint(std::sin(theta) * rho + c.x)),
                                                int(std::nearbyint(std::cos(theta) * rho + c.y))};
        }
    }
    return punkte;
}

std::vector<TPoint> CreateOuterCircleArray(int r, TPoint c)
{
    std::vector<TPoint> punkte(100);
    for (int j = 0; j < 100; ++j) {
        const double theta = j * 2 * std::numbers::pi / 100;
        punkte[std::size_t(j)] = {int(std::nearbyint(std::sin(theta) * r + c.x)),
                                  int(std::nearbyint(std::cos(theta) * r + c.y))};
    }
    return punkte;
}

TAbdunkelung abdunkeln(const Bitmap32& sample)
{
    // The average falls with every darkening step, so the number of steps that first brings it
    // to 30 or less can be found by bisection instead of darkening the sample step by step.
    // After 64 steps every channel is 0.
    int m = durchschnitt(sample, 0);
    if (m <= 30)
        return {0, m};
    int lo = 0, hi = 64; // average above 30 after lo steps, at most 30 after hi steps
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (durchschnitt(sample, 4 * mid) > 30)
            lo = mid;
        else
            hi = mid;
    }
    return {-4 * hi, durchschnitt(sample, 4 * hi)};
}

void zweifarbig(Bitmap32& bild, TPoint cp, int aimRadius, int durchmesser, int typ, const TScale& scale)
{
    const int s = typ == stLG ? scale.scale(100) : typ == stKK ? scale.scale(400) : scale.scale(200);

    // The aiming area decides how dark the paper of this scan is.
    TAbdunkelung dunkel;
    {
        Bitmap32 sample(2 * s, 2 * s, Schwarz);
        sample.Draw(0, 0, PixelRect{cp.x - s, cp.y - s, cp.x + s, cp.y + s}, bild);
        dunkel = abdunkeln(sample);
    }
    const int f = (typ == stLG || typ == stKK) ? 50 : 70;
    const int t = dunkel.m * f / 100;
    const int t3 = 3 * t;
    const int t5 = std::min(200, 5 * t);
    const int t15 = t + t / 2;
    const bool kk = typ == stKK;

    // The mask: white inside the aim radius, red out to 1.1 times the outer ring, blue beyond.
    const int ringRadius = int(std::nearbyint(durchmesser / 2.0 * 110 / 100));
    const TPolygonZeilen rot(pixelPolygon(CreateCircleArray(ringRadius, cp)), bild.width(), bild.height());
    const TPolygonZeilen weiss(pixelPolygon(CreateCircleArray(aimRadius, cp)), bild.width(), bild.height());

    enum : uint8_t { MBlau, MRot, MWeiss };
    std::vector<uint8_t> maske(std::size_t(bild.width()));
    const int erste = std::min(rot.ersteZeile(), weiss.ersteZeile());
    const int ende = std::max(rot.endZeile(), weiss.endZeile());
    const int d = -dunkel.shift;
    const int weissUnten = kk ? t15 : t, weissOben = kk ? t5 : t3;
    const int rotUnten = kk ? 150 : 100;
    for (int y = erste; y < ende; ++y) {
        const auto rotLaeufe = rot.laeufe(y);
        const auto weissLaeufe = weiss.laeufe(y);
        if (rotLaeufe.empty() && weissLaeufe.empty())
            continue;
        int links = bild.width(), rechts = 0;
        for (auto [from, to] : rotLaeufe) {
            std::fill(maske.begin() + from, maske.begin() + to, uint8_t(MRot));
            links = std::min(links, from);
            rechts = std::max(rechts, to);
        }
        for (auto [from, to] : weissLaeufe) {
            std::fill(maske.begin() + from, maske.begin() + to, uint8_t(MWeiss));
            links = std::min(links, from);
            rechts = std::max(rechts, to);
        }
        // Runs of one mask colour are thresholded without a branch per pixel.
        uint32_t* row = bild.scanLine(y);
        for (int x = links; x < rechts;) {
            const uint8_t m = maske[std::size_t(x)];
            int bis = x + 1;
            while (bis < rechts && maske[std::size_t(bis)] == m)
                ++bis;
            if (m == MWeiss)
                schwellen(row + x, bis - x, d, weissUnten, weissOben);
            else if (m == MRot)
                schwellen(row + x, bis - x, d, rotUnten, 255);
            std::fill(maske.begin() + x, maske.begin() + bis, uint8_t(MBlau)); // ready for the next row
            x = bis;
        }
    }
}

namespace {

// One pass of the majority filter over black flags: dst[i] for i in [first, last] from the
// eight neighbours in src; the other entries are left as they are.
void mehrheit(const uint8_t* src, uint8_t* dst, std::size_t W, std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i <= last; ++i) {
        const int count = src[i - W - 1] + src[i - W] + src[i - W + 1] + src[i - 1] + src[i + 1] + src[i + W - 1] +
                          src[i + W] + src[i + W + 1];
        dst[i] = count >= 5;
    }
}

} // namespace

void glaettenZweimal(Bitmap32& bild)
{
    const int64_t w = bild.width();
    const int64_t first = w + 1;
    const int64_t last = w * (bild.height() - 1) - 10;
    if (bild.empty() || last < first)
        return;
    // After the first pass every pixel of the range is black or white, so two passes can run
    // on black flags alone; outside the range the flags stay those of the picture.
    const std::size_t n = std::size_t(w) * std::size_t(bild.height());
    std::vector<uint8_t> a(n), b(n);
    const uint32_t* src = bild.bits();
    for (std::size_t i = 0; i < n; ++i)
        a[i] = src[i] == Schwarz;
    std::copy(a.begin(), a.begin() + first, b.begin());
    std::copy(a.begin() + last + 1, a.end(), b.begin() + last + 1);
    mehrheit(a.data(), b.data(), std::size_t(w), std::size_t(first), std::size_t(last));
    mehrheit(b.data(), a.data(), std::size_t(w), std::size_t(first), std::size_t(last));
    uint32_t* dst = bild.bits();
    for (std::size_t i = std::size_t(first); i <= std::size_t(last); ++i)
        dst[i] = a[i] ? Schwarz : Weiss;
}

void glaetten(Bitmap32& bild)
{
    const int64_t w = bild.width();
    const int64_t first = w + 1;
    const int64_t last = w * (bild.height() - 1) - 10;
    if (bild.empty() || last < first)
        return;
    // All reads see the picture as it was: a byte per pixel, 1 for exactly black.
    const std::size_t n = std::size_t(w) * std::size_t(bild.height());
    std::vector<uint8_t> schwarz(n);
    const uint32_t* src = bild.bits();
    for (std::size_t i = 0; i < n; ++i)
        schwarz[i] = src[i] == Schwarz;
    uint32_t* dst = bild.bits();
    const uint8_t* b = schwarz.data();
    const std::size_t W = std::size_t(w);
    for (std::size_t i = std::size_t(first); i <= std::size_t(last); ++i) {
        const int count = b[i - W - 1] + b[i - W] + b[i - W + 1] + b[i - 1] + b[i + 1] + b[i + W - 1] + b[i + W] +
                          b[i + W + 1];
        dst[i] = count >= 5 ? Schwarz : Weiss;
    }
}

} // namespace riq
