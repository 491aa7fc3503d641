#pragma once

#include "Bitmap32.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace riq::testgen {

// Picture positions are in the convention of Bitmap32's FloatPoint: pixel (i, j) covers
// i ≤ x < i + 1, j ≤ y < j + 1, so its centre is (i + 0.5, j + 0.5) and the pixel that holds
// a point p is (floor(p.x), floor(p.y)).

// One hole as it was rendered.
struct HoleTruth {
    FloatPoint px; // centre in the final picture (after every turn)
    double xMm = 0; // from the true centre in the card's upright frame, x right
    double yMm = 0; // ... y down
    double distanceMm = 0; // from the true centre
    double angleDegrees = 0; // direction from the centre, 0 = up, clockwise, 0 ≤ a < 360
};

// What a generated picture shows, for checking an evaluation against it.
struct GroundTruth {
    std::string picture; // file name of the picture, empty until it is written
    std::string face; // target type, "LP"
    int dpi = 300;
    int width = 0; // of the final picture
    int height = 0;
    uint64_t seed = 0;
    int quarterTurns = 0; // clockwise quarter turns applied to the whole picture, last
    double shiftXMm = 0; // the card's shift on the scanner, before the turns
    double shiftYMm = 0;
    double skewDegrees = 0; // the card's rotation on the scanner, positive clockwise
    FloatPoint centrePx; // the true centre in the final picture
    std::vector<HoleTruth> holes;
};

// One card of a scanned sheet of air-rifle strips (generateStrip).
struct StripCardTruth {
    int index = 0; // among the cards present, in the reading order the strip module reports
    int strip = 0; // 0 = leftmost strip of the upright sheet
    int position = 0; // 0 = top card of its strip
    FloatPoint centrePx; // the true centre in the picture
    std::vector<HoleTruth> holes; // px in the picture; mm, distance, direction in the card's upright frame
};

// What a generated sheet of air-rifle strips shows.
struct StripTruth {
    std::string picture; // file name, empty until written
    std::string face; // "LG"
    int dpi = 300;
    int width = 0;
    int height = 0;
    uint64_t seed = 0;
    int strips = 0;
    int cardsPerStrip = 0;
    double tiltDegrees = 0; // the sheet's turn on the scanner, positive clockwise
    bool upsideDown = false;
    std::vector<StripCardTruth> cards; // the cards present, in reading order
};

// The direction of a vector (x right, y down) in degrees: 0 = up, clockwise, in [0, 360);
// 0 for the zero vector.
double directionDegrees(double x, double y);

// The ground truth as one JSON object with German keys, numbers with a decimal point whatever
// the locale:
// {"bild": ..., "scheibe": "LP", "dpi": 300, "breite": w, "hoehe": h, "startwert": s,
//  "drehung": q, "verschiebung_mm": [x, y], "schraeg_grad": a, "zentrum_px": [x, y],
//  "loecher": [{"px": [x, y], "mm": [x, y], "abstand_mm": d, "winkel": a}, ...]}
std::string toJson(const GroundTruth& truth);

// Writes toJson(truth) and a newline to file (through a temporary file and a rename).
SaveResult writeGroundTruthFile(const GroundTruth& truth, const std::filesystem::path& file);

// A sheet's truth as one JSON object in the same manner:
// {"bild": ..., "scheibe": "LG", "dpi": 300, "breite": w, "hoehe": h, "startwert": s,
//  "streifen": n, "scheiben_pro_streifen": k, "schraeg_grad": a, "kopfueber": false,
//  "scheiben": [{"index": i, "streifen": s, "position": p, "zentrum_px": [x, y],
//                "loecher": [{"px": [x, y], "mm": [x, y], "abstand_mm": d, "winkel": a}, ...]}, ...]}
std::string toJson(const StripTruth& truth);
SaveResult writeStripTruthFile(const StripTruth& truth, const std::filesystem::path& file);

} // namespace riq::testgen
