#include "WettkampfDatei.h"

#include "Cp1252.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace riq::wettkampfdatei {

namespace {

// A match file holds a few hundred results and a protocol of some thousand lines; anything
// near this size is not one, and reading it whole would only cost memory.
constexpr std::uintmax_t MaxDateiGroesse = 16u * 1024 * 1024;

void schreibeU32(std::string& ziel, std::uint32_t wert)
{
    for (int i = 0; i < 4; ++i)
        ziel.push_back(static_cast<char>((wert >> (8 * i)) & 0xFF));
}

std::string systemFehler(int fehler)
{
    return std::generic_category().message(fehler);
}

// Closes a descriptor on every path out.
struct Deskriptor {
    int fd = -1;
    ~Deskriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool allesSchreiben(int fd, std::string_view inhalt)
{
    while (!inhalt.empty()) {
        const ssize_t n = ::write(fd, inhalt.data(), inhalt.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        inhalt.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

void schreibeInt(std::string& ziel, std::int32_t wert)
{
    schreibeU32(ziel, static_cast<std::uint32_t>(wert));
}

void schreibeByte(std::string& ziel, bool wert)
{
    ziel.push_back(wert ? '\1' : '\0');
}

void schreibeDouble(std::string& ziel, double wert)
{
    const auto bits = std::bit_cast<std::uint64_t>(wert);
    schreibeU32(ziel, static_cast<std::uint32_t>(bits));
    schreibeU32(ziel, static_cast<std::uint32_t>(bits >> 32));
}

void schreibeText(std::string& ziel, std::string_view text)
{
    // One byte per character in Windows-1252, so cutting the converted text at 80 bytes always
    // falls between two characters.
    std::string roh = utf8ToCp1252(text);
    if (roh.size() > TextLaenge)
        roh.resize(TextLaenge);
    ziel.push_back(static_cast<char>(roh.size()));
    ziel += roh;
    ziel.append(TextLaenge - roh.size(), '\0');
}

void schreibeZeile(std::string& ziel, std::string_view zeile)
{
    std::string roh = utf8ToCp1252(zeile);
    std::replace_if(roh.begin(), roh.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    ziel += roh;
    ziel += "\r\n";
}

std::string_view Leser::Nimm(std::size_t n, const char* was)
{
    if (Rest() < n)
        throw Defekt(std::string("sie endet vor ") + was);
    const auto stueck = m_Daten.substr(m_Pos, n);
    m_Pos += n;
    return stueck;
}

std::int32_t Leser::Int(const char* was)
{
    const auto b = Nimm(4, was);
    std::uint32_t wert = 0;
    for (int i = 3; i >= 0; --i)
        wert = (wert << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(wert);
}

std::int32_t Leser::Anzahl(const char* was)
{
    const std::int32_t n = Int(was);
    if (n < 0)
        throw Defekt(std::string(was) + " ist negativ (" + std::to_string(n) + ")");
    return n;
}

bool Leser::Byte(const char* was)
{
    return Nimm(1, was)[0] != 0;
}

double Leser::Double(const char* was)
{
    const auto b = Nimm(8, was);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
    return std::bit_cast<double>(bits);
}

std::string Leser::Text(const char* was)
{
    const auto feld = Nimm(1 + TextLaenge, was);
    const auto laenge = static_cast<unsigned char>(feld[0]);
    if (laenge > TextLaenge)
        throw Defekt(std::string(was) + " gibt " + std::to_string(laenge) + " Zeichen an (höchstens 80)");
    return cp1252ToUtf8(feld.substr(1, laenge));
}

std::vector<std::string> Leser::Zeilen(std::size_t hoechstens, std::size_t zeichen)
{
    // Only views into the bytes while walking; just the lines kept become strings.
    std::deque<std::string_view> letzte;
    std::string_view rest = m_Daten.substr(m_Pos);
    m_Pos = m_Daten.size();
    while (!rest.empty() && hoechstens > 0) {
        const auto ende = rest.find_first_of("\r\n");
        letzte.push_back(rest.substr(0, std::min(ende, zeichen)));
        if (letzte.size() > hoechstens)
            letzte.pop_front();
        if (ende == std::string_view::npos)
            break;
        const bool crlf = rest[ende] == '\r' && ende + 1 < rest.size() && rest[ende + 1] == '\n';
        rest.remove_prefix(ende + (crlf ? 2 : 1));
    }
    std::vector<std::string> zeilen;
    zeilen.reserve(letzte.size());
    for (const auto zeile : letzte)
        zeilen.push_back(cp1252ToUtf8(zeile));
    return zeilen;
}

TeamBlock LeseTeam(Leser& leser, const std::string& wer)
{
    TeamBlock team;
    const std::string name = "dem Namen der " + wer;
    team.Name = leser.Text(name.c_str());
    const std::string zusatz = "dem Zusatz der " + wer;
    team.Zusatz = leser.Text(zusatz.c_str());
    const std::string anzahl = "der Schützenzahl der " + wer;
    const std::int32_t k = leser.Anzahl(anzahl.c_str());
    if (k > 7)
        throw Defekt(wer + " hat " + std::to_string(k) + " Schützen (höchstens 7)");
    // Every shooter needs at least his OID and his count of results.
    if (!leser.Passt(k, 8))
        throw Defekt("sie endet vor den Schützen der " + wer);
    const std::string schuetze = "einem Schützen der " + wer;
    const std::string ergebnisse = "den Ergebnissen eines Schützen der " + wer;
    for (std::int32_t i = 0; i < k; ++i) {
        TeamBlock::Schuetze s;
        s.OID = leser.Int(schuetze.c_str());
        const std::int32_t m = leser.Anzahl(ergebnisse.c_str());
        if (!leser.Passt(m, 12))
            throw Defekt("sie endet vor " + ergebnisse);
        s.Ergebnisse.reserve(static_cast<std::size_t>(m));
        for (std::int32_t j = 0; j < m; ++j) {
            TTrefferInfo e;
            e.ScheibenOID = leser.Int(ergebnisse.c_str());
            e.Wert = leser.Double(ergebnisse.c_str());
            s.Ergebnisse.push_back(e);
        }
        team.Schuetzen.push_back(std::move(s));
    }
    return team;
}

std::string DateiLesen(const std::filesystem::path& datei)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(datei, ec))
        throw std::runtime_error("Die Datei " + datei.string() + " existiert nicht.");
    const auto groesse = std::filesystem::file_size(datei, ec);
    if (!ec && groesse > MaxDateiGroesse)
        throw std::runtime_error("Die Datei " + datei.string() + " ist zu groß für einen Wettkampf.");
    std::ifstream in(datei, std::ios::binary);
    if (!in)
        throw std::runtime_error("Die Datei " + datei.string() + " kann nicht gelesen werden.");
    std::string inhalt;
    inhalt.reserve(ec ? 0 : static_cast<std::size_t>(groesse));
    char puffer[8192];
    while (in.read(puffer, sizeof puffer) || in.gcount() > 0) {
        inhalt.append(puffer, static_cast<std::size_t>(in.gcount()));
        if (inhalt.size() > MaxDateiGroesse)
            throw std::runtime_error("Die Datei " + datei.string() + " ist zu groß für einen Wettkampf.");
    }
    if (in.bad())
        throw std::runtime_error("Die Datei " + datei.string() + " kann nicht gelesen werden.");
    return inhalt;
}

bool Sperre::Haelt(const std::filesystem::path& datei) const
{
    struct stat gesperrt {}, benannt {};
    return m_Fd >= 0 && ::fstat(m_Fd, &gesperrt) == 0 && ::stat(datei.c_str(), &benannt) == 0
        && gesperrt.st_dev == benannt.st_dev && gesperrt.st_ino == benannt.st_ino;
}

void Sperre::Freigeben()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
}

void Sperre::Uebernehmen(int fd)
{
    Freigeben();
    m_Fd = fd;
}

namespace {

std::function<void()>& vorDemUmbenennen()
{
    static std::function<void()> aufruf;
    return aufruf;
}

bool gleicheDatei(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the file datei names and locks it without waiting. The name may be given to a new
// file between the open and the lock (a save renames over it): then the lock is on a file
// nobody sees any more, so it is tried again on the new one.
SperrStand Nehmen(const std::filesystem::path& datei, Deskriptor& ergebnis)
{
    for (int versuch = 0; versuch < 20; ++versuch) {
        // (no links followed, and a FIFO or device under the name must not block the open)
        Deskriptor fd { ::open(datei.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) };
        if (fd.fd < 0)
            return SperrStand::Fehlt;
        if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? SperrStand::Belegt : SperrStand::Fehlt;
        struct stat gesperrt {}, benannt {};
        if (::fstat(fd.fd, &gesperrt) != 0 || ::lstat(datei.c_str(), &benannt) != 0)
            return SperrStand::Fehlt;
        if (gleicheDatei(gesperrt, benannt)) {
            std::swap(ergebnis.fd, fd.fd);
            return SperrStand::Genommen;
        }
    }
    return SperrStand::Belegt;
}

} // namespace

SperrStand Sperren(const std::filesystem::path& datei, Sperre& sperre)
{
    if (sperre.Haelt(datei))
        return SperrStand::Genommen;
    Deskriptor fd;
    const SperrStand stand = Nehmen(datei, fd);
    if (stand == SperrStand::Genommen) {
        sperre.Uebernehmen(fd.fd);
        fd.fd = -1;
    }
    return stand;
}

void SetVorDemUmbenennen(std::function<void()> aufruf)
{
    vorDemUmbenennen() = std::move(aufruf);
}

void DateiErsetzen(const std::filesystem::path& datei, std::string_view inhalt, Sperre* sperre)
{
    const auto kannNicht = [&](const std::string& grund) {
        return std::runtime_error("Die Datei " + datei.string() + " kann nicht geschrieben werden: " + grund);
    };
    std::error_code ec;
    const auto ordner = datei.has_parent_path() ? datei.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(ordner, ec);
    if (ec)
        throw kannNicht(ec.message());

    // The file as it is stays locked by us until the new one has its name, so no other program
    // takes it up half-way; a file another program holds is its running match.
    Deskriptor bisher;
    if (!(sperre && sperre->Haelt(datei)) && Nehmen(datei, bisher) == SperrStand::Belegt)
        throw kannNicht("sie gehört dem laufenden Wettkampf eines anderen Programms");

    auto temp = datei;
    temp += ".~" + std::to_string(::getpid());
    Deskriptor fd { ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) };
    if (fd.fd < 0)
        throw kannNicht(systemFehler(errno));
    // Locked from the start, so that the start-up's clean-up leaves a file being written alone;
    // with sperre this lock is the one the match keeps.
    ::flock(fd.fd, LOCK_EX | LOCK_NB);
    const auto verwerfen = [&](int fehler) {
        std::error_code egal;
        std::filesystem::remove(temp, egal);
        return kannNicht(systemFehler(fehler));
    };
    // The data must be on the disk before the new name points at it, or a power cut could
    // leave an empty current file where a whole match stood.
    if (!allesSchreiben(fd.fd, inhalt) || ::fsync(fd.fd) != 0) {
        const int fehler = errno;
        throw verwerfen(fehler);
    }
    // (the descriptor stays open, and the file locked, until the name is the new file's)
    if (vorDemUmbenennen())
        vorDemUmbenennen()();
    if (::rename(temp.c_str(), datei.c_str()) != 0) {
        const int fehler = errno;
        throw verwerfen(fehler);
    }
    if (sperre) {
        sperre->Uebernehmen(fd.fd);
        fd.fd = -1;
    }
    // The rename itself lives in the folder; without this a power cut may forget it.
    Deskriptor dir { ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

std::vector<std::filesystem::path> ResteEntfernen(const std::filesystem::path& datei)
{
    std::vector<std::filesystem::path> entfernt;
    const auto ordner = datei.has_parent_path() ? datei.parent_path() : std::filesystem::path(".");
    const std::string anfang = datei.filename().string() + ".~";
    std::error_code ec;
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner, ec)) {
        const std::string name = eintrag.path().filename().string();
        if (!name.starts_with(anfang) || name.size() == anfang.size()
            || !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(anfang.size()), name.end(),
                [](unsigned char c) { return std::isdigit(c); }))
            continue;
        // Only a regular file nobody writes: its writer held it locked from the first byte.
        Deskriptor fd;
        struct stat art {};
        if (Nehmen(eintrag.path(), fd) != SperrStand::Genommen || ::fstat(fd.fd, &art) != 0 || !S_ISREG(art.st_mode))
            continue;
        std::error_code egal;
        if (std::filesystem::remove(eintrag.path(), egal))
            entfernt.push_back(eintrag.path());
    }
    return entfernt;
}

std::filesystem::path MitEndung(const std::filesystem::path& datei, std::string_view endung)
{
    const std::string name = datei.string();
    const bool hat = name.size() >= endung.size()
        && std::equal(endung.begin(), endung.end(), name.end() - static_cast<std::ptrdiff_t>(endung.size()),
            [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            });
    return hat ? datei : std::filesystem::path(name + std::string(endung));
}

} // namespace riq::wettkampfdatei
