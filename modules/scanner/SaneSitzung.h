#pragma once

#include <sane/sane.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace riq::scanner {

// One device as SANE lists it. Its product name (vendor and model) is what Scanner.ini stores
// as the scanner's name and as the section of its own settings.
struct SaneGeraetInfo {
    std::string name; // SANE's device name, e.g. "pnm:0"
    std::string vendor;
    std::string model;
    std::string type;

    // vendor + " " + model, e.g. "Noname PNM file reader".
    std::string produktName() const;
};

// The German text of a SANE status, for messages the operator reads.
std::string saneStatusText(SANE_Status status);

// SANE for the lifetime of this object: sane_init when the first session of the process
// starts, sane_exit when the last one ends (SANE itself is process-wide, and the setup dialog's
// test scan opens a scan while the setup dialog holds a session). Not for several threads.
class SaneSitzung {
public:
    // Throws ScanFehler with a German message when SANE cannot be started.
    SaneSitzung();
    ~SaneSitzung();
    SaneSitzung(const SaneSitzung&) = delete;
    SaneSitzung& operator=(const SaneSitzung&) = delete;

    // The devices in SANE's order (the order of its dll.conf). Empty when SANE finds none or
    // the listing fails (the failure is logged).
    std::vector<SaneGeraetInfo> geraete() const;
};

// The device to use for a configured name: "none" picks the first device; otherwise the last
// device whose product name equals the name (so of two identical scanners the later one), or
// failing that the device whose SANE name equals it. -1 when nothing matches.
int geraetIndex(std::span<const SaneGeraetInfo> geraete, std::string_view name);

} // namespace riq::scanner
