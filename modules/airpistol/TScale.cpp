/*
 * Converts between pixels and millimetres at the resolution of theScaling, and turns hits relative
 * to the exact centre into a distance and a clockwise direction from up. RingWert turns such a
 * distance into a decimal ring value. The free functions read theScaling, so SetResolutin must
 * have run first.
 */
#include "TScale.h"

#include "ModulGlobals.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace riq::lp {

void TScale::SetResolutin(int32_t dpi)
{
    if (dpi <= 0) {
        m_ResolutionInDPI = 0;
        m_const_5 = 0;
        return;
    }
    m_ResolutionInDPI = dpi;
    // const_5 is recomputed on every change of resolution: at 300 dpi 5 × 300 / 256 = 5.86 rounds
    // to 6.
    m_const_5 = scale(5);
}

int32_t TScale::scale(int32_t a) const
{
    if (m_ResolutionInDPI == 0)
        throw std::runtime_error("resolution not set!");
    // The product in integers (64 bits: no constant of the module comes near, but a caller's
    // value must not overflow), the division in floating point.
    const double v = double(int64_t(a) * m_ResolutionInDPI) / 256.0;
    return int32_t(std::nearbyint(v));
}

int32_t mmToPixel(double mm)
{
    return int32_t(std::nearbyint(theScaling.GetResolution() * (mm + korrekturfaktor) / 25.4));
}

double PixelTomm(int32_t px)
{
    return double(px) / theScaling.GetResolution() * 25.4 - korrekturfaktor;
}

TPoint TFloatTreffer::point() const
{
    return { int(std::nearbyint(x)), int(std::nearbyint(y)) };
}

void TFloatTrefferList::add(TPoint hit, float centreX, float centreY)
{
    m_items.push_back({ double(hit.x) - double(centreX), double(hit.y) - double(centreY) });
}

double betrag(const TFloatTreffer& f)
{
    return std::sqrt(f.x * f.x + f.y * f.y);
}

double abstand(const TFloatTreffer& f)
{
    return betrag(f) / theScaling.GetResolution() * 25.4 - korrekturfaktor;
}

double winkel(const TFloatTreffer& f)
{
    const double r = betrag(f);
    if (r < 0.001)
        return 0;
    // A vector on the horizontal axis is settled directly as 90 or 270.
    if (std::fabs(f.y) < 0.001)
        return f.x > 0 ? 90 : 270;
    // y grows downwards, so acos(−y / r) is the angle from up; (3, −4) gives acos(0.8) = 36.87,
    // and (−3, −4) takes the left branch, 323.13.
    const double t = std::acos(-f.y / r) * 180.0 / std::numbers::pi;
    return f.x >= 0 ? t : 360 - t;
}

double RingWert(double distanceMm, int typ)
{
    // c: the distance of the pellet's edge from the centre (4.5 mm pellet).
    const double c = distanceMm - 2.25;
    double zehn = 0, breite = 0;
    if (typ == 1) {
        zehn = 5.75;
        breite = 8;
    } else if (typ == 2) {
        zehn = 0.25;
        breite = 2.5;
    } else {
        return -1;
    }
    double e = 10;
    // Outside the ten, e is the ring whose band holds c. For typ 1 at 10 mm: c = 7.75, (7.75 −
    // 5.75) / 8 = 0.25 truncates to 0, so e = 9.
    if (c > zehn)
        e = 9 - std::trunc((c - zehn) / breite);
    // Continuing 10 mm, typ 1: 9.999999999999 − 2 / 8 = 9.749999999999, ×100 rounds to 975, giving
    // 9.75.
    const double value = e + 0.999999999999 - (c - (9 - e) * breite - zehn) / breite;
    return std::nearbyint(value * 100) / 100;
}

} // namespace riq::lp
