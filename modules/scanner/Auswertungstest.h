#pragma once

#include "Bitmap32.h"

#include <string>

namespace riq::scanner {

// What the air-pistol module made of a test scan.
struct AuswertungstestErgebnis {
    int treffer = 0; // the number of "NHD:" items
    std::string versatz; // the "Versatz:" item ("Versatz:" + x + "/" + y), empty when absent
    std::string antwort; // the module's whole result text
    std::string fehler; // empty when the module could be called and its answer read
};

// "Auswertungstest": loads files.so from the program folder by its absolute path and lets its
// `auswertung` evaluate the picture as an air-pistol card with 5 shots, exactly as the main
// program calls it, and reads the answer with readResultText. Never throws; a missing module, a
// missing export, an "Error:" answer (the whole answer) or an item that does not convert is
// reported in `fehler`.
AuswertungstestErgebnis Auswertungstest(const Bitmap32& bild);

} // namespace riq::scanner
