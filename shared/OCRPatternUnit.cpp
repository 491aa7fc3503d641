#include "OCRPatternUnit.h"

#include <algorithm>
#include <bit>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace riq {

namespace {

constexpr uint32_t Schwarz = 0xFF000000u;
constexpr uint32_t Weiss = 0xFFFFFFFFu;

// Below this share of matching pixels no digit was seen, whatever the caller asks for.
constexpr double MindestQualitaet = 55;
// Distance of the digit from the target centre: the middle of the "2" ring band.
constexpr int AbstandLP = 775;
constexpr int AbstandLG = 220;
// Centres farther off than this cannot put a search box on any picture Bitmap32 accepts, and
// keep the corner arithmetic far from overflow.
constexpr int GroessterVersatz = 1'000'000;

bool nurSchwarzWeiss(const Bitmap32& b)
{
    return std::all_of(b.pixels().begin(), b.pixels().end(), [](uint32_t p) { return p == Schwarz || p == Weiss; });
}

// ---- bit-packed search ----
//
// After binarisation a pixel is one bit (1 = white), so pattern and box are compared 64 pixels
// per word: the mismatches of one pattern row at one position are the set bits of
// (pattern row XOR box bits under it). The positions and turns are visited in the same order
// as the naive search, so the first maximum is the same one.

// One turn of the pattern as bits: row j, word c holds columns 64c … 64c + 63.
struct PackedPattern {
    int width = 0;
    int height = 0;
    int words = 0;
    std::vector<uint64_t> white; // height × words
    std::vector<uint64_t> mask; // words: the columns that exist
};

PackedPattern packPattern(const Bitmap32& p)
{
    PackedPattern pp;
    pp.width = p.width();
    pp.height = p.height();
    pp.words = (pp.width + 63) / 64;
    pp.white.assign(std::size_t(pp.height) * std::size_t(pp.words), 0);
    pp.mask.assign(std::size_t(pp.words), 0);
    for (int i = 0; i < pp.width; ++i)
        pp.mask[std::size_t(i / 64)] |= uint64_t(1) << (i % 64);
    for (int j = 0; j < pp.height; ++j) {
        const uint32_t* row = p.scanLine(j);
        uint64_t* bits = &pp.white[std::size_t(j) * std::size_t(pp.words)];
        for (int i = 0; i < pp.width; ++i)
            if (row[i] == Weiss)
                bits[i / 64] |= uint64_t(1) << (i % 64);
    }
    return pp;
}

// For every pixel (x, y) of the box, the 64 pixels from x to the right in row y as bits
// (bit k = pixel x + k is white), zero past the row's end. Built once per box, read by every
// turn: one load per pattern row and position instead of a shift across word boundaries.
std::vector<uint64_t> packWindows(const Bitmap32& box)
{
    const int w = box.width();
    std::vector<uint64_t> windows(std::size_t(w) * std::size_t(box.height()));
    std::vector<uint64_t> row(std::size_t((w + 63) / 64 + 1));
    for (int y = 0; y < box.height(); ++y) {
        std::fill(row.begin(), row.end(), 0);
        const uint32_t* pixels = box.scanLine(y);
        for (int x = 0; x < w; ++x)
            if (pixels[x] == Weiss)
                row[std::size_t(x / 64)] |= uint64_t(1) << (x % 64);
        uint64_t* out = &windows[std::size_t(y) * std::size_t(w)];
        for (int x = 0; x < w; ++x) {
            const std::size_t k = std::size_t(x / 64);
            const int shift = x % 64;
            out[x] = shift == 0 ? row[k] : (row[k] >> shift) | (row[k + 1] << (64 - shift));
        }
    }
    return windows;
}

// One turn d of the pattern over every position of the box.
[[gnu::always_inline]] inline void searchTurn(
    std::span<const uint64_t> windows, int boxWidth, int boxHeight, const PackedPattern& p, int d, TPatternHit& m)
{
    const int total = p.width * p.height;
    const std::size_t stride = std::size_t(boxWidth);
    for (int y = 0; y + p.height <= boxHeight; ++y) {
        for (int x = 0; x + p.width <= boxWidth; ++x) {
            const uint64_t* at = windows.data() + std::size_t(y) * stride + std::size_t(x);
            int miss = 0;
            if (p.words == 1) {
                const uint64_t mask = p.mask[0];
                for (int j = 0; j < p.height; ++j)
                    miss += std::popcount((p.white[std::size_t(j)] ^ at[std::size_t(j) * stride]) & mask);
            } else {
                for (int j = 0; j < p.height; ++j)
                    for (int c = 0; c < p.words; ++c)
                        miss += std::popcount((p.white[std::size_t(j) * std::size_t(p.words) + std::size_t(c)]
                                                  ^ at[std::size_t(j) * stride + std::size_t(64 * c)])
                            & p.mask[std::size_t(c)]);
            }
            const int n = total - miss;
            if (n > m.hits)
                m = TPatternHit { TPoint { x, y }, n, d };
        }
    }
}

// The same loop compiled twice: with the processor's popcount instruction where it has one,
// and with the portable bit count otherwise (the baseline x86-64 target has none).
#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("popcnt")]] void searchTurnPopcnt(
    std::span<const uint64_t> windows, int boxWidth, int boxHeight, const PackedPattern& p, int d, TPatternHit& m)
{
    searchTurn(windows, boxWidth, boxHeight, p, d, m);
}

bool hasPopcnt()
{
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
}
#endif

void searchTurnPortable(
    std::span<const uint64_t> windows, int boxWidth, int boxHeight, const PackedPattern& p, int d, TPatternHit& m)
{
    searchTurn(windows, boxWidth, boxHeight, p, d, m);
}

void searchTurnPacked(
    std::span<const uint64_t> windows, int boxWidth, int boxHeight, const PackedPattern& p, int d, TPatternHit& m)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasPopcnt()) {
        searchTurnPopcnt(windows, boxWidth, boxHeight, p, d, m);
        return;
    }
#endif
    searchTurnPortable(windows, boxWidth, boxHeight, p, d, m);
}

Bitmap32 musterAusZeilen(std::span<const std::string_view> rows)
{
    Bitmap32 b(int(rows.front().size()), int(rows.size()), Weiss);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (rows[std::size_t(y)][std::size_t(x)] == 'X')
                b.scanLine(y)[x] = Schwarz;
    return b;
}

} // namespace

// ---- TPatternFitt ----

TPatternFitt::TPatternFitt(const Bitmap32& pattern)
    : m_thePattern(pattern)
{
}

int TPatternFitt::checkpattern(int x, int y, const Bitmap32& box) const
{
    // Clip once instead of testing every pixel: pattern pixels off the box never match.
    const int i0 = std::max(0, -x), i1 = std::min(m_thePattern.width(), box.width() - x);
    const int j0 = std::max(0, -y), j1 = std::min(m_thePattern.height(), box.height() - y);
    int n = 0;
    for (int j = j0; j < j1; ++j) {
        const uint32_t* p = m_thePattern.scanLine(j);
        const uint32_t* b = box.scanLine(y + j) + x;
        for (int i = i0; i < i1; ++i)
            n += p[i] == b[i] ? 1 : 0;
    }
    return n;
}

void TPatternFitt::searchPatternNaive(const Bitmap32& box, TPatternHit& m)
{
    m.hits = -1;
    for (int d = 0; d < 4; ++d) {
        for (int y = 0; y + m_thePattern.height() <= box.height(); ++y)
            for (int x = 0; x + m_thePattern.width() <= box.width(); ++x) {
                const int n = checkpattern(x, y, box);
                if (n > m.hits)
                    m = TPatternHit { TPoint { x, y }, n, d };
            }
        m_thePattern.Rotate90();
    }
}

void TPatternFitt::searchPattern(const Bitmap32& box, TPatternHit& m)
{
    // The bits stand for white and black only; anything else (an empty pattern included) takes
    // the word-by-word path.
    if (m_thePattern.empty() || !nurSchwarzWeiss(m_thePattern) || !nurSchwarzWeiss(box)) {
        searchPatternNaive(box, m);
        return;
    }
    m.hits = -1;
    const std::vector<uint64_t> windows = packWindows(box);
    for (int d = 0; d < 4; ++d) {
        searchTurnPacked(windows, box.width(), box.height(), packPattern(m_thePattern), d, m);
        m_thePattern.Rotate90();
    }
}

// ---- TOCR ----

void TOCR::binarisieren(Bitmap32& box)
{
    for (uint32_t& p : box.pixels())
        p = Bitmap32::Intensity(p) >= 180 ? Weiss : Schwarz;
}

TOCRHit TOCR::TextRichtung(TPoint centre, const tAuswertungsDaten& settings, double minQuality, const Bitmap32& pattern,
    const Bitmap32& picture)
{
    m_OCRHits = {};
    m_searchBoxes = {};
    // max(55, q) rather than max(q, 55): a NaN minimum then leaves the floor in force.
    const double q = std::max(MindestQualitaet, minQuality);
    int o = 0;
    switch (settings.Typ) {
    case stLP:
        o = AbstandLP;
        break;
    case stLG:
        o = AbstandLG;
        break;
    default:
        return TOCRHit {};
    }
    const auto weitAb = [](int v) { return v < -GroessterVersatz || v > GroessterVersatz; };
    if (pattern.empty() || weitAb(centre.x) || weitAb(centre.y))
        return TOCRHit {};

    const int pw = pattern.width(), ph = pattern.height();
    const int s = std::max(3 * pw, 3 * ph);
    const int h = s / 2;
    const int cx = centre.x, cy = centre.y;
    const std::array<TPoint, 4> corners { {
        { cx - o - h, cy - h }, // left
        { cx + o - h, cy - h }, // right
        { cx - h, cy - o - h }, // above
        { cx - h, cy + o - h }, // below
    } };

    for (std::size_t place = 0; place < corners.size(); ++place) {
        const TPoint b = corners[place];
        // What lies outside the picture stays black: beyond a scan's edge there is only the
        // dark scanner lid, and black keeps such a box far below any threshold (a white one
        // would match every white pattern pixel, about three quarters of the digit).
        Bitmap32 box(s, s, Schwarz);
        box.Draw(0, 0, PixelRect { b.x, b.y, b.x + s, b.y + s }, picture);
        if (m_OCRDebug)
            m_searchBoxes[place] = box;
        binarisieren(box);

        TPatternHit m;
        TPatternFitt(pattern).searchPattern(box, m);

        TOCRHit& hit = m_OCRHits[place];
        hit.Qualitaet = double(m.hits) / double(pw * ph) * 100;
        hit.Richtung = hit.Qualitaet < q ? dNone : TRichtung(m.d);
        hit.Point = TPoint { b.x + m.point.x, b.y + m.point.y };
    }

    // Best first, by exchanges: the earliest place of the best quality ends first. The
    // exchanges are not a stable sort for the places behind it, and the order of OCRHits has
    // always been theirs.
    for (std::size_t e = 0; e < 3; ++e)
        for (std::size_t i = e + 1; i < 4; ++i)
            if (m_OCRHits[e].Qualitaet < m_OCRHits[i].Qualitaet)
                std::swap(m_OCRHits[e], m_OCRHits[i]);
    return m_OCRHits[0];
}

// ---- the digit patterns ----

const Bitmap32& luftpistolenMuster()
{
    static constexpr std::string_view rows[] = {
        "...........................",
        "...........................",
        "...........................",
        "...........................",
        "...........................",
        "...........................",
        "...........XX.X............",
        ".........XXXXXXXXX.........",
        ".......XXXXXXXXXXXX........",
        "......XXXXXXXXXXXXXX.......",
        ".....XXXXXXXXXXXXXXXX......",
        "......XXXX....XXXXXXX......",
        ".....XXXXX......XXXXX......",
        "....XXXXX.......XXXXX......",
        ".....XXXX.......XXXXXX.....",
        ".....XXX.........XXXX......",
        "................XXXXXX.....",
        "................XXXXX......",
        "................XXXXX......",
        "...............XXXXX.......",
        "..............XXXXXX.......",
        "..............XXXXX........",
        ".............XXXXXX........",
        "............XXXXXX.........",
        "...........XXXXXX..........",
        "..........XXXXXXX..........",
        "..........XXXXXXX..........",
        ".........XXXXXX............",
        "........XXXXXX.X...........",
        "........XXXXXX.............",
        "......XXXXXXXXXXXXXXX......",
        "......XXXXXXXXXXXXXX.......",
        ".....XXXXXXXXXXXXXXXX......",
        ".....XXXXXXXXXXXXXXXX......",
        "......XXXX.X.XX.XXXX.......",
        "...........................",
        "...........................",
        "...........................",
        "...........................",
        "...........................",
        "...........................",
        "...........................",
    };
    static const Bitmap32 muster = musterAusZeilen(rows);
    return muster;
}

const Bitmap32& luftgewehrMuster()
{
    static constexpr std::string_view rows[] = {
        "................",
        "......XXX.......",
        "....XXXXXX......",
        "...XXXXXXX......",
        "...XXX..XXX.....",
        "...XX...XXX.....",
        "...XX...XXX.....",
        ".......XXXX.....",
        ".......XXX......",
        "......XXXX......",
        ".....XXX........",
        "....XXXX........",
        "...XXXX.........",
        "...XXX..X.......",
        "...XXXXXXXX.....",
        "...XXXXXXXX.....",
        "................",
        "................",
        "................",
    };
    static const Bitmap32 muster = musterAusZeilen(rows);
    return muster;
}

} // namespace riq
