#pragma once

#include "Farben.h"

#include <string>

namespace riq {

class TSchuss;

// A transient record for drawing one hit or marker: the drawing flags of a shot, its position
// relative to the target centre in 1/256 inch (rounded to whole units) and a label.
struct TTreffer {
    bool Unbestaetigt = false;
    bool ZumVerschieben = false;
    bool Hervorgehoben = false;
    bool Grenzwertig = false;
    int X = 0;
    int Y = 0;
    std::string Text;

    // A record carrying the four drawing flags of the shot at position (x, y).
    static TTreffer AusSchuss(const TSchuss& schuss, int x, int y);
};

// The colour a hit is drawn in, derived from the base colour by its state: ZumVerschieben
// or $FF0000, Hervorgehoben or $00FFFF, Unbestaetigt xor $000080, Grenzwertig xor $FF00FF,
// then, for shots only, Korrigiert or $808080 and ManuellGesetzt or $C0C0C0.
TColor TrefferFarbe(const TTreffer& treffer, TColor basis, bool korrigiert = false, bool manuellGesetzt = false);

} // namespace riq
