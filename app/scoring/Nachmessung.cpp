#include "Nachmessung.h"

#include "NachmessungIntern.h"
#include "Ringwerte.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// The fit of the holes' and the aiming disc's round edges; the card's hits in the module's
// frame and their taking over live in NachmessungTreffer.cpp.

namespace riq {

using namespace nachmessung;

namespace {

constexpr int Strahlen = 64;
constexpr double Schritt = 0.5; // sample spacing along a ray, pixels

// The grey levels around one hole, read once per round: every ray samples the same few
// thousand pixels many times over, and the picture's ARGB words cost a weighting each.
class Graufeld {
public:
    // The levels within reichweite of mitte; with innen above 0 only those of the ring from
    // innen outward (the aiming disc's edge: a tenth of its square), the rest is never read.
    Graufeld(const Bitmap32& bild, FloatPoint mitte, double reichweite, double innen = 0)
    {
        m_x0 = std::max(0, int(std::floor(mitte.x - reichweite)) - 2);
        m_y0 = std::max(0, int(std::floor(mitte.y - reichweite)) - 2);
        const int x1 = std::min(bild.width(), int(std::ceil(mitte.x + reichweite)) + 3);
        const int y1 = std::min(bild.height(), int(std::ceil(mitte.y + reichweite)) + 3);
        m_w = std::max(0, x1 - m_x0);
        m_h = std::max(0, y1 - m_y0);
        m_v.resize(std::size_t(m_w) * std::size_t(m_h));
        const double frei = std::max(0.0, innen - 2);
        for (int y = 0; y < m_h; ++y) {
            const uint32_t* zeile = bild.scanLine(m_y0 + y) + m_x0;
            float* ziel = &m_v[std::size_t(y) * std::size_t(m_w)];
            // The columns of this row left out inside the ring.
            int ausVon = m_w, ausBis = m_w;
            const double dy = m_y0 + y - mitte.y;
            if (frei > std::fabs(dy)) {
                const double halb = std::sqrt(frei * frei - dy * dy);
                ausVon = std::clamp(int(std::ceil(mitte.x - halb)) - m_x0, 0, m_w);
                ausBis = std::clamp(int(std::floor(mitte.x + halb)) - m_x0 + 1, ausVon, m_w);
            }
            for (int x = 0; x < m_w; ++x) {
                if (x == ausVon)
                    x = ausBis;
                if (x >= m_w)
                    break;
                ziel[x] = Bitmap32::Intensity(zeile[x]);
            }
        }
    }

    // Bilinear at a position of the module convention (pixel (i, j) at (i, j)); false off the
    // picture, where nothing is known.
    bool wert(double x, double y, float& aus) const
    {
        if (!(std::isfinite(x) && std::isfinite(y)))
            return false;
        const double fx = x - m_x0, fy = y - m_y0;
        if (m_w < 2 || m_h < 2 || fx < 0 || fy < 0 || fx > m_w - 1 || fy > m_h - 1)
            return false;
        const int ix = std::min(int(fx), m_w - 2), iy = std::min(int(fy), m_h - 2);
        const float ax = float(fx - ix), ay = float(fy - iy);
        const float* p = &m_v[std::size_t(iy) * std::size_t(m_w) + std::size_t(ix)];
        const float oben = p[0] + ax * (p[1] - p[0]);
        const float unten = p[m_w] + ax * (p[m_w + 1] - p[m_w]);
        aus = oben + ay * (unten - oben);
        return true;
    }

private:
    int m_x0 = 0, m_y0 = 0, m_w = 0, m_h = 0;
    std::vector<float> m_v;
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    const auto mitte = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mitte, v.end());
    return *mitte;
}

struct Richtung {
    double x, y;
};

const std::array<Richtung, Strahlen>& Richtungen()
{
    static const std::array<Richtung, Strahlen> r = [] {
        std::array<Richtung, Strahlen> a {};
        for (int k = 0; k < Strahlen; ++k)
            a[std::size_t(k)] = { std::cos(2 * Pi * k / Strahlen), std::sin(2 * Pi * k / Strahlen) };
        return a;
    }();
    return r;
}

// The grey noise of a hole's inside, which is flat: from the differences of neighbouring
// pixels, robust against the odd fibre. Never below 1.5 levels (quantisation and the
// paper's grain are always there).
double Rauschen(const Graufeld& feld, FloatPoint mitte, double radius)
{
    std::vector<double> d;
    const int r = std::max(1, int(radius * 0.55));
    for (int dy = -r; dy <= r; dy += 2)
        for (int dx = -r; dx < r; ++dx) {
            if (dx * dx + dy * dy > r * r)
                continue;
            float a, b;
            if (feld.wert(std::round(mitte.x) + dx, std::round(mitte.y) + dy, a)
                && feld.wert(std::round(mitte.x) + dx + 1, std::round(mitte.y) + dy, b))
                d.push_back(std::fabs(double(a) - b));
        }
    return std::max(1.5, 1.4826 * Median(d) / std::numbers::sqrt2);
}

// Whether the hole is darker than its surroundings (+1), brighter (-1), or not told apart (0),
// with the contrast between the two.
int Sinn(const Graufeld& feld, FloatPoint mitte, std::array<double, 3> radien, double& kontrast)
{
    std::vector<double> innen, aussen;
    for (const Richtung& u : Richtungen()) {
        float v;
        for (double r : { radien[0], radien[1] })
            if (feld.wert(mitte.x + r * u.x, mitte.y + r * u.y, v))
                innen.push_back(v);
        if (feld.wert(mitte.x + radien[2] * u.x, mitte.y + radien[2] * u.y, v))
            aussen.push_back(v);
    }
    if (innen.size() < 16 || aussen.size() < Strahlen / 2)
        return 0;
    kontrast = Median(aussen) - Median(innen);
    if (std::fabs(kontrast) < 6)
        return 0;
    return kontrast > 0 ? 1 : -1;
}

// One ray's edge: where the level rises first and steeply enough from the hole outward.
struct Kante {
    bool gueltig = false;
    double r = 0; // from the ray's origin
    double steilheit = 0; // levels per pixel
};

struct Strahlprofil {
    std::vector<double> q; // the level at each sample, rising away from the hole
    std::vector<double> d; // rise per pixel at each sample
    double max = 0;
    bool gueltig = false;
};

Strahlprofil Profil(const Graufeld& feld, FloatPoint c, Richtung u, double rMin, double rMax, int sinn)
{
    Strahlprofil p;
    const int n = int((rMax - rMin) / Schritt) + 1;
    if (n < 8)
        return p;
    std::vector<double> q(static_cast<std::size_t>(n));
    // Three samples across the ray: less noise, and a fibre of the torn edge weighs less.
    const Richtung t { -u.y, u.x };
    for (int j = 0; j < n; ++j) {
        const double r = rMin + j * Schritt;
        double s = 0;
        for (int k = -1; k <= 1; ++k) {
            float v;
            if (!feld.wert(c.x + r * u.x + k * t.x, c.y + r * u.y + k * t.y, v))
                return p;
            s += v;
        }
        q[std::size_t(j)] = sinn * s / 3;
    }
    p.d.assign(std::size_t(n), 0);
    for (int j = 2; j + 2 < n; ++j) {
        const double v
            = ((q[std::size_t(j + 1)] + q[std::size_t(j + 2)]) - (q[std::size_t(j - 1)] + q[std::size_t(j - 2)]))
            / (2 * 3 * Schritt);
        p.d[std::size_t(j)] = v;
        p.max = std::max(p.max, v);
    }
    p.q = std::move(q);
    p.gueltig = true;
    return p;
}

// The first rise clear of the noise (rauschSchwelle) that is either steep like the hole's
// typical edge (schwelle) or a plain step of at least stufe levels: a hole's edge into ink
// is a low step, often right before the step from ink to paper, and must not be passed over
// for it.
Kante ErsteKante(const Strahlprofil& p, double rMin, double schwelle, double rauschSchwelle, double stufe)
{
    Kante k;
    const int n = int(p.d.size());
    for (int j = 3; j + 3 < n; ++j) {
        const double a = p.d[std::size_t(j - 1)], b = p.d[std::size_t(j)], c = p.d[std::size_t(j + 1)];
        if (b < rauschSchwelle || b < a || b < c)
            continue;
        if (b < schwelle && p.q[std::size_t(j + 3)] - p.q[std::size_t(j - 3)] < stufe)
            continue;
        const double nenner = a - 2 * b + c;
        const double versatz = nenner < 0 ? std::clamp(0.5 * (a - c) / nenner, -0.5, 0.5) : 0;
        k.gueltig = true;
        k.r = rMin + (j + versatz) * Schritt;
        k.steilheit = b;
        return k;
    }
    return k;
}

struct Kreis {
    FloatPoint c;
    double r = 0;
};

// Gauss-Newton on the distances of the points from the circle; the radius stays when fest.
bool KreisAnpassen(std::span<const FloatPoint> punkte, Kreis& kreis, bool fest)
{
    if (punkte.size() < 3)
        return false;
    Kreis k = kreis;
    for (int iter = 0; iter < 6; ++iter) {
        double a[3][3] = {}, b[3] = {};
        for (const FloatPoint& p : punkte) {
            const double dx = p.x - k.c.x, dy = p.y - k.c.y;
            const double l = std::hypot(dx, dy);
            if (l < 1e-9)
                continue;
            const double j[3] = { -dx / l, -dy / l, -1 };
            const double e = l - k.r;
            for (int s = 0; s < 3; ++s) {
                b[s] -= j[s] * e;
                for (int t = 0; t < 3; ++t)
                    a[s][t] += j[s] * j[t];
            }
        }
        double schritt[3] = {};
        if (fest) {
            const double det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
            if (std::fabs(det) < 1e-12)
                return false;
            schritt[0] = (b[0] * a[1][1] - a[0][1] * b[1]) / det;
            schritt[1] = (a[0][0] * b[1] - a[1][0] * b[0]) / det;
        } else {
            // Cramer's rule: three unknowns.
            const auto det3 = [](const double m[3][3]) {
                return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                    - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                    + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
            };
            const double det = det3(a);
            if (std::fabs(det) < 1e-12)
                return false;
            for (int s = 0; s < 3; ++s) {
                double m[3][3];
                for (int i = 0; i < 3; ++i)
                    for (int t = 0; t < 3; ++t)
                        m[i][t] = t == s ? b[i] : a[i][t];
                schritt[s] = det3(m) / det;
            }
        }
        k.c.x += schritt[0];
        k.c.y += schritt[1];
        k.r += schritt[2];
        if (!(std::isfinite(k.c.x) && std::isfinite(k.c.y) && std::isfinite(k.r)))
            return false;
        if (std::fabs(schritt[0]) + std::fabs(schritt[1]) + std::fabs(schritt[2]) < 1e-4)
            break;
    }
    kreis = k;
    return true;
}

struct Anpassung {
    Kreis kreis;
    int treffer = 0; // edge points that fit the circle
    double rms = 0;
    double steilheit = 0;
    bool ok = false;
};

// Fits the circle to the edge points, dropping the ones that plainly belong to something else
// (a ring line at the hole's edge, a fibre, a printed digit).
Anpassung RobustAnpassen(std::vector<FloatPoint> punkte, std::vector<double> steil, Kreis start, bool fest)
{
    Anpassung a;
    a.kreis = start;
    for (int runde = 0; runde < 3; ++runde) {
        if (punkte.size() < 8 || !KreisAnpassen(punkte, a.kreis, fest))
            return a;
        std::vector<double> fehler;
        for (const FloatPoint& p : punkte)
            fehler.push_back(std::fabs(std::hypot(p.x - a.kreis.c.x, p.y - a.kreis.c.y) - a.kreis.r));
        const double grenze = std::max(0.6, 3.0 * 1.4826 * Median(fehler));
        std::vector<FloatPoint> bleiben;
        std::vector<double> bleibenSteil;
        for (std::size_t i = 0; i < punkte.size(); ++i)
            if (fehler[i] <= grenze) {
                bleiben.push_back(punkte[i]);
                bleibenSteil.push_back(steil[i]);
            }
        const bool fertig = bleiben.size() == punkte.size();
        punkte = std::move(bleiben);
        steil = std::move(bleibenSteil);
        if (fertig)
            break;
    }
    if (punkte.size() < 8 || !KreisAnpassen(punkte, a.kreis, fest))
        return a;
    double summe = 0;
    for (const FloatPoint& p : punkte) {
        const double e = std::hypot(p.x - a.kreis.c.x, p.y - a.kreis.c.y) - a.kreis.r;
        summe += e * e;
    }
    a.treffer = int(punkte.size());
    a.rms = std::sqrt(summe / double(punkte.size()));
    a.steilheit = Median(steil);
    a.ok = true;
    return a;
}

struct Loch {
    FloatPoint start;
    bool messbar = false; // the start lies where the picture can show its hole
    Kreis kreis;
    std::vector<int> nachbarn;
    TLochBefund befund;
};

// One round for one hole: rays from the current centre, the edge on each, the circle through
// them. Rays whose edge would lie inside a neighbour's disc see the neighbour, not this hole.
//
// A hole is told from its surroundings across the whole hole; the aiming disc, whose inside
// holds the printed rings, only across a band about its edge (scheibe).
//
// feld holds the levels around the hole for all its rounds: it is read once per fit, which
// costs more than all the rays together.
void Runde(const Graufeld& feld, Loch& loch, std::span<const Loch> alle, double nominal, double fenster, bool fest,
    bool letzte, bool scheibe = false)
{
    const FloatPoint c = loch.kreis.c;
    const double r = loch.kreis.r;
    double kontrast = 0;
    const std::array<double, 3> sinnRadien = scheibe
        ? std::array<double, 3> { r - fenster - 2, r - fenster - 1, r + fenster + 2 }
        : std::array<double, 3> { 0.2 * r, 0.45 * r, 1.45 * r };
    const int sinn = Sinn(feld, c, sinnRadien, kontrast);
    if (sinn == 0) {
        loch.befund.Gefunden = false;
        return;
    }
    const double rMin = std::max(2.0, r - fenster), rMax = r + fenster;
    std::array<Strahlprofil, Strahlen> profile;
    std::vector<double> maxima;
    const auto& richtungen = Richtungen();
    for (int k = 0; k < Strahlen; ++k) {
        const Richtung u = richtungen[std::size_t(k)];
        bool verdeckt = false;
        for (int n : loch.nachbarn) {
            const Kreis& o = alle[std::size_t(n)].kreis;
            if (std::hypot(c.x + r * u.x - o.c.x, c.y + r * u.y - o.c.y) < o.r + std::max(1.5, fenster * 0.5))
                verdeckt = true;
        }
        if (verdeckt)
            continue;
        profile[std::size_t(k)] = Profil(feld, c, u, rMin, rMax, sinn);
        if (profile[std::size_t(k)].gueltig)
            maxima.push_back(profile[std::size_t(k)].max);
    }
    const double rauschen = scheibe ? 1.5 : Rauschen(feld, c, r);
    // A rise counts as the edge when it is a good part of the typical one on this hole and
    // stands clear of the noise: a hole's edge into ink is much lower than into paper, so
    // the typical rise, not the steepest, sets the bar.
    const double rauschSchwelle = std::max(2.5 * rauschen, 3.0);
    const double schwelle = std::max(0.3 * Median(maxima), rauschSchwelle);
    // On the aiming disc's edge a hole's rim into the ink is no edge of the disc.
    const double stufe
        = scheibe ? std::numeric_limits<double>::infinity() : std::max(4 * rauschen, 0.1 * std::fabs(kontrast));
    std::vector<FloatPoint> punkte;
    std::vector<double> steil;
    for (int k = 0; k < Strahlen; ++k) {
        const Strahlprofil& p = profile[std::size_t(k)];
        if (!p.gueltig)
            continue;
        const Kante kante = ErsteKante(p, rMin, schwelle, rauschSchwelle, stufe);
        if (!kante.gueltig)
            continue;
        const Richtung u = richtungen[std::size_t(k)];
        punkte.push_back({ c.x + kante.r * u.x, c.y + kante.r * u.y });
        steil.push_back(kante.steilheit);
    }
    Anpassung a = RobustAnpassen(punkte, steil, loch.kreis, fest);
    if (a.ok && !fest && (a.kreis.r < 0.8 * nominal || a.kreis.r > 1.2 * nominal)) {
        // A free radius that ran off found something other than the hole's rim.
        Kreis k = loch.kreis;
        k.r = nominal;
        a = RobustAnpassen(punkte, steil, k, true);
    }
    if (!a.ok) {
        loch.befund.Gefunden = false;
        return;
    }
    loch.kreis = a.kreis;
    loch.befund.Gefunden = true;
    if (letzte) {
        // How sure: Abdeckung × Schaerfe × Rundheit.
        //  Abdeckung: the share of all rays whose edge was found and fits the circle; a hole
        //   half hidden by its neighbour, or with a torn rim, shows less of its edge.
        //  Schaerfe: 1 / (1 + (u / 0.2 px)²) × s / (s + 0.5). s is the typical edge rise per
        //   pixel over the grey noise of the hole's inside: blur flattens the rise, noise and a
        //   hole in the black (ink is dark too) lower it. u = √(2 / n) / s is the spread the
        //   centre of a circle through n edge points takes when each point scatters by 1 / s
        //   pixels; a fifth of a pixel (0.017 mm at 300 dpi) is where the centre starts to move
        //   a tenth of an air-rifle ring. So a weak edge seen all round still counts as placing
        //   the centre well, while the second factor keeps a blurred or noisy edge a little
        //   below a sharp one even where both place it well.
        //  Rundheit: 1 / (1 + (rms / (5 % of the radius))²) for rms the spread of the fitting
        //   edge points about the circle; a torn rim spreads a little, a wrongly joined one much.
        const double abdeckung = double(a.treffer) / Strahlen;
        const double s = a.steilheit / rauschen;
        const double streuung = std::sqrt(2.0 / std::max(a.treffer, 1)) / std::max(s, 1e-9) / 0.2;
        const double schaerfe = 1 / (1 + streuung * streuung) * s / (s + 0.5);
        const double relativ = a.rms / (0.05 * std::max(nominal, 1.0));
        const double rundheit = 1 / (1 + relativ * relativ);
        loch.befund.Guete = std::clamp(abdeckung * schaerfe * rundheit, 0.0, 1.0);
    }
}

} // namespace

double KaliberMm(int typ)
{
    const auto g = GeometrieFuerTyp(typ);
    return g ? g->KaliberMm : 4.5;
}

std::optional<FloatPoint> ScheibenmitteVermessen(const Bitmap32& bild, FloatPoint start, double radiusPx)
{
    try {
        if (bild.empty() || !(radiusPx >= 20 && radiusPx < 20000) || !BeimBild(bild, start, radiusPx))
            return std::nullopt;
        Loch l;
        l.start = start;
        l.kreis = { start, radiusPx };
        // The module's centre is off by a pixel or two; the rings inside the disc lie some
        // millimetres from its edge, so a narrow band never mistakes one of them for the edge.
        const double fenster = std::max(5.0, 0.025 * radiusPx);
        // The fit moves the centre by a pixel or so; a little more of the ring is read.
        const Graufeld feld(bild, start, radiusPx + fenster + 8, radiusPx - fenster - 8);
        for (int runde = 0; runde < 3; ++runde) {
            Runde(feld, l, {}, radiusPx, fenster, runde == 0, runde == 2, true);
            if (!l.befund.Gefunden)
                return std::nullopt;
        }
        // The disc's edge must be seen nearly all round, and where the module put the centre.
        if (l.befund.Guete < 0.3 || std::hypot(l.kreis.c.x - start.x, l.kreis.c.y - start.y) > 0.5 * fenster)
            return std::nullopt;
        return l.kreis.c;
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<TLochBefund> LoecherVermessen(const Bitmap32& bild, std::span<const FloatPoint> starts, double radiusPx)
{
    std::vector<TLochBefund> ergebnis(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        ergebnis[i].Mitte = starts[i];
        ergebnis[i].RadiusPx = radiusPx;
    }
    try {
        if (bild.empty() || !(radiusPx >= 3 && radiusPx < 2000))
            return ergebnis;
        std::vector<Loch> loecher(starts.size());
        // The module's position may be some pixels off; the first round looks wider.
        const double weit = std::max(6.0, 0.35 * radiusPx), eng = std::max(3.0, 0.14 * radiusPx);
        // What a hole's rounds read: to half a radius beyond its rim, from wherever the first
        // round moves the centre to.
        const double Reichweite = 1.5 * radiusPx + weit + 2;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            loecher[i].start = starts[i];
            loecher[i].kreis = { starts[i], radiusPx };
            loecher[i].messbar = BeimBild(bild, starts[i], radiusPx);
        }
        const auto nachbarnBestimmen = [&] {
            for (std::size_t i = 0; i < loecher.size(); ++i) {
                loecher[i].nachbarn.clear();
                for (std::size_t j = 0; j < loecher.size(); ++j)
                    if (j != i && loecher[i].messbar && loecher[j].messbar
                        && std::hypot(
                               loecher[i].kreis.c.x - loecher[j].kreis.c.x, loecher[i].kreis.c.y - loecher[j].kreis.c.y)
                            < 2 * radiusPx + 2)
                        loecher[i].nachbarn.push_back(int(j));
            }
        };
        nachbarnBestimmen();

        // Single holes first, with a free radius: what they find is the rim as this scan
        // shows it, which then holds for the overlapping ones, whose rims are seen in part.
        std::vector<double> radien;
        for (Loch& l : loecher) {
            if (!l.nachbarn.empty() || !l.messbar)
                continue;
            const Graufeld feld(bild, l.start, Reichweite);
            for (int runde = 0; runde < 3; ++runde) {
                Runde(feld, l, loecher, radiusPx, runde == 0 ? weit : eng, runde == 0, runde == 2);
                if (!l.befund.Gefunden)
                    break;
            }
            if (l.befund.Gefunden)
                radien.push_back(l.kreis.r);
        }
        const double kartenRadius
            = radien.empty() ? radiusPx : std::clamp(Median(radien), 0.85 * radiusPx, 1.15 * radiusPx);

        std::vector<std::size_t> gruppe;
        for (std::size_t i = 0; i < loecher.size(); ++i)
            if (!loecher[i].nachbarn.empty() && loecher[i].messbar) {
                loecher[i].kreis.r = kartenRadius;
                gruppe.push_back(i);
            }
        // Overlapping holes together: each round every hole is fitted against the others'
        // positions of the round before.
        std::vector<Graufeld> felder;
        for (std::size_t i : gruppe)
            felder.emplace_back(bild, loecher[i].start, Reichweite);
        for (int runde = 0; runde < 4 && !gruppe.empty(); ++runde) {
            std::vector<Loch> vorher = loecher;
            for (std::size_t g = 0; g < gruppe.size(); ++g) {
                const std::size_t i = gruppe[g];
                Loch l = vorher[i];
                Runde(felder[g], l, vorher, kartenRadius, runde == 0 ? weit : eng, true, runde == 3);
                loecher[i] = l;
                if (!l.befund.Gefunden)
                    loecher[i].kreis = vorher[i].kreis;
            }
            nachbarnBestimmen();
        }

        for (std::size_t i = 0; i < loecher.size(); ++i) {
            const Loch& l = loecher[i];
            // A fit that wandered off by more than half a hole found another rim.
            const bool weg = std::hypot(l.kreis.c.x - l.start.x, l.kreis.c.y - l.start.y) > 0.6 * radiusPx;
            if (!l.befund.Gefunden || weg)
                continue;
            ergebnis[i].Mitte = l.kreis.c;
            ergebnis[i].RadiusPx = l.kreis.r;
            ergebnis[i].Guete = l.befund.Guete;
            ergebnis[i].Gefunden = l.befund.Guete > 0;
        }
    } catch (...) {
        // Out of memory is the only thing that could throw; nothing was measured then.
        for (std::size_t i = 0; i < starts.size(); ++i)
            ergebnis[i] = { starts[i], radiusPx, 0, false };
    }
    return ergebnis;
}

} // namespace riq
