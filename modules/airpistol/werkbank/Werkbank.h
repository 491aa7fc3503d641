#pragma once

// The developer window of the air-pistol module, seen from the Qt-free core. Only this folder
// uses Qt; the core calls these functions and never includes a Qt header.

#include "Bitmap32.h"

#include <string>
#include <vector>

namespace riq {

// One step of an evaluation as the window shows it: its name and the working picture after it.
struct WerkbankSchritt {
    std::string name;
    Bitmap32 bild;
};

// True when the process runs a QApplication on this thread, so that a window can be shown.
bool werkbankMoeglich();

// Shows the steps and the result text modally; returns true when the operator closed the
// window with "OK". Returns false at once when no window can be shown.
bool werkbankZeigen(
    const std::string& titel, const std::vector<WerkbankSchritt>& schritte, const std::string& ergebnis);

} // namespace riq
