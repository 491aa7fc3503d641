#include "TTreffer.h"

#include "TSchuss.h"

namespace riq {

TTreffer TTreffer::AusSchuss(const TSchuss& schuss, int x, int y)
{
    TTreffer t;
    t.Unbestaetigt = schuss.Unbestaetigt();
    t.ZumVerschieben = schuss.ZumVerschieben();
    t.Hervorgehoben = schuss.Hervorgehoben();
    t.Grenzwertig = schuss.Grenzwertig();
    t.X = x;
    t.Y = y;
    return t;
}

TColor TrefferFarbe(const TTreffer& treffer, TColor basis, bool korrigiert, bool manuellGesetzt)
{
    TColor farbe = basis;
    if (treffer.ZumVerschieben)
        farbe |= 0xFF0000;
    if (treffer.Hervorgehoben)
        farbe |= 0x00FFFF;
    if (treffer.Unbestaetigt)
        farbe ^= 0x000080;
    if (treffer.Grenzwertig)
        farbe ^= 0xFF00FF;
    if (korrigiert)
        farbe |= 0x808080;
    if (manuellGesetzt)
        farbe |= 0xC0C0C0;
    return farbe;
}

} // namespace riq
