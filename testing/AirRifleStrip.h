#pragma once

#include "Bitmap32.h"
#include "GroundTruth.h"
#include "TargetFace.h"
#include "TargetGenerator.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace riq::testgen {

// A scanned sheet of air-rifle strips: strips of cards one below the other, laid side by side
// on the dark scanner lid, the whole sheet slightly turned or upside down.
//
// Cards are numbered in reading order of the upright sheet, the order in which the strip module
// reports them: rows from the top, within a row from the left. On a sheet of N strips card i
// is therefore the card at position i / N (from the top) of strip i % N (from the left).

struct StripSheetOptions {
    uint64_t seed = 1; // texture, noise and hole edges follow it
    int strips = 1; // side by side, 1 … 4
    int cardsPerStrip = 5;
    double cardSpacingMm = 55; // centre to centre along a strip
    double stripWidthMm = 52;
    double stripGapMm = 1.5; // lid showing between neighbouring strips
    double stripEndMm = 32.5; // paper from a strip's end to the centre of its end card
    double marginMm = 10; // lid around the turned sheet
    // The sheet turned on the scanner about its centre, positive clockwise as seen on the
    // picture. Nominally ±2 degrees; up to ±20 are drawn.
    double tiltDegrees = 0;
    bool upsideDown = false; // laid in the other way round (a further half turn)
    // Cards (reading-order numbers of the full sheet) torn off the strip: lid shows there.
    std::vector<int> missingCards;
    double holeRaggednessMm = 0.06;
    bool strokeNumbers = true;
    double blurSigmaPx = 0;
    double noiseSigma = 0;
    RenderLevels levels;
};

struct GeneratedStrip {
    Bitmap32 picture;
    StripTruth truth;
};

// The German message for options (or holes) generateStrip refuses, empty when they are fine.
// holesPerCard has one list per card of the full sheet (strips × cardsPerStrip), in reading
// order; the lists of missing cards are ignored.
std::string checkStripOptions(
    const TargetFace& face, std::span<const std::vector<HolePosition>> holesPerCard, const StripSheetOptions& options);

// Renders the scanned sheet. The same arguments give the same picture. Throws
// std::invalid_argument with the message of checkStripOptions for refused arguments.
GeneratedStrip generateStrip(
    const TargetFace& face, std::span<const std::vector<HolePosition>> holesPerCard, const StripSheetOptions& options);

// holesPerCard separate random holes on each of cards cards, one seed for the whole sheet.
std::vector<std::vector<HolePosition>> stripHoles(const TargetFace& face, int cards, int holesPerCard, uint64_t seed);

} // namespace riq::testgen
