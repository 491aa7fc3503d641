#include "WettkampfDatei.h"

#include "Cp1252.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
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
    int loslassen()
    {
        const int alt = fd;
        fd = -1;
        return ::close(alt);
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

void DateiErsetzen(const std::filesystem::path& datei, std::string_view inhalt)
{
    const auto kannNicht = [&](const std::string& grund) {
        return std::runtime_error("Die Datei " + datei.string() + " kann nicht geschrieben werden: " + grund);
    };
    std::error_code ec;
    const auto ordner = datei.has_parent_path() ? datei.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(ordner, ec);
    if (ec)
        throw kannNicht(ec.message());

    auto temp = datei;
    temp += ".~" + std::to_string(::getpid());
    Deskriptor fd { ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) };
    if (fd.fd < 0)
        throw kannNicht(systemFehler(errno));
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
    if (fd.loslassen() != 0) {
        const int fehler = errno;
        throw verwerfen(fehler);
    }
    if (::rename(temp.c_str(), datei.c_str()) != 0) {
        const int fehler = errno;
        throw verwerfen(fehler);
    }
    // The rename itself lives in the folder; without this a power cut may forget it.
    Deskriptor dir { ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    if (dir.fd >= 0)
        ::fsync(dir.fd);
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
