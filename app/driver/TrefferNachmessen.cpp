/*
 * Reads and writes the re-measurement switch in the sheet's settings file and turns it, together
 * with the caller's wish to show results, into a TNachmessModus.
 */
#include "TrefferNachmessen.h"

#include "IniFile.h"

namespace riq {

namespace {

constexpr const char* Abschnitt = "ImageInterpreter";
constexpr const char* Schluessel = "TrefferNachmessen";

} // namespace

bool TrefferNachmessenLesen()
{
    // Any failure to open or read the file counts as off.
    try {
        return TIniFile(TZielStreifen::EinstellungsDatei()).ReadBool(Abschnitt, Schluessel, false);
    } catch (...) {
        return false;
    }
}

// The switch wins: when on, the shots take over the re-measurement whatever zeigen is; when off,
// zeigen chooses between showing and nothing.
TNachmessModus NachmessModus(bool zeigen)
{
    if (TrefferNachmessenLesen())
        return TNachmessModus::Uebernehmen;
    return zeigen ? TNachmessModus::Anzeigen : TNachmessModus::Aus;
}

void TrefferNachmessenSpeichern(bool an)
{
    TIniFile(TZielStreifen::EinstellungsDatei()).WriteBool(Abschnitt, Schluessel, an);
}

} // namespace riq
