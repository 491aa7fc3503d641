/*
 * Holds one module's name, library path, short code and scan settings, and keeps them in the
 * module's own section of Scheibe.ini in the program folder. Laden and Speichern are counterparts:
 * the scan area is written and read only when more than one target goes on a scan.
 */
#include "TModule.h"

#include "IniFile.h"
#include "NumberText.h"
#include "ProgramFolder.h"

#include <optional>

namespace riq {

namespace {

// The fallback scan area of a module whose stored size does not read: 3.5 inches.
constexpr double ErsatzScanbereich = 8.89;

} // namespace

TModule::TModule(std::string name, std::filesystem::path datei)
    : m_Name(std::move(name))
    , m_ModulDatei(std::move(datei))
{
}

void TModule::SetScanbereich(double x, double y)
{
    m_ScanbereichX = x;
    m_ScanbereichY = y;
}

std::filesystem::path TModule::EinstellungsDatei()
{
    return programFolder() / "Scheibe.ini";
}

void TModule::Speichern() const
{
    TIniFile ini(EinstellungsDatei());
    ini.WriteInteger(m_Name, "spc", m_ScheibenProScan);
    // With one target per scan, the scan-area keys already in the file are left as they are.
    if (m_ScheibenProScan > 1) {
        ini.WriteFloat(m_Name, "scannbereich_x", m_ScanbereichX);
        ini.WriteFloat(m_Name, "scannbereich_y", m_ScanbereichY);
    }
}

void TModule::Laden()
{
    const TIniFile ini(EinstellungsDatei());
    m_ScheibenProScan = ini.ReadInteger(m_Name, "spc", 1);
    // Single-target modules keep the scan area set before loading, such as the type defaults.
    if (m_ScheibenProScan <= 1)
        return;
    // A missing key keeps the current value; a present key that StrToFloat cannot parse gives an
    // empty optional.
    auto lesen = [&](std::string_view key, double vorgabe) -> std::optional<double> {
        if (!ini.ValueExists(m_Name, key))
            return vorgabe;
        return StrToFloat(ini.ReadString(m_Name, key, ""));
    };
    const auto x = lesen("scannbereich_x", m_ScanbereichX);
    const auto y = lesen("scannbereich_y", m_ScanbereichY);
    // Both values must parse; if only y fails, x is discarded as well and both become 8.89.
    if (x && y)
        SetScanbereich(*x, *y);
    else
        SetScanbereich(ErsatzScanbereich, ErsatzScanbereich);
}

} // namespace riq
