#pragma once

#include "Auswerten.h"
#include "Bitmap32.h"

#include <filesystem>
#include <string>
#include <vector>

namespace riq::cli {

// The main program's card-count messages for a strip that shows too few or too many cards.
std::string zuwenigScheibenMeldung(int gefunden, int erwartet);
inline constexpr const char* ZuvieleScheibenMeldung = "Auswertung erkennt zuviele Scheiben !";

// Evaluates one picture of air-rifle strips through the export auswertfctMitCB of RIQ_LG.so
// exactly as the main program does: settings Typ stLG, tenths, schussProScheibe shots per card;
// an empty text buffer of 1025 characters with the length 1024; a callback that collects every
// card's reply (and, when kartenbilder is given, its picture). Then the main program's checks:
// a buffer holding "Error:" fails with the buffer's text; fewer cards than
// max(scheibenProScan, 1) fail with zuwenigScheibenMeldung, more with ZuvieleScheibenMeldung; a
// card reply holding "Error:" fails with that reply. Each card is scored by bewerten (its
// directions turned by the strip's "kippwinkel" as the main program reads it). Never throws; a
// failure is in `fehler` and the cards are then left out.
BildErgebnis auswertenLG(const ModulBibliothek& riqLG, const std::filesystem::path& bild, int scheibenProScan,
    int schussProScheibe, std::vector<Bitmap32>* kartenbilder = nullptr);

} // namespace riq::cli
