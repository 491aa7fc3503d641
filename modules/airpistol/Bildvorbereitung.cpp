#include "Bildvorbereitung.h"

#include "AuswertungsDaten.h"
#include "Zeichnen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace riq::lp {

namespace {

int kanal(uint32_t p, int shift, int a)
{
    return std::clamp(int((p >> shift) & 0xFF) + a, 0, 255);
}

// The intensity of a pixel darkened by dd in every channel (channels stop at 0). The weighted
// sum stays below 2^16, so loops over it work in 16-bit lanes.
inline uint16_t abgedunkelt(uint32_t c, uint16_t dd)
{
    const uint16_t r = uint16_t((c >> 16) & 0xFF), g = uint16_t((c >> 8) & 0xFF), b = uint16_t(c & 0xFF);
    const uint16_t rr = r > dd ? uint16_t(r - dd) : 0, gg = g > dd ? uint16_t(g - dd) : 0;
    const uint16_t bb = b > dd ? uint16_t(b - dd) : 0;
    return uint16_t(uint16_t(61 * rr + 174 * gg + 21 * bb) >> 8);
}

// The two-colour rule of zweifarbig for a run of pixels: each darkened by d in every channel
// (channels stop at 0), then black when its intensity is below unten or above oben, white
// otherwise.
void schwellen(uint32_t* p, int n, int d, int unten, int oben)
{
    const uint16_t dd = uint16_t(d), u = uint16_t(unten), o = uint16_t(oben);
    for (int i = 0; i < n; ++i) {
        const uint16_t intensitaet = abgedunkelt(p[i], dd);
        p[i] = (intensitaet < u || intensitaet > o) ? Schwarz : Weiss;
    }
}

// The sum of the intensities of n pixels darkened by d (0 <= d; from 255 on all are 0).
uint64_t intensitaetsSumme(const uint32_t* p, std::size_t n, int d)
{
    const uint16_t dd = uint16_t(std::min(d, 255));
    uint64_t summe = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time as in schwarz64 below; each lane adds at most 255 per step, so
    // 2^23 steps fit before the lanes are added up.
    const __m128i niedrig = _mm_set1_epi32(0x00FF00FF);
    const __m128i gewichtBR = _mm_set1_epi32(61 << 16 | 21), gewichtGA = _mm_set1_epi32(174);
    const __m128i dunkel = _mm_set1_epi8(char(dd));
    while (i + 4 <= n) {
        __m128i teil = _mm_setzero_si128();
        const std::size_t ende = std::min(n - n % 4, i + (std::size_t(1) << 25));
        for (; i < ende; i += 4) {
            const __m128i c = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), dunkel);
            const __m128i br = _mm_and_si128(c, niedrig), ga = _mm_and_si128(_mm_srli_epi32(c, 8), niedrig);
            teil = _mm_add_epi32(
                teil, _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(br, gewichtBR), _mm_madd_epi16(ga, gewichtGA)), 8));
        }
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), teil);
        summe += uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
    }
#endif
    for (; i < n; ++i)
        summe += abgedunkelt(p[i], dd);
    return summe;
}

// The average intensity of the rect of the picture after darkening every channel by d: the
// sum divided by the rect's pixel count less one. Parts of the rect outside the picture count
// as black, which stays 0 at any darkening. Darkening k times by 4 equals darkening once by
// 4k, since each step only clamps at 0.
int durchschnitt(const Bitmap32& b, const PixelRect& r, int d)
{
    const int64_t n = int64_t(std::max(0, r.width())) * std::max(0, r.height()) - 1;
    if (n <= 0)
        return 0;
    const int links = std::max(r.left, 0), rechts = std::min(r.right, b.width());
    uint64_t summe = 0;
    if (links < rechts)
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, b.height()); ++y)
            summe += intensitaetsSumme(b.scanLine(y) + links, std::size_t(rechts - links), d);
    return int(int64_t(summe) / n);
}

int durchschnitt(const Bitmap32& b, int d)
{
    return durchschnitt(b, PixelRect { 0, 0, b.width(), b.height() }, d);
}

std::vector<FloatPoint> pixelPolygon(const std::vector<TFixedPoint>& punkte)
{
    std::vector<FloatPoint> polygon;
    polygon.reserve(punkte.size());
    for (const TFixedPoint& p : punkte)
        polygon.push_back({ p.X / 65536.0 + 0.5, p.Y / 65536.0 + 0.5 });
    return polygon;
}

} // namespace

uint32_t Lighten(uint32_t p, int a)
{
    return (p & 0xFF000000u) | uint32_t(kanal(p, 16, a)) << 16 | uint32_t(kanal(p, 8, a)) << 8
        | uint32_t(kanal(p, 0, a));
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
        punkte[std::size_t(i)] = { int32_t(std::nearbyint((std::sin(theta) * r + c.x) * 65536)),
            int32_t(std::nearbyint((std::cos(theta) * r + c.y) * 65536)) };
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
            punkte[std::size_t(k * 100 + j)] = { int(std::nearbyint(std::sin(theta) * rho + c.x)),
                int(std::nearbyint(std::cos(theta) * rho + c.y)) };
        }
    }
    return punkte;
}

std::vector<TPoint> CreateOuterCircleArray(int r, TPoint c)
{
    std::vector<TPoint> punkte(100);
    for (int j = 0; j < 100; ++j) {
        const double theta = j * 2 * std::numbers::pi / 100;
        punkte[std::size_t(j)]
            = { int(std::nearbyint(std::sin(theta) * r + c.x)), int(std::nearbyint(std::cos(theta) * r + c.y)) };
    }
    return punkte;
}

TAbdunkelung abdunkelnImBild(const Bitmap32& bild, const PixelRect& r)
{
    // The average falls with every darkening step, so the number of steps that first brings it
    // to 30 or less can be found by bisection instead of darkening the sample step by step.
    // After 64 steps every channel is 0.
    int m = durchschnitt(bild, r, 0);
    if (m <= 30)
        return { 0, m };
    int lo = 0, hi = 64; // average above 30 after lo steps, at most 30 after hi steps
    int mHi = -1; // the average after hi steps, once known
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const int mMid = durchschnitt(bild, r, 4 * mid);
        if (mMid > 30) {
            lo = mid;
        } else {
            hi = mid;
            mHi = mMid;
        }
    }
    return { -4 * hi, mHi >= 0 ? mHi : durchschnitt(bild, r, 4 * hi) };
}

TAbdunkelung abdunkeln(const Bitmap32& sample)
{
    return abdunkelnImBild(sample, PixelRect { 0, 0, sample.width(), sample.height() });
}

namespace {

enum : uint8_t { MBlau, MRot, MWeiss };

// What zweifarbig does to which pixel: the darkening, the thresholds, and the mask (white
// inside the aim radius, red out to 1.1 times the outer ring, blue beyond).
struct TZweifarbRegeln {
    int d = 0;
    int weissUnten = 0, weissOben = 0, rotUnten = 0;
    TPolygonZeilen rot, weiss;

    TZweifarbRegeln(const Bitmap32& bild, TPoint cp, int aimRadius, int durchmesser, int typ, TAbdunkelung dunkel)
        : rot(pixelPolygon(CreateCircleArray(int(std::nearbyint(durchmesser / 2.0 * 110 / 100)), cp)), bild.width(),
            bild.height())
        , weiss(pixelPolygon(CreateCircleArray(aimRadius, cp)), bild.width(), bild.height())
    {
        const int f = (typ == stLG || typ == stKK) ? 50 : 70;
        const int t = dunkel.m * f / 100;
        const bool kk = typ == stKK;
        d = -dunkel.shift;
        weissUnten = kk ? t + t / 2 : t;
        weissOben = kk ? std::min(200, 5 * t) : 3 * t;
        rotUnten = kk ? 150 : 100;
    }

    int ersteZeile() const { return std::min(rot.ersteZeile(), weiss.ersteZeile()); }
    int endZeile() const { return std::max(rot.endZeile(), weiss.endZeile()); }

    // Marks the mask colours of row y in maske (blue everywhere before) and gives the range
    // [links, rechts) that is not blue; empty when the row lies outside both circles.
    void maskeFuellen(int y, std::vector<uint8_t>& maske, int& links, int& rechts) const
    {
        links = int(maske.size());
        rechts = 0;
        for (auto [from, to] : rot.laeufe(y)) {
            std::fill(maske.begin() + from, maske.begin() + to, uint8_t(MRot));
            links = std::min(links, from);
            rechts = std::max(rechts, to);
        }
        for (auto [from, to] : weiss.laeufe(y)) {
            std::fill(maske.begin() + from, maske.begin() + to, uint8_t(MWeiss));
            links = std::min(links, from);
            rechts = std::max(rechts, to);
        }
    }
};

int probenHalbseite(int typ, const TScale& scale)
{
    return typ == stLG ? scale.scale(100) : typ == stKK ? scale.scale(400) : scale.scale(200);
}

} // namespace

void zweifarbig(Bitmap32& bild, TPoint cp, int aimRadius, int durchmesser, int typ, const TScale& scale)
{
    const int s = probenHalbseite(typ, scale);

    // The aiming area decides how dark the paper of this scan is.
    TAbdunkelung dunkel;
    {
        Bitmap32 sample(2 * s, 2 * s, Schwarz);
        sample.Draw(0, 0, PixelRect { cp.x - s, cp.y - s, cp.x + s, cp.y + s }, bild);
        dunkel = abdunkeln(sample);
    }
    const TZweifarbRegeln regeln(bild, cp, aimRadius, durchmesser, typ, dunkel);

    std::vector<uint8_t> maske(std::size_t(bild.width()), MBlau);
    for (int y = regeln.ersteZeile(); y < regeln.endZeile(); ++y) {
        int links = 0, rechts = 0;
        regeln.maskeFuellen(y, maske, links, rechts);
        // Runs of one mask colour are thresholded without a branch per pixel.
        uint32_t* row = bild.scanLine(y);
        for (int x = links; x < rechts;) {
            const uint8_t m = maske[std::size_t(x)];
            int bis = x + 1;
            while (bis < rechts && maske[std::size_t(bis)] == m)
                ++bis;
            if (m == MWeiss)
                schwellen(row + x, bis - x, regeln.d, regeln.weissUnten, regeln.weissOben);
            else if (m == MRot)
                schwellen(row + x, bis - x, regeln.d, regeln.rotUnten, 255);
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
        const int count = src[i - W - 1] + src[i - W] + src[i - W + 1] + src[i - 1] + src[i + 1] + src[i + W - 1]
            + src[i + W] + src[i + W + 1];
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
        const int count
            = b[i - W - 1] + b[i - W] + b[i - W + 1] + b[i - 1] + b[i + 1] + b[i + W - 1] + b[i + W] + b[i + W + 1];
        dst[i] = count >= 5 ? Schwarz : Weiss;
    }
}

// ---- zweifarbig and two passes of glaetten in one sweep ----

namespace {

// Black flags of a whole picture, one bit per pixel at its linear index, with zero words
// before and after, so that the neighbours of any pixel (up to a row and one pixel away) can
// be read without a bounds test.
class TSchwarzBits {
public:
    TSchwarzBits(std::size_t pixel, std::size_t breite)
        : m_vorlauf(breite / 64 + 2)
        , m_worte((pixel + 63) / 64 + 2 * m_vorlauf + 1, 0)
    {
    }
    uint64_t* worte() { return m_worte.data() + m_vorlauf; } // word 0 holds pixels 0 … 63
    const uint64_t* worte() const { return m_worte.data() + m_vorlauf; }

    // 64 flags from pixel index `start` on (start may lie before 0 or past the end within
    // the margin): bit j is the flag of pixel start + j.
    uint64_t ab(std::ptrdiff_t start) const
    {
        const uint64_t* w = worte() + (start >> 6); // arithmetic shift: floor for negatives
        const unsigned sh = unsigned(start & 63);
        return (w[0] >> sh) | ((w[1] << 1) << (63 - sh));
    }
    bool test(std::size_t i) const { return (worte()[i >> 6] >> (i & 63)) & 1u; }

    // ORs n flags (n a multiple of 64, the ones past the row zero) in from pixel start on.
    void setzen(std::size_t start, const uint64_t* flags, std::size_t woerter)
    {
        uint64_t* w = worte() + (start >> 6);
        const unsigned sh = unsigned(start & 63);
        for (std::size_t k = 0; k < woerter; ++k) {
            w[k] |= flags[k] << sh;
            if (sh != 0)
                w[k + 1] |= flags[k] >> (64 - sh);
        }
    }

private:
    std::size_t m_vorlauf;
    std::vector<uint64_t> m_worte;
};

// At least five of eight one-bit inputs set, for 64 lanes at once, by full adders.
inline uint64_t mindestensFuenf(
    uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint64_t e, uint64_t f, uint64_t g, uint64_t h)
{
    auto voll = [](uint64_t x, uint64_t y, uint64_t z, uint64_t& summe) {
        const uint64_t t = x ^ y;
        summe = t ^ z;
        return (x & y) | (t & z); // carry
    };
    uint64_t s1, s2, einser, u;
    const uint64_t c1 = voll(a, b, c, s1);
    const uint64_t c2 = voll(d, e, f, s2);
    const uint64_t s3 = g ^ h, c3 = g & h;
    const uint64_t c4 = voll(s1, s2, s3, einser); // count = einser + 2 (c1 + c2 + c3 + c4)
    const uint64_t v = voll(c1, c2, c3, u); // c1 + c2 + c3 = u + 2 v
    const uint64_t zweier = u ^ c4, k = u & c4; // count = einser + 2 zweier + 4 (v + k)
    const uint64_t vierer = v ^ k, achter = v & k;
    return achter | (vierer & (zweier | einser));
}

// One pass of glaetten on flags: pixels first … last (linear) from their eight neighbours in
// src, every other flag as in src.
void mehrheitBits(const TSchwarzBits& src, TSchwarzBits& dst, std::size_t woerter, std::ptrdiff_t W, std::size_t first,
    std::size_t last)
{
    const uint64_t* s = src.worte();
    uint64_t* d = dst.worte();
    std::copy(s, s + woerter, d);
    for (std::size_t k = first / 64; k <= last / 64; ++k) {
        const auto i = std::ptrdiff_t(k * 64);
        const uint64_t neu = mindestensFuenf(src.ab(i - W - 1), src.ab(i - W), src.ab(i - W + 1), src.ab(i - 1),
            src.ab(i + 1), src.ab(i + W - 1), src.ab(i + W), src.ab(i + W + 1));
        uint64_t bereich = ~uint64_t(0);
        if (k == first / 64)
            bereich &= ~uint64_t(0) << (first % 64);
        if (k == last / 64 && last % 64 != 63)
            bereich &= (uint64_t(1) << (last % 64 + 1)) - 1;
        d[k] = (neu & bereich) | (s[k] & ~bereich);
    }
}

// Eight pixels, black or white, for each byte of flags.
constexpr auto Achtpixel = [] {
    std::array<std::array<uint32_t, 8>, 256> t {};
    for (std::size_t b = 0; b < 256; ++b)
        for (std::size_t j = 0; j < 8; ++j)
            t[b][j] = (b >> j) & 1u ? Schwarz : Weiss;
    return t;
}();

// zweifarbig's answer for single pixels and for 64 at a time: black or not, by the mask.
class TSchwellenwerte {
public:
    explicit TSchwellenwerte(const TZweifarbRegeln& r)
        : m_dd(uint16_t(std::min(r.d, 255)))
        , m_wu(uint16_t(r.weissUnten))
        , m_wo(uint16_t(r.weissOben))
        , m_ru(uint16_t(r.rotUnten))
    {
    }

    bool schwarz(uint32_t c, uint8_t maske) const
    {
        if (maske == MBlau)
            return c == Schwarz;
        const uint16_t i = abgedunkelt(c, m_dd);
        return maske == MWeiss ? (i < m_wu || i > m_wo) : i < m_ru;
    }

#if defined(__SSE2__)
    // Bit j for pixel px[j]: the channels darkened with unsigned saturation, the intensity
    // by pmaddwd over the pairs (blue, red) and (green, alpha), the three answers formed for
    // every pixel, and the mask choosing among them; pmovmskb gathers sixteen at a time.
    uint64_t schwarz64(const uint32_t* px, const uint8_t* maske) const
    {
        const __m128i niedrig = _mm_set1_epi32(0x00FF00FF);
        const __m128i gewichtBR = _mm_set1_epi32(61 << 16 | 21), gewichtGA = _mm_set1_epi32(174);
        const __m128i dunkel = _mm_set1_epi8(char(m_dd)), schwarzV = _mm_set1_epi32(int(Schwarz));
        const __m128i wu = _mm_set1_epi32(m_wu), wo = _mm_set1_epi32(m_wo), ru = _mm_set1_epi32(m_ru);
        uint64_t wort = 0;
        for (int g = 0; g < 4; ++g) {
            __m128i istSchwarz[4], weiss[4], rot[4];
            for (int k = 0; k < 4; ++k) {
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16 * g + 4 * k));
                istSchwarz[k] = _mm_cmpeq_epi32(c, schwarzV);
                const __m128i d = _mm_subs_epu8(c, dunkel);
                const __m128i br = _mm_and_si128(d, niedrig), ga = _mm_and_si128(_mm_srli_epi32(d, 8), niedrig);
                const __m128i i
                    = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(br, gewichtBR), _mm_madd_epi16(ga, gewichtGA)), 8);
                weiss[k] = _mm_or_si128(_mm_cmplt_epi32(i, wu), _mm_cmpgt_epi32(i, wo));
                rot[k] = _mm_cmplt_epi32(i, ru);
            }
            auto bytes = [](const __m128i(&v)[4]) {
                return _mm_packs_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3]));
            };
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(maske + 16 * g));
            const __m128i mWeiss = _mm_cmpeq_epi8(m, _mm_set1_epi8(char(MWeiss)));
            const __m128i mRot = _mm_cmpeq_epi8(m, _mm_set1_epi8(char(MRot)));
            const __m128i mBlau = _mm_cmpeq_epi8(m, _mm_set1_epi8(char(MBlau)));
            const __m128i antwort
                = _mm_or_si128(_mm_or_si128(_mm_and_si128(mWeiss, bytes(weiss)), _mm_and_si128(mRot, bytes(rot))),
                    _mm_and_si128(mBlau, bytes(istSchwarz)));
            wort |= uint64_t(uint32_t(_mm_movemask_epi8(antwort))) << (16 * g);
        }
        return wort;
    }
#endif

private:
    uint16_t m_dd, m_wu, m_wo, m_ru;
};

} // namespace

void vorbereiten(
    Bitmap32& bild, TPoint cp, int aimRadius, int durchmesser, int typ, const TScale& scale, Bitmap32* kopie)
{
    const std::ptrdiff_t W = bild.width(), H = bild.height();
    const std::ptrdiff_t firstI = W + 1, lastI = W * (H - 1) - 10;
    if (bild.empty() || lastI < firstI) {
        zweifarbig(bild, cp, aimRadius, durchmesser, typ, scale);
        glaettenZweimal(bild);
        if (kopie)
            *kopie = bild;
        return;
    }
    const auto first = std::size_t(firstI), last = std::size_t(lastI);
    const int s = probenHalbseite(typ, scale);
    const TZweifarbRegeln regeln(bild, cp, aimRadius, durchmesser, typ,
        abdunkelnImBild(bild, PixelRect { cp.x - s, cp.y - s, cp.x + s, cp.y + s }));

    // The flags zweifarbig leaves, row by row: thresholded inside the mask, "exactly black"
    // outside it. Rows with pixels outside glaetten's range also get zweifarbig's colours in
    // the picture, since those pixels keep them.
    const std::size_t n = std::size_t(W) * std::size_t(H);
    const std::size_t zeilenWorte = (std::size_t(W) + 63) / 64;
    TSchwarzBits a(n, std::size_t(W)), b(n, std::size_t(W));
    std::vector<uint8_t> maske(std::size_t(W), MBlau);
    std::vector<uint64_t> zeile(zeilenWorte);
    const TSchwellenwerte werte(regeln);
    for (std::ptrdiff_t y = 0; y < H; ++y) {
        uint32_t* row = bild.scanLine(int(y));
        int links = 0, rechts = 0;
        if (y >= regeln.ersteZeile() && y < regeln.endZeile())
            regeln.maskeFuellen(int(y), maske, links, rechts);
        std::fill(zeile.begin(), zeile.end(), 0);
        std::size_t x = 0;
#if defined(__SSE2__)
        for (; x + 64 <= std::size_t(W); x += 64)
            zeile[x / 64] = werte.schwarz64(row + x, maske.data() + x);
#endif
        for (; x < std::size_t(W); ++x)
            zeile[x / 64] |= uint64_t(werte.schwarz(row[x], maske[x])) << (x % 64);
        const bool randZeile = std::size_t(y * W) < first || std::size_t((y + 1) * W - 1) > last;
        if (randZeile)
            for (int i = links; i < rechts; ++i)
                if (maske[std::size_t(i)] != MBlau)
                    row[i] = (zeile[std::size_t(i) / 64] >> (i % 64)) & 1u ? Schwarz : Weiss;
        std::fill(maske.begin() + links, maske.begin() + std::max(links, rechts), uint8_t(MBlau));
        a.setzen(std::size_t(y * W), zeile.data(), zeilenWorte);
    }

    const std::size_t woerter = (n + 63) / 64;
    mehrheitBits(a, b, woerter, W, first, last);
    mehrheitBits(b, a, woerter, W, first, last);

    // Every pixel of the range becomes black or white by its flag, eight at a time where a
    // flag byte lies wholly inside the range; the copy gets the same in the same sweep, and
    // the few pixels outside the range from the picture.
    uint32_t* px = bild.bits();
    uint32_t* kp = nullptr;
    if (kopie) {
        *kopie = Bitmap32::forOverwrite(int(W), int(H));
        kp = kopie->bits();
        std::copy(px, px + first, kp);
        std::copy(px + last + 1, px + n, kp + last + 1);
    }
    auto einzeln = [&](std::size_t j) {
        px[j] = a.test(j) ? Schwarz : Weiss;
        if (kp)
            kp[j] = px[j];
    };
    std::size_t i = first;
    for (; i <= last && i % 8 != 0; ++i)
        einzeln(i);
    const auto* bytes = reinterpret_cast<const uint8_t*>(a.worte());
    for (; i + 7 <= last; i += 8) {
        const uint32_t* acht = Achtpixel[bytes[i / 8]].data();
        std::memcpy(px + i, acht, 8 * sizeof(uint32_t));
        if (kp)
            std::memcpy(kp + i, acht, 8 * sizeof(uint32_t));
    }
    for (; i <= last; ++i)
        einzeln(i);
}

} // namespace riq::lp
