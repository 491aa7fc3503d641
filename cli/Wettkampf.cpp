/*
 * Shows a league competition file. The .lwk file is loaded into a TLigawettkampf, optionally with
 * a shooter table opened with TSchuetze's tags so that names can be resolved. The number of series
 * is set from the shots per shooter, then the shoot-off pairs are found again, the shoot-offs are
 * evaluated and the interim standing is computed. The result is printed either as text or as a
 * single JSON object. Zeile gathers one shooter's series sums, regular total and shoot-off total,
 * so both printers compute them the same way. For each shoot-off pair, zeile is called again for
 * the two shooters at that position.
 */
#include "Wettkampf.h"

#include "Json.h"
#include "NumberText.h"
#include "TDbfTable.h"
#include "TLigawettkampf.h"
#include "TSchuetze.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

namespace riq::cli {

// Printed after every call error of this command and appended to riqcli's general usage.
const char* const wettkampfAufruf
    = "  riqcli wettkampf [--json] [--schuetzen Schuetze.dbf] DATEI.lwk\n"
      "      zeigt eine Wettkampfdatei: Zustand, Mannschaften mit Punkten, Ergebnisse, Serien und\n"
      "      Summen je Schütze, Stechen und Protokoll; Namen aus der Schützentabelle, wenn angegeben\n";

namespace {

// Exit codes of the command: 0 when shown, 1 for a missing or damaged file or register, 2 for a
// wrong call.
constexpr int exitOk = 0;
constexpr int exitFehler = 1;
constexpr int exitAufruf = 2;

int aufrufFehler(const std::string& meldung)
{
    std::cerr << "riqcli wettkampf: " << meldung << "\n\nAufruf:\n" << wettkampfAufruf;
    return exitAufruf;
}

int fehler(const std::string& meldung)
{
    std::cerr << "riqcli wettkampf: " << meldung << "\n";
    return exitFehler;
}

// Maps the TLigawettkampf state constants to German text; any other value gives "unbekannt". The
// text output shows both the number and this text.
std::string zustandText(int zustand)
{
    switch (zustand) {
    case TLigawettkampf::Keiner:
        return "kein Wettkampf";
    case TLigawettkampf::Aufstellung:
        return "Mannschaftsaufstellung";
    case TLigawettkampf::Beginnt:
        return "Wettkampf beginnt";
    case TLigawettkampf::Laeuft:
        return "Wettkampf läuft";
    case TLigawettkampf::Beendet:
        return "Wettkampf beendet";
    default:
        return "unbekannt";
    }
}

// What riqcli shows of one shooter, worked out once for both forms of output.
struct Zeile {
    // Not owned; it points at the team's shooter, which lives as long as the competition object w.
    const TSchuetze* schuetze;
    // One sum per series index, from 0 to SerienAnzahl() - 1.
    std::vector<double> serien;
    // The regular total, computed with RegulaereErgebnisse and RingZehntel.
    double summe;
    // Stays 0 when the file has no regular results.
    double stechen;
};

// Works out all figures of one shooter, in the same steps for the text and the JSON output. For
// example, with SerienAnzahl() == 4 the serien vector holds four sums, one from each SerienSumme
// call.
Zeile zeile(const TLigawettkampf& w, const TSchuetze& s)
{
    Zeile z { &s, {}, ErgebnisSumme(s, w.RegulaereErgebnisse(), RingZehntel), 0 };
    for (int serie = 0; serie < w.SerienAnzahl(); ++serie)
        z.serien.push_back(w.SerienSumme(s, serie, RingZehntel));
    // Without regular results every result would count as a shoot-off result.
    z.stechen = w.RegulaereErgebnisse() > 0 ? StechenSumme(s, w.RegulaereErgebnisse()) : 0;
    return z;
}

// A thin wrapper, so both printers format numbers through one name.
std::string zahl(double wert)
{
    return zahlText(wert);
}

void druckeText(const TLigawettkampf& w, const std::filesystem::path& datei)
{
    std::cout << "Wettkampf " << datei.string() << "\n"
              << "Zustand: " << w.Zustand() << " (" << zustandText(w.Zustand()) << ")\n"
              << "Schüsse pro Schütze: " << w.SchuesseProSchuetze() << "\n"
              << "Scheiben pro Serie: " << w.ScheibenProSerie << "\n";
    // The two teams are printed in a fixed order, team 1 first, each numbered as in the text.
    for (int t = 1; t <= 2; ++t) {
        const TMannschaft& team = t == 1 ? w.Mannschaft1 : w.Mannschaft2;
        const std::string name = team.Anzeigename();
        // A team without a display name shows "(ohne Namen)"; Punkte gets the singular only when
        // it is exactly 1.
        std::cout << "Mannschaft " << t << ": " << (name.empty() ? "(ohne Namen)" : name) << ", " << team.Punkte
                  << (team.Punkte == 1 ? " Punkt" : " Punkte") << "\n";
        for (int i = 0; i < team.Count(); ++i) {
            const Zeile z = zeile(w, *team.Items(i));
            const TSchuetze& s = *z.schuetze;
            // Positions are shown 1-based, so Items(0) appears as "1.".
            std::cout << "  " << i + 1 << ". Schütze " << s.OID();
            // The colon appears when either name is set, so a shooter with only a first name still
            // gets ": " before the comma.
            if (!s.Name().empty() || !s.Vorname().empty())
                std::cout << ": " << s.Name();
            if (!s.Vorname().empty())
                std::cout << ", " << s.Vorname();
            std::cout << "\n     Ergebnisse:";
            const auto& liste = s.Ergebnisse();
            // Results are listed in stored order, with their card key and value; the first one is
            // preceded by a space, the others by ", ".
            for (int e = 0; e < liste.Count(); ++e)
                std::cout << (e ? ", " : " ") << "Scheibe " << liste[e].ScheibenOID << " = " << zahl(liste[e].Wert);
            std::cout << "\n     Serien:";
            for (double serie : z.serien)
                std::cout << " " << zahl(serie);
            std::cout << "\n     Summe: " << zahl(z.summe) << ", Stechen: " << zahl(z.stechen) << "\n";
        }
    }
    std::cout << "Stechen:\n";
    // Each nonzero entry is a 1-based position, so position 3 compares the third shooter of team 1
    // with the third of team 2; entries of 0 are skipped.
    for (int position : w.StechenPaare()) {
        if (position == 0)
            continue;
        std::cout << "  Position " << position << ": " << zahl(zeile(w, *w.Mannschaft1.Items(position - 1)).stechen)
                  << " zu " << zahl(zeile(w, *w.Mannschaft2.Items(position - 1)).stechen) << "\n";
    }
    std::cout << "Protokoll:\n";
    for (const auto& z : w.Protokoll)
        std::cout << "  " << z << "\n";
}

// Prints the same figures as druckeText as a single JSON object on one line. Sums and result
// values use two decimals.
void druckeJson(const TLigawettkampf& w)
{
    std::cout << "{\"zustand\": " << w.Zustand() << ", \"schuesse_pro_schuetze\": " << w.SchuesseProSchuetze()
              << ", \"scheiben_pro_serie\": " << w.ScheibenProSerie << ", \"mannschaften\": [";
    for (int t = 1; t <= 2; ++t) {
        const TMannschaft& team = t == 1 ? w.Mannschaft1 : w.Mannschaft2;
        // The comma goes before team 2 only, so the array stays valid JSON.
        std::cout << (t == 2 ? ", " : "") << "{\"name\": " << jsonString(team.Anzeigename())
                  << ", \"punkte\": " << team.Punkte << ", \"schuetzen\": [";
        for (int i = 0; i < team.Count(); ++i) {
            const Zeile z = zeile(w, *team.Items(i));
            const TSchuetze& s = *z.schuetze;
            std::cout << (i ? ", " : "") << "{\"oid\": " << s.OID() << ", \"name\": " << jsonString(s.Name())
                      << ", \"vorname\": " << jsonString(s.Vorname()) << ", \"ergebnisse\": [";
            const auto& liste = s.Ergebnisse();
            for (int e = 0; e < liste.Count(); ++e)
                std::cout << (e ? ", " : "") << "{\"scheiben_oid\": " << liste[e].ScheibenOID
                          << ", \"wert\": " << jsonNumber(liste[e].Wert, 2) << "}";
            std::cout << "], \"serien\": [";
            for (std::size_t serie = 0; serie < z.serien.size(); ++serie)
                std::cout << (serie ? ", " : "") << jsonNumber(z.serien[serie], 2);
            std::cout << "], \"summe\": " << jsonNumber(z.summe, 2) << ", \"stechen_summe\": " << jsonNumber(z.stechen, 2)
                      << "}";
        }
        std::cout << "]}";
    }
    std::cout << "], \"stechen\": [";
    // A separate flag is needed because skipped zero entries make the loop position useless for
    // placing commas.
    bool erste = true;
    for (int position : w.StechenPaare()) {
        if (position == 0)
            continue;
        std::cout << (erste ? "" : ", ") << "[" << position << ", "
                  << jsonNumber(zeile(w, *w.Mannschaft1.Items(position - 1)).stechen, 2) << ", "
                  << jsonNumber(zeile(w, *w.Mannschaft2.Items(position - 1)).stechen, 2) << "]";
        erste = false;
    }
    std::cout << "], \"protokoll\": [";
    for (std::size_t i = 0; i < w.Protokoll.size(); ++i)
        std::cout << (i ? ", " : "") << jsonString(w.Protokoll[i]);
    std::cout << "]}\n";
}

} // namespace

int wettkampfBefehl(const std::vector<std::string>& args)
{
    bool json = false;
    std::optional<std::filesystem::path> register_;
    std::vector<std::string> dateien;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--schuetzen") {
            // The next word is checked directly here: a missing or empty register path is a call
            // error, and i advances only when the path is taken.
            if (i + 1 >= args.size() || args[i + 1].empty())
                return aufrufFehler("--schuetzen erwartet die Schützentabelle (Schuetze.dbf)");
            register_ = args[++i];
        } else if (arg.starts_with("--")) {
            return aufrufFehler("unbekannte Option " + arg);
        } else {
            dateien.push_back(arg);
        }
    }
    // Exactly one competition file: none, or two files, is a call error.
    if (dateien.size() != 1)
        return aufrufFehler("wettkampf erwartet genau eine Wettkampfdatei (.lwk)");
    const std::filesystem::path datei = dateien.front();

    try {
        // Created in any case, but opened only with --schuetzen; without it, LoadFromFile gets
        // nullptr.
        TDbfTable tabelle;
        if (register_) {
            std::error_code ec;
            // Checked before Open, so a wrong path gives this message rather than the table's own
            // error.
            if (!std::filesystem::is_regular_file(*register_, ec))
                return fehler("Schützentabelle nicht gefunden: " + register_->string());
            // The tag definitions must be replaced by TSchuetze's tags before Open, which is why
            // these two calls come first.
            tabelle.ClearTagDefs();
            TSchuetze::AddTags(tabelle);
            tabelle.Open(*register_);
        }
        // The program folder only matters for the current file, which riqcli never writes.
        TLigawettkampf w(datei.has_parent_path() ? datei.parent_path() : std::filesystem::path("."));
        w.LoadFromFile(datei, register_ ? &tabelle : nullptr);
        // 30 shots per shooter gives 3 series; any other count gives 4.
        w.SetSerienAnzahl(w.SchuesseProSchuetze() == 30 ? 3 : 4);
        // The window finds the shoot-off pairs again after a load and on its next refresh; the
        // shots per card it takes from its target settings follow here from the file itself.
        w.StechenNachLaden();
        const int regulaer = w.RegulaereErgebnisse();
        // Shots per card, derived from the file. For example, 40 shots with 40 regular results
        // gives 1, and 30 shots with 10 results gives 3. With 20 shots and 40 results the division
        // gives 0, which max raises to 1; with no regular results it is 1 as well.
        const int schussProScheibe = regulaer > 0 ? std::max(1, w.SchuesseProSchuetze() / regulaer) : 1;
        w.StechenErmitteln(schussProScheibe, RingZehntel);
        // Runs after the shoot-offs are evaluated, so the points printed per team come from this
        // interim standing.
        w.Zwischenstand();
        json ? druckeJson(w) : druckeText(w, datei);
    } catch (const std::exception& e) {
        return fehler(e.what());
    }
    return exitOk;
}

} // namespace riq::cli
