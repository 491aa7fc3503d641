#pragma once

// Runs the evaluation on generated cards and compares the hits with the ground truth.

#include "Bitmap32.h"
#include "GroundTruth.h"
#include "HoleSets.h"
#include "TAuswertungForm.h"
#include "TargetGenerator.h"

#include <string>
#include <vector>

namespace riq::lp::testkarten {

struct Kartenergebnis {
    std::string text; // the result text, or "Error:" + message
    std::vector<FloatPoint> treffer; // hit centres in the picture as generated
    std::vector<double> fehlerPx; // per true hole: distance to its hit (matched holes only)
    int gefunden = 0; // true holes with a hit within a pellet radius
    int erfunden = 0; // hits matching no true hole
    double zentrumFehlerPx = 0; // exact centre against the true centre
    std::vector<double> richtungFehler; // |direction − true direction| in degrees, matched holes
                                        // more than 10 mm from the centre
    std::vector<double> abstandFehlerMm; // |distance − true distance|, matched holes
};

// Evaluates the generated card as the module does (type 1, `schuss` shots per card) and
// matches the hits with the true holes.
Kartenergebnis auswerten(const testgen::GeneratedTarget& karte, int schuss);

// Median, 90th percentile and worst value of a list (0 for an empty one).
struct Kennzahlen {
    double median = 0;
    double p90 = 0;
    double schlechteste = 0;
};
Kennzahlen kennzahlen(std::vector<double> werte);

} // namespace riq::lp::testkarten
