#pragma once

#include "Bitmap32.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace riq::scanner {

class SaneGeraet;

// How a scan talks to the one who asked for it: the scan dialog shows the status lines, the
// warning dialog and the options dialog; riqcli prints warnings and goes on.
class IScanRueckmeldung {
public:
    virtual ~IScanRueckmeldung() = default;
    // One status line ("Scannerauswahl:...", "Scan läuft ...").
    virtual void Status(std::string_view text) = 0;
    // The device refused or lacks a parameter. scanner is its product name (the Scanner.ini
    // section of its warning keys), schluessel the warning key, meldung the text to show.
    // true goes on; false stops the scan with meldung + " fehlgeschlagen !".
    virtual bool Warnung(std::string_view scanner, std::string_view schluessel, std::string_view meldung) = 0;
    // "GUI-aktiv": the operator sets the device's options himself before the scan. false
    // cancels the scan. Hosts without a window let the device's settings stand.
    virtual bool Benutzersteuerung(SaneGeraet&, std::string_view /*scanner*/) { return true; }
    // Between reads; false stops the scan. The scan dialog lets its window events run here.
    virtual bool Weiter() { return true; }
};

// Contrast, gamma and brightness to send; 0 leaves the device's own value.
struct Bildwerte {
    double kontrast = 0;
    double gamma = 0;
    double helligkeit = 0;
};

// What to scan and where the settings come from.
struct ScanAuftrag {
    double breiteCm = 17; // the area requested by the host
    double hoeheCm = 17;
    // The scanner; empty: [Scanner] "Name" of Scanner.ini ("none" when absent).
    std::optional<std::string> scannerName;
    // Whether it feeds sheets centred; empty: [name] "symetrisch" of Scanner.ini.
    std::optional<bool> symmetrisch;
    // "TestWerte": the setup dialog's values instead of those in Scanner.ini.
    std::optional<Bildwerte> testWerte;
    // False for headless hosts: "GUI-aktiv" is ignored and the parameters are always sent.
    bool benutzersteuerungMoeglich = true;
    int dpi = 300;
    // The setup dialog's fallback scan at another resolution ("TestScan"): a fixed 17 cm
    // frame and no contrast, gamma or brightness.
    bool testScan = false;
    // Options set by name on the device before the scan parameters (riqcli --option). A
    // refused or unknown one is a warning like any refused parameter.
    std::vector<std::pair<std::string, std::string>> zusatzOptionen;
    // The time the acquisition may take; empty: 59 s, or 2 min 59 s with "GUI-aktiv".
    std::optional<std::chrono::milliseconds> zeitlimit;
};

struct ScanErgebnis {
    Bitmap32 bild;
    std::string produktName; // the scanner that delivered it
    std::string saneName; // and its SANE device name
};

// The scan of one picture through SANE: picks the device as Scanner.ini says, sends the scan
// frame in millimetres, 300 dpi, colour and 8 bits (and contrast, gamma, brightness when not
// 0), writes the dpi keys, and reads the picture within the time limit. Refused or missing
// parameters go through rueckmeldung.Warnung; a refused resolution is fatal.
// Throws ScanFehler with the German message for the operator ("kein Scanner verfügbar!",
// "Scanner X nicht verfügbar!", "timeout while scanning !", ...), EResException when 300 dpi
// is refused, ScanAbbruch when the operator stopped it. Nothing is delivered then.
ScanErgebnis SaneScan(const ScanAuftrag& auftrag, IScanRueckmeldung& rueckmeldung);

} // namespace riq::scanner
