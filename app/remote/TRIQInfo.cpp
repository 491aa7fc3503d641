// The settings of remote control in "RIQ.ini", and the one rule for remote picture files.

#include "TRIQInfo.h"

#include "AppLog.h"
#include "IniFile.h"
#include "ProgramFolder.h"

namespace riq {

namespace fs = std::filesystem;

TRIQInfo::TRIQInfo()
{
    const TIniFile ini(programFolder() / "RIQ.ini");
    m_ImportPfad = ini.ReadString("RIQImport", "Pfad", (programFolder() / "RIQImport").string());
    m_DebugAktiv = ini.ReadBool("debug", "activ", false);
    m_TcpNetzwerk = ini.ReadBool("TCP-Ctrl", "Netzwerk", false);
    std::error_code fehler;
    if (!fs::is_directory(m_ImportPfad, fehler) && !fs::create_directories(m_ImportPfad, fehler))
        Logamsg("Importordner " + m_ImportPfad.string() + " kann nicht angelegt werden: " + fehler.message());
}

std::optional<fs::path> PfadImImportordner(const fs::path& datei, const fs::path& ordner)
{
    if (datei.empty() || !datei.is_absolute())
        return std::nullopt;
    std::error_code fehler;
    const fs::path basis = fs::canonical(ordner, fehler);
    if (fehler)
        return std::nullopt;
    const fs::path ziel = fs::weakly_canonical(datei, fehler);
    if (fehler)
        return std::nullopt;
    const fs::path relativ = ziel.lexically_relative(basis);
    if (relativ.empty() || relativ == "." || *relativ.begin() == "..")
        return std::nullopt;
    const fs::file_status status = fs::status(ziel, fehler);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return std::nullopt;
    return ziel;
}

} // namespace riq
