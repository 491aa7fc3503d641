#pragma once

#include "TScheibenListe.h"
#include "TVektor.h"

#include <span>
#include <string>

namespace riq {

// What reading an evaluation result needs of the sheet being evaluated. The evaluation driver
// implements it; TErgebnisBogen is a plain implementation for tools and tests.
class IErgebnisBogen {
public:
    virtual ~IErgebnisBogen() = default;

    // The targets of the sheet; hits go to one of them.
    virtual TScheibenListe& Scheiben() = 0;
    // The centre of the current target kept by the driver: 1/256 inch for plain results, as
    // reported (pixels) for "V 2.0" results.
    virtual TVektor Zentrum() const = 0;
    virtual void SetZentrum(const TVektor& zentrum) = 0;
    // Whether the scanner is symmetric (its tilt is then trusted only up to 5 degrees).
    virtual bool ScannerSymmetrisch() const = 0;
    // Whether the sheet is read target by target (a strip). A single target logs every line.
    virtual bool MehrereScheiben() const = 0;
    // The target type "V 2.0" distances are scored for: that of the driver's target.
    virtual int Scheibentyp() const = 0;
    // Receives the lines of an "RM III result" after its marker. This system has no such
    // machine, so the default does nothing.
    virtual void RMIIIErgebnis(std::span<const std::string> zeilen) { (void)zeilen; }
};

} // namespace riq
