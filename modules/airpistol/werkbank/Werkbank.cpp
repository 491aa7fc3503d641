#include "Werkbank.h"

#include "Logger.h"
#include "ProgramFolder.h"
#include "SharedLibrary.h"
#include "werkbank_exports.h"

#include <dlfcn.h>

#include <mutex>
#include <utility>

namespace riq::lp {

namespace {

constexpr const char* PluginName = "files_werkbank.so";
// QCoreApplication::self in libQt6Core: the application object, null while there is none.
constexpr const char* QtAnwendung = "_ZN16QCoreApplication4selfE";
// QApplication::staticMetaObject in libQt6Widgets: without that library in the process no
// QApplication can exist, and a QCoreApplication alone (a headless host) shows no window.
constexpr const char* QtWidgets = "_ZN12QApplication16staticMetaObjectE";

// Whether the process runs a Qt application with widgets, asked without loading Qt: both
// symbols are looked up among what the process has already loaded.
bool qtAnwendungLaeuft()
{
    void* const* self = static_cast<void* const*>(dlsym(RTLD_DEFAULT, QtAnwendung));
    return self != nullptr && *self != nullptr && dlsym(RTLD_DEFAULT, QtWidgets) != nullptr;
}

// The plug-in, loaded at the first window and kept until files.so is unloaded (its window is
// gone by then; Qt stays, as the host owns it).
class TWerkbankPlugin {
public:
    // The one plug-in of this module, for the life of files.so.
    static TWerkbankPlugin& instanz()
    {
        static TWerkbankPlugin plugin;
        return plugin;
    }

    // Serialises loading; the window itself runs on the application's thread only.
    std::mutex& mutex() { return m_mutex; }

    // The entries, or false (logged) when the plug-in cannot be loaded; tried again next time.
    bool laden()
    {
        if (m_bibliothek)
            return true;
        SharedLibrary bibliothek = SharedLibrary::load(programFolder() / PluginName);
        if (!bibliothek) {
            melde(std::string(PluginName) + " nicht geladen: " + bibliothek.error());
            return false;
        }
        auto moeglich = bibliothek.bind<TRiqWerkbankMoeglich>("riqWerkbankMoeglich");
        auto zeigen = bibliothek.bind<TRiqWerkbankZeigen>("riqWerkbankZeigen");
        if (!moeglich || !zeigen) {
            melde(std::string(PluginName) + " exportiert riqWerkbankMoeglich und riqWerkbankZeigen nicht");
            return false;
        }
        m_bibliothek = std::move(bibliothek);
        m_moeglich = moeglich;
        m_zeigen = zeigen;
        return true;
    }

    TRiqWerkbankMoeglich moeglich() const { return m_moeglich; }
    TRiqWerkbankZeigen zeigen() const { return m_zeigen; }

private:
    TWerkbankPlugin() = default;

    static void melde(const std::string& text)
    {
        try {
            doLog(text);
        } catch (...) {
            // No window is the answer either way.
        }
    }

    std::mutex m_mutex;
    SharedLibrary m_bibliothek;
    TRiqWerkbankMoeglich m_moeglich = nullptr;
    TRiqWerkbankZeigen m_zeigen = nullptr;
};

// The loaded plug-in when a window can be shown on this thread, else null.
const TWerkbankPlugin* bereitesPlugin()
{
    if (!qtAnwendungLaeuft())
        return nullptr;
    TWerkbankPlugin& plugin = TWerkbankPlugin::instanz();
    const std::lock_guard lock(plugin.mutex());
    if (!plugin.laden() || plugin.moeglich()() == 0)
        return nullptr;
    return &plugin;
}

} // namespace

bool werkbankMoeglich()
{
    return bereitesPlugin() != nullptr;
}

bool werkbankZeigen(const std::string& titel, const std::vector<WerkbankSchritt>& schritte, const std::string& ergebnis)
{
    const TWerkbankPlugin* plugin = bereitesPlugin();
    if (!plugin)
        return false;
    std::vector<RiqWerkbankSchritt> c;
    c.reserve(schritte.size());
    for (const WerkbankSchritt& s : schritte)
        c.push_back({ s.name.c_str(), s.bild.bits(), s.bild.width(), s.bild.height() });
    return plugin->zeigen()(titel.c_str(), c.data(), int(c.size()), ergebnis.c_str()) != 0;
}

} // namespace riq::lp
