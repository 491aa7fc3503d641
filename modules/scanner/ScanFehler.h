#pragma once

#include <stdexcept>
#include <string>

namespace riq::scanner {

// A scan that cannot go on. The message is the German text the operator sees in the scan
// dialog's message box (or riqcli prints), used as the scanner has always worded it.
class ScanFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device refuses 300 dpi on an axis. The setup dialog's test scan catches this kind to
// offer another resolution.
class EResException : public ScanFehler {
public:
    using ScanFehler::ScanFehler;
};

// The operator stopped the scan (closed the scan window, cancelled the options dialog). It
// ends the scan without a picture and without an error box.
class ScanAbbruch : public ScanFehler {
public:
    ScanAbbruch()
        : ScanFehler("Scan abgebrochen")
    {
    }
};

} // namespace riq::scanner
