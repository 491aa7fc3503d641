// The settings of remote control in "RIQ.ini", and the one rule for remote picture files.

#include "TRIQInfo.h"

#include "AppLog.h"
#include "IniFile.h"
#include "ProgramFolder.h"

namespace riq {

namespace fs = std::filesystem;

// Missing keys fall back to these defaults. A Leerlauf of 10 gives 600000 ms; 0 or less gives 0,
// meaning never.
TRIQInfo::TRIQInfo()
{
    const TIniFile ini(programFolder() / "RIQ.ini");
    m_ImportPfad = ini.ReadString("RIQImport", "Pfad", (programFolder() / "RIQImport").string());
    m_DebugAktiv = ini.ReadBool("debug", "activ", false);
    m_TcpNetzwerk = ini.ReadBool("TCP-Ctrl", "Netzwerk", false);
    const int leerlauf = ini.ReadInteger("TCP-Ctrl", "Leerlauf", 10);
    m_TcpLeerlauf = leerlauf > 0 ? std::chrono::minutes(leerlauf) : std::chrono::milliseconds(0);
    std::error_code fehler;
    // Only attempted when the path is not already a folder; a failure is logged and the path is
    // kept.
    if (!fs::is_directory(m_ImportPfad, fehler) && !fs::create_directories(m_ImportPfad, fehler))
        Logamsg("Importordner " + m_ImportPfad.string() + " kann nicht angelegt werden: " + fehler.message());
}

std::optional<fs::path> PfadImImportordner(const fs::path& datei, const fs::path& ordner)
{
    if (datei.empty() || !datei.is_absolute())
        return std::nullopt;
    // lexically_normal resolves ".." by text alone. Example: with ordner /imp, /imp/x/../b.bmp
    // becomes b.bmp, while /imp/../etc/p gives ../etc/p and is refused.
    const fs::path ziel = datei.lexically_normal();
    std::error_code fehler;
    const fs::path aufgeloest = fs::canonical(ordner, fehler);
    // The folder is tried as written, then in its resolved form; a failed canonical gives an empty
    // path and is skipped.
    for (fs::path basis : { ordner.lexically_normal(), aufgeloest }) {
        if (basis.empty())
            continue;
        if (!basis.has_filename()) // a trailing separator
            basis = basis.parent_path();
        const fs::path relativ = ziel.lexically_relative(basis);
        // "." would be the folder itself, and a leading ".." leads out of it.
        if (!relativ.empty() && relativ != "." && *relativ.begin() != "..")
            return relativ;
    }
    return std::nullopt;
}

} // namespace riq
