#pragma once

#include "Bitmap32.h"
#include "GroundTruth.h"
#include "TargetFace.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace riq::testgen {

// A pellet hole: its centre in millimetres from the true target centre in the card's upright
// frame, x to the right, y downwards.
struct HolePosition {
    double xMm = 0;
    double yMm = 0;
};

// A hole given by distance (mm) and direction (degrees, 0 = up, clockwise).
HolePosition polarHole(double distanceMm, double angleDegrees);

// Grey levels (intensity 0 … 255) of what the scan shows. Pixels are grey, so a pixel's
// intensity is its level. The evaluation darkens the aiming area until it averages 30 and then
// calls a hole what is much darker (or much brighter) than the ink there, so inside the disc
// a hole must stay clearly darker than the ink: the dark scanner lid shows through a hole at
// about 6, a good deal below ink at 40, while paper (242) stays far above every threshold
// (120 for the ring chords, 180 for the digit, 190 for the disc test).
struct RenderLevels {
    int paper = 242;
    int ink = 40;
    int hole = 6; // the scanner lid seen through a hole
    int background = 18; // the scanner lid around the card
    int backgroundTexture = 4; // ± slow variation of the lid (dust, uneven lighting)
};

struct GeneratorOptions {
    uint64_t seed = 1; // one seed, one picture: texture, noise and hole edges follow it
    int width = 2008; // picture size before the quarter turns (17 cm at 300 dpi)
    int height = 2008;
    // The card lies this far from the top and left picture edges (a thin dark border, as when
    // a card is laid against the corner of the scanner glass); its right and bottom edges run
    // past the picture. The target is then close to the middle of the picture.
    double borderLeftPx = 14;
    double borderTopPx = 14;
    double shiftXMm = 0; // moves the card on the scanner (the nominal range is ±3 mm)
    double shiftYMm = 0;
    double skewDegrees = 0; // turns the card about its centre, positive clockwise (nominally ±1°)
    int quarterTurns = 0; // clockwise quarter turns of the whole picture, 0 … 3, applied last
    double blurSigmaPx = 0; // Gaussian blur of the scan (0: none)
    double noiseSigma = 0; // Gaussian noise in grey levels (0: none)
    int jpegQuality = 0; // 1 … 100: the picture goes through JPEG at this quality; 0: not
    double holeRaggednessMm = 0.06; // how far a hole's torn edge strays from the circle
    bool strokeNumbers = true; // print the face's other ring numbers besides the OCR digit
    RenderLevels levels;
};

struct GeneratedTarget {
    Bitmap32 picture; // the final picture (decoded again after JPEG)
    GroundTruth truth; // positions in that picture
    std::vector<std::byte> jpegBytes; // the JPEG file when jpegQuality > 0, else empty
};

// The German message for options (or holes) the generator refuses, empty when they are fine.
std::string checkOptions(const TargetFace& face, std::span<const HolePosition> holes, const GeneratorOptions& options);

// Renders a scanned card with the given holes. The same arguments give the same picture.
// Throws std::invalid_argument with the message of checkOptions for refused arguments and
// std::runtime_error when the JPEG round trip fails.
GeneratedTarget generateTarget(
    const TargetFace& face, std::span<const HolePosition> holes, const GeneratorOptions& options);

} // namespace riq::testgen
