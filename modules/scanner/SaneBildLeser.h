#pragma once

#include "Bitmap32.h"

#include <sane/sane.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace riq::scanner {

// The calls one acquisition makes on a device, so that a test can stand in for a device that
// fails after N bytes or sends a frame the program cannot use.
class ISaneQuelle {
public:
    virtual ~ISaneQuelle() = default;
    virtual SANE_Status start() = 0;
    virtual SANE_Status parameter(SANE_Parameters& parameter) = 0;
    virtual SANE_Status lesen(SANE_Byte* daten, SANE_Int maxLaenge, SANE_Int* laenge) = 0;
    virtual void abbrechen() = 0;
    // Switches to non-blocking reads; true when the device agrees.
    virtual bool nichtBlockierend() = 0;
    // A descriptor that becomes readable when data waits, when the device offers one.
    virtual std::optional<int> auswahlFd() = 0;
};

// The limits of one acquisition.
struct EinleseGrenzen {
    // Past this point the scan is stopped with "timeout while scanning !".
    std::chrono::steady_clock::time_point frist = std::chrono::steady_clock::time_point::max();
    // Called between reads with the bytes read so far and the bytes expected (-1: unknown);
    // false stops the scan (ScanAbbruch). The scan dialog lets its window events run here.
    std::function<bool(int64_t gelesen, int64_t erwartet)> weiter;
};

// Reads one picture: starts the device, reads every frame (one RGB or grey frame, or the
// red, green and blue frames of a three-pass scanner) and ends with sane_cancel, as SANE asks
// of a frontend after the last frame. The deadline is checked between reads and while
// waiting for data; a single read that the device itself never lets return cannot be cut
// short (SANE's cancel from another thread is not safe with every backend).
// Throws ScanFehler with a German message and delivers nothing when the device reports an
// error, the deadline passes ("timeout while scanning !"), the frame is shorter than the
// device announced, or the frame has a form the program cannot use (a depth other than 8 bits,
// an unknown frame kind, inconsistent sizes); ScanAbbruch when `weiter` said stop. The device
// is cancelled in every case.
Bitmap32 bildEinlesen(ISaneQuelle& quelle, const EinleseGrenzen& grenzen);

} // namespace riq::scanner
