#include "TSchuetzenRegister.h"

#include "Cp1252.h"
#include "EDbfError.h"
#include "SchuetzeTabelle.h"
#include "TDataModule1.h"
#include "TDbfTable.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace riq {

namespace {

// Blanks and control characters: what the export quotes, so that an item comes back whole
// whatever the program that reads it trims or splits at.
bool leerOderSteuer(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Puts the work handle back the way the next user expects it: closed and without our filter,
// however the search ends.
class TmpTabelle {
public:
    explicit TmpTabelle(TDbfTable& tabelle)
        : m_tabelle(tabelle)
    {
    }
    ~TmpTabelle()
    {
        m_tabelle.ClearFilter();
        m_tabelle.Close();
    }
    TmpTabelle(const TmpTabelle&) = delete;
    TmpTabelle& operator=(const TmpTabelle&) = delete;

private:
    TDbfTable& m_tabelle;
};

// Marks the current record deleted under its lock, as every change to the tables is made.
void gesperrtLoeschen(TDbfTable& tabelle)
{
    if (!tabelle.RecordLock())
        throw EDbfError("Datensatz gesperrt !");
    try {
        tabelle.Delete();
    } catch (...) {
        tabelle.Unlock();
        throw;
    }
    tabelle.Unlock();
}

// ---- reading an import file ----

// A member list is a spreadsheet's export of a few thousand lines at most; the bound keeps a
// wrong pick (a disk image, a log) from filling the memory.
constexpr std::size_t kGroessteListe = 64 * 1024 * 1024;

// The length of the valid UTF-8 sequence at text[i] (1 for ASCII), 0 where none begins.
std::size_t utf8Laenge(std::string_view text, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80)
        return 1;
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0)
        len = 2, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        len = 3, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        len = 4, cp = b0 & 0x07, min = 0x10000;
    else
        return 0;
    if (i + len > text.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

bool gueltigesUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = utf8Laenge(text, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

// Whether a valid sequence of more than one byte stands anywhere in the text. Windows-1252
// text hardly ever forms one by chance, so a single one shows a UTF-8 file, and its few bytes
// that are not UTF-8 are damage to be reported, not a reason to read the whole file otherwise.
bool hatUtf8Zeichen(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = utf8Laenge(text, i);
        if (len > 1)
            return true;
        i += std::max<std::size_t>(len, 1);
    }
    return false;
}

// Owns a descriptor until the reading is done.
struct Deskriptor {
    int fd = -1;
    ~Deskriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The bytes of the file, if it is a regular file of at most kGroessteListe bytes. Throws
// std::runtime_error with the protocol's message otherwise.
std::string importBytes(const std::filesystem::path& datei)
{
    const std::string name = datei.string();
    const std::string zuGross = name + " ist größer als 64 MiB und damit keine Mitgliederliste.";
    // Without O_NONBLOCK the open of a pipe would wait for a writer for ever; a pipe, a
    // device or a folder is refused below before anything is read from it.
    Deskriptor d { ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) };
    struct stat st { };
    if (d.fd < 0 || ::fstat(d.fd, &st) != 0)
        throw std::runtime_error(name + " lässt sich nicht lesen.");
    if (!S_ISREG(st.st_mode))
        throw std::runtime_error(name + " ist keine gewöhnliche Datei und wird nicht eingelesen.");
    if (static_cast<std::uint64_t>(st.st_size) > kGroessteListe)
        throw std::runtime_error(zuGross);
    // The file may grow while it is read: never more than the bound, whatever it says now.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t gelesen = 0;
    while (true) {
        if (gelesen == bytes.size()) {
            if (bytes.size() > kGroessteListe)
                throw std::runtime_error(zuGross);
            bytes.resize(std::min(bytes.size() * 2, kGroessteListe + 1));
        }
        const ssize_t n = ::read(d.fd, bytes.data() + gelesen, bytes.size() - gelesen);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::runtime_error(name + " lässt sich nicht lesen.");
        if (n == 0)
            break;
        gelesen += static_cast<std::size_t>(n);
    }
    bytes.resize(gelesen);
    return bytes;
}

// The file's text as UTF-8 and whether it was UTF-8 to begin with (its lines are then checked
// one by one). Member lists come from Excel and other club software in either encoding: a
// file without a UTF-8 mark or a single UTF-8 character is taken as Windows-1252. Throws
// std::runtime_error with the protocol's message for a file that is not to be read.
std::pair<std::string, bool> importText(const std::filesystem::path& datei)
{
    std::string bytes = importBytes(datei);
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        throw std::runtime_error(
            datei.string() + " ist in UTF-16 gespeichert; bitte als CSV in UTF-8 oder Windows-1252 speichern.");
    // No text file holds a zero byte; a picture or a spreadsheet would otherwise come in as
    // shooters made of its bytes.
    if (bytes.find('\0') != std::string::npos)
        throw std::runtime_error(datei.string() + " ist keine Textdatei.");
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);
        return { std::move(bytes), true };
    }
    if (hatUtf8Zeichen(bytes))
        return { std::move(bytes), true };
    return { cp1252ToUtf8(bytes), false };
}

// The lines of a text, one at a time (a list of nothing but line ends would otherwise need a
// view for each). Lines end in CR LF, LF or CR; a last line end does not start another line.
class Zeilen {
public:
    explicit Zeilen(std::string_view text)
        : m_text(text)
    {
    }
    bool naechste(std::string_view& zeile)
    {
        if (m_anfang >= m_text.size())
            return false;
        const std::size_t ende = m_text.find_first_of("\r\n", m_anfang);
        if (ende == std::string_view::npos) {
            zeile = m_text.substr(m_anfang);
            m_anfang = m_text.size();
            return true;
        }
        zeile = m_text.substr(m_anfang, ende - m_anfang);
        m_anfang = ende + 1;
        if (m_text[ende] == '\r' && m_anfang < m_text.size() && m_text[m_anfang] == '\n')
            ++m_anfang;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_anfang = 0;
};

// An import writes into a copy of the register beside it, and the copy takes the register's
// place only when the whole list is through: an import that is killed or fails half-way leaves
// the register as it was, and running it again adds each member once.
class RegisterKopie {
public:
    explicit RegisterKopie(TDbfTable& register_)
        : m_register(register_)
    {
        const std::filesystem::path datei = register_.FileName();
        const std::filesystem::path ordner = datei.has_parent_path() ? datei.parent_path() : ".";
        const std::string vorsilbe = "." + datei.filename().string() + ".import-";
        // What a killed import left behind. The register is open here and so ours alone: no
        // other import can be writing one of these.
        std::error_code ec;
        for (const auto& eintrag : std::filesystem::directory_iterator(ordner, ec))
            if (eintrag.path().filename().string().starts_with(vorsilbe))
                std::filesystem::remove(eintrag.path(), ec);

        const auto fehler = [&](const std::string& grund) {
            return std::runtime_error(
                "Die Kopie des Registers für den Import lässt sich in " + ordner.string() + " nicht anlegen: " + grund);
        };
        std::string muster = (ordner / (vorsilbe + "XXXXXX")).string();
        const int fd = ::mkostemp(muster.data(), O_CLOEXEC);
        if (fd < 0)
            throw fehler(std::strerror(errno));
        ::close(fd);
        m_pfad = muster;
        // the copy starts from what the file holds, and gets its permissions
        register_.Flush();
        std::filesystem::copy_file(datei, m_pfad, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec)
            std::filesystem::permissions(m_pfad, std::filesystem::status(datei).permissions(), ec);
        if (ec) {
            std::filesystem::remove(m_pfad, ec);
            throw fehler(ec.message());
        }
        try {
            SchuetzeTabelle::AddTags(m_kopie);
            m_kopie.Open(m_pfad);
            m_kopie.SetTag("OID");
        } catch (...) {
            std::filesystem::remove(m_pfad, ec);
            throw;
        }
    }
    ~RegisterKopie()
    {
        m_kopie.Close();
        if (!m_uebernommen) {
            std::error_code ec;
            std::filesystem::remove(m_pfad, ec);
        }
    }
    RegisterKopie(const RegisterKopie&) = delete;
    RegisterKopie& operator=(const RegisterKopie&) = delete;

    TDbfTable& Tabelle() { return m_kopie; }

    // The copy, on the disk, in the register's place. Throws EDbfError (the register as it was).
    void Uebernehmen()
    {
        m_kopie.Flush(true);
        m_kopie.Close();
        m_register.ReplaceWith(m_pfad);
        m_uebernommen = true;
    }

private:
    TDbfTable& m_register;
    TDbfTable m_kopie;
    std::filesystem::path m_pfad;
    bool m_uebernommen = false;
};

// The member number of the first item: digits only. Anything else (the header line, a title
// row) is no shooter.
bool nichtNegativeZahl(std::string_view item)
{
    int wert = 0;
    const auto [ende, ec] = std::from_chars(item.data(), item.data() + item.size(), wert);
    return !item.empty() && item.front() != '-' && ec == std::errc() && ende == item.data() + item.size();
}

// Control characters other than the tabulator never belong in a member list; a line holding
// them is damaged, and its items would end up as garbage in the register.
bool steuerzeichenIn(std::string_view zeile)
{
    for (char c : zeile) {
        const auto b = static_cast<unsigned char>(c);
        if (b < ' ' && c != '\t' && b != 0x1A) // 0x1A: the end mark of old DOS text files
            return true;
    }
    return false;
}

// The line as the protocol shows it: a control character, or a byte that is no UTF-8, as '?'.
std::string sichtbar(std::string_view zeile)
{
    std::string text;
    text.reserve(zeile.size());
    for (std::size_t i = 0; i < zeile.size();) {
        const std::size_t len = utf8Laenge(zeile, i);
        if (len == 0 || (static_cast<unsigned char>(zeile[i]) < ' ' && zeile[i] != '\t')) {
            text += '?';
            ++i;
            continue;
        }
        text.append(zeile.substr(i, len));
        i += len;
    }
    return text;
}

// The shooter as the protocol names him: "Eva Amüller (SV Grünwald)".
std::string beschreibung(const TSchuetze& schuetze)
{
    const std::string name = schuetze.FullName();
    if (schuetze.Verein().empty())
        return name;
    return name.empty() ? schuetze.Verein() : name + " (" + schuetze.Verein() + ")";
}

} // namespace

bool TSuchKriterien::Leer() const
{
    return Vorname.empty() && Name.empty() && Bem1.empty() && Bem2.empty() && Verein.empty();
}

DbfFilter SuchFilter(const TSuchKriterien& kriterien)
{
    std::vector<DbfFilter> bedingungen;
    const std::pair<const char*, const std::string*> felder[] = {
        { "SVorname", &kriterien.Vorname },
        { "SName", &kriterien.Name },
        { "SBem1", &kriterien.Bem1 },
        { "SBem2", &kriterien.Bem2 },
        { "VEREIN", &kriterien.Verein },
    };
    for (const auto& [feld, text] : felder)
        if (!text->empty())
            bedingungen.push_back(fieldBeginsWithUpper(feld, *text));
    return allOf(std::move(bedingungen));
}

std::vector<std::unique_ptr<TSchuetze>> SchuetzenSuchen(TDataModule1& daten, const TSuchKriterien& kriterien)
{
    TDbfTable& tabelle = daten.TmpCBTable;
    daten.OpenAlias(tabelle, "schuetze");
    TmpTabelle zurueck(tabelle);
    tabelle.SetTag("NAME");
    if (kriterien.Leer())
        tabelle.ClearFilter();
    else
        tabelle.SetFilter(SuchFilter(kriterien));

    std::vector<std::unique_ptr<TSchuetze>> gefunden;
    for (tabelle.GoTop(); !tabelle.Eof(); tabelle.Skip(1)) {
        if (tabelle.Deleted())
            continue;
        auto schuetze = std::make_unique<TSchuetze>(true);
        schuetze->Load(tabelle, false);
        gefunden.push_back(std::move(schuetze));
    }
    return gefunden;
}

void SchuetzeLoeschen(TDataModule1& daten, std::int32_t oid)
{
    // Cards without a shooter carry SOID 0: a shooter that was never stored has no cards, and
    // taking its "cards" would take all of those.
    if (oid <= 0)
        return;

    TDbfTable karten(daten.CBEngine1);
    daten.OpenAlias(karten, "scheiben");
    karten.SetTag("SOID");
    karten.SetScope(oid, oid);
    // A deleted card leaves the tag; the walk steps on from where it stood all the same.
    for (karten.GoTop(); !karten.Eof(); karten.Skip(1))
        if (karten.FieldAsInteger("SOID") == oid)
            gesperrtLoeschen(karten);
    karten.Flush();

    TSchuetze schuetze;
    schuetze.setOID(oid);
    schuetze.Delete(daten.SchuetzeCBTable);
    daten.SchuetzeCBTable.Flush();
}

// ---- CSV ----

char TrennzeichenZeichen(TTrennzeichen art)
{
    switch (art) {
    case TTrennzeichen::Komma:
        return ',';
    case TTrennzeichen::Tabulator:
        return '\t';
    case TTrennzeichen::Punkt:
        return '.';
    case TTrennzeichen::Semikolon:
    default:
        return ';';
    }
}

std::string CsvZeile(const std::vector<std::string>& items, char trenner)
{
    std::string zeile;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            zeile += trenner;
        const std::string& item = items[i];
        bool quoten = false;
        for (char c : item)
            quoten = quoten || leerOderSteuer(c) || c == '"' || c == trenner;
        if (!quoten) {
            zeile += item;
            continue;
        }
        zeile += '"';
        for (char c : item) {
            if (c == '"')
                zeile += '"';
            zeile += c;
        }
        zeile += '"';
    }
    return zeile;
}

std::vector<std::string> CsvZerlegen(std::string_view zeile, char trenner)
{
    // Blanks around an item: spaces, tabulators where they do not separate, and the end mark
    // of old DOS text files that may stand after the last item.
    const auto blank = [trenner](char c) { return (c == ' ' || c == '\t' || c == '\x1A') && c != trenner; };
    std::vector<std::string> items;
    if (std::all_of(zeile.begin(), zeile.end(), blank))
        return items;
    std::size_t p = 0;
    const std::size_t n = zeile.size();
    while (true) {
        while (p < n && blank(zeile[p]))
            ++p;
        std::string item;
        if (p < n && zeile[p] == '"') {
            ++p;
            while (p < n) {
                if (zeile[p] == '"') {
                    if (p + 1 < n && zeile[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += zeile[p++];
            }
        }
        // Unquoted text, or text after a closing quote (which a spreadsheet keeps), runs to the
        // separator; its trailing blanks go, blanks inside quotes stay.
        const std::size_t anfang = p;
        while (p < n && zeile[p] != trenner)
            ++p;
        std::size_t ende = p;
        while (ende > anfang && blank(zeile[ende - 1]))
            --ende;
        item.append(zeile.substr(anfang, ende - anfang));
        items.push_back(std::move(item));
        if (p >= n)
            break;
        ++p; // the separator: one that ends the line adds an empty last item
    }
    return items;
}

void CsvExportieren(const std::filesystem::path& datei, const std::vector<const TSchuetze*>& schuetzen, char trenner)
{
    std::error_code ec;
    std::filesystem::remove(datei, ec);
    if (ec)
        throw std::runtime_error(datei.string() + " lässt sich nicht ersetzen: " + ec.message());
    if (datei.has_parent_path()) {
        std::filesystem::create_directories(datei.parent_path(), ec);
        if (ec)
            throw std::runtime_error(
                "Der Ordner " + datei.parent_path().string() + " lässt sich nicht anlegen: " + ec.message());
    }

    std::string text = CsvZeile({ "oid", "SVorname", "SName", "Verein", "SBem1" }, trenner) + "\r\n";
    for (const TSchuetze* s : schuetzen)
        if (s)
            text += CsvZeile({ std::to_string(s->OID()), s->Vorname(), s->Name(), s->Verein(), s->Bem1() }, trenner)
                + "\r\n";

    std::ofstream out(datei, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error(datei.string() + " lässt sich nicht schreiben.");
    // Excel and the club programs this list goes to read Windows-1252, as the register stores it.
    out << utf8ToCp1252(text);
    out.close();
    if (!out)
        throw std::runtime_error(datei.string() + " lässt sich nicht schreiben.");
}

int CsvImportieren(TDataModule1& daten, const std::filesystem::path& datei, char trenner, const std::string& bemerkung,
    const std::function<void(const std::string&)>& protokoll)
{
    const auto schreibe = [&protokoll](const std::string& zeile) {
        if (protokoll)
            protokoll(zeile);
    };
    schreibe("start import:" + datei.string());
    std::error_code ec;
    if (!std::filesystem::exists(datei, ec))
        throw std::runtime_error(datei.string() + " existiert nich !");

    std::string text;
    bool utf8 = false;
    try {
        std::tie(text, utf8) = importText(datei);
    } catch (const std::exception& e) {
        schreibe(std::string("*** Error:") + e.what());
        schreibe("Import beendet.");
        return 0;
    }
    if (text.empty())
        schreibe("*** Error:" + datei.string() + " ist leer.");

    TDbfTable& register_ = daten.SchuetzeCBTable;
    if (!register_.IsOpen()) {
        daten.OpenAlias(register_, "schuetze");
        register_.SetTag("OID");
    }
    // A list read twice, or a member entered by hand before, must not stand twice in the
    // register: it already holds these first names, names and clubs, and each one added joins.
    std::set<std::tuple<std::string, std::string, std::string>> vorhanden;
    for (const auto& s : SchuetzenSuchen(daten, {}))
        vorhanden.emplace(s->Vorname(), s->Name(), s->Verein());

    std::optional<RegisterKopie> kopie; // made with the first new shooter
    int neu = 0;
    Zeilen zeilen(text);
    for (std::string_view zeile; zeilen.naechste(zeile);) {
        schreibe("Import:" + sichtbar(zeile));
        try {
            if (utf8 && !gueltigesUtf8(zeile))
                throw std::runtime_error("Die Zeile ist kein gültiges UTF-8 wie der Rest der Datei und wird übergangen.");
            if (steuerzeichenIn(zeile))
                throw std::runtime_error("Die Zeile enthält Steuerzeichen und wird übergangen.");
            const auto items = CsvZerlegen(zeile, trenner);
            if (items.empty()) // a blank line holds nobody
                continue;
            if (!nichtNegativeZahl(items[0])) {
                // the header line, a title row, a member without number: the operator may look
                schreibe("übergangen: Die Zeile beginnt nicht mit einer Nummer.");
                continue;
            }
            if (items.size() < 4)
                throw std::runtime_error("Die Zeile hat " + std::to_string(items.size())
                    + " Einträge, gebraucht werden Nummer, Vorname, Name und Verein.");
            TSchuetze schuetze;
            schuetze.SetVorname(items[1]);
            schuetze.SetName(items[2]);
            schuetze.SetVerein(items[3]);
            // the common remark alone makes nobody a shooter
            if (schuetze.IsEmpty())
                throw std::runtime_error("Keine Daten !");
            if (!vorhanden.emplace(items[1], items[2], items[3]).second) {
                schreibe("übergangen: " + beschreibung(schuetze) + " steht schon im Register.");
                continue;
            }
            schuetze.SetBem1(bemerkung);
            try {
                if (!kopie)
                    kopie.emplace(register_);
                schuetze.Save(kopie->Tabelle());
            } catch (...) {
                vorhanden.erase({ items[1], items[2], items[3] });
                throw;
            }
            ++neu;
        } catch (const std::exception& e) {
            schreibe(std::string("*** Error:") + e.what());
        }
    }
    if (kopie) {
        try {
            kopie->Uebernehmen();
        } catch (const std::exception& e) {
            throw std::runtime_error(
                std::string("Die Schützen lassen sich nicht ins Register übernehmen, es bleibt, wie es war: ") + e.what());
        }
    }
    schreibe("Import beendet.");
    return neu;
}

} // namespace riq
