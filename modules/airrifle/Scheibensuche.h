#pragma once

#include "Bitmap32.h"
#include "Streifenpunkte.h"
#include "TPoint.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace riq::lg {

// The card search: every air-rifle card shows a dark aiming disc. A ring test on a 15-pixel
// grid finds the grid points near a disc's centre (ten dark inner circles inside the disc, a
// bright circle just outside it); the points are grouped into one cluster per card.

inline constexpr int R = 160; // radius of the outermost inner test circle, pixels
inline constexpr int Rand = R + 50; // grid points keep this far from every edge
inline constexpr int Raster = 15;
inline constexpr int Schnittgroesse = 2 * R + 260; // the 580-pixel cut square of a card

inline constexpr const char* KeineLGScheibe = "Keine LG - Scheibe erkannt !\r -> Einstellungen prüfen";

// 1000 offsets on 10 circles of radius r, r − 5, …, r − 45 around c, 100 each; point j of a
// circle of radius ρ is (ρ sin(2πj/100), ρ cos(2πj/100)) rounded halves to even, so point 0
// lies straight below; circle k holds indices 100k … 100k + 99.
std::vector<TPoint> CreateCircleArray2(int r, TPoint c);
// 100 offsets on one circle of radius r, the same way.
std::vector<TPoint> CreateOuterCircleArray(int r, TPoint c);

// Which pixels of a picture are darker than the threshold T, one bit each, rows from the
// top: the ring test reads every pixel many times, and a bit is all it needs of it. An eighth
// of a byte a pixel keeps the whole strip's test in the caches and costs no second picture.
class TDunkelMaske {
public:
    TDunkelMaske(const Bitmap32& bild, int T);
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool dunkel(std::ptrdiff_t index) const { return (m_bits[std::size_t(index) >> 6] >> (index & 63)) & 1; }

private:
    int m_width;
    int m_height;
    std::vector<uint64_t> m_bits;
};

// The threshold of the card search: the mean intensity of the inner test circles over all grid
// points, rounded halves to even, + 10. Nothing when the picture is too small for a single grid
// point (narrower or lower than 2 × Rand).
std::optional<int> Schwelle(const Bitmap32& bild);

// Adds to clusters every grid point (rows outer, columns inner) where at least 666 of the
// 1000 inner circle pixels are dark in the mask and at least 66 of the outer circle pixels
// 1 … 99 (radius R + 30) are not: a new cluster for a point more than 3R from every point
// already placed. With protokoll, the debug lines of the search are appended to it.
void Scheibensuche(
    const TDunkelMaske& maske, TListOfListOfPoints& clusters, std::vector<std::string>* protokoll = nullptr);

// The cut square of a card around its cluster mean (cx, cy): (cx − R − 130, cy − R − 130) to
// (cx + R + 130, cy + R + 130), right and bottom exclusive.
PixelRect Schnittquadrat(TPoint mitte);

// A white Schnittgroesse × Schnittgroesse picture holding the strip's square: parts outside
// the strip stay white, the rest keeps its place.
Bitmap32 Ausschneiden(const Bitmap32& streifen, const PixelRect& quadrat);

} // namespace riq::lg
