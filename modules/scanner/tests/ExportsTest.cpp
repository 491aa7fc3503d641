// scanner.so as the main program loads it: by absolute path, bound by name.

#include "AuswertungsDaten.h"
#include "ImageHandle.h"
#include "SharedLibrary.h"
#include "scanner_exports.h"

#include <gtest/gtest.h>

using namespace riq;

namespace {

// Without a QApplication (riqcli, a service) the module shows nothing, makes no application of
// its own, and answers false with the host's picture untouched.
TEST(ScannerModul, ExportsAnswerWithoutAnApplication)
{
    // Loaded as the main program holds it, for the life of the process: the libraries it brings
    // along (Qt) keep process-wide caches that an unloaded copy could no longer account for.
    const SharedLibrary modul = SharedLibrary::load(RIQ_PROGRAM_DIR "/scanner.so", SharedLibrary::Unload::Never);
    ASSERT_TRUE(modul) << modul.error();
    const auto scannImage = modul.bind<TDllScannImage>("ScannImage");
    const auto setup = modul.bind<TDllSetup>("setup");
    const auto setdebug = modul.bind<TDllSetDebug>("setdebug");
    ASSERT_NE(scannImage, nullptr);
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(setdebug, nullptr);
    // What the module is made of stays inside.
    EXPECT_EQ(modul.symbol("_ZN3riq13programFolderEv"), nullptr);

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
