#pragma once

#include <optional>
#include <string>
#include <vector>

namespace riq {
class TScheibe;
}

namespace riq::cli {

// A shot's re-measurement as riqcli reports it: its ring value, direction and distance, the
// Teiler of that ring value on the card, and how sure the fit is (0 to 1).
struct Nachgemessen {
    double ring = 0;
    double winkel = 0;
    double abstandMm = 0;
    double teiler = 0;
    double guete = 0;
};

// One shot as riqcli reports it: what the card holds.
struct Schuss {
    double abstandMm = 0;
    double winkel = 0;
    double ring = 0;
    double teiler = 0;
    // Nothing for a shot that was not re-measured.
    std::optional<Nachgemessen> nachgemessen;
};

struct ScheibenErgebnis {
    int index = 0;
    int erwartet = 0; // the hits the card should hold (shots per card)
    std::string roh; // the module's raw result text
    std::vector<Schuss> schuesse;
    double summe = 0; // in tenths
};

// The outcome of one picture: its cards, or the reason it failed.
struct BildErgebnis {
    std::string bild;
    std::optional<std::string> fehler;
    std::vector<ScheibenErgebnis> scheiben;
    // What the operator would have been told beside the result: the module's notices and every
    // card whose hit count differs from the expected one. riqcli prints them on standard error.
    std::vector<std::string> warnungen;
};

// What an evaluated card holds, as riqcli reports it: every shot's distance, direction, ring
// value, Teiler and re-measurement, and the sum in tenths; roh is the module's answer it was
// read from; erwartet the card's shots per card.
ScheibenErgebnis ausKarte(const TScheibe& karte, int index, std::string roh);

// The warning for a card whose hit count differs from the expected one, empty when it does not:
// "Scheibe n: x Treffer gefunden, y erwartet".
std::string trefferWarnung(const ScheibenErgebnis& scheibe);

} // namespace riq::cli
