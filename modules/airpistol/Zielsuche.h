#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "TLaufkontrolle.h"
#include "TPoint.h"

namespace riq::lp {

// Finding the target on a card picture: the centre of the printed ring system and the black
// aiming disc around which the picture is cut.

struct TCenterErgebnis {
    TPoint p; // the centre in whole pixels, y one more than the rounded exact value
    float FloatCPX = 0; // the exact centre
    float FloatCPY = 0;
    int durchmesser = 0; // diameter of the outermost ring in pixels
};

// The target centre from the first dark pixels (intensity below 120) seen from both ends of
// every tenth row and column. Paints the dark scanner border around the card grey first, and
// so changes the picture. Throws std::runtime_error "Keine Scheibe erkannt !" when row 100 is
// dark on average (no card, or a picture too small to hold one) and "Kein Zentrum gefunden !"
// when no row or no column meets dark pixels from both ends.
TCenterErgebnis center(Bitmap32& bild);

// What findaim did.
struct TFindaimErgebnis {
    int cluster = 0; // clusters of grid points that passed the disc test
    bool geschnitten = false;
    TPoint Versatz; // centre of the cut in the picture as it was; (0, 0) without a cut
};

// Looks for the black aiming disc of an air-pistol (typ 1) or air-rifle (typ 2) card by a
// ring test on a 15-pixel grid and cuts the picture to a square of 1890 (typ 1) or 614
// (typ 2) pixels around it; parts of the square outside the picture become black. Other
// types have no disc size: nothing is searched and nothing is cut.
TFindaimErgebnis findaim(Bitmap32& bild, int typ, TLaufkontrolle& lauf);

} // namespace riq::lp
