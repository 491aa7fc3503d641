#include "SaneBibliothek.h"

#include "ScanFehler.h"
#include "SharedLibrary.h"

#include <string>
#include <type_traits>

namespace riq::scanner {

namespace {

struct Geladen {
    // The runtime library of the SANE package; never unmapped, as backends keep threads and
    // handlers of their own.
    SharedLibrary bibliothek;
    SaneApi api {};
    std::string fehler;
};

Geladen laden()
{
    Geladen g;
    g.bibliothek = SharedLibrary::loadSystem("libsane.so.1", SharedLibrary::Unload::Never);
    if (!g.bibliothek) {
        const std::string& grund = g.bibliothek.error();
        g.fehler = "SANE-Bibliothek libsane.so.1 nicht gefunden" + (grund.empty() ? std::string() : " (" + grund + ")");
        return g;
    }
    auto binden = [&](auto& ziel, const char* name) {
        ziel = g.bibliothek.bind<std::remove_reference_t<decltype(ziel)>>(name);
        if (!ziel)
            g.fehler = std::string("SANE-Bibliothek ohne ") + name;
    };
    binden(g.api.init, "sane_init");
    binden(g.api.exit, "sane_exit");
    binden(g.api.get_devices, "sane_get_devices");
    binden(g.api.open, "sane_open");
    binden(g.api.close, "sane_close");
    binden(g.api.get_option_descriptor, "sane_get_option_descriptor");
    binden(g.api.control_option, "sane_control_option");
    binden(g.api.get_parameters, "sane_get_parameters");
    binden(g.api.start, "sane_start");
    binden(g.api.read, "sane_read");
    binden(g.api.cancel, "sane_cancel");
    binden(g.api.set_io_mode, "sane_set_io_mode");
    binden(g.api.get_select_fd, "sane_get_select_fd");
    if (!g.fehler.empty())
        g.api = {};
    return g;
}

} // namespace

const SaneApi& saneApi()
{
    static const Geladen geladen = laden();
    if (!geladen.fehler.empty())
        throw ScanFehler("Scannerzugriff (SANE) kann nicht gestartet werden: " + geladen.fehler);
    return geladen.api;
}

} // namespace riq::scanner
