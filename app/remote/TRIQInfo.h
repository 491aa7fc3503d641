#pragma once

#include <filesystem>
#include <optional>

namespace riq {

// What the info window "RIQ info" reads from "RIQ.ini" at start: the import folder of remote
// picture files ([RIQImport] "Pfad", default program folder + "RIQImport", created when
// missing), the start-up display of the arguments ([debug] "activ") and whether the TCP
// command server may be reached from the network ([TCP-Ctrl] "Netzwerk", default off: only
// from this computer).
class TRIQInfo {
public:
    // Reads the settings of "RIQ.ini" in the program folder and creates the import folder; a
    // folder that cannot be created is logged, the settings stand all the same.
    TRIQInfo();

    const std::filesystem::path& ImportPfad() const { return m_ImportPfad; }
    bool DebugAktiv() const { return m_DebugAktiv; }
    bool TcpNetzwerk() const { return m_TcpNetzwerk; }

private:
    std::filesystem::path m_ImportPfad;
    bool m_DebugAktiv = false;
    bool m_TcpNetzwerk = false;
};

// The file a remote command names, resolved (symbolic links and ".." followed), when it lies
// inside the folder ordner: a full path below it that is a file or does not exist yet.
// Nothing for a relative path, the folder itself, anything resolving outside it, or a path
// that names a folder or a device.
std::optional<std::filesystem::path> PfadImImportordner(const std::filesystem::path& datei,
                                                        const std::filesystem::path& ordner);

} // namespace riq
