#pragma once

#include <functional>

namespace riq {

class IHauptfenster;
class TArchivSeite;
class TExportMenue;

// The export plug-ins in the main window: the menu "Export/Import" before "&Hilfe", the
// automatic export after each evaluation and the archive page's "CSV\nExport" and "CSV\nsetup".
// Loaded at the first activation, before the first-start shooter dialog, whose CSV buttons
// follow the plug-in "CSV-Exports": csvAktiv is told whether it was found.
TExportMenue& ExportEinbauen(IHauptfenster& fenster, TArchivSeite& archiv, const std::function<void(bool)>& csvAktiv);

} // namespace riq
