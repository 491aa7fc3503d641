#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

class TDbfTable;

// One hit as the archive stores it.
struct TrefferEintrag {
    double Ring = 0; // decimal ring value, e.g. 9.87
    double Winkel = 0; // degrees, clockwise from straight up
    std::string Kommentar;
};

// Width of each of the fields "Treffer" and "Treffer1" in characters as stored (Windows-1252).
inline constexpr std::size_t TrefferFeldBreite = 255;

// The hits as one comma text: per hit "Hit:" + index from 0 + "=" + round(ring × 100) + "/" +
// round(angle × 100) + "C:" + comment, rounded half to even; an item with a blank, comma,
// double quote or control character is quoted.
std::string encodeTrefferText(std::span<const TrefferEintrag> hits);

// Reads such a text: every item containing "Hit:" gives a hit, its numbers read as 32-bit
// integers after "=" and "/" (up to "C:" when present); items without "/" are skipped. Throws
// std::runtime_error "'<text>' ist kein gültiger Integerwert" for a number that is not one.
std::vector<TrefferEintrag> decodeTrefferText(std::string_view text);

// The text split for the two fields: characters 1-255 and 256-510 counted in Windows-1252, as
// stored. fields = 1 when the table has no "Treffer1". Throws std::runtime_error
// "Die Scheibe hat zu viele Treffer oder zu lange Kommentare zum Archivieren (höchstens 510
// Zeichen)." (255 with one field) when the text does not fit: a card is never stored with a
// cut hit list.
std::vector<std::string> splitTrefferText(std::string_view text, int fields = 2);

// Writes the hits into "Treffer" and, when the table has it, "Treffer1" of the current record
// (or the record being appended). Checks the length before it writes anything.
void writeTrefferFields(TDbfTable& table, std::span<const TrefferEintrag> hits);
// Reads the hits of the current record from "Treffer" and, when present, "Treffer1".
std::vector<TrefferEintrag> readTrefferFields(const TDbfTable& table);

} // namespace riq
