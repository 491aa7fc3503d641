#pragma once

#include "StrokeDigits.h"
#include "TargetFace.h"
#include "TargetGenerator.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace riq::testgen {

// What a point of the scan shows.
enum class Material : uint8_t { Background, Paper, Ink, Hole };

// The card as a function of position: the face, its ring numbers and the holes, looked up in
// the card's upright frame in pixels of 300 dpi from the true centre (x right, y down). The
// renderer asks it for every sample it takes, so the geometry lives here and nowhere else.
class FaceSampler {
public:
    // seed drives the torn edges of the holes only.
    FaceSampler(const TargetFace& face, std::span<const HolePosition> holes, double holeRaggednessMm,
        bool strokeNumbers, uint64_t seed);

    // The material at (x, y), the OCR digit left out: that digit is stamped per pixel (ocrInk).
    Material at(double x, double y) const;
    // True when the OCR digit's pattern has ink in the pattern pixel that holds (x, y).
    bool ocrInk(double x, double y) const;

    static constexpr double PxPerMm = 300.0 / 25.4;

private:
    struct Circle {
        double outer, inner; // radii of the line's edges
        Material ink; // the line's colour
    };
    struct Hole {
        double x, y, radius, slack; // slack: the most the torn edge strays from radius
        double amplitude[3], frequency[3], phase[3];
    };
    struct StrokeDigit {
        double left, top, right, bottom; // bounding box including the stroke width
        double halfStroke;
        Material ink;
        std::vector<Stroke> strokes; // in card pixels
    };

    bool inHole(double x, double y) const;
    bool inStrokeDigit(double x, double y, Material& ink) const;
    void placeStrokeDigits(const TargetFace& face);

    double m_halfWidth, m_halfHeight;
    double m_discRadius;
    double m_dotRadius;
    std::vector<Circle> m_circles;
    std::vector<Hole> m_holes;
    std::vector<StrokeDigit> m_digits;
    double m_digitReach = 0; // digits lie within this distance of an axis
    std::vector<std::string> m_patternRows;
    double m_patternOrigin[4][2] = {}; // top-left corners of the four printed OCR digits
};

} // namespace riq::testgen
