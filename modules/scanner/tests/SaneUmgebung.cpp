#include "SaneUmgebung.h"

#include "PictureFiles.h"
#include "ProgramFolder.h"
#include "SharedLibrary.h"
#include "TargetGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace riq::scanner::test {

namespace {

// SANE looks up its configuration folder once per process and keeps it; only the dll.conf
// in it is read again at every start. So the whole test program shares one folder, set
// before the first session, and each test writes the dll.conf it needs.
// SANE unloads its device libraries when it ends; kept loaded, what they leave behind stays
// attributable to them (see the suppressions below).
void geraeteBibliothekenHalten()
{
    for (const char* name : { "libsane-test.so.1", "libsane-pnm.so.1" })
        SharedLibrary::load(std::filesystem::path(RIQ_SANE_BACKEND_DIR) / name, SharedLibrary::Unload::Never);
}

const std::filesystem::path& saneOrdner()
{
    static const riq::test::TempDir ordner;
    static const bool gesetzt = [] {
        ::setenv("SANE_CONFIG_DIR", ordner.path().c_str(), 1);
        geraeteBibliothekenHalten();
        return true;
    }();
    (void)gesetzt;
    return ordner.path();
}

} // namespace

SaneUmgebung::SaneUmgebung(const std::string& dllConf)
{
    riq::test::writeFile(saneOrdner() / "dll.conf", dllConf);
    setExecutablePathForTesting(ordner() / "riq_scanner_test");
}

SaneUmgebung::~SaneUmgebung()
{
    setExecutablePathForTesting({});
}

std::filesystem::path SaneUmgebung::scannerIni() const
{
    return ordner() / "Scanner.ini";
}

std::filesystem::path SaneUmgebung::filesIni() const
{
    return ordner() / "files.ini";
}

const Bitmap32& testKarte()
{
    static const Bitmap32 karte = [] {
        const testgen::HolePosition loecher[] = { testgen::polarHole(3, 40), testgen::polarHole(11, 200) };
        testgen::GeneratorOptions optionen;
        optionen.seed = 5;
        optionen.noiseSigma = 3; // a scan is never flat: every pixel value must come through
        return testgen::generateTarget(testgen::airPistolFace(), loecher, optionen).picture;
    }();
    return karte;
}

std::filesystem::path karteAlsPpm(const std::filesystem::path& ordner)
{
    const auto datei = ordner / "karte.ppm";
    const SaveResult gespeichert = testgen::writePpmFile(testKarte(), datei);
    if (!gespeichert.ok())
        throw std::runtime_error(gespeichert.error);
    return datei;
}

std::vector<std::string> Protokoll::warnungsSchluessel() const
{
    std::vector<std::string> schluessel;
    for (const auto& w : warnungen)
        schluessel.push_back(std::get<1>(w));
    return schluessel;
}

bool Protokoll::hatStatus(std::string_view text) const
{
    return std::find(status.begin(), status.end(), text) != status.end();
}

} // namespace riq::scanner::test
