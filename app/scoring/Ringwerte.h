#pragma once

#include "TVektor.h"

#include <array>
#include <optional>

namespace riq {

// The ring arithmetic of the three target types, free of any target object so that a tool
// without a window or a sheet (riqcli) can score a result text. Lengths are in the targets'
// internal unit of 1/256 inch unless a name says millimetres; rounding is half to even.

// The ring geometry of a target type.
struct TScheibenGeometrie {
    // A quarter of the calibre: twice this is the radius of a drawn hole, and it is taken off
    // a hit's distance twice when its ring value is computed.
    double SchussRad = 0;
    // The calibre in millimetres, as the type is scored (SchussRad is it rounded).
    double KaliberMm = 0;
    // The radial width of one ring.
    int RingBreite = 0;
    // Radien[0] is the outer radius of the ten, Radien[i] that of ring 10 - i; Radien[10]
    // lies one ring beyond ring 1 and bounds the drawn area.
    std::array<int, 11> Radien {};
    // The same radii in millimetres.
    std::array<double, 11> RadienMM {};
};

// The internal length unit: 256 per inch.
inline constexpr int Aufloesung = 256;

// The geometry of LP (1), LG (2) and KK (5); nothing for any other type.
std::optional<TScheibenGeometrie> GeometrieFuerTyp(int typ);

// The ring value of a hit whose centre lies at v from the target centre: at most 10.9 (10.99
// with fein), each outer ring at most n.9 (n.99), never below 0. A geometry without rings
// (no type) gives 0.
double RingwertAusVektor(const TScheibenGeometrie& geometrie, const TVektor& v, bool fein);

// The ring value of a hit at distance d millimetres (hole centre to target centre) on a target
// of the given type, as "V 2.0" results are scored: rounded to hundredths, at most 10.9, not
// bounded below (negative beyond the outermost ring). Sets the corrections of KorrekturGlobals
// (when it exists) to LP 0 and LG 0.15 and uses these. A type other than 1, 2, 5 gives -1.
// Such a value is never borderline.
double RingwertAusAbstand(double abstandMM, int typ);

// The ring value of a hole centre measured exactly d millimetres from the target centre, as
// the re-measurement gives it: RingwertAusAbstand without the allowance, so the decimal value
// of d itself (the same for LP and KK, whose allowance is 0; 0.06 ring lower for LG). Leaves
// KorrekturGlobals alone. A type other than 1, 2, 5 gives -1.
double RingwertAusGemessenemAbstand(double abstandMM, int typ);

// The direction of v in degrees, clockwise from straight up (y grows downwards), in [0, 360).
double WinkelAusVektor(const TVektor& v);

// The position of a shot of this ring value and angle relative to the target centre: 11 - ring
// ring widths out in the given direction.
TVektor VektorAusSchuss(int ringBreite, double winkel, double ring);

// The Teiler of a ring value: (10.99 - ring) * ringBreite / 10 * 100.
double Teiler(double ring, int ringBreite);

// RoundTo(x, -2) and RoundTo(x, -1): round(x / 0.01) * 0.01 and round(x / 0.1) * 0.1, half to
// even.
double AufHundertstel(double x);
double AufZehntel(double x);

// Round half to even to an integer value (the processor's rounding).
double Runden(double x);

} // namespace riq
