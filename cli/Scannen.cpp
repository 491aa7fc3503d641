/*
 * Runs a scan without a window and writes it as a BMP file. Arguments are parsed into a device
 * name, a width and height in centimetres, extra SANE options and exactly one .bmp output path; a
 * wrong call ends with exit code 2 and the usage text. After that, an Ausgabedatei is built first,
 * with every "filename" option value passed in as an input path. Then a ScanAuftrag with user
 * control switched off goes to SaneScan, along with a console callback that confirms each warning.
 * The picture is encoded as a 32-bit BMP, its size is checked, and it is written and committed.
 * Any exception in that part ends as exit code 1, with its message on standard error.
 */
#include "Scannen.h"

#include "Ausgabedatei.h"
#include "BildUebergabe.h"
#include "BmpFormat.h"
#include "SaneGeraet.h"
#include "SaneScan.h"
#include "ScanFehler.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

namespace riq::cli {

// Printed after every call error of this command; riqcli's general help carries its own shorter
// line for scannen instead.
const char* const scannenAufruf
    = "  riqcli scannen --geraet NAME [--option NAME=WERT]... --breite CM --hoehe CM AUSGABE.bmp\n"
      "      scannt ohne Fenster (NAME wie in Scanner.ini: Hersteller und Modell, ein SANE-Gerätename\n"
      "      wie pnm:0, oder none für das erste Gerät) und schreibt das Bild als BMP\n";

namespace {

using namespace riq::scanner;

// Exit codes of the command: 0 for a written picture, 1 for a failed scan or write, 2 for a wrong
// call.
constexpr int exitOk = 0;
constexpr int exitFehler = 1;
constexpr int exitAufruf = 2;

// Writes the message, a blank line and the usage to standard error, and returns exitAufruf so a
// caller can write "return aufrufFehler(...)" in one step.
int aufrufFehler(const std::string& meldung)
{
    std::cerr << "riqcli scannen: " << meldung << "\n\nAufruf:\n" << scannenAufruf;
    return exitAufruf;
}

// A length in centimetres, with a point or a comma; the longest frame a sheet feeder scans is
// 59 cm, so anything up to a metre is a plausible request.
std::optional<double> zentimeter(const std::string& text)
{
    // An unparseable text, zero, a negative value or anything above 100 all give nullopt; exactly
    // 100 passes, and so does 0.5.
    const auto wert = zahlAusText(text);
    if (!wert || *wert <= 0 || *wert > 100)
        return std::nullopt;
    return wert;
}

// The extension is lower-cased first, so "Scan.BMP" passes as well as "scan.bmp"; the cast through
// unsigned char keeps std::tolower defined for bytes above 127.
bool istBmpName(const std::filesystem::path& datei)
{
    std::string endung = datei.extension().string();
    for (char& c : endung)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return endung == ".bmp" && !datei.stem().empty();
}

// Without an operator, a warning is reported and confirmed.
class KonsolenRueckmeldung : public IScanRueckmeldung {
public:
    // Status texts are dropped; the command prints only warnings and the final summary line.
    void Status(std::string_view) override { }
    // Returning true confirms each warning, so the scan continues; the second text is not used.
    bool Warnung(std::string_view scanner, std::string_view, std::string_view meldung) override
    {
        std::cerr << "riqcli scannen: Warnung: Der Scanner " << scanner
                  << " kann folgende Parameter nicht korrekt übernehmen: " << meldung << "\n";
        return true;
    }
};

} // namespace

int scannenBefehl(const std::vector<std::string>& args)
{
    std::optional<std::string> geraet;
    std::optional<double> breite;
    std::optional<double> hoehe;
    std::vector<std::pair<std::string, std::string>> optionen;
    std::vector<std::string> ausgaben;
    // Options and the output path may come in any order; a repeated --geraet, --breite or --hoehe
    // replaces the earlier value.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Consumes the next word by advancing i, so the loop's ++i then lands on the word after
        // it. At the end of args it returns nullopt and leaves i unchanged, so "--breite" as the
        // last word is reported as a missing value.
        const auto wert = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (arg == "--geraet") {
            geraet = wert();
            // An empty name, as in --geraet "", is refused just like a missing one.
            if (!geraet || geraet->empty())
                return aufrufFehler("--geraet erwartet den Namen eines Scanners");
        } else if (arg == "--breite" || arg == "--hoehe") {
            const auto text = wert();
            // A missing value and a value out of range end in the same message.
            const auto cm = text ? zentimeter(*text) : std::nullopt;
            if (!cm)
                return aufrufFehler(arg + " erwartet Zentimeter größer als 0 und höchstens 100");
            (arg == "--breite" ? breite : hoehe) = cm;
        } else if (arg == "--option") {
            const auto text = wert();
            // Splits at the first '=': "mode=Color=x" gives the name "mode" and the value
            // "Color=x". "=300" is refused because the name would be empty, while "mode=" is kept
            // with an empty value. Repeated names are all kept, in order.
            const size_t gleich = text ? text->find('=') : std::string::npos;
            if (gleich == std::string::npos || gleich == 0)
                return aufrufFehler("--option erwartet NAME=WERT");
            optionen.emplace_back(text->substr(0, gleich), text->substr(gleich + 1));
        } else if (arg.starts_with("--")) {
            // Only words starting with "--" count as options; any other word, including one like
            // "-x", is taken as an output path.
            return aufrufFehler("unbekannte Option " + arg);
        } else {
            // All output candidates are collected so that the check below can tell a missing
            // output from more than one.
            ausgaben.push_back(arg);
        }
    }
    // These presence checks run after the loop, because options may follow the output path.
    if (!geraet)
        return aufrufFehler("--geraet fehlt");
    if (!breite || !hoehe)
        return aufrufFehler("--breite und --hoehe fehlen");
    if (ausgaben.size() != 1)
        return aufrufFehler(ausgaben.empty() ? "keine Ausgabedatei angegeben" : "mehr als eine Ausgabedatei angegeben");
    const std::filesystem::path ausgabe = ausgaben.front();
    // Checked before the device is touched, so a wrong extension costs no scan.
    if (!istBmpName(ausgabe))
        return aufrufFehler("die Ausgabedatei muss auf .bmp enden");

    try {
        // A device that scans a file (SANE's pnm) reads it through the option "filename": the
        // picture it writes must not replace that file.
        std::vector<std::filesystem::path> eingaben;
        // Each "filename" option is collected, duplicates included, before optionen is moved into
        // the job further down; that order matters, since the vector is empty after the move.
        for (const auto& [name, wert] : optionen)
            if (name == "filename")
                eingaben.emplace_back(wert);
        // Built before SaneScan, so any refusal it raises for the output path comes before the
        // device is used.
        Ausgabedatei datei(ausgabe, std::move(eingaben));

        ScanAuftrag auftrag;
        auftrag.scannerName = *geraet;
        auftrag.breiteCm = *breite;
        auftrag.hoeheCm = *hoehe;
        // Switched off because no operator is present to answer on the device.
        auftrag.benutzersteuerungMoeglich = false;
        auftrag.zusatzOptionen = std::move(optionen);
        KonsolenRueckmeldung rueckmeldung;
        const ScanErgebnis ergebnis = SaneScan(auftrag, rueckmeldung);

        // Encoding errors and a too-small picture both become ScanFehler, and so reach the catch
        // below with their message.
        const EncodeResult bmp = writeBmp(ergebnis.bild, 32);
        if (!bmp.ok())
            throw ScanFehler(bmp.error);
        if (!genugBildDaten(bmp.bytes.size()))
            throw ScanFehler("Scan fehlgeschlagen: das Bild hat nur " + std::to_string(bmp.bytes.size()) + " Bytes");
        // Uebernehmen comes last, only after the encoding and the size check have passed and the
        // bytes are written.
        datei.Schreiben(bmp.bytes);
        datei.Uebernehmen();
        // The "300 dpi" in this line is fixed text; it is not read from the scan result.
        std::cout << ausgabe.string() << ": " << ergebnis.bild.width() << " x " << ergebnis.bild.height()
                  << " Bildpunkte, 300 dpi, " << ergebnis.produktName << " (" << ergebnis.saneName << ")\n";
        return exitOk;
    } catch (const std::exception& e) {
        std::cerr << "riqcli scannen: " << e.what() << "\n";
        return exitFehler;
    }
}

} // namespace riq::cli
