#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "TPoint.h"

#include <array>
#include <cstdint>

namespace riq {

// Finds the printed digit "2" beside the target centre in four places and four turns, and so
// tells how a scanned card lies in the scanner.

// The number of clockwise quarter turns of the pattern that matched; dNone when none did.
enum TRichtung : int8_t { dNone = -1, dTop = 0, dRight = 1, dDown = 2, dLeft = 3 };

struct TOCRHit {
    double Qualitaet = 0; // percentage of matching pattern pixels
    TRichtung Richtung = dNone;
    TPoint Point; // top-left corner of the match in picture pixels
};

struct TPatternHit {
    TPoint point;
    int hits = -1; // matching pixels
    int d = 0; // quarter turns of the pattern
};

// One pattern searched over a binarised box in its four turns.
class TPatternFitt {
public:
    explicit TPatternFitt(const Bitmap32& pattern);
    // Pattern pixels whose word equals the box pixel under them, the pattern's top-left at (x, y).
    // Pattern pixels that fall outside the box do not count.
    int checkpattern(int x, int y, const Bitmap32& box) const;
    // The best position and turn over the whole box: d = 0 … 3 with the pattern turned a quarter
    // turn clockwise after each, rows outer, columns inner; the first position reaching the
    // maximum wins. m.hits stays −1 when the pattern fits the box in no turn. When pattern and
    // box hold only pure black and pure white, the pixels are compared 64 at a time as bits;
    // the answer is the same as searchPatternNaive's. The pattern is back in its first turn
    // afterwards.
    void searchPattern(const Bitmap32& box, TPatternHit& m);
    // The same search by checkpattern at every position: the reference the fast search must
    // equal, and the path for pictures with other colours.
    void searchPatternNaive(const Bitmap32& box, TPatternHit& m);

    // The pattern in its current turn.
    const Bitmap32& thePattern() const { return m_thePattern; }

private:
    Bitmap32 m_thePattern;
};

class TOCR {
public:
    // The best of the four places (left, right, above, below the centre, in this order on
    // ties). Richtung is dNone when the match covers less than max(minQuality, 55) percent of
    // the pattern. Types other than stLP and stLG have no digit distance and give dNone, as do
    // an empty pattern and a centre more than a million pixels off. A part of a search box
    // outside the picture reads as black, like the scanner's background. Throws
    // std::length_error only when the pattern is too large for its search box to be made.
    TOCRHit TextRichtung(TPoint centre, const tAuswertungsDaten& settings, double minQuality, const Bitmap32& pattern,
        const Bitmap32& picture);

    // The four places' hits after the last TextRichtung, best first.
    const std::array<TOCRHit, 4>& OCRHits() const { return m_OCRHits; }

    // With the debug switch on, TextRichtung keeps a copy of each place's search box as cut from
    // the picture (before binarisation), indexed by place: 0 left, 1 right, 2 above, 3 below.
    void setOCRDebug(bool on) { m_OCRDebug = on; }
    const std::array<Bitmap32, 4>& searchBoxes() const { return m_searchBoxes; }

    // Turns a search box into pure black and white: Intensity >= 180 is white.
    static void binarisieren(Bitmap32& box);

private:
    std::array<TOCRHit, 4> m_OCRHits {};
    bool m_OCRDebug = false;
    std::array<Bitmap32, 4> m_searchBoxes;
};

// The digit patterns (black 0xFF000000 on white 0xFFFFFFFF) of the two evaluation modules.
const Bitmap32& luftpistolenMuster(); // 27 × 42
const Bitmap32& luftgewehrMuster(); // 16 × 19

} // namespace riq
