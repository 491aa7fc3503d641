#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "SharedLibrary.h"
#include "TSubject.h"

#include <filesystem>

namespace riq {

// The export "ScannImage" of scanner.so: scans breiteCm × hoeheCm into the caller's picture.
using TDllScannImage = bool (*)(double breiteCm, double hoeheCm, RiqImage* image);
// The optional export "ScanFehlerGemeldet": whether the last failed scan told the operator why.
using TDllScanFehlerGemeldet = bool (*)();

// The scanner library scanner.so of the program folder, and the scanner settings the main
// program reads from "Scanner.ini" (the scanner module writes that file under this name, and
// on Linux the case of a file name matters). Observers hear of changed scanner settings.
class TRIQScanner : public TSubject {
public:
    // Loads programFolder()/scanner.so and binds "ScannImage" and "setup". Throws
    // std::runtime_error "kann scanner.dll nicht laden/finden" when the file is missing.
    TRIQScanner();

    // Scans x × y centimetres into bild. Throws "kein RIQ-Scanner verfügbar !" without a loaded
    // library (or without "ScannImage") and "Fehler beim scannen / Benutzerabbruch !" when the
    // module answers false (bild is then untouched); when the module has already shown why the
    // scan failed, that text comes as EAbort, which the workflow shows no second time. Logs the
    // scan parameters first.
    void Scannen(Bitmap32& bild, double x, double y);

    // Whether the configured scanner feeds symmetrically: always for the "Plustek MobileOffice
    // D430", otherwise [name] "symetrisch" (false by default and without a configured name).
    bool IstSymmetrisch() const;
    // Writes [name] "symetrisch" when a scanner name is configured; throws std::runtime_error
    // when the file cannot be written.
    void SetzeSymmetrisch(bool flag);

    const SharedLibrary& Handle() const { return m_Handle; }

    // The program folder + "Scanner.ini".
    static std::filesystem::path EinstellungsDatei();
    // IstSymmetrisch without a loaded scanner library.
    static bool SymmetrischLautEinstellungen();
    // SetzeSymmetrisch without a loaded scanner library.
    static void SymmetrieSchreiben(bool flag);

private:
    SharedLibrary m_Handle;
    TDllScannImage m_ScannImage = nullptr;
    TDllSetup m_setup = nullptr;
    TDllScanFehlerGemeldet m_FehlerGemeldet = nullptr;
};

} // namespace riq
