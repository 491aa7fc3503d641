// Opening a remote command's picture without following links, its working copy, and deleting
// exactly what was opened.

#include "TImportDatei.h"

#include "AppLog.h"
#include "TRIQInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace riq {

namespace fs = std::filesystem;

namespace {

// Owns one descriptor: setzen closes the one held before taking the next as the path is walked
// down, and loslassen hands it over without closing it.
class TFd {
public:
    explicit TFd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~TFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int fd() const { return m_fd; }
    int loslassen()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void setzen(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

std::runtime_error systemFehler(const std::string& was, int fehler)
{
    return std::runtime_error(was + ": " + std::strerror(fehler));
}

} // namespace

TImportDatei::TImportDatei(const fs::path& datei, const fs::path& ordner, const fs::path& arbeitsordner)
    : m_Anzeige(datei.string())
{
    const auto relativ = PfadImImportordner(datei, ordner);
    const auto ausserhalb = [&] {
        return std::runtime_error("\"" + m_Anzeige + "\" liegt nicht im Importordner " + ordner.string());
    };
    // A path with no file name, such as the folder itself, is treated as outside.
    if (!relativ || !relativ->has_filename())
        throw ausserhalb();

    // The folder itself is the operator's setting and may well be a link; below it nothing is.
    TFd aktuell(::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (aktuell.fd() < 0)
        throw systemFehler("Importordner " + ordner.string(), errno);
    const fs::path name = relativ->filename();
    // Each folder component is opened relative to the previous one with O_NOFOLLOW. Example:
    // ordner /imp and datei /imp/a/b.bmp give "a" opened under /imp, then b.bmp under "a"; a link
    // in place of "a" fails with ELOOP or ENOTDIR and is reported as outside the folder.
    for (const fs::path& teil : relativ->parent_path()) {
        const int naechster = ::openat(aktuell.fd(), teil.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (naechster < 0) {
            if (errno == ENOENT)
                throw std::runtime_error("Bilddatei nicht gefunden: " + m_Anzeige);
            if (errno == ELOOP || errno == ENOTDIR)
                throw ausserhalb();
            throw systemFehler(m_Anzeige, errno);
        }
        aktuell.setzen(naechster);
    }
    // Non-blocking, so a pipe put there answers at once instead of waiting for a writer.
    const TFd quelle(::openat(aktuell.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (quelle.fd() < 0) {
        if (errno == ENOENT)
            throw std::runtime_error("Bilddatei nicht gefunden: " + m_Anzeige);
        if (errno == ELOOP)
            throw ausserhalb();
        throw systemFehler(m_Anzeige, errno);
    }
    struct stat st {};
    if (::fstat(quelle.fd(), &st) != 0)
        throw systemFehler(m_Anzeige, errno);
    // The type is checked on the opened descriptor, so it describes exactly what will be read.
    if (!S_ISREG(st.st_mode))
        throw std::runtime_error("\"" + m_Anzeige + "\" ist keine Bilddatei");
    // Device and inode let Loeschen recognise this file again later.
    m_Geraet = st.st_dev;
    m_Inode = st.st_ino;
    m_Name = name.string();

    // mkdtemp makes a new folder readable by its owner only. The copy keeps the sent file's name
    // there, and O_EXCL below ensures it is created new.
    std::string muster = (arbeitsordner / "fernbild-XXXXXX").string();
    if (!::mkdtemp(muster.data()))
        throw systemFehler("Arbeitsordner in " + arbeitsordner.string(), errno);
    m_Arbeitsordner = muster;
    m_Arbeitskopie = m_Arbeitsordner / name;
    try {
        const TFd kopie(::open(m_Arbeitskopie.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (kopie.fd() < 0)
            throw systemFehler(m_Arbeitskopie.string(), errno);
        // The size at opening: a file that keeps growing cannot keep the copy going.
        off_t rest = st.st_size;
        char puffer[1 << 16];
        while (rest > 0) {
            // At most 64 KiB per read and no more than the size at opening. Example: 100000 bytes
            // are read as 65536, then 34464; a file that shrinks meanwhile ends the copy when read
            // returns 0.
            const ssize_t n = ::read(quelle.fd(), puffer, static_cast<std::size_t>(std::min<off_t>(rest, sizeof puffer)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw systemFehler(m_Anzeige, errno);
            if (n == 0)
                break;
            // write may take less than asked, so the rest of the chunk is written again until the
            // whole chunk is out.
            for (ssize_t geschrieben = 0; geschrieben < n;) {
                const ssize_t w = ::write(kopie.fd(), puffer + geschrieben, static_cast<std::size_t>(n - geschrieben));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w < 0)
                    throw systemFehler(m_Arbeitskopie.string(), errno);
                geschrieben += w;
            }
            rest -= n;
        }
    } catch (...) {
        std::error_code fehler;
        fs::remove_all(m_Arbeitsordner, fehler);
        throw;
    }
    // Only on success does the folder descriptor move to m_Ordner; on every earlier throw aktuell
    // closes it.
    m_Ordner = aktuell.loslassen();
}

TImportDatei::~TImportDatei()
{
    std::error_code fehler;
    if (!m_Arbeitsordner.empty())
        fs::remove_all(m_Arbeitsordner, fehler);
    if (m_Ordner >= 0)
        ::close(m_Ordner);
}

bool TImportDatei::Loeschen()
{
    struct stat st {};
    // The lookup goes through the descriptor opened without links and does not follow a link in
    // the final entry either, so renamed or swapped folders above cannot redirect it.
    if (::fstatat(m_Ordner, m_Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        Logamsg("Fernbefehl: " + m_Anzeige + " nicht gelöscht: " + std::strerror(errno));
        return false;
    }
    // A different file now under the same name is left untouched.
    if (st.st_dev != m_Geraet || st.st_ino != m_Inode) {
        Logamsg("Fernbefehl: " + m_Anzeige + " nicht gelöscht: inzwischen eine andere Datei");
        return false;
    }
    if (::unlinkat(m_Ordner, m_Name.c_str(), 0) != 0) {
        Logamsg("Fernbefehl: " + m_Anzeige + " nicht gelöscht: " + std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace riq
