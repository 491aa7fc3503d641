#include "Ausgabedatei.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace riq::cli {

namespace fs = std::filesystem;

namespace {

std::string artText(mode_t mode)
{
    if (S_ISDIR(mode))
        return "ein Ordner";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "ein Gerät";
    if (S_ISFIFO(mode))
        return "eine benannte Pipe";
    if (S_ISSOCK(mode))
        return "ein Socket";
    return "keine Datei";
}

// The path with every link and every ".." of its existing part resolved; the path as given
// when even that fails (a folder that may not be searched), so that the write reports it.
fs::path aufgeloest(const fs::path& pfad)
{
    std::error_code ec;
    fs::path ort = fs::weakly_canonical(pfad, ec);
    return ec || ort.empty() ? pfad : ort;
}

std::runtime_error schreibFehler(const fs::path& ziel, int fehler)
{
    return std::runtime_error("kann " + ziel.string() + " nicht schreiben: " + std::strerror(fehler));
}

} // namespace

Ausgabedatei::Ausgabedatei(const fs::path& ziel, std::vector<fs::path> eingaben)
    : m_ziel(ziel)
    , m_ort(aufgeloest(ziel))
    , m_eingaben(std::move(eingaben))
{
    Pruefen();
    // Beside the target, so that the rename stays within one file system; a name nobody
    // guesses, created exclusively, so that nothing planted there is written through.
    std::random_device zufall;
    const std::string stamm = m_ort.filename().string() + ".~" + std::to_string(::getpid()) + "-";
    for (int versuch = 0;; ++versuch) {
        fs::path kandidat = m_ort;
        kandidat.replace_filename(stamm + std::to_string(zufall() % 1000000));
        const int fd = ::open(kandidat.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_temporaer = std::move(kandidat);
            return;
        }
        if (errno != EEXIST || versuch >= 100)
            throw schreibFehler(m_ziel, errno);
    }
}

Ausgabedatei::~Ausgabedatei()
{
    if (!m_uebernommen && !m_temporaer.empty())
        ::unlink(m_temporaer.c_str());
}

void Ausgabedatei::Pruefen() const
{
    struct stat ausgabe { };
    const bool da = ::stat(m_ort.c_str(), &ausgabe) == 0;
    if (da && !S_ISREG(ausgabe.st_mode))
        throw std::runtime_error("Die Ausgabe " + m_ziel.string() + " ist keine gewöhnliche Datei ("
            + artText(ausgabe.st_mode) + ") und wird nicht ersetzt.");
    for (const fs::path& eingabe : m_eingaben) {
        struct stat e { };
        const bool gleich = ::stat(eingabe.c_str(), &e) == 0
            ? da && e.st_dev == ausgabe.st_dev && e.st_ino == ausgabe.st_ino
            : !da && aufgeloest(eingabe) == m_ort; // an input the command creates (a new table)
        if (gleich)
            throw std::runtime_error("Die Ausgabe " + m_ziel.string() + " ist dieselbe Datei wie die Eingabe "
                + eingabe.string() + " und wird nicht überschrieben.");
    }
}

void Ausgabedatei::Schreiben(std::span<const std::byte> bytes)
{
    const int fd = ::open(m_temporaer.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw schreibFehler(m_ziel, errno);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int fehler = n < 0 ? errno : EIO;
            ::close(fd);
            throw schreibFehler(m_ziel, fehler);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0)
        throw schreibFehler(m_ziel, errno);
}

std::string Ausgabedatei::Meldung(std::string text) const
{
    const std::string temporaer = m_temporaer.string();
    for (std::size_t at = text.find(temporaer); !temporaer.empty() && at != std::string::npos;
         at = text.find(temporaer, at + m_ziel.string().size()))
        text.replace(at, temporaer.size(), m_ziel.string());
    return text;
}

void Ausgabedatei::Uebernehmen()
{
    if (m_uebernommen)
        return;
    // Between the first check and now a pipe or an input may have come to stand at that name.
    Pruefen();
    const int fd = ::open(m_temporaer.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw schreibFehler(m_ziel, errno);
    struct stat alt { };
    if (::stat(m_ort.c_str(), &alt) == 0)
        ::fchmod(fd, alt.st_mode & 07777); // the replaced file's readers keep their rights
    const bool gesichert = ::fsync(fd) == 0;
    const int fehler = errno;
    ::close(fd);
    if (!gesichert)
        throw schreibFehler(m_ziel, fehler);
    if (::rename(m_temporaer.c_str(), m_ort.c_str()) != 0)
        throw schreibFehler(m_ziel, errno);
    m_uebernommen = true;
    // The new name itself reaches the disk with its folder.
    const fs::path ordner = m_ort.has_parent_path() ? m_ort.parent_path() : fs::path(".");
    const int ordnerFd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordnerFd >= 0) {
        ::fsync(ordnerFd);
        ::close(ordnerFd);
    }
}

} // namespace riq::cli
