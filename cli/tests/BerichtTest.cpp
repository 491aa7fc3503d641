// riqcli bericht as a range script runs it: a real process in a program folder with
// riqbericht.so beside it, real tables and a competition file, the PDF read back with poppler.

#include "Befehl.h"
#include "NumericLocale.h"
#include "PdfLesen.h"
#include "TArchivScheibe.h"
#include "TDataModule1.h"
#include "TLigawettkampf.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

using namespace riq;
using namespace riq::test;

namespace fs = std::filesystem;

namespace {

// Gives today's local date as two-digit day, two-digit month and four-digit year, joined by dots,
// to match the date in the report's first line; the 16-byte buffer holds those ten characters and
// the terminator.
std::string heute()
{
    const std::time_t jetzt = std::time(nullptr);
    // Zero-initialised and filled by localtime_r, which writes into this caller's struct and not
    // into a shared static buffer.
    std::tm tag {};
    ::localtime_r(&jetzt, &tag);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &tag);
    return text;
}

// Builds one program folder for the whole suite, with tables and a league file. Each test then
// runs riqcli against that folder and writes its own PDF there.
class BerichtBefehl : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_ordner = std::make_unique<TempDir>();
        const fs::path ordner = s_ordner->path();
        // riqbericht.so must sit beside riqcli. The last test shows that without it riqcli reports
        // that it cannot load or find the module.
        for (const char* name : { "riqcli", "riqbericht.so" })
            fs::copy_file(fs::path(RIQ_PROGRAM_DIR) / name, ordner / name);
        // Set from the OIDs the table hands out on save, so the cards and the league file refer to
        // the real register entries.
        std::int32_t anna = 0, bernd = 0;
        {
            // closed again before riqcli runs: it opens the tables exclusively, as RIQ does
            TDataModule1 daten;
            daten.open(ordner / "daten");
            // Each tuple holds a pointer to anna or bernd, so the loop can write that shooter's
            // new OID back.
            for (auto [oid, name, vorname, verein] : { std::tuple(&anna, "Müller", "Anna", "SV Grün-Weiß"),
                     std::tuple(&bernd, "Münz", "Bernd", "SG Tell") }) {
                TSchuetze s;
                s.SetName(name);
                s.SetVorname(vorname);
                s.SetVerein(verein);
                s.Save(daten.SchuetzeCBTable);
                *oid = s.OID();
            }
            // a pass of 30 one-shot cards (keys 1..30), then one card of five shots (31)
            for (int i = 0; i < 30; ++i) {
                TArchivScheibe karte(stLP);
                karte.SetSOID(anna);
                // Card i gets the angle 12·i and the ring 10.04 − (i mod 10)/10, for example 10.04
                // at i = 0 and 9.14 at i = 9. The added 0.04 keeps each value just above its
                // tenth, so every series prints as 10.0 down to 9.1 and sums to 95.5. Three series
                // give the expected Gesamt:286.5.
                karte.NeuerSchuss("", false, 12.0 * i, (100 - i % 10) / 10.0 + 0.04);
                karte.Save(daten.ArchivCBTable);
            }
            TArchivScheibe einzel(stLP);
            einzel.SetSOID(bernd);
            // Cut to tenths these are 10.2, 9.5, 9.1, 7.3 and 0.4. That gives the expected rows:
            // ring 9 has two hits worth 18,6, and the total is 36,5.
            for (double ring : { 10.25, 9.55, 9.15, 7.35, 0.45 })
                einzel.NeuerSchuss("", false, 45, ring);
            einzel.Save(daten.ArchivCBTable);
        }
        // a match with a 372-372 tie in the shoot-off
        TLigawettkampf w(ordner);
        for (auto [team, oid] : { std::pair(1, anna), std::pair(2, bernd) }) {
            auto s = std::make_unique<TSchuetze>();
            s->setOID(oid);
            // Eight results of 46.5 give each team 372. Key oid·100+k keeps the keys distinct
            // across both shooters.
            for (int k = 0; k < 8; ++k)
                s->Ergebnisse().AddResult({ oid * 100 + k, 46.5 });
            // The shoot-off result has key 0. Anna's 10.0 against Bernd's 9.0 is what the match
            // sheet's second row must show.
            s->Ergebnisse().AddResult({ 0, team == 1 ? 10.0 : 9.0 });
            w.Mannschaft(team).AddSchuetze(std::move(s));
        }
        // Checked for on the match sheet.
        w.Mannschaft1.Name = "Liga Süd";
        w.SetZustand(TLigawettkampf::Laeuft);
        w.SaveToFile(ordner / "liga.lwk");
    }
    static void TearDownTestSuite() { s_ordner.reset(); }

    // Runs the bericht subcommand with standard error merged into the output, so messages can be
    // matched. The locale can be switched, which gives decimal commas with germanLocale.
    static BefehlsLauf riqcli(const std::string& worte, const char* locale = "C")
    {
        return befehlAusfuehren("cd '" + s_ordner->path().string() + "' && ASAN_OPTIONS=detect_leaks=0 LC_ALL=" + locale
            + " ./riqcli bericht " + worte + " 2>&1");
    }
    static fs::path pfad(const std::string& name) { return s_ordner->path() / name; }

    // Returns the first line that contains the text, or an empty string. Tests compare with "" to
    // assert that a text is absent.
    static std::string ZeileMit(const std::vector<std::string>& zeilen, const std::string& text)
    {
        for (const auto& z : zeilen)
            if (z.find(text) != std::string::npos)
                return z;
        return {};
    }

    static inline std::unique_ptr<TempDir> s_ordner;
};

} // namespace

TEST_F(BerichtBefehl, APassOfThirtyCardsOfOneShooterPrintsThreePagesUnderHisName)
{
    // Builds "1,2,…,30", the keys of the thirty one-shot cards.
    std::string oids = "1";
    for (int i = 2; i <= 30; ++i)
        oids += "," + std::to_string(i);
    const auto lauf
        = riqcli("--pdf pass.pdf --scheiben daten/Scheiben.dbf --schuetzen daten/Schuetze.dbf --oid " + oids);
    ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
    EXPECT_EQ(lauf.ausgabe, "pass.pdf: 3 Seiten\n");
    EXPECT_EQ(PdfSeitenzahl(pfad("pass.pdf")), 3);
    const auto seiten = PdfSeiten(pfad("pass.pdf"));
    ASSERT_EQ(seiten.size(), 3u);
    const auto erste = Zeilen(seiten[0]);
    EXPECT_EQ(erste.front(), "Auswertung erstellt am " + heute() + " mit RIQ Version:1.0.0.193 © RIQ-Entwicklerteam");
    for (const char* text : { "SV Grün-Weiß", "Anna Müller", "Gesamt:286.5" })
        EXPECT_NE(seiten[0].find(text), std::string::npos) << text << "\n" << seiten[0];
    // The thirty cards fill three pages, one series of ten per page.
    for (int s = 1; s <= 3; ++s) {
        const auto zeilen = Zeilen(seiten[static_cast<std::size_t>(s - 1)]);
        EXPECT_EQ(ZeileMit(zeilen, "Ergebnis Serie"),
            "Ergebnis Serie (" + std::to_string(s) + "): 10.0 9.9 9.8 9.7 9.6 9.5 9.4 9.3 9.2 9.1");
        // the cards carry no name: they are the printed shooter's
        EXPECT_EQ(Anzahl(seiten[static_cast<std::size_t>(s - 1)], "Müller Anna"), 0);
        // Cards 10s−1 and 10s must share one line, for example cards 9 and 10 on page 1.
        EXPECT_NE(ZeileMit(zeilen, "Scheibe " + std::to_string(10 * s - 1) + ":")
                      .find("Scheibe " + std::to_string(10 * s) + ":"),
            std::string::npos);
    }
}

TEST_F(BerichtBefehl, OneKeyGivesTheRingTableAndListShowsItAsARow)
{
    // With the German locale the values in the ring table use decimal commas.
    ASSERT_EQ(riqcli("--pdf einzel.pdf --scheiben daten/Scheiben.dbf --oid 31", germanLocale).status, 0);
    auto zeilen = Zeilen(PdfSeiten(pfad("einzel.pdf")).at(0));
    const auto tabelle = std::find(zeilen.begin(), zeilen.end(), "Ring Treffer Wert");
    ASSERT_NE(tabelle, zeilen.end());
    // The header needs at least 12 lines after it: one row for each ring 0 to 10, then the Summe
    // row. So tabelle[1] is ring 0, tabelle[10] ring 9 and tabelle[11] ring 10.
    ASSERT_GE(zeilen.end() - tabelle, 13);
    EXPECT_EQ(tabelle[1], "0 1 0,4");
    EXPECT_EQ(tabelle[10], "9 2 18,6");
    EXPECT_EQ(tabelle[11], "10 1 10,2");
    EXPECT_EQ(tabelle[12], "Summe 5 36,5");
    // without the register nobody is named
    EXPECT_EQ(ZeileMit(zeilen, "Bernd"), "");

    // The keys are given as 31,1, and the next check expects Bernd's card numbered 1 before Anna's
    // card numbered 2, so the list follows the order given.
    ASSERT_EQ(riqcli("--pdf liste.pdf --liste --scheiben daten/Scheiben.dbf --schuetzen daten/Schuetze.dbf --oid 31,1")
                  .status,
        0);
    const std::string text = PdfSeiten(pfad("liste.pdf")).at(0);
    zeilen = Zeilen(text);
    EXPECT_EQ(Anzahl(text, "Ring Treffer"), 0);
    // two shooters: each card carries its shooter's name
    EXPECT_NE(ZeileMit(zeilen, "Münz Bernd Scheibe 1:").find("Müller Anna Scheibe 2:"), std::string::npos) << text;
}

TEST_F(BerichtBefehl, TheMatchSheetShowsTheTieAndTheShootOff)
{
    // The register is passed so the match sheet can print names and clubs for the OIDs stored in
    // the league file.
    const auto lauf = riqcli("--pdf liga.pdf --wettkampf liga.lwk --schuetzen daten/Schuetze.dbf");
    ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
    EXPECT_EQ(lauf.ausgabe, "liga.pdf: 1 Seite\n");
    const std::string text = PdfSeiten(pfad("liga.pdf")).at(0);
    const auto zeilen = Zeilen(text);
    EXPECT_EQ(ZeileMit(zeilen, "Anna Müller"),
        "1 Anna Müller 93.0 93.0 93.0 93.0 372.0 1S 0S 372.0 93.0 93.0 93.0 93.0 Bernd Münz 1");
    EXPECT_EQ(ZeileMit(zeilen, "Müller Anna"), "1 Müller Anna 10.0 0 0 0 10.0 9.0 0 0 0 9.0 Münz Bernd 1");
    for (const char* t : { "Liga-Wettkampf", "Liga Süd", "SG Tell", "ohne Gewähr" })
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
}

// Runtime failures must end with status 1 and wrong calls with status 2. Each case's message is
// matched, and x.pdf must not exist afterwards.
TEST_F(BerichtBefehl, BadInputIsReportedAndWritesNothing)
{
    struct Fall {
        std::string worte;
        int status;
        std::string meldung;
    };
    // Ten bytes of 'x' as a competition file that cannot be read.
    test::writeFile(pfad("kaputt.lwk"), std::string(10, 'x'));
    const Fall faelle[] = {
        { "--pdf x.pdf --scheiben daten/Scheiben.dbf --oid 99", 1, "Scheibe 99 ist nicht im Archiv" },
        { "--pdf x.pdf --scheiben fehlt.dbf --oid 1", 1, "Archivtabelle nicht gefunden" },
        { "--pdf x.pdf --wettkampf kaputt.lwk", 1, "kaputt.lwk" },
        { "--pdf x.pdf --scheiben daten/Scheiben.dbf --oid 1 --schuetzen fehlt.dbf", 1,
            "Schützentabelle nicht gefunden" },
        { "--pdf fehlt/x.pdf --scheiben daten/Scheiben.dbf --oid 1", 1, "x.pdf nicht schreiben" },
        { "--scheiben daten/Scheiben.dbf --oid 1", 2, "--pdf fehlt" },
        { "--pdf x.pdf --oid 1", 2, "entweder --scheiben oder --wettkampf" },
        { "--pdf x.pdf --scheiben daten/Scheiben.dbf --wettkampf liga.lwk --oid 1", 2, "entweder" },
        { "--pdf x.pdf --scheiben daten/Scheiben.dbf", 2, "--scheiben braucht --oid" },
        { "--pdf x.pdf --scheiben daten/Scheiben.dbf --oid 1,,2", 2, "positive Scheibennummern" },
        { "--pdf x.pdf --scheiben daten/Scheiben.dbf --oid -3", 2, "positive Scheibennummern" },
        { "--pdf x.pdf --wettkampf liga.lwk --liste", 2, "gehören zu --scheiben" },
        { "--pdf x.pdf --farbe rot", 2, "unbekannte Angabe --farbe" },
    };
    for (const Fall& f : faelle) {
        const auto lauf = riqcli(f.worte);
        EXPECT_EQ(lauf.status, f.status) << f.worte << "\n" << lauf.ausgabe;
        EXPECT_NE(lauf.ausgabe.find(f.meldung), std::string::npos) << f.worte << "\n" << lauf.ausgabe;
        EXPECT_FALSE(fs::exists(pfad("x.pdf"))) << f.worte;
    }
}

TEST(BerichtModul, RiqcliLinksNoQtAndSaysSoWhenTheReportModuleIsMissing)
{
    // ldd lists the shared libraries the binary links against. No Qt library may appear among
    // them.
    const auto ldd = befehlAusfuehren("ldd '" RIQ_PROGRAM_DIR "/riqcli'");
    ASSERT_EQ(ldd.status, 0);
    EXPECT_EQ(ldd.ausgabe.find("libQt"), std::string::npos) << ldd.ausgabe;

    // A fresh folder holding only riqcli, so the report module is absent.
    TempDir ordner;
    fs::copy_file(fs::path(RIQ_PROGRAM_DIR) / "riqcli", ordner / "riqcli");
    const auto lauf = befehlAusfuehren("cd '" + ordner.path().string()
        + "' && ASAN_OPTIONS=detect_leaks=0 ./riqcli bericht --pdf x.pdf --wettkampf a.lwk 2>&1");
    EXPECT_EQ(lauf.status, 1);
    // a.lwk does not exist either, yet the expected message is about the module, so the module is
    // loaded before the competition file is read.
    EXPECT_NE(lauf.ausgabe.find("kann riqbericht.so nicht laden/finden"), std::string::npos) << lauf.ausgabe;
}
