#include "Zielsuche.h"

#include "AuswertungsDaten.h"
#include "Bildvorbereitung.h"
#include "DunkelBits.h"
#include "Punktlisten.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace riq::lp {

namespace {

inline int intensity(const Bitmap32& b, int x, int y)
{
    return Bitmap32::Intensity(b.scanLine(y)[x]);
}

// The dark scanner border along the four edges becomes grey, so that the chords start at the
// printed rings. Each scan looks at up to 91 pixels; "dark" is an intensity below 100.
void scannerrandGrau(Bitmap32& b)
{
    const int W = b.width(), H = b.height();
    auto dunkel = [&](int x, int y) { return intensity(b, x, y) < 100; };
    if (101 < W) { // top, in column 101
        int t = 0;
        for (int y = 0; y <= 90 && y < H; ++y) {
            if (!dunkel(101, y)) {
                b.fillRect(1, 1, W, t + 15, Grau);
                break;
            }
            t = y + 1;
        }
    }
    const int mitteY = H / 2, mitteX = W / 2;
    { // left, along the middle row
        int t = 0;
        for (int x = 0; x <= 90 && x < W; ++x) {
            if (!dunkel(x, mitteY)) {
                b.fillRect(1, 1, t + 15, H, Grau);
                break;
            }
            t = x + 1;
        }
    }
    { // right
        int t = 0;
        for (int x = W - 1; x >= W - 91 && x >= 0; --x) {
            if (!dunkel(x, mitteY)) {
                if (t > 0)
                    b.fillRect(t, 1, W, H, Grau);
                break;
            }
            t = x;
        }
    }
    { // bottom, along the middle column; the dark pixels passed are marked green
        int t = 0;
        for (int y = H - 1; y >= H - 91 && y >= 0; --y) {
            if (!dunkel(mitteX, y)) {
                b.fillRect(0, H - t - 15, W, H, Grau);
                break;
            }
            b.scanLine(y)[mitteX] = Gruen;
            t = H - 1 - y;
        }
    }
}

// Whether a chord met dark pixels from both ends (and is not the stand-in of a blank line).
bool echteSehne(const TCenterpoint& c, int mitte)
{
    return c.xl < mitte && c.xr > mitte;
}

bool hatEchteSehne(const TCenterpointList& list, int mitte)
{
    for (int i = 0; i < list.count(); ++i)
        if (echteSehne(list.items(i), mitte))
            return true;
    return false;
}

// How many of the samples at mitte + offsets are set (dark), decided early: the answer is
// only whether at least `genug` are. Blocks of samples are counted without a branch per
// sample, which a mix of dark and bright would mispredict half the time.
bool mindestensDunkel(const std::vector<uint64_t>& maske, std::ptrdiff_t mitte,
    const std::vector<std::ptrdiff_t>& offsets, std::size_t von, int genug)
{
    constexpr std::size_t Block = 32;
    const int anzahl = int(offsets.size() - von);
    int dunkel = 0, gesehen = 0;
    for (std::size_t j = von; j < offsets.size();) {
        const std::size_t ende = std::min(offsets.size(), j + Block);
        for (; j < ende; ++j) {
            const auto i = std::size_t(mitte + offsets[j]);
            dunkel += int((maske[i >> 6] >> (i & 63)) & 1u);
        }
        gesehen = int(j - von);
        if (dunkel >= genug || dunkel + (anzahl - gesehen) < genug)
            break;
    }
    return dunkel >= genug;
}

} // namespace

TCenterErgebnis center(Bitmap32& b)
{
    const int W = b.width(), H = b.height();

    // A card has paper on row 100; a picture without that row holds no card either.
    const int n = W - 199;
    if (H <= 100 || n <= 0)
        throw std::runtime_error("Keine Scheibe erkannt !");
    int64_t sum = 0;
    for (int x = 100; x <= W - 100; ++x)
        sum += intensity(b, x, 100);
    if (60 * int64_t(n) > sum)
        throw std::runtime_error("Keine Scheibe erkannt !");

    scannerrandGrau(b);

    // Chords: the first pixel darker than 120 from either end. A line without one still gives
    // a (reversed) chord around the middle; the robust mean removes it unless the target lies
    // there anyway.
    const int mitteX = W / 2, mitteY = H / 2;
    TCenterpointList zeilen, spalten;
    for (int y = 0; y < H; y += 10) {
        const uint32_t* row = b.scanLine(y);
        int xl = mitteX + 1;
        for (int x = 10; x <= mitteX; ++x)
            if (Bitmap32::Intensity(row[x]) < 120) {
                xl = x;
                break;
            }
        if (xl == mitteX)
            continue;
        int xr = mitteX - 1;
        for (int x = W - 11; x >= mitteX - 1; --x)
            if (Bitmap32::Intensity(row[x]) < 120) {
                xr = x + 1;
                break;
            }
        if (xr == mitteX)
            continue;
        zeilen.add(xl, xr, y);
    }
    // The columns are read row by row, all at once, so that the picture is walked in memory
    // order; each column keeps the first dark pixel it meets from the top and from the bottom.
    std::vector<int> spaltenX;
    for (int x = 10; x < W - 1; x += 10)
        spaltenX.push_back(x);
    std::vector<int> oben(spaltenX.size(), mitteY + 1), unten(spaltenX.size(), mitteY - 1);
    auto ersteDunkle = [&](int von, int bis, int schritt, std::vector<int>& treffer) {
        std::vector<std::size_t> offen(spaltenX.size());
        for (std::size_t k = 0; k < offen.size(); ++k)
            offen[k] = k;
        for (int y = von; (schritt > 0 ? y < bis : y > bis) && !offen.empty(); y += schritt) {
            const uint32_t* row = b.scanLine(y);
            for (std::size_t k = 0; k < offen.size();) {
                if (Bitmap32::Intensity(row[spaltenX[offen[k]]]) < 120) {
                    treffer[offen[k]] = y;
                    offen[k] = offen.back();
                    offen.pop_back();
                } else {
                    ++k;
                }
            }
        }
    };
    ersteDunkle(10, mitteY + 1, 1, oben);
    ersteDunkle(H - 1, mitteY - 1, -1, unten);
    for (std::size_t k = 0; k < spaltenX.size(); ++k) {
        if (oben[k] == mitteY || unten[k] == mitteY)
            continue;
        spalten.add(oben[k], unten[k], spaltenX[k]);
    }
    if (!hatEchteSehne(zeilen, mitteX) || !hatEchteSehne(spalten, mitteY))
        throw std::runtime_error("Kein Zentrum gefunden !");

    TCenterErgebnis e;
    const double cx = zeilen.xdurchschnitt();
    const double cy = spalten.xdurchschnitt();
    e.p = { int(std::nearbyint(cx)), int(std::nearbyint(cy)) };
    e.FloatCPX = float(cx);
    e.FloatCPY = float(cy);
    e.durchmesser = (zeilen.durchmesser() + spalten.durchmesser()) / 2;
    // The whole-pixel centre sits one row lower than the exact one; the hit search has always
    // worked with it, so it stays.
    e.p.y += 1;
    return e;
}

TFindaimErgebnis findaim(Bitmap32& bild, int typ, TLaufkontrolle& lauf)
{
    TFindaimErgebnis e;
    int s = 0, D = 0;
    if (typ == stLP) {
        s = 336;
        D = 1890;
    } else if (typ == stLG) {
        s = 160;
        D = 614;
    } else {
        return e;
    }

    // The disc test reads each grid point's 1100 ring samples; from a packed bit mask of
    // "darker than 190" (half a megabyte, cache-resident) instead of the picture itself.
    const int W = bild.width(), H = bild.height();
    const std::vector<uint64_t> dunkel = DunkelBits(bild, 190);

    // Offsets of the two ring sets as index steps in the picture: the grid keeps s + 50 pixels
    // from every edge and the outer ring reaches s + 30, so every sample lies inside.
    std::vector<std::ptrdiff_t> innen, aussen;
    for (TPoint p : CreateCircleArray2(s, { 0, 0 }))
        innen.push_back(std::ptrdiff_t(p.y) * W + p.x);
    for (TPoint p : CreateOuterCircleArray(s + 30, { 0, 0 }))
        aussen.push_back(std::ptrdiff_t(p.y) * W + p.x);

    TListOfListOfPoints theList;
    for (int x = s + 50; x <= W - s - 50; x += 15) {
        lauf.CheckForTimeout();
        for (int y = s + 50; y <= H - s - 50; y += 15) {
            const std::ptrdiff_t mitte = std::ptrdiff_t(y) * W + x;
            // At least 666 of the 1000 inner samples darker than 190, and at least 66 of the
            // outer samples 1 … 99 at least that bright.
            if (!mindestensDunkel(dunkel, mitte, innen, 0, 666)
                || mindestensDunkel(dunkel, mitte, aussen, 1, 99 - 66 + 1))
                continue;
            theList.add({ double(x), double(y) }, 3.0 * s);
        }
    }

    e.cluster = theList.count();
    for (int i = 0; i < theList.count(); ++i) {
        const TPoint c = theList.items(i).Average();
        bild.crop(PixelRect { c.x - D / 2, c.y - D / 2, c.x + D / 2, c.y + D / 2 }, Schwarz);
        e.Versatz = c;
        e.geschnitten = true;
    }
    return e;
}

} // namespace riq::lp
