#pragma once

#include <sane/sane.h>

namespace riq::scanner {

// The SANE calls, from libsane loaded at the first scanner session. Most runs of riqcli and
// of the window never scan; linked, libsane and the libraries it pulls in (XML, ICU, USB)
// would be loaded, relocated and held in memory by every one of them.
struct SaneApi {
    decltype(&::sane_init) init;
    decltype(&::sane_exit) exit;
    decltype(&::sane_get_devices) get_devices;
    decltype(&::sane_open) open;
    decltype(&::sane_close) close;
    decltype(&::sane_get_option_descriptor) get_option_descriptor;
    decltype(&::sane_control_option) control_option;
    decltype(&::sane_get_parameters) get_parameters;
    decltype(&::sane_start) start;
    decltype(&::sane_read) read;
    decltype(&::sane_cancel) cancel;
    decltype(&::sane_set_io_mode) set_io_mode;
    decltype(&::sane_get_select_fd) get_select_fd;
};

// Loads libsane on the first call. Throws ScanFehler when it cannot be loaded or lacks a call;
// once loaded, it stays for the life of the process.
const SaneApi& saneApi();

} // namespace riq::scanner
