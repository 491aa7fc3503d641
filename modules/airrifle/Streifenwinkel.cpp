#include "Streifenwinkel.h"

#include "LGGlobals.h"
#include "NumberText.h"
#include "StatusRueckruf.h"
#include "TPoint.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace riq::lg {

namespace {

constexpr int Proben = 200;
constexpr int Paare = Proben / 2;
constexpr int Hell = 190;
constexpr uint32_t Gruen = 0xFF00FF00;

int intensitaet(const Bitmap32& b, int x, int y)
{
    return Bitmap32::Intensity(b.scanLine(y)[x]);
}

bool papier(const Bitmap32& b, int x, int y)
{
    const int i = intensitaet(b, x, y);
    return i > Hell && i < 255;
}

struct Kante {
    long sum = 0;
    int n = 0;
    void add(int v)
    {
        sum += v;
        ++n;
    }
    int mittel(int ohne) const { return n ? int(std::nearbyint(double(sum) / n)) : ohne; }
};

} // namespace

double Streifenwinkel(const Bitmap32& strip)
{
    const int W = strip.width(), H = strip.height();
    const int step = (H / 4) / Proben;
    // Lower than 800 rows the step is 0: the rows to pair would all be the same row.
    if (step == 0)
        throw std::runtime_error(StreifenNichtErfassbar);
    std::array<TPoint, Proben> s {};
    int gefunden = 0;
    int y = H / 2 - 100 * step;
    const int yEnd = H / 4 + y;
    while (y < yEnd) {
        for (int x = 10; x < W; ++x)
            if (intensitaet(strip, x, y) > Hell) {
                s[std::size_t(gefunden++)] = { x, y };
                if (gefunden == Proben)
                    y = H;
                break;
            }
        y += step;
    }
    // Nothing bright in the band (a black picture): nothing to turn, as for an upright edge.
    if (gefunden == 0)
        return 0;
    // Rows without paper leave the band broken: no edge to measure.
    if (gefunden < Proben)
        throw std::runtime_error(StreifenNichtErfassbar);

    // Each pair of samples 99 apart gives the edge's run in x per row. (The slope the other way
    // round, rows per column, jumps with every whole pixel of a steep edge: 396 rows over 13 or
    // 14 columns are slopes of 30.5 and 28.3, a scatter no slightly tilted strip would pass.)
    std::array<double, Paare> lauf {};
    for (std::size_t j = 0; j < Paare; ++j)
        lauf[j] = double(s[j + 99].x - s[j].x) / double(s[j + 99].y - s[j].y);
    double sum = 0;
    for (const double g : lauf)
        sum += g;
    const double mean = sum / Paare;
    double q = 0;
    for (const double g : lauf)
        q += (mean - g) * (mean - g);
    const double deviation = std::sqrt(q / (Paare - 1));
    if (!(deviation <= 0.15))
        throw std::runtime_error(StreifenNichtErfassbar);
    // The angle of the edge as always reported: 0 straight down, −a down to the right by a,
    // −180 + a down to the left by a.
    const double a = std::atan(mean) * 180 / std::numbers::pi;
    return mean >= 0 ? 0.0 - a : -180 - a;
}

bool Drehgroesse(int width, int height, double angle, int& newWidth, int& newHeight)
{
    newWidth = newHeight = -1;
    if (width < 1 || height < 1)
        return false;
    const FloatPoint corners[4]
        = { { 0, 0 }, { 0, double(height) }, { double(width), double(height) }, { double(width), 0 } };
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (const FloatPoint c : corners) {
        const FloatPoint p = Bitmap32::rotatePoint(c, angle, width / 2.0, height / 2.0);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double w = std::nearbyint(maxX - minX), h = std::nearbyint(maxY - minY);
    if (!(w >= 1) || !(h >= 1) || w > Bitmap32::MaxSide || h > Bitmap32::MaxSide)
        return false;
    newWidth = int(w);
    newHeight = int(h);
    return true;
}

void Drehen(const Bitmap32& source, Bitmap32& target, float angle, double cx, double cy)
{
    if (dlldebug())
        Meldung("drehwinkel W:" + FloatToStr(angle));
    source.rotateInto(target, angle, cx, cy);
}

PixelRect Papierrahmen(Bitmap32& b)
{
    const int W = b.width(), H = b.height();
    Kante left, right, top, bottom;
    const int rowStep = std::max(1, (H / 2) / 20), colStep = std::max(1, (W / 2) / 20);
    const auto probe = [&](Kante& k, int x, int y, int v) {
        k.add(v);
        b.scanLine(y)[x] = Gruen;
    };
    for (int y = H / 4; y < H && left.n < 20; y += rowStep)
        for (int x = 1; x < W - 1; ++x)
            if (papier(b, x, y)) {
                probe(left, x, y, x);
                break;
            }
    for (int y = H / 4; y < H && right.n < 20; y += rowStep)
        for (int x = W - 10; x > 100; --x)
            if (papier(b, x, y)) {
                probe(right, x, y, x);
                break;
            }
    for (int x = W / 4; x < W && top.n < 20; x += colStep)
        for (int y = 1; y < H - 1; ++y)
            if (papier(b, x, y)) {
                probe(top, x, y, y);
                break;
            }
    for (int x = W / 4; x < W && bottom.n < 20; x += colStep)
        for (int y = H - 1; y > 100; --y)
            if (papier(b, x, y)) {
                probe(bottom, x, y, y);
                break;
            }
    return { left.mittel(0), top.mittel(0), right.mittel(W), bottom.mittel(H) };
}

double Geradestellen(Bitmap32& strip)
{
    modulStatus().schritt("Lagebestimmung");
    const double gemessen = Streifenwinkel(strip);
    // A strip turned counterclockwise by up to this much is evaluated as it lies; its tilt goes
    // to the main program as "kippwinkel". Further off, the digit beside a card's centre leaves
    // the OCR's search box (57 pixels around a point 220 pixels out: gone beyond about 5
    // degrees) and four strips side by side no longer keep their rows within 160 pixels (beyond
    // 4.8 degrees): the strip would be turned the wrong way and its cards misnumbered.
    constexpr double OhneDrehung = 4;
    if (gemessen >= -OhneDrehung)
        return gemessen;
    const double w = gemessen < -90 ? gemessen + 180 : gemessen;
    int NW = 0, NH = 0;
    Drehgroesse(strip.width(), strip.height(), w, NW, NH);
    // A size that failed leaves an empty picture, which no later step can measure.
    Bitmap32 neu(std::max(NW, 0), std::max(NH, 0), 0xFFFFFFFF);
    Drehen(strip, neu, float(w), NW / 2, NH / 2);
    PixelRect r = Papierrahmen(neu);
    if (r.width() < 1 || r.height() < 1)
        r = { 0, 0, neu.width(), neu.height() };
    strip.setSize(r.width(), r.height());
    strip.Draw(0, 0, r, neu);
    if (dlldebug() || OCRDebug)
        Meldung("Streifen um " + FloatToStr(w) + " Grad gedreht, Papier " + std::to_string(r.width()) + " x "
            + std::to_string(r.height()));
    return gemessen;
}

} // namespace riq::lg
