/*
 * Wraps the scanner library and the Scanner.ini settings. The constructor loads scanner.so and
 * binds its exports, and Scannen runs one scan and turns a false answer into an exception. The
 * static helpers read and write the "symetrisch" flag in the section named by [Scanner] Name, so
 * they work without a loaded library.
 */
#include "TRIQScanner.h"

#include "AppLog.h"
#include "ImageHandle.h"
#include "IniFile.h"
#include "NumberText.h"
#include "TAuswertungsAblauf.h"
#include "ProgramFolder.h"

#include <stdexcept>

namespace riq {

namespace {

constexpr std::string_view D430 = "Plustek MobileOffice D430";

} // namespace

TRIQScanner::TRIQScanner()
{
    const auto datei = programFolder() / "scanner.so";
    std::error_code ec;
    // Only existence is checked here; a file that exists but does not load leaves m_Handle
    // invalid, and Scannen reports it.
    if (!std::filesystem::is_regular_file(datei, ec))
        throw std::runtime_error("kann scanner.dll nicht laden/finden");
    m_Handle = SharedLibrary::load(datei, SharedLibrary::Unload::Never);
    m_ScannImage = m_Handle.bind<TDllScannImage>("ScannImage");
    m_setup = m_Handle.bind<TDllSetup>("setup");
    // Null when the library does not export it; every failed scan then throws std::runtime_error.
    m_FehlerGemeldet = m_Handle.bind<TDllScanFehlerGemeldet>("ScanFehlerGemeldet");
}

std::filesystem::path TRIQScanner::EinstellungsDatei()
{
    return programFolder() / "Scanner.ini";
}

void TRIQScanner::Scannen(Bitmap32& bild, double x, double y)
{
    if (!m_Handle.valid() || !m_ScannImage)
        throw std::runtime_error("kein RIQ-Scanner verfügbar !");
    Logamsg("Scanparameter: X:" + FloatToStr(x) + " Y:" + FloatToStr(y));
    RiqImage bildObjekt = makeRiqImage(bild);
    if (!m_ScannImage(x, y, &bildObjekt)) {
        constexpr const char* fehler = "Fehler beim scannen / Benutzerabbruch !";
        // The scan dialog's own message box has told the operator why; one is enough.
        if (m_FehlerGemeldet && m_FehlerGemeldet()) {
            Logamsg(fehler);
            throw EAbort(fehler);
        }
        throw std::runtime_error(fehler);
    }
}

bool TRIQScanner::IstSymmetrisch() const
{
    return SymmetrischLautEinstellungen();
}

bool TRIQScanner::SymmetrischLautEinstellungen()
{
    const TIniFile ini(EinstellungsDatei());
    const std::string name = ini.ReadString("Scanner", "Name", "");
    // The D430 is always treated as symmetric; a stored false only adds a log line.
    if (name == D430) {
        if (!ini.ReadBool(name, "symetrisch", true))
            Logamsg("Plustek MobileOffice D430 ist in scanner.ini nicht symetrisch angelegt! -> wird durch "
                    "symetrisch überschrieben");
        return true;
    }
    // Without a configured name there is no section to read.
    if (name.empty())
        return false;
    return ini.ReadBool(name, "symetrisch", false);
}

void TRIQScanner::SetzeSymmetrisch(bool flag)
{
    SymmetrieSchreiben(flag);
}

void TRIQScanner::SymmetrieSchreiben(bool flag)
{
    TIniFile ini(EinstellungsDatei());
    const std::string name = ini.ReadString("Scanner", "Name", "");
    // Without a configured name, nothing is written and nothing is reported.
    if (!name.empty())
        ini.WriteBool(name, "symetrisch", flag);
}

} // namespace riq
