/*
 * Lists, imports and exports the shooter register from the command line. The arguments are parsed
 * into search fields, --json, --import or --export with a separator and a remark, and exactly one
 * table path. Combinations that do not belong together are refused with exit code 2. The table's
 * parent folder is used as the data folder of a TDataModule1. The work then takes one of three
 * paths. An import goes through CsvImportieren and counts its error lines. An export goes through
 * SchuetzenSuchen and CsvExportieren into a temporary file of an Ausgabedatei, which is committed
 * afterwards. A listing prints each match as text or as one JSON line.
 */
#include "Schuetzen.h"

#include "Ausgabedatei.h"
#include "Json.h"
#include "TDataModule1.h"
#include "TSchuetzenRegister.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

namespace riq::cli {

// Printed after every call error of this command and appended to riqcli's general usage.
const char* const schuetzenAufruf
    = "  riqcli schuetzen [--json] [--vorname TEXT] [--name TEXT] [--bem1 TEXT] [--bem2 TEXT] [--verein TEXT]\n"
      "                   Schuetze.dbf\n"
      "      listet die Schützen, deren Felder mit den Texten beginnen, nach Namen geordnet\n"
      "  riqcli schuetzen --import DATEI [--trennzeichen ';'|','|tab|'.'] [--bemerkung TEXT] Schuetze.dbf\n"
      "  riqcli schuetzen --export DATEI [--trennzeichen ';'|','|tab|'.'] Schuetze.dbf\n"
      "      liest eine Mitgliederliste ein (jede Zeile mit einer Nummer vorne ein neuer Schütze,\n"
      "      außer er steht mit Vorname, Name und Verein schon im Register) oder schreibt alle\n"
      "      Schützen hinaus (Vorgabe ';'); fehlende Tabellen (Schuetze.dbf beim Import,\n"
      "      Scheiben.dbf immer) legt riqcli im Ordner der Tabelle an\n";

namespace {

// Exit codes of the command: 0 when done, 1 for a table, file or import failure, 2 for a wrong
// call.
constexpr int exitOk = 0;
constexpr int exitFehler = 1;
constexpr int exitAufruf = 2;

// The name RIQ gives its register; the data module opens the tables by these names.
constexpr const char* kTabelle = "Schuetze.dbf";
// The archive the data module opens (and creates) beside it.
constexpr const char* kArchiv = "Scheiben.dbf";

// A call error also prints the usage and returns 2.
int aufrufFehler(const std::string& meldung)
{
    std::cerr << "riqcli schuetzen: " << meldung << "\n\nAufruf:\n" << schuetzenAufruf;
    return exitAufruf;
}

// A run-time failure prints only the message, without the usage, and returns 1.
int fehler(const std::string& meldung)
{
    std::cerr << "riqcli schuetzen: " << meldung << "\n";
    return exitFehler;
}

// Both the word "tab" and a literal tab character select the tab separator. Any other text, such
// as ";;" or "|", gives nullopt. The returned character is the one TrennzeichenZeichen gives for
// the chosen enumerator.
std::optional<char> trennzeichen(const std::string& text)
{
    if (text == ";")
        return TrennzeichenZeichen(TTrennzeichen::Semikolon);
    if (text == ",")
        return TrennzeichenZeichen(TTrennzeichen::Komma);
    if (text == "tab" || text == "\t")
        return TrennzeichenZeichen(TTrennzeichen::Tabulator);
    if (text == ".")
        return TrennzeichenZeichen(TTrennzeichen::Punkt);
    return std::nullopt;
}

// In JSON each shooter is one object on its own line, not an element of an array. In text the OID
// and name are always printed, and empty first names, clubs and remarks are left out.
void drucke(const TSchuetze& s, bool json)
{
    if (json) {
        std::cout << "{\"oid\": " << s.OID() << ", \"name\": " << jsonString(s.Name())
                  << ", \"vorname\": " << jsonString(s.Vorname()) << ", \"verein\": " << jsonString(s.Verein())
                  << ", \"bem1\": " << jsonString(s.Bem1()) << ", \"bem2\": " << jsonString(s.Bem2()) << "}\n";
        return;
    }
    std::cout << "Schütze " << s.OID() << ": " << s.Name();
    if (!s.Vorname().empty())
        std::cout << ", " << s.Vorname();
    if (!s.Verein().empty())
        std::cout << "; Verein: " << s.Verein();
    if (!s.Bem1().empty())
        std::cout << "; Bemerkung 1: " << s.Bem1();
    if (!s.Bem2().empty())
        std::cout << "; Bemerkung 2: " << s.Bem2();
    std::cout << "\n";
}

} // namespace

int schuetzenBefehl(const std::vector<std::string>& args)
{
    bool json = false;
    TSuchKriterien kriterien;
    // Set by any search field, even one given an empty text; it is used only to refuse searching
    // together with --import or --export.
    bool suche = false;
    std::optional<std::string> importDatei;
    std::optional<std::string> exportDatei;
    std::optional<char> trenner;
    std::optional<std::string> bemerkung;
    std::vector<std::string> tabellen;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto wert = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        // Selects which criterion a field option fills; nullptr means the word is not a search
        // field and falls through to the other branches. A repeated field keeps its last text.
        std::string* feld = arg == "--vorname" ? &kriterien.Vorname
            : arg == "--name"                  ? &kriterien.Name
            : arg == "--bem1"                  ? &kriterien.Bem1
            : arg == "--bem2"                  ? &kriterien.Bem2
            : arg == "--verein"                ? &kriterien.Verein
                                               : nullptr;
        if (feld) {
            const auto v = wert();
            if (!v)
                return aufrufFehler(arg + " erwartet einen Text");
            *feld = *v;
            suche = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--import" || arg == "--export") {
            const auto v = wert();
            // An empty file name is refused here, so later code can use the path as it stands.
            if (!v || v->empty())
                return aufrufFehler(arg + " erwartet eine Datei");
            (arg == "--import" ? importDatei : exportDatei) = *v;
        } else if (arg == "--trennzeichen") {
            const auto v = wert();
            // A missing value and an unknown separator lead to the same message; a second
            // --trennzeichen replaces the first.
            trenner = v ? trennzeichen(*v) : std::nullopt;
            if (!trenner)
                return aufrufFehler("--trennzeichen erwartet ';', ',', tab oder '.'");
        } else if (arg == "--bemerkung") {
            // Only a missing value is refused; an empty remark is accepted, unlike an empty import
            // file name.
            bemerkung = wert();
            if (!bemerkung)
                return aufrufFehler("--bemerkung erwartet einen Text");
        } else if (arg.starts_with("--")) {
            return aufrufFehler("unbekannte Option " + arg);
        } else {
            tabellen.push_back(arg);
        }
    }
    // Exactly one table: none, or two such as "a.dbf b.dbf", is a call error.
    if (tabellen.size() != 1)
        return aufrufFehler("schuetzen erwartet genau eine Tabelle (Schuetze.dbf)");
    if (importDatei && exportDatei)
        return aufrufFehler("--import und --export schließen einander aus");
    const bool csv = importDatei || exportDatei;
    // For example, "--import liste.csv --json" is refused, because JSON and search criteria apply
    // only to the listing.
    if (csv && (suche || json))
        return aufrufFehler("die Suche und --json gelten nur für die Liste, nicht für --import oder --export");
    if (!csv && trenner)
        return aufrufFehler("--trennzeichen gilt nur für --import und --export");
    // --bemerkung is refused with --export as well as with the plain listing.
    if (!importDatei && bemerkung)
        return aufrufFehler("--bemerkung gilt nur für --import");

    const std::filesystem::path tabelle = tabellen.front();
    // RIQ opens its register by this name in the data folder; any other name would be a
    // different, new table there.
    if (tabelle.filename() != kTabelle)
        return aufrufFehler("die Tabelle muss Schuetze.dbf heißen, wie RIQ sie anlegt: " + tabelle.string());
    // Filesystem calls take this error_code, so they do not throw; a failing check simply reads as
    // "not a regular file".
    std::error_code ec;
    // The import skips this check, so it can run on a folder that has no register yet.
    if (!importDatei && !std::filesystem::is_regular_file(tabelle, ec))
        return fehler("Schützentabelle nicht gefunden: " + tabelle.string());

    // The semicolon is the default for both import and export when no separator is given.
    const char t = trenner.value_or(TrennzeichenZeichen(TTrennzeichen::Semikolon));
    // A bare "Schuetze.dbf" has no parent path, so the current folder "." becomes the data folder.
    const std::filesystem::path ordner = tabelle.has_parent_path() ? tabelle.parent_path() : std::filesystem::path(".");
    try {
        // The export is checked before a table is opened: neither table of the data folder may
        // be what it writes over. A folder it names is made, as the dialog's export does.
        std::optional<Ausgabedatei> ausgabe;
        if (exportDatei) {
            const std::filesystem::path datei = *exportDatei;
            // If exists fails with an error, it returns false and a create is attempted; only the
            // create's error is reported.
            if (datei.has_parent_path() && !std::filesystem::exists(datei.parent_path(), ec)) {
                std::filesystem::create_directories(datei.parent_path(), ec);
                if (ec)
                    return fehler("Der Ordner " + datei.parent_path().string()
                        + " lässt sich nicht anlegen: " + ec.message());
            }
            // The register and the archive of the data folder are passed in as paths the export
            // must not overwrite; this happens before TDataModule1 opens them.
            ausgabe.emplace(datei, std::vector<std::filesystem::path> { tabelle, ordner / kArchiv });
        }
        TDataModule1 daten;
        // Opened only after every argument and export check has passed, so a call error never
        // touches the tables.
        daten.open(ordner);

        if (importDatei) {
            int fehlerZeilen = 0;
            // Every log line of the import is printed; lines starting with "*** Error:" are also
            // counted. The return value is the number of shooters added.
            const int neu = CsvImportieren(daten, *importDatei, t, bemerkung.value_or(""), [&](const std::string& z) {
                if (z.starts_with("*** Error:"))
                    ++fehlerZeilen;
                std::cout << z << "\n";
            });
            // "1 Schütze", otherwise the plural, as in "0 Schützen" or "3 Schützen".
            std::cout << neu << (neu == 1 ? " Schütze" : " Schützen") << " importiert.\n";
            if (fehlerZeilen > 0)
                return fehler("Der Import meldet " + std::to_string(fehlerZeilen) + " Fehler (siehe Protokoll).");
            return exitOk;
        }

        // For --export, kriterien is always empty here, because the checks above refuse search
        // fields together with an export.
        const auto schuetzen = SchuetzenSuchen(daten, kriterien);
        if (exportDatei) {
            // The raw pointers stay valid because schuetzen outlives liste within this block.
            std::vector<const TSchuetze*> liste;
            for (const auto& s : schuetzen)
                liste.push_back(s.get());
            try {
                // Written to the temporary path of ausgabe, never straight to the target file.
                CsvExportieren(ausgabe->Temporaer(), liste, t);
            } catch (const std::exception& e) {
                // On a failed write, Uebernehmen is not called; the message is formed by
                // ausgabe->Meldung.
                return fehler(ausgabe->Meldung(e.what()));
            }
            // The commit comes only after CsvExportieren has returned without throwing.
            ausgabe->Uebernehmen();
            std::cout << liste.size() << (liste.size() == 1 ? " Schütze" : " Schützen") << " exportiert nach "
                      << *exportDatei << ".\n";
            return exitOk;
        }
        for (const auto& s : schuetzen)
            drucke(*s, json);
    } catch (const std::exception& e) {
        // Failures to open tables and other exceptions from the data module end here with exit
        // code 1.
        return fehler(e.what());
    }
    return exitOk;
}

} // namespace riq::cli
