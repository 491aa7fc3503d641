#pragma once

#include "TargetGenerator.h"

#include <string>

namespace riq::testgen {

// What the two generators' option checks share: numbers in their German messages, range tests
// that refuse NaN, and the checks of the scanner effects and grey levels both renderings use.

// "%g" of v.
std::string optionNumber(double v);
// low ≤ v ≤ high, false for NaN and infinity.
bool withinRange(double v, double low, double high);
// The first of blur, noise, hole edge and grey levels that is out of range, as its German
// message; empty when all are fine.
std::string checkRenderOptions(
    double blurSigmaPx, double noiseSigma, double holeRaggednessMm, const RenderLevels& levels);

} // namespace riq::testgen
