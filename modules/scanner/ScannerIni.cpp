/*
 * Locates Scanner.ini and files.ini in the program folder and keeps the small rules around them:
 * scanner type from its name, the scan frame, the per-scanner warning switches and the shared dpi
 * value.
 */
#include "ScannerIni.h"

#include "Logger.h"
#include "ProgramFolder.h"

#include <algorithm>
#include <exception>
#include <string>

namespace riq::scanner {

std::filesystem::path scannerIniPfad()
{
    return programFolder() / "Scanner.ini";
}

std::filesystem::path filesIniPfad()
{
    return programFolder() / "files.ini";
}

int ScannerTyp(std::string_view name)
{
    return name.find("D430") != std::string_view::npos ? 1 : 0;
}

Scanbereich scanbereichBerechnen(double xCm, double yCm, bool symmetrisch)
{
    if (!symmetrisch)
        return { 0, 0, xCm, yCm };
    constexpr double blattMitte = 10.5029;
    constexpr double blattBreite = 21.0058;
    constexpr double mindestRechts = 15.0;
    constexpr double laenge = 59.0;
    Scanbereich b;
    // Example for x = 10 cm: rechts = max(min(5 + 10.5029, 21.0058), 15) = 15.5029 and links =
    // 10.5029 − 5 = 5.5029; for x = 30 cm rechts is capped at 21.0058 and links floored at 0.
    b.rechts = std::max(std::min(xCm / 2 + blattMitte, blattBreite), mindestRechts);
    b.links = std::max(blattMitte - xCm / 2, 0.0);
    b.oben = 0;
    b.unten = laenge;
    return b;
}

bool warnungAnzeigen(const TIniFile& ini, std::string_view scanner, std::string_view schluessel)
{
    // An absent or empty key counts as "show" before ReadBool gets to parse it.
    if (ini.ReadString(scanner, schluessel, "").empty())
        return true;
    return ini.ReadBool(scanner, schluessel, true);
}

void warnungAbschalten(TIniFile& ini, std::string_view scanner, std::string_view schluessel)
{
    ini.WriteBool(scanner, schluessel, false);
}

void dpiSchreiben(int dpi)
{
    try {
        // If the first write throws, the second is skipped and only the log records it.
        TIniFile(scannerIniPfad()).WriteInteger("Scanner", "dpi", dpi);
        TIniFile(filesIniPfad()).WriteInteger("Image", "dpi", dpi);
    } catch (const std::exception& e) {
        doLog(std::string("dpi nicht geschrieben: ") + e.what());
    }
}

} // namespace riq::scanner
