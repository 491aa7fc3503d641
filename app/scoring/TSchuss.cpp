#include "TSchuss.h"

#include <cmath>
#include <cstdio>

namespace riq {

TSchuss::TSchuss(std::string_view kommentar, bool grenzwertig, double winkel, double ring)
    : m_Ring(ring)
    , m_Winkel(winkel)
    , m_Kommentar(kommentar)
    , m_Grenzwertig(grenzwertig)
{
}

int TSchuss::Sektor() const
{
    if (m_Ring > 9.5)
        return 0;
    // Sector i covers (i*45 - 22.5, i*45 + 22.5); sector 8 wraps round straight up. Angles
    // outside [0, 360) are folded in first so that the index always stays in range.
    if (!std::isfinite(m_Winkel))
        return 8;
    double winkel = std::fmod(m_Winkel, 360.0);
    if (winkel < 0)
        winkel += 360.0;
    const int i = static_cast<int>(std::floor((winkel + 22.5) / 45.0)) % 8;
    return i == 0 ? 8 : i;
}

std::string TSchuss::RingText(int ringAuswertung) const
{
    return riq::RingText(m_Ring, ringAuswertung);
}

// Adding 0.0 turns the -0 of a small negative value into 0, so no text ever reads "-0".
double ZehntelRing(double ring)
{
    return std::trunc(ring * 10) / 10 + 0.0;
}

double GanzerRing(double ring)
{
    return std::trunc(ring) + 0.0;
}

std::string RingText(double ring, int ringAuswertung)
{
    char text[64];
    switch (ringAuswertung) {
    case 0:
        std::snprintf(text, sizeof text, "%.1f", ZehntelRing(ring));
        return text;
    case 1:
        std::snprintf(text, sizeof text, "%.0f", GanzerRing(ring));
        return text;
    default:
        return {};
    }
}

} // namespace riq
