/*
 * Runs the report command. It parses the words into a PDF target and either archive tables with
 * keys or a league file, then rejects combinations that do not fit. Ausgabedatei then keeps the
 * PDF from replacing any input. Next it loads riqbericht.so from riqcli's own folder and hands its
 * print function a request that points at the temporary file. That file takes the PDF's place only
 * after the module reports pages; every earlier return leaves an old PDF untouched.
 */
#include "Bericht.h"

#include "Ausgabedatei.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "SharedLibrary.h"
#include "riqbericht.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

namespace riq::cli {

const char* const berichtAufruf
    = "  riqcli bericht --pdf AUSGABE.pdf (--scheiben Scheiben.dbf --oid N[,N...] [--liste]\n"
      "                 [--schuetzen Schuetze.dbf] | --wettkampf DATEI.lwk [--schuetzen Schuetze.dbf])\n"
      "      druckt Archivscheiben (eine Scheibe mit Ringtabelle, mehrere oder mit --liste als Liste)\n"
      "      oder einen Liga-Wettkampf als PDF\n";

namespace {

// Exit codes: 0 when written, 1 for a failure with its message, 2 for a wrong call followed by the
// usage lines.
constexpr int exitOk = 0;
constexpr int exitFehler = 1;
constexpr int exitAufruf = 2;

int aufrufFehler(const std::string& meldung)
{
    std::cerr << "riqcli bericht: " << meldung << "\n\nAufruf:\n" << berichtAufruf;
    return exitAufruf;
}

int fehler(const std::string& meldung)
{
    std::cerr << "riqcli bericht: " << meldung << "\n";
    return exitFehler;
}

// "3,7,12": positive keys; nothing for anything else.
std::optional<std::vector<int>> schluessel(const std::string& text)
{
    std::vector<int> oids;
    std::size_t pos = 0;
    // The loop runs while pos <= size, so the piece after the last comma is read too. For "3,7,12"
    // (size 6) the pieces are 3, 7 and 12, after which pos is 7 and the loop ends. A zero, a
    // negative number or an unparsable piece rejects the whole list.
    while (pos <= text.size()) {
        // Without a further comma, find gives npos and min clamps the piece's end to the text's
        // end.
        const std::size_t ende = std::min(text.find(',', pos), text.size());
        const auto oid = StrToInt(text.substr(pos, ende - pos));
        if (!oid || *oid <= 0)
            return std::nullopt;
        oids.push_back(*oid);
        pos = ende + 1;
    }
    return oids;
}

} // namespace

int berichtBefehl(const std::vector<std::string>& args)
{
    std::optional<std::string> pdf, scheiben, schuetzen, wettkampf;
    std::vector<int> oids;
    bool liste = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word as the value. It refuses when there is none, when it is empty, or
        // when the option already holds a value, so each option may be given once. --oid passes a
        // fresh optional each time, so it may repeat, and its keys add up.
        auto wert = [&](std::optional<std::string>& ziel) {
            if (i + 1 >= args.size() || args[i + 1].empty() || ziel)
                return false;
            ziel = args[++i];
            return true;
        };
        if (arg == "--pdf") {
            if (!wert(pdf))
                return aufrufFehler("--pdf erwartet einmal die Ausgabedatei");
        } else if (arg == "--scheiben") {
            if (!wert(scheiben))
                return aufrufFehler("--scheiben erwartet einmal die Archivtabelle (Scheiben.dbf)");
        } else if (arg == "--schuetzen") {
            if (!wert(schuetzen))
                return aufrufFehler("--schuetzen erwartet einmal die Schützentabelle (Schuetze.dbf)");
        } else if (arg == "--wettkampf") {
            if (!wert(wettkampf))
                return aufrufFehler("--wettkampf erwartet einmal die Wettkampfdatei (.lwk)");
        } else if (arg == "--oid") {
            std::optional<std::string> text;
            if (!wert(text))
                return aufrufFehler("--oid erwartet Scheibennummern (N[,N...])");
            const auto liste_ = schluessel(*text);
            if (!liste_)
                return aufrufFehler("--oid erwartet positive Scheibennummern, durch Kommas getrennt: " + *text);
            oids.insert(oids.end(), liste_->begin(), liste_->end());
        } else if (arg == "--liste") {
            liste = true;
        } else {
            return aufrufFehler("unbekannte Angabe " + arg);
        }
    }
    if (!pdf)
        return aufrufFehler("--pdf fehlt");
    // Exactly one source: neither or both is a wrong call.
    if (scheiben.has_value() == wettkampf.has_value())
        return aufrufFehler("entweder --scheiben oder --wettkampf angeben");
    if (scheiben && oids.empty())
        return aufrufFehler("--scheiben braucht --oid");
    if (wettkampf && (!oids.empty() || liste))
        return aufrufFehler("--oid und --liste gehören zu --scheiben");

    // The tables and the league file are only read: none of them may be what the PDF replaces.
    std::vector<std::filesystem::path> eingaben;
    // The shooters' table counts as an input as well, so the PDF may not replace it either.
    for (const auto* eingabe : { &scheiben, &schuetzen, &wettkampf })
        if (*eingabe)
            eingaben.emplace_back(**eingabe);
    // Held in an optional so that a refused target can be caught and reported with exit code 1.
    // The object lives to the end of the function, and every later early return leaves the removal
    // of the temporary file to its destructor.
    std::optional<Ausgabedatei> ausgabe;
    try {
        ausgabe.emplace(*pdf, std::move(eingaben));
    } catch (const std::exception& e) {
        return fehler(e.what());
    }

    const auto modul
        = SharedLibrary::load(executablePath().parent_path() / "riqbericht.so", SharedLibrary::Unload::Never);
    if (!modul)
        return fehler("kann riqbericht.so nicht laden/finden (" + modul.error() + ")");
    const auto drucken = modul.bind<RiqBerichtPdfFunktion>(RIQ_BERICHT_PDF);
    if (!drucken)
        return fehler("riqbericht.so hat keinen Einsprungpunkt \"" RIQ_BERICHT_PDF "\"");

    RiqBerichtAuftrag auftrag {};
    // auftrag.pdf points into this string, and the other fields point into the options and oids,
    // so all of them must outlive the call to drucken.
    const std::string temporaer = ausgabe->Temporaer().string();
    auftrag.pdf = temporaer.c_str();
    auftrag.scheiben = scheiben ? scheiben->c_str() : nullptr;
    auftrag.oids = oids.data();
    auftrag.oidAnzahl = static_cast<int>(oids.size());
    auftrag.liste = liste ? 1 : 0;
    auftrag.schuetzen = schuetzen ? schuetzen->c_str() : nullptr;
    auftrag.wettkampf = wettkampf ? wettkampf->c_str() : nullptr;
    char meldung[1024];
    const int seiten = drucken(&auftrag, meldung, sizeof meldung);
    // Zero or fewer pages counts as failure. Meldung makes the module's message name the PDF
    // rather than the temporary file.
    if (seiten <= 0)
        return fehler(ausgabe->Meldung(meldung));
    try {
        ausgabe->Uebernehmen();
    } catch (const std::exception& e) {
        return fehler(e.what());
    }
    // Names the PDF as given: "1 Seite", otherwise for example "3 Seiten".
    std::cout << *pdf << ": " << seiten << (seiten == 1 ? " Seite" : " Seiten") << "\n";
    return exitOk;
}

} // namespace riq::cli
