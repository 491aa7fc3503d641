#include "TSchuetzenRegister.h"

#include "Cp1252.h"
#include "EDbfError.h"
#include "TDataModule1.h"
#include "TDbfTable.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>
#include <tuple>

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

bool gueltigesUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        char32_t cp = b0;
        char32_t min = 0;
        if (b0 >= 0x80) {
            if ((b0 & 0xE0) == 0xC0)
                len = 2, cp = b0 & 0x1F, min = 0x80;
            else if ((b0 & 0xF0) == 0xE0)
                len = 3, cp = b0 & 0x0F, min = 0x800;
            else if ((b0 & 0xF8) == 0xF0)
                len = 4, cp = b0 & 0x07, min = 0x10000;
            else
                return false;
            if (i + len > text.size())
                return false;
            for (std::size_t k = 1; k < len; ++k) {
                const auto b = static_cast<unsigned char>(text[i + k]);
                if ((b & 0xC0) != 0x80)
                    return false;
                cp = (cp << 6) | (b & 0x3F);
            }
            if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
        }
        i += len;
    }
    return true;
}

// The file's text as UTF-8. Member lists come from Excel and other club software in either
// encoding, so a file that is not valid UTF-8 is taken as Windows-1252. Throws
// std::runtime_error with the protocol's message for a file that is no text at all.
std::string importText(const std::filesystem::path& datei)
{
    std::ifstream in(datei, std::ios::binary);
    if (!in)
        throw std::runtime_error(datei.string() + " lässt sich nicht lesen.");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error(datei.string() + " lässt sich nicht lesen.");
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        throw std::runtime_error(
            datei.string() + " ist in UTF-16 gespeichert; bitte als CSV in UTF-8 oder Windows-1252 speichern.");
    // No text file holds a zero byte; a picture or a spreadsheet would otherwise come in as
    // shooters made of its bytes.
    if (bytes.find('\0') != std::string::npos)
        throw std::runtime_error(datei.string() + " ist keine Textdatei.");
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    return gueltigesUtf8(bytes) ? bytes : cp1252ToUtf8(bytes);
}

// Lines end in CR LF, LF or CR; a last line end does not start another line.
std::vector<std::string_view> zeilen(std::string_view text)
{
    std::vector<std::string_view> liste;
    std::size_t anfang = 0;
    while (anfang < text.size()) {
        const std::size_t ende = text.find_first_of("\r\n", anfang);
        if (ende == std::string_view::npos) {
            liste.push_back(text.substr(anfang));
            break;
        }
        liste.push_back(text.substr(anfang, ende - anfang));
        anfang = ende + 1;
        if (text[ende] == '\r' && anfang < text.size() && text[anfang] == '\n')
            ++anfang;
    }
    return liste;
}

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

std::string sichtbar(std::string_view zeile)
{
    std::string text(zeile);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ' && c != '\t')
            c = '?';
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
    try {
        text = importText(datei);
    } catch (const std::exception& e) {
        schreibe(std::string("*** Error:") + e.what());
        schreibe("Import beendet.");
        return 0;
    }
    if (text.empty())
        schreibe("*** Error:" + datei.string() + " ist leer.");

    // A list read twice, or a member entered by hand before, must not stand twice in the
    // register: it already holds these first names, names and clubs, and each one added joins.
    std::set<std::tuple<std::string, std::string, std::string>> vorhanden;
    for (const auto& s : SchuetzenSuchen(daten, {}))
        vorhanden.emplace(s->Vorname(), s->Name(), s->Verein());

    int neu = 0;
    for (const std::string_view zeile : zeilen(text)) {
        schreibe("Import:" + sichtbar(zeile));
        try {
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
                schuetze.Save(daten.SchuetzeCBTable);
            } catch (...) {
                vorhanden.erase({ items[1], items[2], items[3] });
                throw;
            }
            ++neu;
        } catch (const std::exception& e) {
            schreibe(std::string("*** Error:") + e.what());
        }
    }
    if (daten.SchuetzeCBTable.IsOpen())
        daten.SchuetzeCBTable.Flush();
    schreibe("Import beendet.");
    return neu;
}

} // namespace riq
