/*
 * Wraps the process-wide SANE library: each SaneSitzung raises a shared count under a mutex, the
 * first one calls init and the last destructor calls exit, so nested sessions never restart SANE
 * under each other. geraete() copies SANE's device list into owned SaneGeraetInfo values, and
 * geraetIndex maps a configured name to a position in that list. saneStatusText turns status codes
 * into the German texts the operator reads.
 */
#include "SaneSitzung.h"

#include "Logger.h"
#include "SaneBibliothek.h"
#include "ScanFehler.h"

#include <mutex>

namespace riq::scanner {

namespace {

// SANE is one process-wide library state; sessions share it by count.
std::mutex& sitzungsMutex()
{
    // Function-local statics are built on first use, so the mutex and the count exist before any
    // session, whatever order the files' statics are initialised in.
    static std::mutex mutex;
    return mutex;
}

int& sitzungsZahl()
{
    static int zahl = 0;
    return zahl;
}

std::string text(const char* s)
{
    // SANE may leave vendor, model or type null; these become empty strings.
    return s ? std::string(s) : std::string();
}

} // namespace

std::string SaneGeraetInfo::produktName() const
{
    // An empty part drops the separating space: vendor "" and model "X" give "X", not " X".
    if (vendor.empty())
        return model;
    if (model.empty())
        return vendor;
    return vendor + " " + model;
}

std::string saneStatusText(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_GOOD:
        return "kein Fehler";
    case SANE_STATUS_UNSUPPORTED:
        return "vom Scanner nicht unterstützt";
    case SANE_STATUS_CANCELLED:
        return "Vorgang abgebrochen";
    case SANE_STATUS_DEVICE_BUSY:
        return "Scanner ist belegt";
    case SANE_STATUS_INVAL:
        return "ungültiger Wert oder Aufruf";
    case SANE_STATUS_EOF:
        return "keine weiteren Bilddaten";
    case SANE_STATUS_JAMMED:
        return "Papierstau im Einzug";
    case SANE_STATUS_NO_DOCS:
        return "keine Vorlage im Einzug";
    case SANE_STATUS_COVER_OPEN:
        return "Scannerdeckel offen";
    case SANE_STATUS_IO_ERROR:
        return "Ein-/Ausgabefehler des Scanners";
    case SANE_STATUS_NO_MEM:
        return "zu wenig Speicher";
    case SANE_STATUS_ACCESS_DENIED:
        return "Zugriff auf den Scanner verweigert";
    }
    // Any value the switch does not name falls through to a text carrying its number.
    return "unbekannter SANE-Fehler " + std::to_string(int(status));
}

SaneSitzung::SaneSitzung()
{
    std::lock_guard lock(sitzungsMutex());
    // Only the first session initialises; if init fails the exception leaves the count unchanged,
    // so the next constructor tries init again.
    if (sitzungsZahl() == 0) {
        SANE_Int version = 0;
        const SANE_Status status = saneApi().init(&version, nullptr);
        if (status != SANE_STATUS_GOOD)
            throw ScanFehler("Scannerzugriff (SANE) kann nicht gestartet werden: " + saneStatusText(status));
    }
    ++sitzungsZahl();
}

SaneSitzung::~SaneSitzung()
{
    std::lock_guard lock(sitzungsMutex());
    // Pre-decrement: the session that brings the count from 1 to 0 is the one that shuts SANE
    // down.
    if (--sitzungsZahl() == 0)
        saneApi().exit();
}

std::vector<SaneGeraetInfo> SaneSitzung::geraete() const
{
    const SANE_Device** liste = nullptr;
    // SANE_FALSE asks for network devices as well as local ones.
    const SANE_Status status = saneApi().get_devices(&liste, SANE_FALSE);
    std::vector<SaneGeraetInfo> geraete;
    if (status != SANE_STATUS_GOOD || !liste) {
        doLog("SANE listet keine Scanner: " + saneStatusText(status));
        return geraete;
    }
    // The list belongs to SANE until the next call; copy it at once.
    for (int i = 0; liste[i]; ++i)
        geraete.push_back(
            { text(liste[i]->name), text(liste[i]->vendor), text(liste[i]->model), text(liste[i]->type) });
    return geraete;
}

int geraetIndex(std::span<const SaneGeraetInfo> geraete, std::string_view name)
{
    if (name == "none")
        return geraete.empty() ? -1 : 0;
    // Searched from the end, so of two devices with the same product name the later index wins;
    // the SANE-name search below runs only when no product name matches.
    for (int i = int(geraete.size()) - 1; i >= 0; --i)
        if (geraete[size_t(i)].produktName() == name)
            return i;
    for (int i = 0; i < int(geraete.size()); ++i)
        if (geraete[size_t(i)].name == name)
            return i;
    return -1;
}

} // namespace riq::scanner
