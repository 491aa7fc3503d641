#include "TargetFace.h"

#include "OCRPatternUnit.h"

namespace riq::testgen {

double TargetFace::ringRadiusMm(int ring) const
{
    if (ring < 1 || ring > ringCount())
        return 0;
    return ringDiametersMm[std::size_t(ring - 1)] / 2;
}

double TargetFace::ringZoneMiddleMm(int ring) const
{
    const double inner = ring < ringCount() ? ringRadiusMm(ring + 1) : 0;
    return (ringRadiusMm(ring) + inner) / 2;
}

namespace {

// The evaluation compares the printed digit pixel by pixel, so the cards print the modules' own
// patterns (stray pixels included).
std::vector<std::string> musterZeilen(const Bitmap32& muster)
{
    std::vector<std::string> rows;
    for (int y = 0; y < muster.height(); ++y) {
        std::string row;
        for (int x = 0; x < muster.width(); ++x)
            row += muster.pixel(x, y) == 0xFF000000u ? 'X' : '.';
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::vector<std::string> airPistolDigitTwo()
{
    return musterZeilen(luftpistolenMuster());
}

const TargetFace& airPistolFace()
{
    static const TargetFace face = [] {
        TargetFace f;
        f.name = "LP";
        f.cardWidthMm = 170;
        f.cardHeightMm = 170;
        for (int ring = 1; ring <= 10; ++ring)
            f.ringDiametersMm.push_back(11.5 + 16.0 * (10 - ring));
        f.innerTenDiameterMm = 5.0;
        f.discDiameterMm = 59.5;
        f.lineWidthMm = 0.15;
        f.holeDiameterMm = 4.5;
        f.ocrDigitPattern = airPistolDigitTwo();
        f.ocrDigitDistancePx = 775;
        f.ocrDigitRing = 2;
        // The numbers of the rings that are printed; 9 and 10 carry none on a real card.
        f.strokeNumberRings = { 1, 3, 4, 5, 6, 7, 8 };
        // About the size of the printed "2" (29 pixel rows of ink, strokes of 5 pixels).
        f.strokeDigitHeightMm = 2.45;
        f.strokeDigitWidthMm = 1.55;
        f.strokeWidthMm = 0.42;
        return f;
    }();
    return face;
}

std::vector<std::string> airRifleDigitTwo()
{
    return musterZeilen(luftgewehrMuster());
}

const TargetFace& airRifleFace()
{
    static const TargetFace face = [] {
        TargetFace f;
        f.name = "LG";
        f.cardWidthMm = 52;
        f.cardHeightMm = 55;
        for (int ring = 1; ring <= 10; ++ring)
            f.ringDiametersMm.push_back(0.5 + 5.0 * (10 - ring));
        f.centreDotDiameterMm = 0.5;
        f.discDiameterMm = 30.5;
        f.lineWidthMm = 0.1;
        f.holeDiameterMm = 4.5;
        f.ocrDigitPattern = airRifleDigitTwo();
        f.ocrDigitDistancePx = 220;
        f.ocrDigitRing = 2;
        f.strokeNumberRings = { 1, 3, 4, 5, 6, 7, 8 };
        // The size of the printed "2": 15 pixel rows of ink, strokes of about 3 pixels.
        f.strokeDigitHeightMm = 1.27;
        f.strokeDigitWidthMm = 0.75;
        f.strokeWidthMm = 0.25;
        return f;
    }();
    return face;
}

} // namespace riq::testgen
