#pragma once

#include "TPoint.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

// The result text in which an evaluation module answers: its items as every module writes them,
// and the one reading of them that every caller shares.

// Distance (millimetres) and direction (degrees, 0 up, clockwise) of a hit.
struct PolarHit {
    double distanceMm = 0;
    double directionDeg = 0;
};

// The hit at integer pixel (hx, hy) seen from the exact centre (cx, cy) of a picture taken at
// `resolution` dots per inch, less the module's distance correction k in millimetres. A hit
// within 1/1000 pixel of the centre has direction 0; one on the centre's row 90 or 270.
PolarHit distanceAndDirection(double cx, double cy, int hx, int hy, int resolution, double k = 0);

// "NC:" + x + "/" + y and "NHD:" + d + "A:" + a, numbers rounded to two decimals and written
// with the locale's separator (so that under a comma locale the comma text quotes the item).
std::string ncItem(double x, double y);
std::string nhdItem(const PolarHit& hit);

// A completed call reports success exactly when its text ends with "OK".
bool endsWithOK(std::string_view text);

// Copies text into the caller's buffer of `length` characters plus the terminator, cutting it
// when it is longer; never writes past buffer[length]. Nothing happens without a buffer or
// with a negative length.
void writeResultBuffer(std::string_view text, char* buffer, std::int32_t length);

// The command text in the caller's buffer: up to the first zero, at most `length` characters.
std::string readCommandBuffer(const char* buffer, std::int32_t length);

// ---- reading ----

// The exact centre of an "NC:" item, in image pixels.
struct ExactCentre {
    double x = 0;
    double y = 0;
};

// A "Hit:" item: the hit centre in image pixels and the comment after "C:" (empty without).
struct PixelHit {
    TPoint position;
    std::string comment;
};

// An item that carries its key but whose value does not convert. The message names the item
// and the conversion: Ungültiger Eintrag im Auswertungsergebnis: Hit:2=6x0/480 ('6x0' ist
// kein gültiger Integerwert).
class ResultItemError : public std::runtime_error {
public:
    enum class Problem {
        NotAnInteger, // value() is not a 32-bit integer
        NotANumber, // value() is not a decimal number with the locale's separator
        BadResolution, // value() is an integer but no resolution (not above 0)
    };

    ResultItemError(std::string_view item, std::string_view value, Problem problem);

    // The whole item, the piece of it that did not convert, and why.
    const std::string& item() const { return m_item; }
    const std::string& value() const { return m_value; }
    Problem problem() const { return m_problem; }

private:
    std::string m_item;
    std::string m_value;
    Problem m_problem;
};

// One item each. A reader returns nothing when the item is not of its kind and throws
// ResultItemError when it is but does not convert. Integers are read as StrToInt reads them,
// decimal numbers as StrToFloat does: with the locale's separator, as ncItem and nhdItem write
// them.
//
// "dpi:" + n anywhere in the item; n above 0.
std::optional<int> readResolutionItem(std::string_view item);
// "Center:" + x + "/" + y anywhere in the item, integers.
std::optional<TPoint> readCentreItem(std::string_view item);
// "Versatz:" + x + "/" + y anywhere in the item, integers.
std::optional<TPoint> readOffsetItem(std::string_view item);
// An item containing "Hit:": x + "/" + y after its first "=" (the whole item when there is
// none), optionally followed by "C:" and a comment. The hit's number before "=" is not read:
// the order of the items is the order of the hits.
std::optional<PixelHit> readHitItem(std::string_view item);
// An item starting with "NC:" + x + "/" + y, or with "NHD:" + distance + "A:" + direction;
// decimal numbers. The second number is read from at most 10 characters, and first: when both
// are bad, it is the one named.
std::optional<ExactCentre> readExactCentreItem(std::string_view item);
std::optional<PolarHit> readPolarHitItem(std::string_view item);
// An item starting with "W:" (the strip angle RIQ_LG adds to a card's text), decimal.
std::optional<double> readStripAngleItem(std::string_view item);

// A module reports a failure by "Error:" anywhere in its text (or in any item of it).
bool reportsError(std::string_view text);

// The form of a result text, told by its first item.
enum class ResultForm {
    Plain, // pixels only: "dpi:", "Center:", "Hit:"
    V20, // first item "V 2.0": also "NC:" (pixels) and "NHD:" (millimetres and degrees)
    RMIII, // first item "RM III result": the RM-III machine's own items, not read here
};

// A result text read as a whole. Of an item that occurs more than once where one is expected
// (resolution, centre, offset, exact centre, strip angle) the last one counts; hits and polar
// hits keep their order.
struct ResultItems {
    ResultForm form = ResultForm::Plain;
    // The whole text when it reports a failure; no item is read then.
    std::string error;
    std::optional<int> resolution;
    std::optional<TPoint> centre;
    std::optional<TPoint> offset;
    std::vector<PixelHit> hits;
    std::optional<ExactCentre> exactCentre;
    std::vector<PolarHit> polarHits;
    std::optional<double> stripAngle;
    // An item is exactly "OK" (the end mark; RIQ_LG's "W:" item follows it).
    bool ok = false;

    bool failed() const { return !error.empty(); }
};

// Splits the comma text and reads its items; items of no known kind are passed over. Throws
// ResultItemError for the first item that does not convert; an "Error:" text never throws.
ResultItems readResultText(std::string_view text);

} // namespace riq
