#pragma once

#include <optional>
#include <string>
#include <vector>

namespace riq {
class TScheibe;
}

namespace riq::cli {

// One shot as riqcli reports it: what the card holds.
struct Schuss {
    double abstandMm = 0;
    double winkel = 0;
    double ring = 0;
    double teiler = 0;
};

struct ScheibenErgebnis {
    int index = 0;
    std::string roh; // the module's raw result text
    std::vector<Schuss> schuesse;
    double summe = 0; // in tenths
};

// The outcome of one picture: its cards, or the reason it failed.
struct BildErgebnis {
    std::string bild;
    std::optional<std::string> fehler;
    std::vector<ScheibenErgebnis> scheiben;
};

// What an evaluated card holds, as riqcli reports it: every shot's distance, direction, ring
// value and Teiler, and the sum in tenths; roh is the module's answer it was read from.
ScheibenErgebnis ausKarte(const TScheibe& karte, int index, std::string roh);

} // namespace riq::cli
