// The sender of the command record, in plain POSIX: riqcli must not need Qt to reach RIQ.

#include "SendeFernbefehl.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace riq {

namespace fs = std::filesystem;

namespace {

// Owns one socket descriptor and closes it when the scope ends, so every throw in SendeFernbefehl
// after connecting still closes the connection; a negative value from a failed connect is held
// without closing, and copying is deleted so no descriptor is closed twice.
class TDeskriptor {
public:
    explicit TDeskriptor(int fd)
        : m_fd(fd)
    {
    }
    ~TDeskriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TDeskriptor(const TDeskriptor&) = delete;
    TDeskriptor& operator=(const TDeskriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// lstat does not follow a link, so a symbolic link under the folder's name fails the S_ISDIR test;
// with privat, any group or other permission bit also fails.
bool eigenerOrdner(const fs::path& ordner, bool privat)
{
    struct stat st {};
    if (::lstat(ordner.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return !privat || (st.st_mode & 077) == 0;
}

std::runtime_error systemFehler(const std::string& was)
{
    return std::runtime_error(was + ": " + std::strerror(errno));
}

// The path is copied with its terminating zero, so a path of sizeof sun_path bytes or more is
// refused rather than cut short.
sockaddr_un adresse(const fs::path& socket)
{
    sockaddr_un adr {};
    adr.sun_family = AF_UNIX;
    const std::string pfad = socket.string();
    if (pfad.size() >= sizeof adr.sun_path)
        throw std::runtime_error("Pfad der Fernsteuerung zu lang: " + pfad);
    std::memcpy(adr.sun_path, pfad.c_str(), pfad.size() + 1);
    return adr;
}

// Connects to the receiver; -1 with errno when nobody listens there.
int verbinden(const fs::path& socket, int zeitMs)
{
    const sockaddr_un adr = adresse(socket);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw systemFehler("Socket der Fernsteuerung");
    // Example: zeitMs 2500 gives a timeval of 2 seconds and 500000 microseconds.
    if (zeitMs > 0) {
        // A local connect waits only while the receiver's backlog is full; bound that wait.
        timeval tv { zeitMs / 1000, (zeitMs % 1000) * 1000 };
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&adr), sizeof adr) != 0) {
        // errno is saved across close, because close may overwrite it and SendeFernbefehl decides
        // by errno whether anyone listens.
        const int fehler = errno;
        ::close(fd);
        errno = fehler;
        return -1;
    }
    return fd;
}

} // namespace

// $XDG_RUNTIME_DIR is taken only when it is absolute and this user's own directory; otherwise
// "riq-<uid>" in the temporary folder is used, with "/tmp" when that folder cannot be found.
fs::path Laufzeitordner(bool anlegen)
{
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        const fs::path ordner(xdg);
        if (ordner.is_absolute() && eigenerOrdner(ordner, false))
            return ordner;
    }
    std::error_code fehler;
    fs::path basis = fs::temp_directory_path(fehler);
    if (fehler)
        basis = "/tmp";
    const fs::path ordner = basis / ("riq-" + std::to_string(::geteuid()));
    // EEXIST is accepted so an existing folder goes on to the ownership and permission checks
    // below instead of failing here.
    if (anlegen && ::mkdir(ordner.c_str(), 0700) != 0 && errno != EEXIST)
        throw systemFehler("Laufzeitordner " + ordner.string() + " kann nicht angelegt werden");
    struct stat st {};
    if (::lstat(ordner.c_str(), &st) != 0) {
        // Without anlegen a missing folder means no RIQ of this user has made one, so it gets the
        // same text as a missing receiver.
        if (errno == ENOENT && !anlegen)
            throw std::runtime_error("No Recipient found!");
        throw systemFehler("Laufzeitordner " + ordner.string());
    }
    // Someone else's folder of that name would let them listen in or pose as RIQ.
    if (!eigenerOrdner(ordner, false))
        throw std::runtime_error("Laufzeitordner " + ordner.string() + " gehört nicht diesem Benutzer");
    // Only a folder already proven to be this user's is narrowed to 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(ordner.c_str(), 0700) != 0)
        throw systemFehler("Laufzeitordner " + ordner.string() + " kann nicht geschützt werden");
    return ordner;
}

fs::path FernsteuerungsSocket(bool anlegen)
{
    const fs::path socket = Laufzeitordner(anlegen) / FernsteuerungsName;
    // The result is discarded; only the length check's throw matters.
    adresse(socket); // too long a path fails here, on both sides alike
    return socket;
}

bool EmpfaengerErreichbar(const fs::path& socket)
{
    // A left-over socket file with no listener refuses the connection, so it yields false within
    // at most about a second.
    const int fd = verbinden(socket, 1000);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void SendeFernbefehl(const TFernbefehl& befehl, int zeitMs)
{
    const fs::path socket = FernsteuerungsSocket(false);
    const TDeskriptor verbindung(verbinden(socket, zeitMs));
    if (verbindung.fd() < 0) {
        // ENOENT means no socket file; ECONNREFUSED means a file nobody listens on. errno still
        // comes from verbinden, since constructing verbindung does not touch it.
        if (errno == ENOENT || errno == ECONNREFUSED)
            throw std::runtime_error("No Recipient found!");
        throw systemFehler("Fernbefehl nicht zugestellt");
    }

    // The block is the 4-byte size followed by the 257-byte record, 261 bytes in all. The size 257
    // is written least significant byte first: 1, 1, 0, 0.
    unsigned char block[FernbefehlKopfGroesse + sizeof(TFernbefehl)];
    const std::uint32_t groesse = sizeof(TFernbefehl);
    for (std::uint32_t i = 0; i < FernbefehlKopfGroesse; ++i)
        block[i] = static_cast<unsigned char>(groesse >> (8 * i));
    std::memcpy(block + FernbefehlKopfGroesse, &befehl, sizeof befehl);
    std::size_t geschrieben = 0;
    while (geschrieben < sizeof block) {
        // MSG_NOSIGNAL turns a receiver that closes mid-write into an EPIPE error instead of a
        // SIGPIPE that would end the process. A send returning 0 counts as failure, so the loop
        // cannot spin without progress.
        const ssize_t n = ::send(verbindung.fd(), block + geschrieben, sizeof block - geschrieben, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw systemFehler("Fernbefehl nicht zugestellt");
        geschrieben += static_cast<std::size_t>(n);
    }

    // The answer line. With a time limit the command counts as delivered once it is written;
    // waiting longer for the evaluation is the caller's choice.
    using Uhr = std::chrono::steady_clock;
    const auto ende = Uhr::now() + std::chrono::milliseconds(zeitMs);
    std::string antwort;
    for (;;) {
        // -1 makes poll wait without limit; this is the case for zeitMs 0, where ende is never
        // consulted.
        int warten = -1;
        if (zeitMs > 0) {
            const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - Uhr::now()).count();
            // Deadline passed: the record was written, so the command counts as delivered.
            if (rest <= 0)
                return;
            warten = static_cast<int>(rest);
        }
        pollfd p { verbindung.fd(), POLLIN, 0 };
        const int bereit = ::poll(&p, 1, warten);
        if (bereit < 0 && errno == EINTR)
            continue;
        if (bereit < 0)
            throw systemFehler("Antwort der Fernsteuerung");
        if (bereit == 0)
            return;
        char puffer[512];
        const ssize_t n = ::recv(verbindung.fd(), puffer, sizeof puffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw systemFehler("Antwort der Fernsteuerung");
        // End of stream before a newline: the receiver closed without its answer line.
        if (n == 0)
            throw std::runtime_error("Fernsteuerung hat die Verbindung ohne Antwort beendet");
        antwort.append(puffer, static_cast<std::size_t>(n));
        // Only the first line counts: an empty line means carried out; any other text is the
        // receiver's reason and is thrown, as in "Fernbefehl abgewiesen: …".
        if (const auto zeilenende = antwort.find('\n'); zeilenende != std::string::npos) {
            antwort.resize(zeilenende);
            if (!antwort.empty())
                throw std::runtime_error(antwort);
            return;
        }
        // 4096 bytes with no newline bound the buffer against a peer that never ends its line.
        if (antwort.size() > 4096)
            throw std::runtime_error("Antwort der Fernsteuerung unlesbar");
    }
}

} // namespace riq
