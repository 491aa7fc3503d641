// riqcli: RIQ without a window. Evaluates card pictures through the real modules, exactly as
// the main program calls them, so that ranges can script evaluations and tests can run them.

#include "Archiv.h"
#include "Auswerten.h"
#include "Bericht.h"
#include "AuswertenStreifen.h"
#include "Fernbefehl.h"
#include "Json.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "Scannen.h"
#include "Schuetzen.h"
#include "TExportSchritt.h"
#include "Wettkampf.h"
#include "VersionInfo.h"

#include <clocale>
#include <cstring>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace riq;
using namespace riq::cli;

// Exit codes shared by the commands handled in this file: 0 success, 1 failure, 2 wrong call.
constexpr int exitOk = 0;
constexpr int exitFehler = 1;
constexpr int exitAufruf = 2;

// Built once at start-up from the lines for the commands in this file plus each command's own
// usage text. It is printed on a call error and for help.
const std::string usage
    = std::string("Aufruf:\n"
                  "  riqcli auswerten [--typ LP|LG] [--schuss N] [--scheiben N] [--json] [--export] [--nachmessen]\n"
                  "                  BILD...\n"
                  "      wertet Luftpistolen-Scheiben (LP) oder Luftgewehr-Streifen (LG, --scheiben Scheiben\n"
                  "      je Scan, Vorgabe 5) aus (BMP oder JPEG, 300 dpi); --nachmessen zeigt zu jedem Schuss\n"
                  "      auch seine Nachmessung (Ring, Winkel, Abstand, Teiler, Güte)\n"
                  "  riqcli archiv [--json] [--schuetze OID] [--datum TT.MM.JJJJ] [--bemerkung TEXT] DATEI.dbf\n"
                  "      listet die Scheiben einer Archivtabelle (Scheiben.dbf); mit Suchkriterien wie die\n"
                  "      Archivseite die passenden, neueste zuerst (Bemerkung als Ganzes, Groß/klein egal)\n"
                  "  riqcli scannen --geraet NAME [--option NAME=WERT]... --breite CM --hoehe CM AUSGABE.bmp\n"
                  "      scannt ein Bild mit 300 dpi ohne Fenster\n")
    + schuetzenAufruf
    + wettkampfAufruf
    + fernbefehlAufruf
    + berichtAufruf
    + "  riqcli version\n"
      "      zeigt die Version\n";

// Prints the message and the full usage to standard error and returns 2, so callers can return it
// directly.
int aufrufFehler(const std::string& message)
{
    std::cerr << "riqcli: " << message << "\n\n" << usage;
    return exitAufruf;
}

// Accepts 1 through 1000. "0", "1001" and text that StrToInt cannot read all give nullopt.
// --scheiben applies a lower limit of its own on top of this.
std::optional<int> positiveZahl(const std::string& text)
{
    auto value = StrToInt(text);
    if (!value || *value < 1 || *value > 1000)
        return std::nullopt;
    return value;
}

// The re-measurement column of a shot's line: ", nachgemessen: ..." or ", nachgemessen: -".
std::string nachmessSpalte(const Schuss& schuss)
{
    // A shot without a re-measurement still gets the column, with a dash, so lines with and
    // without one stay alike.
    if (!schuss.nachgemessen)
        return ", nachgemessen: -";
    const Nachgemessen& n = *schuss.nachgemessen;
    // The figures come in the order ring, divisor, distance, angle, quality, which differs from
    // the order in the JSON form.
    return ", nachgemessen: Ring " + zahlText(n.ring) + ", Teiler " + zahlText(n.teiler)
        + ", Abstand " + zahlText(n.abstandMm) + " mm, Winkel " + zahlText(n.winkel)
        + " Grad, Güte " + zahlText(n.guete);
}

// Without a re-measurement the key is still written, as null. Ring and divisor get two decimals,
// quality three, and angle and distance use jsonNumber's default.
std::string nachmessJson(const Schuss& schuss)
{
    if (!schuss.nachgemessen)
        return ", \"nachgemessen\": null";
    const Nachgemessen& n = *schuss.nachgemessen;
    return ", \"nachgemessen\": {\"ring\": " + jsonNumber(n.ring, 2) + ", \"winkel\": " + jsonNumber(n.winkel)
        + ", \"abstand_mm\": " + jsonNumber(n.abstandMm) + ", \"teiler\": " + jsonNumber(n.teiler, 2)
        + ", \"guete\": " + jsonNumber(n.guete, 3) + "}";
}

// With nachmessen every shot also shows its re-measurement; without, the output is the plain one.
void druckeText(const BildErgebnis& ergebnis, bool nachmessen)
{
    // A failed picture prints its name and the error only; its cards are not listed.
    std::cout << ergebnis.bild << ":\n";
    if (ergebnis.fehler) {
        std::cout << "  Fehler: " << *ergebnis.fehler << "\n";
        return;
    }
    for (const auto& scheibe : ergebnis.scheiben) {
        // Card indices are shown 1-based, and shots are numbered from 1 within each card.
        std::cout << "  Scheibe " << scheibe.index + 1 << ": " << scheibe.schuesse.size() << " Treffer\n";
        int nummer = 1;
        for (const auto& schuss : scheibe.schuesse)
            std::cout << "    " << nummer++ << ". Ring " << zahlText(schuss.ring) << ", Teiler "
                      << zahlText(schuss.teiler) << ", Abstand " << zahlText(schuss.abstandMm)
                      << " mm, Winkel " << zahlText(schuss.winkel) << " Grad"
                      << (nachmessen ? nachmessSpalte(schuss) : std::string()) << "\n";
        // After the shots come the card's total and its raw result text.
        std::cout << "  Summe: " << zahlText(scheibe.summe) << "\n";
        std::cout << "  Ergebnis: " << scheibe.roh << "\n";
    }
}

// One JSON object per picture, each on its own line. fehler is null when the picture succeeded,
// and scheiben holds the cards with their shots.
void druckeJson(const BildErgebnis& ergebnis, bool nachmessen)
{
    std::cout << "{\"bild\": " << jsonString(ergebnis.bild)
              << ", \"fehler\": " << (ergebnis.fehler ? jsonString(*ergebnis.fehler) : "null") << ", \"scheiben\": [";
    for (size_t s = 0; s < ergebnis.scheiben.size(); ++s) {
        const auto& scheibe = ergebnis.scheiben[s];
        // erwartet and roh are written only in the JSON form; the text form shows roh but not
        // erwartet.
        std::cout << (s ? ", " : "") << "{\"index\": " << scheibe.index << ", \"erwartet\": " << scheibe.erwartet
                  << ", \"roh\": " << jsonString(scheibe.roh)
                  << ", \"summe\": " << jsonNumber(scheibe.summe, 2) << ", \"schuesse\": [";
        for (size_t i = 0; i < scheibe.schuesse.size(); ++i) {
            const auto& schuss = scheibe.schuesse[i];
            std::cout << (i ? ", " : "") << "{\"ring\": " << jsonNumber(schuss.ring, 2)
                      << ", \"winkel\": " << jsonNumber(schuss.winkel)
                      << ", \"abstand_mm\": " << jsonNumber(schuss.abstandMm)
                      << ", \"teiler\": " << jsonNumber(schuss.teiler, 2)
                      << (nachmessen ? nachmessJson(schuss) : std::string()) << "}";
        }
        std::cout << "]}";
    }
    std::cout << "]}\n";
}

int auswerten(const std::vector<std::string>& args)
{
    std::string typ = "LP";
    std::optional<int> schuss; // the window's setting unless given
    // Cards per scan; per the usage text, --scheiben applies to LG strips.
    int scheiben = 5;
    bool json = false;
    bool exportieren = false;
    bool nachmessen = false;
    std::vector<std::string> bilder;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto wert = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (arg == "--json") {
            json = true;
        } else if (arg == "--export") {
            exportieren = true;
        } else if (arg == "--nachmessen") {
            nachmessen = true;
        } else if (arg == "--typ") {
            auto v = wert();
            // The type must be exactly "LP" or "LG"; lower case such as "lp" is refused.
            if (!v || (*v != "LP" && *v != "LG"))
                return aufrufFehler("--typ erwartet LP oder LG");
            typ = *v;
        } else if (arg == "--schuss") {
            auto v = wert();
            auto n = v ? positiveZahl(*v) : std::nullopt;
            if (!n)
                return aufrufFehler("--schuss erwartet eine Zahl von 1 bis 1000");
            schuss = *n;
        } else if (arg == "--scheiben") {
            auto v = wert();
            auto n = v ? positiveZahl(*v) : std::nullopt;
            // positiveZahl would allow up to 1000, so a value such as 21 is refused here with the
            // narrower message.
            if (!n || *n > 20)
                return aufrufFehler("--scheiben erwartet eine Zahl von 1 bis 20");
            scheiben = *n;
        } else if (arg.starts_with("--")) {
            return aufrufFehler("unbekannte Option " + arg);
        } else {
            bilder.push_back(arg);
        }
    }
    if (bilder.empty())
        return aufrufFehler("kein Bild angegeben");

    std::unique_ptr<StreifenAuswerter> auswerter;
    // Built inside try, so a failure to set up the evaluator ends with exit code 1 before any
    // picture is read.
    try {
        auswerter = std::make_unique<StreifenAuswerter>(typ, scheiben, schuss);
        auswerter->SetNachmessungZeigen(nachmessen);
    } catch (const std::exception& e) {
        std::cerr << "riqcli: " << e.what() << "\n";
        return exitFehler;
    }
    // The export plug-ins of the program folder get every evaluated card, as in the window
    // after an evaluation; riqcli has no current shooter.
    TRIQExporterList exporter;
    // Declared after exporter, because the export step is given exporter and Ablauf() of the
    // evaluator; in that order it is destroyed before the objects it refers to.
    std::unique_ptr<TExportSchritt> exportSchritt;
    if (exportieren) {
        // Exporters are looked for in programFolder(); their messages go to standard error with
        // the riqcli prefix.
        exporter.Entdecken(programFolder(), {}, [](const std::string& text) { std::cerr << "riqcli: " << text << "\n"; });
        // The callback always returns nullptr because riqcli has no current shooter.
        exportSchritt = std::make_unique<TExportSchritt>(auswerter->Ablauf(), exporter, nullptr,
                                                         []() -> const TSchuetze* { return nullptr; });
    }
    int status = exitOk;
    // Each picture is evaluated on its own. A failure sets the exit status to 1, but the remaining
    // pictures are still evaluated and printed.
    for (const auto& bild : bilder) {
        auto ergebnis = auswerter->auswerten(bild);
        // Export runs only after a successful evaluation. A failed export is turned into a warning
        // and does not change the exit status.
        if (exportSchritt && !ergebnis.fehler) {
            try {
                exportSchritt->Exportieren();
            } catch (const std::exception& e) {
                ergebnis.warnungen.push_back(std::string("Export: ") + e.what());
            }
        }
        // Warnings and errors go to standard error, and the result still goes to standard output,
        // so a script gets a record for every picture.
        for (const auto& warnung : ergebnis.warnungen)
            std::cerr << "riqcli: " << bild << ": Warnung: " << warnung << "\n";
        if (ergebnis.fehler) {
            status = exitFehler;
            std::cerr << "riqcli: " << bild << ": " << *ergebnis.fehler << "\n";
        }
        json ? druckeJson(ergebnis, nachmessen) : druckeText(ergebnis, nachmessen);
    }
    return status;
}

int archiv(const std::vector<std::string>& args)
{
    bool json = false;
    TArchivKriterien kriterien;
    std::vector<std::string> dateien;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto wert = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (arg == "--json") {
            json = true;
        } else if (arg == "--schuetze") {
            const auto v = wert();
            // The OID must be an integer of at least 1; "0" and text that StrToInt cannot read are
            // refused with the same message.
            const auto oid = v ? StrToInt(*v) : std::nullopt;
            if (!oid || *oid < 1)
                return aufrufFehler("--schuetze erwartet die Nummer (OID) eines Schützen");
            kriterien.SOID = *oid;
        } else if (arg == "--datum") {
            const auto v = wert();
            if (!v)
                return aufrufFehler("--datum erwartet ein Datum TT.MM.JJJJ");
            // DatumLesen returning nothing means the text was not a valid date, which is a call
            // error.
            kriterien.Datum = DatumLesen(*v);
            if (!kriterien.Datum)
                return aufrufFehler("'" + *v + "' ist kein gültiges Datum (TT.MM.JJJJ)");
        } else if (arg == "--bemerkung") {
            const auto v = wert();
            if (!v)
                return aufrufFehler("--bemerkung erwartet einen Text");
            // Any text is accepted, including an empty one; only a missing value is refused.
            kriterien.Bemerkung = *v;
        } else if (arg.starts_with("--")) {
            return aufrufFehler("unbekannte Option " + arg);
        } else {
            dateien.push_back(arg);
        }
    }
    // Exactly one archive table, as with the other commands.
    if (dateien.size() != 1)
        return aufrufFehler("archiv erwartet genau eine Tabelle (Scheiben.dbf)");

    std::vector<ArchivKarte> karten;
    try {
        // archivLesen does the search. A table that cannot be read ends with exit code 1 before
        // anything is printed.
        karten = archivLesen(dateien.front(), kriterien);
    } catch (const std::exception& e) {
        std::cerr << "riqcli: " << e.what() << "\n";
        return exitFehler;
    }
    // In JSON each card is one object per line; in text each card gets a header line followed by
    // one indented line per shot.
    for (const auto& karte : karten) {
        if (json) {
            std::cout << "{\"oid\": " << karte.oid << ", \"datum\": " << jsonString(karte.datum)
                      << ", \"typ\": " << karte.typ << ", \"soid\": " << karte.soid
                      << ", \"bemerkung\": " << jsonString(karte.bemerkung) << ", \"schuesse\": [";
            for (size_t i = 0; i < karte.schuesse.size(); ++i)
                std::cout << (i ? ", " : "") << "{\"ring\": " << jsonNumber(karte.schuesse[i].ring, 2)
                          << ", \"winkel\": " << jsonNumber(karte.schuesse[i].winkel)
                          << ", \"kommentar\": " << jsonString(karte.schuesse[i].kommentar) << "}";
            std::cout << "]}\n";
        } else {
            std::cout << "Scheibe " << karte.oid << " vom " << karte.datum << ", Typ " << karte.typ << ", Schütze "
                      << karte.soid << ", " << karte.schuesse.size() << " Treffer";
            if (!karte.bemerkung.empty())
                std::cout << ", Bemerkung: " << karte.bemerkung;
            std::cout << "\n";
            for (const auto& schuss : karte.schuesse) {
                std::cout << "    Ring " << zahlText(schuss.ring) << ", Winkel "
                          << zahlText(schuss.winkel) << " Grad";
                if (!schuss.kommentar.empty())
                    std::cout << ", " << schuss.kommentar;
                std::cout << "\n";
            }
        }
    }
    return exitOk;
}

int version()
{
    // The product name falls back to "RIQ" and the file version to an empty text when the
    // executable has no such entry. Build number and date are always printed.
    const auto self = executablePath();
    std::cout << LeseVersionsString(self, viProductName).value_or("RIQ") << " "
              << LeseVersionsString(self, viFileVersion).value_or("") << " svn:" << buildNumber() << " "
              << "(" << buildDate() << ")\n";
    return exitOk;
}

} // namespace

int main(int argc, char** argv)
{
    // Numbers in result texts follow the operator's locale, as in the main program.
    std::setlocale(LC_ALL, "");
    // A sheet's cards come and go as pictures of a megabyte and more, one after the other. By
    // default each would get fresh pages from the kernel and give them back when freed; kept
    // in the heap, the next card's picture takes the pages of the one before.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // 64 << 20 is 64 MiB: free space at the top of the heap is handed back to the kernel only when
    // it grows beyond that.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // argv[0] is left out, so args starts with the command word.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return aufrufFehler("kein Befehl angegeben");
    const std::string befehl = args.front();
    // The command word is removed, so each command sees only its own arguments, as its header
    // describes.
    args.erase(args.begin());
    if (befehl == "auswerten")
        return auswerten(args);
    if (befehl == "archiv")
        return archiv(args);
    if (befehl == "scannen")
        return scannenBefehl(args);
    if (befehl == "schuetzen")
        return schuetzenBefehl(args);
    if (befehl == "wettkampf")
        return wettkampfBefehl(args);
    if (befehl == "fernbefehl")
        return fernbefehlBefehl(args);
    if (befehl == "bericht")
        return berichtBefehl(args);
    if (befehl == "version")
        return version();
    // Help goes to standard output with exit code 0, unlike a call error, which goes to standard
    // error with 2.
    if (befehl == "--help" || befehl == "-h" || befehl == "hilfe") {
        std::cout << usage;
        return exitOk;
    }
    // Any other word, an option such as "--json" included, is reported as an unknown command.
    return aufrufFehler("unbekannter Befehl " + befehl);
}
