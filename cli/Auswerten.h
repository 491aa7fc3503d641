#pragma once

#include "AuswertungsDaten.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace riq {
class TScheibe;
}

namespace riq::cli {

// One shot as riqcli reports it.
struct Schuss {
    double abstandMm = 0;
    double winkel = 0;
    double ring = 0;   // filled by bewerten()
    double teiler = 0; // filled by bewerten()
};

struct ScheibenErgebnis {
    int index = 0;
    std::string roh; // the module's raw result text
    std::vector<Schuss> schuesse;
    double summe = 0; // filled by bewerten()
};

// The outcome of one picture: its cards, or the reason it failed.
struct BildErgebnis {
    std::string bild;
    std::optional<std::string> fehler;
    std::vector<ScheibenErgebnis> scheiben;
};

// An evaluation module loaded from the program folder by absolute path, as the main program
// loads it, and unloaded again when this object goes.
class ModulBibliothek {
public:
    // Loads programFolder/fileName. Throws std::runtime_error with a German message when the
    // file cannot be loaded or lacks an export the caller asks for later.
    explicit ModulBibliothek(const std::string& fileName);
    ~ModulBibliothek();
    ModulBibliothek(const ModulBibliothek&) = delete;
    ModulBibliothek& operator=(const ModulBibliothek&) = delete;

    // The export of that name; throws when the module does not have it.
    void* symbol(const char* name) const;

private:
    std::string m_fileName;
    void* m_handle = nullptr;
};

// Reads the shots of a "V 2.0" result text (its "NHD:" items). Throws std::runtime_error when
// the text reports an error or an item does not convert.
std::vector<Schuss> schuesseAusErgebnis(const std::string& ergebnis);

// Scores a card as the main program does: reads its result text into a card of that type
// (ring value from the distance, direction corrected by the strip tilt of the target info
// file), and fills every shot's ring value and Teiler and the card's sum in tenths. Throws
// std::runtime_error when the text does not read.
void bewerten(ScheibenErgebnis& scheibe, int typ);

// Takes ring value, direction and Teiler of every shot and the sum in tenths from the card its
// result text was read into. Throws std::runtime_error when the card holds another number of
// shots than the text.
void nachKarteBewerten(ScheibenErgebnis& scheibe, const TScheibe& karte);

} // namespace riq::cli
