#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace riq {

// A picture file named by a remote command, taken out of the sender's reach before it is
// evaluated. The sender may change the import folder at any time, also while the evaluation
// runs (a dialog or a long run keeps it going): a path checked once and used again later may
// then lead elsewhere. So the file is opened once, component by component from the folder's
// descriptor without following any symbolic link, copied into a private working folder that
// the evaluation reads, and deleted afterwards in the folder it was opened in, only when that
// folder's entry still names the same file.
class TImportDatei {
public:
    // Opens datei (an absolute path inside ordner, see PfadImImportordner) and copies it into
    // a new private folder in arbeitsordner, under its own name. Throws std::runtime_error
    // with the German reason: "\"<datei>\" liegt nicht im Importordner <ordner>" (outside the
    // folder, or through a symbolic link), "Bilddatei nicht gefunden: <datei>", "\"<datei>\"
    // ist keine Bilddatei" (a folder, a device, a pipe), or what the system reports.
    TImportDatei(const std::filesystem::path& datei, const std::filesystem::path& ordner,
                 const std::filesystem::path& arbeitsordner);
    // Removes the working copy and its folder.
    ~TImportDatei();
    TImportDatei(const TImportDatei&) = delete;
    TImportDatei& operator=(const TImportDatei&) = delete;

    // The copy the evaluation reads.
    const std::filesystem::path& Arbeitskopie() const { return m_Arbeitskopie; }
    // Deletes the file that was opened, by its name in the folder it was opened in, when that
    // name still belongs to the same file. False, logged, when it does not or deleting fails;
    // nothing else is touched either way.
    bool Loeschen();

private:
    int m_Ordner = -1; // the folder holding the file, opened without following links
    std::string m_Name;
    std::string m_Anzeige; // the path as the command named it, for messages
    dev_t m_Geraet = 0;
    ino_t m_Inode = 0;
    std::filesystem::path m_Arbeitsordner;
    std::filesystem::path m_Arbeitskopie;
};

} // namespace riq
