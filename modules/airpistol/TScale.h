#pragma once

#include "TPoint.h"

#include <cstdint>
#include <vector>

namespace riq::lp {

// Turns the module's length constants, written in 1/256 inch, into pixels of the working
// picture. The module keeps one instance, theScaling (ModulGlobals.h), set to 300 dpi by every
// evaluation.
class TScale {
public:
    // 0 until SetResolutin is called.
    int32_t GetResolution() const { return m_ResolutionInDPI; }
    // Sets the resolution and recomputes const_5 (scale(5)). A resolution of 0 or less
    // leaves the object unset, so that scale raises again.
    void SetResolutin(int32_t dpi);
    // round(a × dpi / 256) with halves to even. Throws std::runtime_error
    // "resolution not set!" while no resolution is set.
    int32_t scale(int32_t a) const;
    // scale(5): half the side of the candidate block of the overlapping-hit search.
    int32_t const_5() const { return m_const_5; }

private:
    int32_t m_ResolutionInDPI = 0;
    int32_t m_const_5 = 0;
};

// Millimetres to pixels at the resolution of theScaling, with the distance correction
// korrekturfaktor added first; halves to even.
int32_t mmToPixel(double mm);
// Pixels to millimetres at the resolution of theScaling, less korrekturfaktor.
double PixelTomm(int32_t px);

// A hit relative to the sub-pixel target centre, in pixels (x right, y down).
struct TFloatTreffer {
    double x = 0;
    double y = 0;
    // (round(x), round(y)), halves to even.
    TPoint point() const;
};

// The hits of one card relative to the exact centre, in the order they were added.
class TFloatTrefferList {
public:
    // Stores hit − centre; the centre is the 32-bit float centre the run keeps.
    void add(TPoint hit, float centreX, float centreY);
    void clear() { m_items.clear(); }
    int GetItemCount() const { return int(m_items.size()); }
    const TFloatTreffer& GetItems(int i) const { return m_items.at(std::size_t(i)); }

private:
    std::vector<TFloatTreffer> m_items;
};

// Length of the vector in pixels.
double betrag(const TFloatTreffer& f);
// Distance from the centre in millimetres at the resolution of theScaling, less
// korrekturfaktor.
double abstand(const TFloatTreffer& f);
// Direction in degrees: 0 up, 90 right, clockwise; 0 within 1/1000 pixel of the centre.
double winkel(const TFloatTreffer& f);

// The decimal ring value the developer window shows for a distance in millimetres, rounded to
// two decimals (halves to even): air pistol (typ 1) and air rifle (typ 2); −1 for any other
// type.
double RingWert(double distanceMm, int typ);

} // namespace riq::lp
