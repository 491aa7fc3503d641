#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace riq {

// What the info window "RIQ info" reads from "RIQ.ini" at start: the import folder of remote
// picture files ([RIQImport] "Pfad", default program folder + "RIQImport", created when
// missing), the start-up display of the arguments ([debug] "activ") and whether the TCP
// command server may be reached from the network ([TCP-Ctrl] "Netzwerk", default off: only
// from this computer), and after how many minutes without a word a TCP client loses its place
// ([TCP-Ctrl] "Leerlauf", default 10; 0 or less: never).
class TRIQInfo {
public:
    // Reads the settings of "RIQ.ini" in the program folder and creates the import folder; a
    // folder that cannot be created is logged, the settings stand all the same.
    TRIQInfo();

    const std::filesystem::path& ImportPfad() const { return m_ImportPfad; }
    bool DebugAktiv() const { return m_DebugAktiv; }
    bool TcpNetzwerk() const { return m_TcpNetzwerk; }
    // Zero: never.
    std::chrono::milliseconds TcpLeerlauf() const { return m_TcpLeerlauf; }

private:
    std::filesystem::path m_ImportPfad;
    bool m_DebugAktiv = false;
    bool m_TcpNetzwerk = false;
    std::chrono::milliseconds m_TcpLeerlauf { std::chrono::minutes(10) };
};

// Where below the folder ordner the file a remote command names lies: its path relative to
// the folder, as written (".." taken lexically, no link followed: opening it follows none
// either, see TImportDatei). The folder may be named as set or by its resolved path. Nothing
// for a relative or empty path, the folder itself, or a path that leads out of it.
std::optional<std::filesystem::path> PfadImImportordner(const std::filesystem::path& datei,
                                                        const std::filesystem::path& ordner);

} // namespace riq
