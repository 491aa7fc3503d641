// riqcli schuetzen as a range script runs it: a real process on a register in a folder of its
// own.

#include "Befehl.h"
#include "NumericLocale.h"
#include "TDataModule1.h"
#include "TSchuetze.h"
#include "TSchuetzenRegister.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace riq;

namespace {

std::string quote(const std::string& wort)
{
    std::string text = "'";
    for (char c : wort)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

class SchuetzenBefehl : public ::testing::Test {
protected:
    // Runs riqcli in the test folder with the words (each quoted here), standard output captured.
    test::BefehlsLauf riqcli(const std::vector<std::string>& worte, const char* locale = "C")
    {
        std::string befehl = "cd " + quote(ordner.path().string()) + " && ASAN_OPTIONS=detect_leaks=0 LC_ALL=" + locale
            + " " + quote(std::string(RIQ_PROGRAM_DIR) + "/riqcli") + " schuetzen";
        for (const auto& w : worte)
            befehl += " " + quote(w);
        return test::befehlAusfuehren(befehl + " 2>/dev/null");
    }

    void register_(const std::vector<std::vector<std::string>>& schuetzen)
    {
        TDataModule1 daten;
        daten.open(ordner / "daten");
        for (const auto& texte : schuetzen) {
            TSchuetze s;
            s.SetName(texte.at(0));
            s.SetVorname(texte.at(1));
            s.SetVerein(texte.at(2));
            s.SetBem1(texte.size() > 3 ? texte[3] : "");
            s.Save(daten.SchuetzeCBTable);
        }
    }

    // The values of every "key": value pair of that key, in order (strings without quotes).
    static std::vector<std::string> werte(const std::string& text, const std::string& schluessel)
    {
        std::vector<std::string> liste;
        const std::string marke = "\"" + schluessel + "\": ";
        for (auto at = text.find(marke); at != std::string::npos; at = text.find(marke, at + 1)) {
            auto anfang = at + marke.size();
            const bool zeichenkette = text[anfang] == '"';
            anfang += zeichenkette ? 1 : 0;
            const auto ende = text.find(zeichenkette ? "\"," : ",", anfang);
            liste.push_back(text.substr(anfang, ende - anfang));
        }
        return liste;
    }

    test::TempDir ordner;
};

using Liste = std::vector<std::string>;

} // namespace

TEST_F(SchuetzenBefehl, ListsWhatTheDialogsSearchFindsInNameOrder)
{
    register_({ { "Münz", "Bernd", "SG Grün-Weiß" }, { "Müller", "Anna", "SV Hubertus", "Jugend" },
        { "Amüller", "Carl", "SV Hubertus" }, { "O'Brien", "Dan", "Schützenverein \"Tell\"" } });
    {
        TDataModule1 daten;
        daten.open(ordner / "daten");
        SchuetzeLoeschen(daten, 1); // Münz
    }

    auto lauf = riqcli({ "--json", "daten/Schuetze.dbf" });
    ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
    EXPECT_EQ(werte(lauf.ausgabe, "name"), (Liste { "Amüller", "Müller", "O'Brien" }));
    EXPECT_EQ(werte(lauf.ausgabe, "oid"), (Liste { "3", "2", "4" }));
    EXPECT_NE(lauf.ausgabe.find(R"("verein": "Schützenverein \"Tell\"", "bem1": "", "bem2": ""})"), std::string::npos)
        << lauf.ausgabe;

    const std::pair<Liste, Liste> suchen[] = {
        { { "--name", "mü" }, { "Müller" } },
        { { "--name", "o'b" }, { "O'Brien" } },
        { { "--verein", "sv", "--bem1", "JUG" }, { "Müller" } },
        { { "--vorname", "x" }, {} },
    };
    for (const auto& [optionen, namen] : suchen) {
        Liste worte = optionen;
        worte.insert(worte.begin(), "--json");
        worte.push_back("daten/Schuetze.dbf");
        lauf = riqcli(worte);
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(werte(lauf.ausgabe, "name"), namen) << optionen.at(1);
    }

    lauf = riqcli({ "--name", "mü", "daten/Schuetze.dbf" });
    EXPECT_EQ(lauf.status, 0);
    EXPECT_EQ(lauf.ausgabe, "Schütze 2: Müller, Anna; Verein: SV Hubertus; Bemerkung 1: Jugend\n");
}

TEST_F(SchuetzenBefehl, ExportsAndImportsMemberListsUnderEitherLocale)
{
    register_({ { "Müller; Meier", "Anna Maria", "SV \"Tell\", Altdorf" }, { "O'Brien", "", "Dr. Weiß e.V." } });
    const std::pair<const char*, const char*> faelle[] = { { ";", "C" }, { ",", test::germanLocale },
        { "tab", test::germanLocale }, { ".", "C" }, { ".", test::germanLocale } };
    for (const auto& [trenner, locale] : faelle) {
        const std::string name = std::string("liste-") + trenner + "-" + locale;
        auto lauf
            = riqcli({ "--export", "aus/" + name + ".csv", "--trennzeichen", trenner, "daten/Schuetze.dbf" }, locale);
        ASSERT_EQ(lauf.status, 0) << name;
        EXPECT_EQ(lauf.ausgabe, "2 Schützen exportiert nach aus/" + name + ".csv.\n");
        const std::string bytes = test::readFile(ordner / "aus" / (name + ".csv"));
        EXPECT_NE(bytes.find("\"Anna Maria\""), std::string::npos) << bytes;
        EXPECT_NE(bytes.find("M\xFCller"), std::string::npos) << bytes; // Windows-1252

        // into a folder without tables: the register is created there
        lauf = riqcli({ "--import", "aus/" + name + ".csv", "--trennzeichen", trenner, "--bemerkung", "Liste 2024",
                          name + "/Schuetze.dbf" },
            locale);
        ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
        const auto zeilen = lauf.zeilen();
        ASSERT_EQ(zeilen.size(), 7u) << lauf.ausgabe;
        EXPECT_EQ(zeilen[0], "start import:aus/" + name + ".csv");
        EXPECT_EQ(zeilen[2], "übergangen: Die Zeile beginnt nicht mit einer Nummer."); // the header
        EXPECT_EQ(zeilen[5], "Import beendet.");
        EXPECT_EQ(zeilen[6], "2 Schützen importiert.");

        lauf = riqcli({ "--json", name + "/Schuetze.dbf" }, locale);
        EXPECT_EQ(werte(lauf.ausgabe, "name"), (Liste { "Müller; Meier", "O'Brien" })) << name;
        EXPECT_EQ(werte(lauf.ausgabe, "vorname"), (Liste { "Anna Maria", "" }));
        EXPECT_NE(lauf.ausgabe.find(R"("verein": "SV \"Tell\", Altdorf")"), std::string::npos) << lauf.ausgabe;
        EXPECT_NE(lauf.ausgabe.find(R"("verein": "Dr. Weiß e.V.")"), std::string::npos);
        EXPECT_EQ(werte(lauf.ausgabe, "bem1"), (Liste { "Liste 2024", "Liste 2024" }));
        EXPECT_TRUE(std::filesystem::exists(ordner / name / "Scheiben.dbf"));
    }
    // importing an export into its own register doubles nobody, and says so; that is no failure
    auto lauf = riqcli({ "--import", "aus/liste-;-C.csv", "daten/Schuetze.dbf" });
    EXPECT_EQ(lauf.status, 0);
    EXPECT_NE(lauf.ausgabe.find("übergangen: O'Brien (Dr. Weiß e.V.) steht schon im Register."),
        std::string::npos)
        << lauf.ausgabe;
    EXPECT_NE(lauf.ausgabe.find("0 Schützen importiert."), std::string::npos);
    lauf = riqcli({ "--json", "daten/Schuetze.dbf" });
    EXPECT_EQ(werte(lauf.ausgabe, "oid"), (Liste { "1", "2" }));
}

TEST_F(SchuetzenBefehl, FailuresGiveOneAndWrongCallsTwo)
{
    register_({ { "Müller", "Anna", "SV" } });
    test::writeFile(ordner / "kurz.csv", "1;Bernd;Münz\r\n2;Carl;Kunz;SV\r\n");
    auto lauf = riqcli({ "--import", "kurz.csv", "daten/Schuetze.dbf" });
    EXPECT_EQ(lauf.status, 1); // a line failed, the good one is stored all the same
    EXPECT_NE(lauf.ausgabe.find("*** Error:Die Zeile hat 3 Einträge"), std::string::npos) << lauf.ausgabe;
    EXPECT_EQ(werte(riqcli({ "--json", "daten/Schuetze.dbf" }).ausgabe, "name"), (Liste { "Kunz", "Müller" }));

    EXPECT_EQ(riqcli({ "--import", "fehlt.csv", "daten/Schuetze.dbf" }).status, 1);
    EXPECT_EQ(riqcli({ "fehlt/Schuetze.dbf" }).status, 1);
    EXPECT_FALSE(std::filesystem::exists(ordner / "fehlt"));
    EXPECT_EQ(riqcli({ "--export", "fehlt.csv", "fehlt/Schuetze.dbf" }).status, 1);
    EXPECT_EQ(riqcli({ "--export", "daten", "daten/Schuetze.dbf" }).status, 1); // a folder
    std::filesystem::create_directories(ordner / "kaputt");
    test::writeFile(ordner / "kaputt/Schuetze.dbf", std::string("\x03\x7e\x0c\x0c", 4));
    EXPECT_EQ(riqcli({ "kaputt/Schuetze.dbf" }).status, 1);
    EXPECT_EQ(test::readFile(ordner / "kaputt/Schuetze.dbf").size(), 4u); // never written

    {
        // RIQ holds its tables exclusively while it runs
        TDataModule1 laufendesRiq;
        laufendesRiq.open(ordner / "daten");
        EXPECT_EQ(riqcli({ "daten/Schuetze.dbf" }).status, 1);
        EXPECT_EQ(riqcli({ "--import", "kurz.csv", "daten/Schuetze.dbf" }).status, 1);
    }

    const char* const falsch[] = {
        "",
        "a/Schuetze.dbf b/Schuetze.dbf",
        "daten/Mitglieder.dbf",
        "--name",
        "--bunt daten/Schuetze.dbf",
        "--import a.csv --export b.csv daten/Schuetze.dbf",
        "--import a.csv --name x daten/Schuetze.dbf",
        "--export a.csv --json daten/Schuetze.dbf",
        "--trennzeichen ; daten/Schuetze.dbf",
        "--export a.csv --trennzeichen | daten/Schuetze.dbf",
        "--bemerkung x daten/Schuetze.dbf",
    };
    for (const auto& worte : falsch) {
        Liste einzeln;
        std::istringstream in(worte);
        for (std::string w; in >> w;)
            einzeln.push_back(w);
        EXPECT_EQ(riqcli(einzeln).status, 2) << worte;
    }
}
