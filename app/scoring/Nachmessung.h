#pragma once

#include "Bitmap32.h"
#include "ResultText.h"
#include "TSchuss.h"

#include <optional>
#include <span>
#include <vector>

namespace riq {

// The re-measurement of the hits an evaluation module reported: each hole's round edge is
// fitted in the grey picture at sub-pixel precision, starting from where the module put the
// hit. It never searches for hits of its own, so it can neither invent nor lose one.
//
// Picture positions here are those of the modules: pixel (i, j) lies at (i, j), so a point
// is a pixel index with a fraction (the "NC:" centre and the "Hit:" items use this frame).

// What the fit of one hole found.
struct TLochBefund {
    FloatPoint Mitte; // the fitted centre; the start position when the fit failed
    double RadiusPx = 0; // the fitted radius; the nominal one when the fit failed
    // 0 … 1: how much of the round edge was seen, how sharp it stood out from the noise and
    // how well the points fitted one circle (see the computation in Nachmessung.cpp).
    double Guete = 0;
    bool Gefunden = false; // false: no round edge near the start; Mitte is the start then
};

// The pellet diameter in millimetres of a target type, as its rings are scored (4.5 for LP
// and LG, 5.6 for KK); 4.5 for a type without geometry.
double KaliberMm(int typ);

// Fits the edge of each hole (nominal radius radiusPx) from its start position. Holes whose
// discs overlap are fitted together: each uses only the parts of its edge that lie outside
// the others. A hole whose edge cannot be found (blank paper, a damaged area, a start off the
// picture) comes back with Gefunden false, Guete 0 and its start as centre. Never throws for
// any picture or start; an empty picture gives every hole not found.
std::vector<TLochBefund> LoecherVermessen(const Bitmap32& bild, std::span<const FloatPoint> starts, double radiusPx);

// The radius in millimetres of the black aiming disc of a target type, whose round edge the
// rings are printed about: 29.75 for LP (rings 7 to 10), 15.25 for LG (rings 4 to 9), 0 for any
// other type (no disc known to measure by).
double SpiegelRadiusMm(int typ);

// The target centre measured again: the aiming disc's round edge (radius radiusPx) fitted from
// start, in the same way as a hole's. Nothing when the edge is not seen nearly all round or the
// fit lands more than a few pixels from start (then start, the module's centre, stands). Never
// throws.
std::optional<FloatPoint> ScheibenmitteVermessen(const Bitmap32& bild, FloatPoint start, double radiusPx);

// How plainly a hole of radius radiusPx shows at p, 0 … 1: the share of directions in which
// the hole's inside and the surface around differ clearly, with one sense. Cheap; used to
// tell in which of several candidate frames the module's hits lie.
double LochHinweis(const Bitmap32& bild, FloatPoint p, double radiusPx);

// How the frame the module's result text refers to lies in the picture at hand: the module
// turned the picture by Vierteldrehungen clockwise quarter turns and then cut out the part
// whose top-left pixel was (SchnittX, SchnittY) of the turned picture. A point q of the
// module's frame is the point Abbilden(q) of the picture.
struct TModulRahmen {
    int Vierteldrehungen = 0; // 0 … 3
    double SchnittX = 0;
    double SchnittY = 0;
    int BildBreite = 0; // of the picture at hand (before the module's turns)
    int BildHoehe = 0;

    FloatPoint Abbilden(FloatPoint q) const; // module frame to picture
    FloatPoint Zurueck(FloatPoint p) const; // picture to module frame
};

// One hit as the module reported it, and as it was measured again.
struct TTrefferNachmessung {
    bool Gefunden = false;
    double AbstandMm = 0; // from the module's centre
    double RichtungGrad = 0; // in the module's frame, 0 up, clockwise
    double VerschiebungMm = 0; // from the module's position
    double Guete = 0;
};

// Re-measures the hits of one card. zentrum is the module's exact centre ("NC:") and treffer
// its distances and directions ("NHD:"), both in the module's frame at dpi dots per inch;
// rahmen says where that frame lies in bild. With spiegelRadiusMm above 0 the target centre
// is measured again too (ScheibenmitteVermessen) and the distances and directions are taken
// from it: a ring value is only as exact as both ends of its distance. A hit whose fit fails
// keeps the module's distance and direction with confidence 0. Never throws; a bad dpi or an
// empty picture gives every hit not found.
std::vector<TTrefferNachmessung> TrefferNachmessen(const Bitmap32& bild, const TModulRahmen& rahmen, int dpi,
    FloatPoint zentrum, std::span<const PolarHit> treffer, double kaliberMm, double spiegelRadiusMm = 0);

// The frame of a result of files.so in the picture it was given: files.so turns an air-pistol
// card upright after reading its printed digit (which turn it took the result does not tell)
// and then cuts schnittSeite pixels around the aiming disc, centred on versatz ("Versatz:", 0/0
// when it cut nothing). Of the four turns the one is taken under which the hits show as holes
// in bild; when several do (hits close to a centre near the middle of the picture), the one
// under which zentrum lies on the centre of the aiming disc (radius spiegelRadiusMm, 0: not
// known). Nothing when no turn, or no single one, fits, so a wrong frame is never measured in.
// Without drehen only the frame without turns is checked (a card RIQ_LG cut out, which
// files.so evaluates as it comes).
std::optional<TModulRahmen> LPRahmenFinden(const Bitmap32& bild, int dpi, FloatPoint zentrum, TPoint versatz,
    int schnittSeite, std::span<const PolarHit> treffer, double kaliberMm, double spiegelRadiusMm = 0,
    bool drehen = true);

// The shot's re-measurement from a TTrefferNachmessung: the angle moves by as much as the
// re-measured direction differs from the module's (so it stays in the shot's frame, whatever
// the reading added to the module's direction), the ring value is the decimal value of the
// re-measured distance (RingwertAusGemessenemAbstand: without the air-rifle allowance that the
// module's own values keep). A hole not found keeps the shot's own values.
TNachmessung NachmessungFuerSchuss(
    const TSchuss& schuss, const PolarHit& modul, const TTrefferNachmessung& neu, int typ);

// Takes the re-measured values over as a correction by hand: ring value, angle and distance
// from the Nachmessung, the shot marked corrected. A confident re-measurement (Guete at
// least NachmessGueteSchwelle) settles a borderline hit as a gauge would, so the borderline
// flag is cleared then; a doubtful one leaves it. Returns false and changes nothing for a
// shot without Nachmessung, and for one whose hole could not be measured (Guete 0: its values
// are the module's own).
bool NachmessungUebernehmen(TSchuss& schuss);

} // namespace riq
