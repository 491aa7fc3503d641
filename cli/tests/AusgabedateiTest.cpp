// riqcli's output files as an attacker (or a slip of the keyboard) names them: one of the
// command's own tables or league file, under its name or another, a device, a named pipe, a
// folder; and a write that fails half-way. Real riqcli processes on real tables.

#include "Befehl.h"
#include "TArchivScheibe.h"
#include "TDataModule1.h"
#include "TLigawettkampf.h"
#include "TSchuetze.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace riq;
using namespace riq::test;

namespace fs = std::filesystem;

namespace {

class Ausgabedatei : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_ordner = std::make_unique<TempDir>();
        for (const char* name : { "riqcli", "riqbericht.so" })
            fs::copy_file(fs::path(RIQ_PROGRAM_DIR) / name, s_ordner->path() / name);
    }

    // The tables, the league file and the odd names beside them, laid anew for every case so
    // that one that went wrong does not hide the next.
    static void anlegen()
    {
        const fs::path ordner = s_ordner->path();
        for (const auto& e : fs::directory_iterator(ordner))
            if (e.path().filename() != "riqcli" && e.path().filename() != "riqbericht.so")
                fs::remove_all(e.path());
        {
            TDataModule1 daten;
            daten.open(ordner / "daten");
            // enough shooters for an export of some kilobytes
            for (int i = 0; i < 40; ++i) {
                TSchuetze s;
                s.SetName("Müller" + std::to_string(i));
                s.SetVorname("Anna");
                s.SetVerein("SV Grün-Weiß");
                s.Save(daten.SchuetzeCBTable);
            }
            TArchivScheibe karte(stLP);
            karte.SetSOID(1);
            karte.NeuerSchuss("", false, 45, 9.5);
            karte.Save(daten.ArchivCBTable);
        }
        TLigawettkampf w(ordner);
        auto s = std::make_unique<TSchuetze>();
        s->setOID(1);
        s->Ergebnisse().AddResult({ 1, 93.5 });
        w.Mannschaft(1).AddSchuetze(std::move(s));
        w.SaveToFile(ordner / "x.lwk");

        fs::create_hard_link(ordner / "daten/Scheiben.dbf", ordner / "hart.csv");
        fs::create_hard_link(ordner / "x.lwk", ordner / "hart.pdf");
        fs::create_symlink("daten/Schuetze.dbf", ordner / "weich.csv");
        fs::create_directory(ordner / "ordner");
        ASSERT_EQ(::mkfifo((ordner / "fifo").c_str(), 0600), 0);
        // /dev/full itself, made here: a test that failed must never replace the machine's own
        s_geraet = ::mknod((ordner / "full").c_str(), S_IFCHR | 0600, ::makedev(1, 7)) == 0;
    }
    static void TearDownTestSuite() { s_ordner.reset(); }

    // Runs riqcli in the folder, standard error captured; a stuck process ends after a minute.
    static BefehlsLauf riqcli(const std::string& worte, const std::string& vorher = "")
    {
        return befehlAusfuehren("cd '" + s_ordner->path().string() + "' && " + vorher
            + "ASAN_OPTIONS=detect_leaks=0 LC_ALL=C timeout 60 ./riqcli " + worte + " 2>&1");
    }

    // Every entry of the folder tree but the programs, with its kind and, for a plain file, its
    // size and a hash of its bytes (short enough to print when they differ).
    static std::map<std::string, std::string> stand()
    {
        std::map<std::string, std::string> eintraege;
        for (const auto& e : fs::recursive_directory_iterator(s_ordner->path())) {
            const auto name = fs::relative(e.path(), s_ordner->path()).string();
            if (name == "riqcli" || name == "riqbericht.so")
                continue;
            const auto art = e.symlink_status().type();
            const auto inhalt = [](const std::string& bytes) {
                return std::to_string(bytes.size()) + " Bytes, " + std::to_string(std::hash<std::string> {}(bytes));
            };
            eintraege[name] = art == fs::file_type::regular ? inhalt(readFile(e.path()))
                : art == fs::file_type::symlink             ? "-> " + fs::read_symlink(e.path()).string()
                                                            : "Art " + std::to_string(int(art));
        }
        return eintraege;
    }

    static inline std::unique_ptr<TempDir> s_ordner;
    static inline bool s_geraet = false;
};

// An output that is one of the command's inputs, under any name, or that is not a plain file,
// is refused before anything is read or written: every table, link, pipe and device stays.
TEST_F(Ausgabedatei, AnInputOrAFileThatIsNoPlainFileIsNeverTheOutput)
{
    struct Fall {
        std::string worte;
        std::string meldung;
    };
    const std::string eingabe = "ist dieselbe Datei wie die Eingabe";
    const std::string keine = "ist keine gewöhnliche Datei";
    anlegen(); // whether a device can be made here
    std::vector<Fall> faelle = {
        { "schuetzen --export daten/Schuetze.dbf daten/Schuetze.dbf", eingabe },
        { "schuetzen --export daten/Scheiben.dbf daten/Schuetze.dbf", eingabe },
        { "schuetzen --export ./daten/../daten/Scheiben.dbf daten/Schuetze.dbf", eingabe },
        { "schuetzen --export hart.csv daten/Schuetze.dbf", eingabe },
        { "schuetzen --export weich.csv daten/Schuetze.dbf", eingabe },
        { "bericht --pdf daten/Scheiben.dbf --scheiben daten/Scheiben.dbf --oid 1", eingabe },
        { "bericht --pdf weich.csv --scheiben daten/Scheiben.dbf --oid 1 --schuetzen daten/Schuetze.dbf", eingabe },
        { "bericht --pdf x.lwk --wettkampf x.lwk", eingabe },
        { "bericht --pdf hart.pdf --wettkampf x.lwk", eingabe },
        { "schuetzen --export fifo daten/Schuetze.dbf", keine + " (eine benannte Pipe)" },
        { "schuetzen --export ordner daten/Schuetze.dbf", keine + " (ein Ordner)" },
        { "bericht --pdf fifo --wettkampf x.lwk", keine + " (eine benannte Pipe)" },
        { "bericht --pdf ordner --wettkampf x.lwk", keine + " (ein Ordner)" },
    };
    if (s_geraet) {
        faelle.push_back({ "schuetzen --export full daten/Schuetze.dbf", keine + " (ein Gerät)" });
        faelle.push_back({ "bericht --pdf full --scheiben daten/Scheiben.dbf --oid 1", keine + " (ein Gerät)" });
    }
    for (const Fall& f : faelle) {
        anlegen();
        const auto vorher = stand();
        const auto lauf = riqcli(f.worte);
        EXPECT_EQ(lauf.status, 1) << f.worte << "\n" << lauf.ausgabe;
        EXPECT_NE(lauf.ausgabe.find(f.meldung), std::string::npos) << f.worte << "\n" << lauf.ausgabe;
        EXPECT_EQ(stand(), vorher) << f.worte; // byte for byte, and no file left beside them
    }
}

// The output is written beside its place and takes it only when whole: a write that fails
// (here at the file size limit) leaves the old file as it was and no temporary file behind.
TEST_F(Ausgabedatei, AFailedWriteLeavesTheOldFile)
{
    anlegen();
    writeFile(s_ordner->path() / "alt.csv", "alte Liste");
    writeFile(s_ordner->path() / "alt.pdf", "alter Bericht");
    // 512-byte blocks in dash's ulimit, 1024 in bash's: either way far below either output
    const std::string grenze = "trap '' XFSZ; ulimit -f 1; ";
    for (const char* worte : { "schuetzen --export alt.csv daten/Schuetze.dbf", "bericht --pdf alt.pdf --wettkampf x.lwk" }) {
        const auto vorher = stand();
        const auto lauf = riqcli(worte, grenze);
        EXPECT_EQ(lauf.status, 1) << worte << "\n" << lauf.ausgabe;
        EXPECT_NE(lauf.ausgabe.find("alt."), std::string::npos) << lauf.ausgabe;
        EXPECT_EQ(stand(), vorher) << worte;
    }

    // Without the limit both are replaced; through a link the link's file is.
    fs::create_symlink("alt.csv", s_ordner->path() / "verweis.csv");
    ASSERT_EQ(riqcli("schuetzen --export verweis.csv daten/Schuetze.dbf").status, 0);
    EXPECT_TRUE(fs::is_symlink(s_ordner->path() / "verweis.csv"));
    EXPECT_TRUE(readFile(s_ordner->path() / "alt.csv").starts_with("oid;SVorname;SName;Verein;SBem1\r\n"));
    ASSERT_EQ(riqcli("bericht --pdf alt.pdf --wettkampf x.lwk").status, 0);
    EXPECT_TRUE(readFile(s_ordner->path() / "alt.pdf").starts_with("%PDF"));
}

} // namespace
