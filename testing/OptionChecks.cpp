/*
 * Range checks for the generators' options, which report the first bad value as a German message.
 */
#include "OptionChecks.h"

#include <cmath>
#include <cstdio>

namespace riq::testgen {

std::string optionNumber(double v)
{
    char buffer[32];
    // %g keeps messages short: 0.5 prints as 0.5 and 1e-7 as 1e-07, and snprintf stays within the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

bool withinRange(double v, double low, double high)
{
    // NaN already fails both comparisons; isfinite also turns away infinities, even against a
    // bound that is itself infinite.
    return std::isfinite(v) && v >= low && v <= high;
}

std::string checkRenderOptions(
    double blurSigmaPx, double noiseSigma, double holeRaggednessMm, const RenderLevels& levels)
{
    if (!withinRange(blurSigmaPx, 0, 20))
        return "Unschärfe " + optionNumber(blurSigmaPx) + " außerhalb von 0 bis 20 Pixel";
    if (!withinRange(noiseSigma, 0, 100))
        return "Rauschen " + optionNumber(noiseSigma) + " außerhalb von 0 bis 100";
    if (!withinRange(holeRaggednessMm, 0, 1))
        return "Lochrand " + optionNumber(holeRaggednessMm) + " mm außerhalb von 0 bis 1 mm";
    // The four grey levels are checked in this order, and the message gives the bad value but not
    // which level it belongs to.
    for (const int v : { levels.paper, levels.ink, levels.hole, levels.background })
        if (v < 0 || v > 255)
            return "Helligkeit " + std::to_string(v) + " außerhalb von 0 bis 255";
    if (levels.backgroundTexture < 0 || levels.backgroundTexture > 100)
        return "Hintergrundstruktur " + std::to_string(levels.backgroundTexture) + " außerhalb von 0 bis 100";
    return {};
}

} // namespace riq::testgen
