#pragma once

// The developer window of the air-pistol module, seen from the Qt-free core. The window itself
// is the plug-in files_werkbank.so (werkbank_exports.h); these functions load it on demand.

#include "Bitmap32.h"

#include <string>
#include <vector>

namespace riq::lp {

// One step of an evaluation as the window shows it: its name and the working picture after it.
struct WerkbankSchritt {
    std::string name;
    Bitmap32 bild;
};

// True when a window can be shown: the process already runs Qt with a QApplication on this
// thread, and files_werkbank.so loads from the program folder. Without a running
// QCoreApplication (riqcli, tests) the answer is false at once, and neither the plug-in nor Qt
// is loaded. A plug-in that is missing or broken is logged and answers false.
bool werkbankMoeglich();

// Shows the steps and the result text modally; returns true when the operator closed the
// window with "OK". Returns false at once when no window can be shown.
bool werkbankZeigen(
    const std::string& titel, const std::vector<WerkbankSchritt>& schritte, const std::string& ergebnis);

} // namespace riq::lp
