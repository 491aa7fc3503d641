#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace riq::cli {

// A file that a riqcli command writes (an export, a report, a scan). A command that names one
// of its own tables as its output would destroy them, and a device or a pipe at that name is no
// place for a file: both are refused before anything is read or written. The output is then
// written to a temporary file beside its place, which takes the old file's place in one rename
// when it is whole, so a failed write leaves the old file as it was.
class Ausgabedatei {
public:
    // Checks ziel against the command's inputs (its tables, its league file, its picture): the
    // same file by device and inode, so also under another name or through a hard or symbolic
    // link, and for an input that does not exist yet the same path. A symbolic link at ziel is
    // followed: the file it names is replaced, the link stays. Then creates the temporary file.
    // Throws std::runtime_error with a German message when ziel is an input, exists and is no
    // plain file (a folder, a device, a named pipe, a socket), or its folder cannot take the
    // temporary file; nothing has been written then.
    Ausgabedatei(const std::filesystem::path& ziel, std::vector<std::filesystem::path> eingaben);
    // Removes the temporary file unless it took its place.
    ~Ausgabedatei();
    Ausgabedatei(const Ausgabedatei&) = delete;
    Ausgabedatei& operator=(const Ausgabedatei&) = delete;

    // Where the writer writes: an empty file of its own beside the target. A writer may also
    // replace it (remove and create it again).
    const std::filesystem::path& Temporaer() const { return m_temporaer; }
    // Writes bytes as the temporary file's whole content; throws std::runtime_error with a
    // German message naming the target when they cannot be written.
    void Schreiben(std::span<const std::byte> bytes);
    // A writer's message about the temporary file, told of the target instead.
    std::string Meldung(std::string text) const;

    // Puts the written temporary file in the target's place, after checking the target once
    // more: its contents reach the disk first, an old file's permissions are kept. Throws
    // std::runtime_error with a German message when the target has turned into an input or no
    // plain file meanwhile, or the file cannot be synced or renamed; the old file then stays.
    void Uebernehmen();

private:
    void Pruefen() const;

    std::filesystem::path m_ziel; // as given, for the messages
    std::filesystem::path m_ort; // where the file goes: ziel with its links followed
    std::vector<std::filesystem::path> m_eingaben;
    std::filesystem::path m_temporaer;
    bool m_uebernommen = false;
};

} // namespace riq::cli
