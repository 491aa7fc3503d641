#pragma once

#include <string>
#include <vector>

namespace riq::cli {

// riqcli scannen --geraet NAME [--option NAME=WERT]... --breite CM --hoehe CM AUSGABE.bmp
//
// The scan of the scanner module without a window, for ranges that script a scan and for
// tests: the same acquisition (device choice as in Scanner.ini, frame, 300 dpi, colour,
// 8 bits, the settings of Scanner.ini, the dpi keys written), with "GUI-aktiv" ignored. Each
// --option sets a SANE option of the device by name before the scan; a refused or missing
// parameter is reported on standard error and the scan goes on.
// args are the words after "scannen". Returns 0 with the picture written as a 32-bit BMP,
// 1 with a message on standard error (no device, a device error, a picture of 1000 bytes or
// less, the file not writable; an existing file is then left as it was; an output that is the
// file the device scans or no plain file, refused before the scan), 2 for a wrong call.
int scannenBefehl(const std::vector<std::string>& args);

// The usage lines of the command, for riqcli's help.
extern const char* const scannenAufruf;

} // namespace riq::cli
