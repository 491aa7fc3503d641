#pragma once

#include <string>
#include <vector>

namespace riq::testgen {

// The printed face of one target card, in the card's own upright frame: everything the
// generator needs to draw it. Lengths in millimetres unless the name says pixels (pixels are
// those of a 300-dpi scan). Another face (the air-rifle card, a strip of five) is another
// value of this struct; the renderer knows no numbers of its own.
struct TargetFace {
    std::string name; // short type name, "LP"
    double cardWidthMm = 0; // the paper
    double cardHeightMm = 0;
    // Ring diameters, ring 1 first. A diameter is measured to the outer edge of its line.
    std::vector<double> ringDiametersMm;
    double innerTenDiameterMm = 0; // 0: no inner ten
    double centreDotDiameterMm = 0; // a paper dot in the middle of the disc (the air-rifle ten); 0: none
    double discDiameterMm = 0; // the black aiming disc
    double lineWidthMm = 0; // ring lines: ink outside the disc, paper inside it
    double holeDiameterMm = 0; // a pellet hole

    // The digit the orientation search looks for: pattern rows from the top, 'X' ink and
    // '.' transparent, printed one pattern pixel per picture pixel (at 300 dpi) with the
    // pattern's centre this many pixels left of, right of, above and below the centre.
    std::vector<std::string> ocrDigitPattern;
    int ocrDigitDistancePx = 0;
    int ocrDigitRing = 0; // the ring whose number that digit is

    // Further ring numbers, drawn from strokes in the middle of their ring zone on the four
    // axes (paper-coloured inside the disc). Empty: only the OCR digit is printed.
    std::vector<int> strokeNumberRings;
    double strokeDigitHeightMm = 0;
    double strokeDigitWidthMm = 0;
    double strokeWidthMm = 0;

    int ringCount() const { return int(ringDiametersMm.size()); }
    // Outer radius of ring n (1 = outermost); 0 for a ring the face does not have.
    double ringRadiusMm(int ring) const;
    // Radius of the middle of ring n's zone, between its circle and the next inner one.
    double ringZoneMiddleMm(int ring) const;
    int ocrDigitWidth() const { return ocrDigitPattern.empty() ? 0 : int(ocrDigitPattern.front().size()); }
    int ocrDigitHeight() const { return int(ocrDigitPattern.size()); }
};

// The ISSF 10 m air-pistol card: 17 × 17 cm, ten ring 11.5 mm, each further ring 16 mm more
// (ring 1: 155.5 mm), inner ten 5 mm, black disc 59.5 mm (rings 7 to 10), lines 0.15 mm,
// ring numbers 1 to 8 on the axes, the digit "2" 775 pixels from the centre.
const TargetFace& airPistolFace();

// The air-pistol module's 27 × 42 digit "2", rows from the top.
std::vector<std::string> airPistolDigitTwo();

// One ISSF 10 m air-rifle card of a strip: ring 1 45.5 mm, 5 mm less per ring, the ten a white
// dot of 0.5 mm, black disc 30.5 mm (rings 4 to 9), lines 0.1 mm, ring numbers 1 to 8 on the
// axes, the digit "2" 220 pixels from the centre. The card size is the pitch of a strip
// (52 × 55 mm); strips are drawn by generateStrip.
const TargetFace& airRifleFace();

// The air-rifle module's 16 × 19 digit "2", rows from the top.
std::vector<std::string> airRifleDigitTwo();

} // namespace riq::testgen
