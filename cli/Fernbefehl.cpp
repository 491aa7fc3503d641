// riqcli fernbefehl: see Fernbefehl.h.

#include "Fernbefehl.h"

#include "Cp1252.h"
#include "SendeFernbefehl.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>

namespace riq::cli {

const char* const fernbefehlAufruf
    = "  riqcli fernbefehl (--datei BILD | --scannen) [--zeit MS]\n"
      "      gibt dem laufenden RIQ einen Fernbefehl: BILD auswerten (es muss im Importordner liegen\n"
      "      und wird danach gelöscht) oder eine Scheibe scannen und auswerten; wartet bis RIQ fertig\n"
      "      ist (--zeit 0, Vorgabe) oder höchstens MS Millisekunden\n";

namespace {

// Prints the message with the usage lines and gives the wrong-call code 2.
int aufrufFehler(const std::string& text)
{
    std::cerr << "riqcli fernbefehl: " << text << "\n\nAufruf:\n" << fernbefehlAufruf;
    return 2;
}

} // namespace

int fernbefehlBefehl(const std::vector<std::string>& args)
{
    std::optional<std::string> datei;
    bool scannen = false;
    int zeit = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option without a following word falls through to the last branch. "--datei" as the
        // last word therefore reads "unbekanntes Argument --datei".
        if (arg == "--datei" && i + 1 < args.size()) {
            datei = args[++i];
        } else if (arg == "--scannen") {
            scannen = true;
        } else if (arg == "--zeit" && i + 1 < args.size()) {
            const std::string& wert = args[++i];
            // The whole word must parse as an int. "10ms" stops at 'm' and is refused, a value
            // past int's range fails, and "-5" parses but is refused as negative.
            const auto [ende, fehler] = std::from_chars(wert.data(), wert.data() + wert.size(), zeit);
            if (fehler != std::errc() || ende != wert.data() + wert.size() || zeit < 0)
                return aufrufFehler("--zeit erwartet Millisekunden (0 oder mehr)");
        } else {
            return aufrufFehler("unbekanntes Argument " + arg);
        }
    }
    // Both options or neither is a wrong call.
    if (scannen == datei.has_value())
        return aufrufFehler("genau eines von --datei und --scannen angeben");

    try {
        TFernbefehl befehl;
        if (datei) {
            // RIQ runs in its own folder: it needs the full path.
            const std::string pfad = std::filesystem::absolute(*datei).lexically_normal().string();
            // The limit counts the path's CP1252 bytes, not its UTF-8 bytes. A path of 200 umlauts
            // takes 400 bytes in UTF-8 but 200 in CP1252, so it passes.
            if (utf8ToCp1252(pfad).size() > 255) {
                std::cerr << "riqcli fernbefehl: Pfad länger als 255 Zeichen: " << pfad << "\n";
                return 1;
            }
            befehl = FernbefehlBauen(FernbefehlBilddatei, pfad);
        } else {
            // A scan names no file, so the command carries this fixed text in the path's place.
            befehl = FernbefehlBauen(FernbefehlScannen, "riqcli fernbefehl --scannen");
        }
        // Waits as --zeit says. A failure to deliver arrives here as an exception and becomes exit
        // code 1 with its text.
        SendeFernbefehl(befehl, zeit);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace riq::cli
