#pragma once

#include "IniFile.h"

#include <filesystem>
#include <string_view>

namespace riq::scanner {

// The scanner's settings: "Scanner.ini" in the program folder, shared with the main program,
// and the one key it writes into the air-pistol module's "files.ini". Sections and keys keep
// the spellings the program has always used ("symetrisch", "Scannbereich").

// programFolder() / "Scanner.ini".
std::filesystem::path scannerIniPfad();
// programFolder() / "files.ini": the file the air-pistol module reads.
std::filesystem::path filesIniPfad();

// 1 for the Plustek D430 family (the name contains "D430"), which feeds sheets centred;
// 0 for every other scanner.
int ScannerTyp(std::string_view name);

// The frame to scan, in centimetres from the scanner's top-left corner.
struct Scanbereich {
    double links = 0;
    double oben = 0;
    double rechts = 0;
    double unten = 0;
};

// The frame for a requested area of x × y cm. A flatbed scans from its corner: (0, 0, x, y).
// A symmetric sheet feeder centres an A4-wide sheet (21.0058 cm) and is scanned 59 cm long;
// the frame is x wide around the middle, but at least 15 cm wide and never past the sheet.
Scanbereich scanbereichBerechnen(double xCm, double yCm, bool symmetrisch);

// Whether the warning for a parameter of this scanner is shown: yes when the key is absent
// or empty, else its boolean value. (The warning keys share the scanner's section with its
// values, and "Kontrast" and "Gamma" are the same entries as the values "kontrast" and "gamma".)
bool warnungAnzeigen(const TIniFile& ini, std::string_view scanner, std::string_view schluessel);
// "Diesen Dialog nicht mehr anzeigen": writes the key as false.
void warnungAbschalten(TIniFile& ini, std::string_view scanner, std::string_view schluessel);

// Writes the scan resolution as [Scanner] "dpi" and as files.ini [Image] "dpi", so that the
// evaluation knows the pixel scale. A file that cannot be written is logged, not fatal.
void dpiSchreiben(int dpi);

} // namespace riq::scanner
