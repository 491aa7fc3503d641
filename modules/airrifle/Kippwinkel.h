#pragma once

#include "TPoint.h"

#include <optional>
#include <span>

namespace riq::lg {

// The tilt of the cards on the picture as the strip module reports it in "kippwinkel" of the
// target info file. The main program adds it to the direction of every shot (on a scanner that
// is not symmetric), so it is the angle by which the cards lie turned counterclockwise: the
// correction that turns a direction measured on the tilted card back into the card's own.

// The line the tilt is measured on: the first and the last card of the first strip.
struct Bezugslinie {
    TPoint erste;
    TPoint letzte;
    bool senkrecht = true; // a strip of cards one below the other; false: cards side by side
};

// The first strip among the card centres (in reading order): from card 0 on, each next card is
// the nearest card below the current one, within 25 degrees of straight down and less than
// three card cuts away (a torn-off card is bridged; the neighbouring strip lies to the side).
// When card 0 has no card below it, the row to its right is taken the same way. Nothing when
// card 0 has no neighbour in either direction.
std::optional<Bezugslinie> ErsterStreifen(std::span<const TPoint> mitten);

// The tilt of the line in degrees, positive when the cards lie turned counterclockwise: 0 for
// an upright strip, +2 for one whose lower end lies 2 degrees to the right.
double Zentrenwinkel(const Bezugslinie& linie);

// t rounded to two decimals as trunc(t · 100 + 0.5) / 100 (−1.234 gives −1.22), never −0.
double kippwinkelRunden(double t);

// Whether the scanner named in "Scanner.ini" of the program folder ([Scanner] Name) is set up
// as symmetric ([name] symetrisch). No name: not symmetric.
bool scannerSymmetrisch();

// The last step of a strip evaluation: with at least two cards and a line to measure, writes
// the rounded tilt as "kippwinkel" into the target info file and returns it. On a symmetric
// scanner a tilt above 5 degrees either way is reported as "Scheibe(n) zu schräg eingelegt !"
// (in the application log and as a notice for the operator, Hinweis) and not written, and a failed write throws std::runtime_error; on any
// other scanner a failed write is ignored.
std::optional<double> KippwinkelSchreiben(std::span<const TPoint> mitten);

} // namespace riq::lg
