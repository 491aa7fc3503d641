#pragma once

#include "TZielStreifen.h"

namespace riq {

// "Treffer nachmessen" of the settings frame: whether every evaluation takes the re-measured
// values of its hits instead of the module's. Kept in "Einstellungen.ini" [ImageInterpreter]
// "TrefferNachmessen" beside the sheet's other settings, so that the window and riqcli read the
// same switch. Off when the file or the key is missing; never throws.
bool TrefferNachmessenLesen();
// Writes the switch; throws std::runtime_error when the file cannot be written.
void TrefferNachmessenSpeichern(bool an);
// The re-measurement an evaluation makes: with the switch on the shots take it over; else
// the shots carry it beside their own values when it is to be shown (the window's hint, riqcli
// --nachmessen), and nothing is measured again otherwise.
TNachmessModus NachmessModus(bool zeigen);

} // namespace riq
