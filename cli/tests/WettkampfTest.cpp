// riqcli wettkampf as a range script runs it: a real process on a competition file and a
// register in a folder of their own.

#include "Befehl.h"
#include "NumericLocale.h"
#include "TDataModule1.h"
#include "TLigawettkampf.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace riq;

namespace {

// Each test gets a fresh folder holding a register of two shooters and a competition file
// liga.lwk.
class WettkampfBefehl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first saved shooter gets OID 1 and the second OID 2, as the JSON test expects.
        std::int32_t anna = 0, bernd = 0;
        {
            // closed again before riqcli runs: it opens the register exclusively, as RIQ does
            TDataModule1 daten;
            daten.open(ordner.path());
            // The tuples carry pointers so that each pass can store the saved OID into anna or
            // bernd.
            for (auto [oid, name, vorname, verein] :
                { std::tuple(&anna, "Müller", "Anna", "SV Grün-Weiß"), std::tuple(&bernd, "Münz", "Bernd", "SG Tell") }) {
                TSchuetze s;
                s.SetName(name);
                s.SetVorname(vorname);
                s.SetVerein(verein);
                s.Save(daten.SchuetzeCBTable);
                *oid = s.OID();
            }
        }
        // A match in its shoot-off: 372 against 372, then 10 against 9 by hand; a second pair
        // on team 1 only.
        TLigawettkampf w(ordner.path());
        // Eight cards of 46.5 give 372, or 93 per series of two cards; the result on card 0
        // carries the shoot-off value.
        const auto mitErgebnissen = [](std::int32_t oid, std::int32_t ersteKarte, double stechen) {
            auto s = std::make_unique<TSchuetze>();
            s->setOID(oid);
            for (int i = 0; i < 8; ++i)
                s->Ergebnisse().AddResult({ ersteKarte + i, 46.5 });
            s->Ergebnisse().AddResult({ 0, stechen });
            return s;
        };
        // Team 2 stays unnamed: the text output shows its shooter's club from the register, and
        // the JSON shows "".
        w.Mannschaft1.Name = "Liga Süd";
        w.Mannschaft1.AddSchuetze(mitErgebnissen(anna, 101, 10));
        // OID 99 is not in the register, so this shooter prints without a name, and his single
        // card gives series 90.1 0 0 0.
        auto dritter = std::make_unique<TSchuetze>();
        dritter->setOID(99);
        dritter->Ergebnisse().AddResult({ 120, 90.1 });
        w.Mannschaft1.AddSchuetze(std::move(dritter));
        w.Mannschaft2.AddSchuetze(mitErgebnissen(bernd, 201, 9));
        w.AddProtokoll("Wettkampf läuft ... ");
        // Printed as "Zustand: 10 (Wettkampf läuft)".
        w.SetZustand(TLigawettkampf::Laeuft);
        w.SaveToFile(ordner / "liga.lwk");
    }

    // Runs in the folder with the given LC_ALL. Stderr is dropped unless fehlerAusgabe merges it
    // into ausgabe.
    test::BefehlsLauf riqcli(const std::string& worte, const char* locale = "C", bool fehlerAusgabe = false)
    {
        return test::befehlAusfuehren("cd '" + ordner.path().string() + "' && ASAN_OPTIONS=detect_leaks=0 LC_ALL="
            + locale + " '" + RIQ_PROGRAM_DIR + "/riqcli' wettkampf " + worte + (fehlerAusgabe ? " 2>&1" : " 2>/dev/null"));
    }

    test::TempDir ordner;
};

} // namespace

// Under the German locale, decimals print with a comma. Team 1 gets the point for winning the
// shoot-off 10 to 9.
TEST_F(WettkampfBefehl, ShowsTeamsShootersSumsShootOffAndProtocol)
{
    const auto lauf = riqcli("--schuetzen Schuetze.dbf liga.lwk", test::germanLocale);
    ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
    const std::string erwartet[] = {
        "Zustand: 10 (Wettkampf läuft)",
        "Schüsse pro Schütze: 40",
        "Scheiben pro Serie: 2",
        "Mannschaft 1: Liga Süd, 1 Punkt",
        "  1. Schütze 1: Müller, Anna",
        "     Ergebnisse: Scheibe 101 = 46,5, Scheibe 102 = 46,5",
        "     Serien: 93 93 93 93",
        "     Summe: 372, Stechen: 10",
        "  2. Schütze 99",
        "     Serien: 90,1 0 0 0",
        "Mannschaft 2: SG Tell, 0 Punkte",
        "  1. Schütze 2: Münz, Bernd",
        "Stechen:\n  Position 1: 10 zu 9\nProtokoll:\n  Wettkampf läuft ... \n",
    };
    // Each entry only needs to appear somewhere; the last one, with its line breaks, also fixes
    // the order of the shoot-off and protocol blocks.
    for (const auto& zeile : erwartet)
        EXPECT_NE(lauf.ausgabe.find(zeile), std::string::npos) << zeile << "\n" << lauf.ausgabe;
}

// Without --schuetzen the register is not read, so names stay empty even for OIDs 1 and 2.
TEST_F(WettkampfBefehl, JsonCarriesTheSameWithAPointWhateverTheLocale)
{
    const auto lauf = riqcli("--json liga.lwk", test::germanLocale);
    ASSERT_EQ(lauf.status, 0);
    const std::string ausgabe = lauf.ausgabe;
    for (const char* teil : {
             "{\"zustand\": 10, \"schuesse_pro_schuetze\": 40, \"scheiben_pro_serie\": 2, \"mannschaften\": [",
             "{\"name\": \"Liga Süd\", \"punkte\": 1, \"schuetzen\": [{\"oid\": 1, \"name\": \"\", \"vorname\": \"\", "
             "\"ergebnisse\": [{\"scheiben_oid\": 101, \"wert\": 46.5}, ",
             "{\"scheiben_oid\": 0, \"wert\": 10}], \"serien\": [93, 93, 93, 93], \"summe\": 372, \"stechen_summe\": 10}",
             "{\"oid\": 99, \"name\": \"\", \"vorname\": \"\", \"ergebnisse\": [{\"scheiben_oid\": 120, \"wert\": 90.1}], "
             "\"serien\": [90.1, 0, 0, 0], \"summe\": 90.1, \"stechen_summe\": 0}",
             "{\"name\": \"\", \"punkte\": 0, \"schuetzen\": [{\"oid\": 2,",
             "\"stechen\": [[1, 10, 9]], \"protokoll\": [\"Wettkampf läuft ... \"]}\n",
         })
        EXPECT_NE(ausgabe.find(teil), std::string::npos) << teil << "\n" << ausgabe;
}

TEST_F(WettkampfBefehl, ADamagedFileOrAWrongCallEndsWithAMessage)
{
    const std::string ganz = test::readFile(ordner / "liga.lwk");
    // The first 200 bytes of the real file serve as the damaged copy.
    test::writeFile(ordner / "kurz.lwk", ganz.substr(0, 200));
    auto lauf = riqcli("kurz.lwk", "C", true);
    EXPECT_EQ(lauf.status, 1);
    EXPECT_NE(lauf.ausgabe.find("Die Wettkampfdatei kurz.lwk ist beschädigt"), std::string::npos) << lauf.ausgabe;
    // The damaged file must stay as it was after the failed run.
    EXPECT_EQ(test::readFile(ordner / "kurz.lwk"), ganz.substr(0, 200));

    // A missing competition file and a missing register both end with status 1.
    EXPECT_EQ(riqcli("fehlt.lwk").status, 1);
    EXPECT_EQ(riqcli("--schuetzen fehlt.dbf liga.lwk").status, 1);
    // Usage errors end with status 2: no arguments, no file, two files, --schuetzen without a
    // value, and an unknown option.
    for (const char* falsch : { "", "--json", "liga.lwk liga.lwk", "--schuetzen", "--bunt liga.lwk" })
        EXPECT_EQ(riqcli(falsch).status, 2) << falsch;
}
