#pragma once

// The scanner's windows as the exports see them. This header includes no Qt, so that
// exports.cpp stays free of it.

#include "AuswertungsDaten.h"

namespace riq::scanner {

// True when the calling thread runs the process's QApplication, so that a window can be
// shown. The module never makes an application of its own: a host without one (riqcli, a
// service) scans headless through riq_sane instead.
bool dialogeMoeglich();

// ScannImage: the scan dialog for breiteCm × hoeheCm, then the picture into the host's image.
// False, with the host's picture untouched, when no window can be shown (logged), the
// operator cancelled, the scan failed, or the picture is 1000 bytes or less.
bool scannImageAusfuehren(double breiteCm, double hoeheCm, RiqImage* image);

// setup: the setup dialog "Scannerauswahl", modal; true when closed with "Speichern".
bool setupAusfuehren();

// Whether the last ScannImage failed with a message box that told the operator why (so the
// host need not tell him again); false after a picture or a cancel.
bool letzterScanFehlerGemeldet();

} // namespace riq::scanner
