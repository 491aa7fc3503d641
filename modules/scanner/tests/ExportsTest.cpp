// scanner.so as the main program loads it: by absolute path, bound by name.

#include "AuswertungsDaten.h"
#include "ImageHandle.h"
#include "scanner_exports.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

using namespace riq;

namespace {

// Loaded as the main program holds it, for the life of the process: the libraries it brings
// along (Qt) keep process-wide caches that an unloaded copy could no longer account for.
class Modul {
public:
    Modul()
        : m_handle(dlopen(RIQ_PROGRAM_DIR "/scanner.so", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
    {
    }
    ~Modul()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    Modul(const Modul&) = delete;
    Modul& operator=(const Modul&) = delete;
    void* handle() const { return m_handle; }
    template <class F> F bind(const char* name) const { return reinterpret_cast<F>(dlsym(m_handle, name)); }

private:
    void* m_handle;
};

// Without a QApplication (riqcli, a service) the module shows nothing, makes no application of
// its own, and answers false with the host's picture untouched.
TEST(ScannerModul, ExportsAnswerWithoutAnApplication)
{
    Modul modul;
    ASSERT_NE(modul.handle(), nullptr) << dlerror();
    const auto scannImage = modul.bind<TDllScannImage>("ScannImage");
    const auto setup = modul.bind<TDllSetup>("setup");
    const auto setdebug = modul.bind<TDllSetDebug>("setdebug");
    ASSERT_NE(scannImage, nullptr);
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(setdebug, nullptr);
    // What the module is made of stays inside.
    EXPECT_EQ(dlsym(modul.handle(), "_ZN3riq13programFolderEv"), nullptr);

    Bitmap32 host(2, 2, 0xFF445566u);
    const Bitmap32 vorher = host;
    RiqImage bild = makeRiqImage(host);
    EXPECT_FALSE(scannImage(17, 17, &bild));
    EXPECT_FALSE(scannImage(17, 17, nullptr));
    EXPECT_TRUE(host == vorher);

    tAuswertungsDaten daten { stLP, raZentelRinge, 0, 0, 5 };
    EXPECT_FALSE(setup(&daten));
    EXPECT_FALSE(setup(nullptr));
    EXPECT_EQ(daten.SchussProScheibe, 5);
    EXPECT_TRUE(setdebug(1));
    EXPECT_TRUE(setdebug(0));
}

} // namespace
