// The competition file ".lwk" and the team file ".crew": their exact bytes, the register
// behind the shooters, and what a damaged, truncated or interrupted file does.

#include "RegisterTestHilfen.h"
#include "WettkampfTestHilfen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace riq;
using namespace riq::test;

namespace {

// A fixture that builds match and team files byte by byte with the `Bytes`, `kopf` and `team`
// helpers and compares what the classes read and write against them; two shooters are entered in
// the register first so loads can find their names.
class WettkampfDatei : public Register {
protected:
    void SetUp() override
    {
        // The register base must be set up first, since `neu` adds its entries to that register.
        Register::SetUp();
        anna = neu("Müller", "Anna", "SV Grün-Weiß");
        bernd = neu("Münz", "Bernd", "SG Tell");
    }

    // A match under way: text fields and date set as another program may have set them, a
    // shooter the register does not know (OID 77), a shoot-off value, umlauts in Windows-1252.
    Bytes laufenderWettkampf(bool mitProtokoll = true) const
    {
        // Header values as the round-trip test reads them back: state running, the two texts, date
        // 46000.75, 2 cards per series, 40 shots per shooter, 1 for numbered cards.
        Bytes b;
        kopf(b, TLigawettkampf::Laeuft, "Kreisliga S\xFC"
                                        "d",
            "R\xFC"
            "ckrunde",
            46000.75, 2, 40, 1);
        // Anna has three results, the last with card OID 0; OID 77 has none.
        team(b, "SV Gr\xFCn-Wei\xDF", "", { { anna, { { 1001, 93.2 }, { 1002, 92.5 }, { 0, 10 } } }, { 77, {} } });
        team(b, "", "Gast", { { bernd, { { 1003, 95 } } } });
        // Without the protocol the size marks where the protocol starts, which the truncation test
        // uses as its boundary.
        if (mitProtokoll)
            b.raw("Mannschaftsaufstellung ... \r\nWettkampf l\xE4uft ... \r\n");
        return b;
    }

    // Zero until SetUp fills them with the OIDs the register hands out.
    std::int32_t anna = 0, bernd = 0;
};

} // namespace

TEST_F(WettkampfDatei, ACompetitionFileRoundTripsByteForByte)
{
    const Bytes datei = laufenderWettkampf();
    writeFile(ordner / "liga.lwk", datei.str());

    TLigawettkampf w(ordner.path());
    // Passing the register table lets the load fill in names and club from the OIDs in the file.
    w.LoadFromFile(ordner / "liga.lwk", &daten.SchuetzeCBTable);

    EXPECT_EQ(w.Zustand(), TLigawettkampf::Laeuft);
    EXPECT_EQ(w.ScheibenProSerie, 2);
    EXPECT_EQ(w.SchuesseProSchuetze(), 40);
    EXPECT_TRUE(w.NummerierteScheiben);
    EXPECT_EQ(w.Text1, "Kreisliga Süd");
    EXPECT_EQ(w.Text2, "Rückrunde");
    EXPECT_EQ(w.Datum, 46000.75);
    EXPECT_TRUE(w.Mannschaft1.AufstellungBeendet);
    EXPECT_TRUE(w.Mannschaft2.AufstellungBeendet);
    // The first query reports the load and the second does not, so reading the flag clears it.
    EXPECT_TRUE(w.Geladen());
    EXPECT_FALSE(w.Geladen());
    EXPECT_EQ(w.Protokoll, (std::vector<std::string> { "Mannschaftsaufstellung ... ", "Wettkampf läuft ... " }));

    ASSERT_EQ(w.Mannschaft1.Count(), 2);
    ASSERT_EQ(w.Mannschaft2.Count(), 1);
    EXPECT_EQ(w.Mannschaft1.Name, "SV Grün-Weiß");
    EXPECT_EQ(w.Mannschaft2.Zusatz, "Gast");
    EXPECT_EQ(w.Mannschaft2.Anzeigename(), "SG Tell");
    const TSchuetze& a = *w.Mannschaft1.Items(0);
    EXPECT_EQ(a.FullName(), "Anna Müller");
    ASSERT_EQ(a.Ergebnisse().Count(), 3);
    EXPECT_EQ(a.Ergebnisse()[1].ScheibenOID, 1002);
    EXPECT_EQ(a.Ergebnisse()[1].Wert, 92.5);
    EXPECT_EQ(a.Ergebnisse()[2].ScheibenOID, 0);
    // not in the register: kept with his OID and empty names
    EXPECT_EQ(w.Mannschaft1.Items(1)->OID(), 77);
    EXPECT_TRUE(w.Mannschaft1.Items(1)->IsEmpty());

    // The upper-case extension is kept as given; a second ".lwk" must not be appended, as the last
    // check shows.
    w.SaveToFile(ordner / "wieder.LWK");
    EXPECT_EQ(readFile(ordner / "wieder.LWK"), datei.str());
    EXPECT_FALSE(std::filesystem::exists(ordner / "wieder.LWK.lwk"));
}

TEST_F(WettkampfDatei, ATeamFileRoundTripsByteForByte)
{
    Bytes datei;
    // Byte 0x80 is the euro sign in Windows-1252, and the load must turn it into UTF-8.
    team(datei, "Sch\xFCtzengilde", "\x80 Zusatz", { { bernd, { { 5, 99.9 }, { 6, 0 } } }, { anna, {} } });
    writeFile(ordner / "gilde.crew", datei.str());

    TMannschaft m;
    m.LoadFromFile(ordner / "gilde.crew", &daten.SchuetzeCBTable);
    EXPECT_EQ(m.Name, "Schützengilde");
    EXPECT_EQ(m.Zusatz, "€ Zusatz");
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m.Items(0)->FullName(), "Bernd Münz");
    EXPECT_EQ(m.Items(0)->Verein(), "SG Tell");
    EXPECT_EQ(m.Items(0)->Ergebnisse().Count(), 2);
    EXPECT_FALSE(m.AufstellungBeendet);

    // A name with no extension gets ".crew" added on save.
    m.SaveToFile(ordner / "kopie");
    EXPECT_EQ(readFile(ordner / "kopie.crew"), datei.str());
}

TEST_F(WettkampfDatei, ANewMatchWritesZeroDateAndEmptyTextsAndTextsAreCutAt80Bytes)
{
    TLigawettkampf w(ordner.path());
    // Each umlaut is two bytes in UTF-8 but one in the file, so 79 x plus ä fills the 80 bytes and
    // ö falls off.
    w.Mannschaft1.Name = std::string(79, 'x') + "äö"; // 81 characters: the ö is cut
    w.Mannschaft2.Name = "Ελλάς"; // Windows-1252 has no Greek
    w.Mannschaft2.AddSchuetze(schuetze(3, { 9.5 }));
    w.AddProtokoll("unentschieden");
    w.SaveToFile(ordner / "neu.lwk");

    Bytes erwartet;
    // A new match writes state 0, a zero date and empty texts into the header.
    kopf(erwartet, 0);
    team(erwartet, std::string(79, 'x') + "\xE4", "", {});
    // Each of the five Greek letters becomes one question mark.
    team(erwartet, "?????", "", { { 3, { { 301, 9.5 } } } });
    erwartet.raw("unentschieden\r\n");
    EXPECT_EQ(readFile(ordner / "neu.lwk"), erwartet.str());
}

TEST_F(WettkampfDatei, DeletedShooterLoadsWithEmptyNamesAndATwiceListedShooterIsKeptOnce)
{
    TMannschaft m;
    m.AddSchuetze(schuetze(anna));
    m.AddSchuetze(schuetze(bernd));
    m.SaveToFile(ordner / "team.crew");
    TSchuetze weg;
    // Removing Bernd from the register after the team was saved leaves only his OID in the file.
    weg.setOID(bernd);
    weg.Delete(daten.SchuetzeCBTable);

    m.LoadFromFile(ordner / "team.crew", &daten.SchuetzeCBTable);
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m.Items(0)->FullName(), "Anna Müller");
    EXPECT_EQ(m.Items(1)->OID(), bernd);
    EXPECT_TRUE(m.Items(1)->IsEmpty());

    Bytes b;
    kopf(b, TLigawettkampf::Laeuft);
    // Anna appears twice; only her first entry, with one result of 90, may survive.
    team(b, "", "", { { anna, { { 1, 90 } } }, { bernd, {} }, { anna, { { 2, 80 } } } });
    team(b, "", "", {});
    writeFile(ordner / "doppelt.lwk", b.str());
    TLigawettkampf w(ordner.path());
    w.LoadFromFile(ordner / "doppelt.lwk", &daten.SchuetzeCBTable);
    ASSERT_EQ(w.Mannschaft1.Count(), 2);
    EXPECT_EQ(w.Mannschaft1.Items(0)->Ergebnisse().Summe(), 90); // the first entry wins
    EXPECT_EQ(w.Mannschaft1.Items(1)->OID(), bernd);
}

TEST_F(WettkampfDatei, TruncatedFilesAreRefusedAtEveryLengthLeavingFileAndMatchAlone)
{
    TLigawettkampf w(ordner.path());
    writeFile(ordner / "vorher.lwk", laufenderWettkampf().str());
    w.LoadFromFile(ordner / "vorher.lwk", &daten.SchuetzeCBTable);
    // Reading the flag here clears it, so the check below shows that a refused load never sets it
    // again.
    w.Geladen();
    // A snapshot of the whole match, compared after each refused load to prove nothing was
    // changed.
    const std::string vorher = abbild(w);

    // Everything up to the protocol is needed; the protocol may end anywhere.
    const std::string ganz = laufenderWettkampf().str();
    // Every prefix shorter than this must be refused; from this length up to the whole file every
    // prefix loads.
    const std::size_t protokoll = laufenderWettkampf(false).size();
    const auto datei = ordner / "kurz.lwk";
    for (std::size_t n = 0; n < protokoll; ++n) {
        const std::string kurz = ganz.substr(0, n);
        writeFile(datei, kurz);
        try {
            w.LoadFromFile(datei, &daten.SchuetzeCBTable);
            ADD_FAILURE() << "accepted " << n << " bytes";
        } catch (const EWettkampf& e) {
            // The message must name the damaged file.
            EXPECT_NE(std::string(e.what()).find(datei.string() + " ist beschädigt"), std::string::npos) << e.what();
        }
        // A refused load leaves the file on disk untouched.
        ASSERT_EQ(readFile(datei), kurz) << n;
        ASSERT_EQ(abbild(w), vorher) << n;
        ASSERT_FALSE(w.Geladen()) << n;
    }
    for (std::size_t n = protokoll; n <= ganz.size(); ++n) {
        writeFile(datei, ganz.substr(0, n));
        EXPECT_NO_THROW(w.LoadFromFile(datei, &daten.SchuetzeCBTable)) << n;
    }

    Bytes crew;
    team(crew, "A", "B", { { anna, { { 1, 9.5 }, { 2, 8 } } }, { bernd, {} } });
    TMannschaft m;
    m.Name = "bleibt";
    m.AddSchuetze(schuetze(5, { 1 }));
    // Every prefix of the team file, the empty one included, is refused, and the team keeps its
    // name, its one shooter and that shooter's one result.
    for (std::size_t n = 0; n < crew.size(); ++n) {
        writeFile(ordner / "kurz.crew", crew.str().substr(0, n));
        EXPECT_THROW(m.LoadFromFile(ordner / "kurz.crew", &daten.SchuetzeCBTable), EWettkampf) << n;
        ASSERT_EQ(m.Name, "bleibt");
        ASSERT_EQ(m.Count(), 1);
        ASSERT_EQ(m.Items(0)->Ergebnisse().Count(), 1);
    }
}

TEST_F(WettkampfDatei, DamagedCountsAndLengthsAreRefusedWithAMessageNamingTheFile)
{
    struct Fall {
        const char* was;
        std::string bytes;
        const char* grund;
    };
    // Runs a builder on fresh `Bytes` and returns the finished bytes, so each case reads as one
    // expression.
    const auto datei = [](auto bauen) {
        Bytes b;
        bauen(b);
        return b.str();
    };
    const Fall faelle[] = {
        { "eight shooters", datei([&](Bytes& b) {
             kopf(b, 10);
             // Eight shooters, one more than the seven a team may hold.
             team(b, "", "", std::vector<DateiSchuetze>(8, DateiSchuetze { 1, {} }));
             team(b, "", "", {});
         }),
            "8 Schützen (höchstens 7)" },
        { "text length 81", datei([](Bytes& b) { b.i32(2).byte(81).raw(std::string(80, 'x')); }), "81 Zeichen" },
        { "negative shooter count", datei([](Bytes& b) {
             kopf(b, 10);
             b.text("").text("").i32(-1);
         }),
            "negativ" },
        { "negative result count", datei([](Bytes& b) {
             kopf(b, 10);
             b.text("").text("").i32(1).i32(4).i32(-3);
         }),
            "negativ" },
        { "results beyond the end", datei([](Bytes& b) {
             kopf(b, 10);
             // A result count of 0x7FFFFFFF with a single result present: the count is more than
             // the remaining bytes could hold.
             b.text("").text("").i32(1).i32(4).i32(0x7FFFFFFF).i32(1).f64(9);
         }),
            "endet vor den Ergebnissen" },
        { "shooters beyond the end", datei([](Bytes& b) {
             kopf(b, 10);
             // Seven shooters announced, but the file ends inside the first.
             b.text("").text("").i32(7).i32(4).i32(0);
         }),
            "endet vor den Schützen" },
        { "negative cards per series", datei([](Bytes& b) { kopf(b, 10, "", "", 0, -2); }), "negativ" },
    };
    TLigawettkampf w(ordner.path());
    w.Mannschaft1.AddSchuetze(schuetze(1, { 50 }));
    const std::string vorher = abbild(w);
    for (const auto& f : faelle) {
        const auto pfad = ordner / "kaputt.lwk";
        writeFile(pfad, f.bytes);
        try {
            w.LoadFromFile(pfad, &daten.SchuetzeCBTable);
            ADD_FAILURE() << f.was << " accepted";
        } catch (const EWettkampf& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("Die Wettkampfdatei " + pfad.string() + " ist beschädigt"), std::string::npos) << text;
            EXPECT_NE(text.find(f.grund), std::string::npos) << f.was << ": " << text;
        }
        EXPECT_EQ(readFile(pfad), f.bytes) << f.was;
        EXPECT_EQ(abbild(w), vorher) << f.was;
    }
    // A file that does not exist is refused with the same exception type.
    EXPECT_THROW(w.LoadFromFile(ordner / "fehlt.lwk", nullptr), EWettkampf);
}

// Sets every byte in turn to four values, reloads, and then runs the evaluations; a load may fail
// only with `EWettkampf`, and a match that loads must keep at most seven shooters a team and
// survive all the calls on it.
TEST_F(WettkampfDatei, AnyChangedByteEitherLoadsOrIsRefused)
{
    const std::string ganz = laufenderWettkampf().str();
    const auto pfad = ordner / "geaendert.lwk";
    TLigawettkampf w(ordner.path());
    std::uint32_t zufall = 12345;
    for (std::size_t i = 0; i < ganz.size(); ++i) {
        for (unsigned char wert : { 0x00, 0x51, 0x80, 0xFF }) {
            std::string datei = ganz;
            datei[i] = static_cast<char>(wert);
            if (i % 7 == 0) { // and now and then a second byte elsewhere
                // A fixed seed makes this linear congruential sequence the same on every run; the
                // middle bits pick the position and the top byte the value.
                zufall = zufall * 1103515245u + 12345u;
                datei[(zufall >> 8) % datei.size()] = static_cast<char>(zufall >> 24);
            }
            writeFile(pfad, datei);
            try {
                w.LoadFromFile(pfad, &daten.SchuetzeCBTable);
                // The damaged file loaded, so the team limits of the format must still hold.
                ASSERT_LE(w.Mannschaft1.Count(), 7);
                ASSERT_LE(w.Mannschaft2.Count(), 7);
                w.Zwischenstand();
                w.StechenNachLaden();
                w.StechenErmitteln(5, RingGanze);
                for (int p = 1; p <= 7; ++p)
                    w.PaarEntschieden(p, RingZehntel);
            } catch (const EWettkampf&) {
            }
        }
    }
}

TEST_F(WettkampfDatei, AShorterMatchReplacesALongerFileWhole)
{
    // Seven shooters with eight results each plus fifty protocol lines make a file much longer
    // than the empty one written next.
    TLigawettkampf w(ordner.path());
    for (int i = 0; i < 7; ++i)
        w.Mannschaft1.AddSchuetze(schuetze(i + 1, std::vector<double>(8, 95.5)));
    for (int i = 0; i < 50; ++i)
        w.AddProtokoll("Wettkampf läuft ... ");
    w.SaveToFile(ordner / "liga.lwk");

    // Emptying teams and protocol leaves just a state-0 header and two empty teams, so any bytes
    // left over from the longer file would show.
    w.Clear();
    w.Protokoll.clear();
    w.SaveToFile(ordner / "liga.lwk");
    Bytes leer;
    kopf(leer, 0);
    team(leer, "", "", {});
    team(leer, "", "", {});
    EXPECT_EQ(readFile(ordner / "liga.lwk"), leer.str());
    // and no temporary file stays beside it
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner.path()))
        EXPECT_FALSE(eintrag.path().filename().string().starts_with("liga.lwk.")) << eintrag.path();
}

TEST_F(WettkampfDatei, AProcessKilledWhileSavingLeavesALoadableCurrentFile)
{
    const auto programm = ordner / "programm";
    // The child is killed after 1, 5, 40 and 120 acknowledged saves, each at a different point in
    // its save loop.
    for (int gespeichert : { 1, 5, 40, 120 }) {
        int rohr[2];
        ASSERT_EQ(::pipe(rohr), 0);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            ::close(rohr[0]);
            TLigawettkampf w(programm);
            w.Mannschaft1.AddSchuetze(schuetze(1));
            w.Mannschaft2.AddSchuetze(schuetze(2));
            for (int i = 0; i < 60; ++i)
                w.AddProtokoll("Zeile " + std::to_string(i));
            for (int i = 0;; ++i) {
                // Each pass books one shoot-off value, alternating the first argument between 1
                // and 2, and only then sends a byte, so every byte read stands for a finished
                // save.
                w.StechenEintragen(1 + i % 2, 1, i);
                const char zeichen = 'x';
                if (::write(rohr[1], &zeichen, 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(rohr[1]);
        char zeichen;
        for (int i = 0; i < gespeichert; ++i)
            ASSERT_EQ(::read(rohr[0], &zeichen, 1), 1);
        ::kill(kind, SIGKILL);
        int status = 0;
        ::waitpid(kind, &status, 0);
        ::close(rohr[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        TLigawettkampf w(programm);
        // A kill inside a save leaves its temporary file; the next start clears it away.
        w.ResteEntfernen();
        for (const auto& eintrag : std::filesystem::directory_iterator(programm / "Daten"))
            EXPECT_EQ(eintrag.path().filename(), "current.lwk");
        ASSERT_TRUE(w.AktuelleDateiExistiert());
        ASSERT_NO_THROW(w.LoadFromFile(w.AktuelleDatei(), nullptr)) << gespeichert;
        // Results from both teams are added because the child alternated between them.
        const int ergebnisse = w.Mannschaft1.Items(0)->Ergebnisse().Count() + w.Mannschaft2.Items(0)->Ergebnisse().Count();
        // At least one result per acknowledged save; a save finished after the last byte may add
        // more.
        EXPECT_GE(ergebnisse, gespeichert);
        // All 60 protocol lines were written before the first save and must be in every saved
        // version.
        EXPECT_EQ(w.Protokoll.size(), 60u);
        // Removing the current file makes the next round start from an empty program folder.
        w.DeleteCurrent();
    }
}
