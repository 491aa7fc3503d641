// What hostile files and hard stops do to the match: a protocol of nothing but line breaks, a
// second program writing the current file, and a save killed half-way.

#include "WettkampfDatei.h"
#include "WettkampfTestHilfen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace riq;
using namespace riq::test;

namespace {

namespace fs = std::filesystem;

// An empty match head and two empty teams, then the protocol bytes.
std::string wettkampfMitProtokoll(const std::string& protokoll)
{
    Bytes b;
    kopf(b, TLigawettkampf::Laeuft);
    team(b, "", "", {});
    team(b, "", "", {});
    b.raw(protokoll);
    return b.str();
}

} // namespace

TEST(WettkampfProtokoll, AFloodOfLineBreaksKeepsOnlyTheNewestLinesAndTheFileStillLoads)
{
    TempDir ordner;
    const std::size_t max = TLigawettkampf::MaxProtokollZeilen;
    struct Fall {
        const char* name;
        std::string protokoll;
        std::vector<std::string> letzte; // the newest lines, in order
        std::size_t zeilen;
    };
    // Two megabytes of "\r\n" stand for the 16 MB file: the cap shows the same way.
    const std::string flut(2u << 20, '\n');
    const std::string crlf = [] {
        std::string s;
        for (int i = 0; i < (1 << 20); ++i)
            s += "\r\n";
        return s;
    }();
    std::string vieleZeilen;
    for (std::size_t i = 0; i < max + 10; ++i)
        vieleZeilen += "Zeile " + std::to_string(i) + "\r\n";
    const std::vector<Fall> faelle {
        { "nur LF", flut + "Wettkampf l\xE4uft ... \r\n", { "", "Wettkampf läuft ... " }, max },
        { "nur CR LF", "Anfang\r\n" + crlf + "Ergebnis :372", { "", "Ergebnis :372" }, max },
        { "echte Zeilen", vieleZeilen, { "Zeile " + std::to_string(max + 8), "Zeile " + std::to_string(max + 9) }, max },
        { "eine riesige Zeile", std::string(3u << 20, 'x') + "\r\nEnde\r\n",
            { std::string(TLigawettkampf::MaxProtokollZeichen, 'x'), "Ende" }, 2 },
        { "wenige Zeilen", "a\r\n\r\nb\rc\nd", { "c", "d" }, 5 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        writeFile(ordner / "liga.lwk", wettkampfMitProtokoll(f.protokoll));
        TLigawettkampf w(ordner.path());
        ASSERT_NO_THROW(w.LoadFromFile(ordner / "liga.lwk", nullptr));
        EXPECT_EQ(w.Zustand(), TLigawettkampf::Laeuft);
        ASSERT_EQ(w.Protokoll.size(), f.zeilen);
        EXPECT_EQ(std::vector<std::string>(w.Protokoll.end() - 2, w.Protokoll.end()), f.letzte);
    }

    // A running match keeps the newest lines too.
    TLigawettkampf w(ordner.path());
    for (std::size_t i = 0; i < max + 3; ++i)
        w.AddProtokoll("Ergebnis :" + std::to_string(i));
    ASSERT_EQ(w.Protokoll.size(), max);
    EXPECT_EQ(w.Protokoll.front(), "Ergebnis :3");
    EXPECT_EQ(w.Protokoll.back(), "Ergebnis :" + std::to_string(max + 2));
}

namespace {

// A child process that runs a match in the program folder: one pair, started, saved. It books
// a shoot-off value for each byte it reads from `befehle` and answers with one byte on
// `antworten`, the first once the match runs; it ends when `befehle` is closed.
pid_t laufenderWettkampf(const fs::path& programm, int& befehle, int& antworten)
{
    int hin[2], zurueck[2];
    if (::pipe(hin) != 0 || ::pipe(zurueck) != 0)
        return -1;
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(hin[1]);
        ::close(zurueck[0]);
        TLigawettkampf w(programm);
        w.Mannschaft1.AddSchuetze(schuetze(1));
        w.Mannschaft2.AddSchuetze(schuetze(2));
        w.SetZustand(TLigawettkampf::Laeuft);
        char zeichen = 'x';
        if (::write(zurueck[1], &zeichen, 1) != 1)
            ::_exit(1);
        while (::read(hin[0], &zeichen, 1) == 1) {
            w.StechenEintragen(1, 1, 10);
            if (::write(zurueck[1], &zeichen, 1) != 1)
                ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(hin[0]);
    ::close(zurueck[1]);
    befehle = hin[1];
    antworten = zurueck[0];
    return kind;
}

} // namespace

TEST(WettkampfSperre, ASecondProgramNeitherReplacesNorDeletesTheRunningMatchsFile)
{
    TempDir ordner;
    int befehle = -1, antworten = -1;
    const pid_t kind = laufenderWettkampf(ordner.path(), befehle, antworten);
    ASSERT_GT(kind, 0);
    char zeichen;
    ASSERT_EQ(::read(antworten, &zeichen, 1), 1);

    // A second program on the same folder: its own line-up must not land in the running
    // match's file, nor may it delete that file.
    TLigawettkampf zweiter(ordner.path());
    const fs::path aktuell = zweiter.AktuelleDatei();
    const std::string laufend = readFile(aktuell);
    EXPECT_EQ(zweiter.AktuelleDateiSperren(), wettkampfdatei::SperrStand::Belegt);
    zweiter.Mannschaft1.AddSchuetze(schuetze(9));
    EXPECT_THROW(zweiter.SaveCurrent(), EWettkampf);
    EXPECT_THROW(zweiter.SetZustand(TLigawettkampf::Aufstellung), EWettkampf);
    EXPECT_THROW(zweiter.SaveToFile(ordner / "Daten" / "current"), EWettkampf) << "the name without extension";
    zweiter.DeleteCurrent();
    EXPECT_EQ(readFile(aktuell), laufend);
    // nothing of the refused saves is left beside it
    for (const auto& eintrag : fs::directory_iterator(aktuell.parent_path()))
        EXPECT_EQ(eintrag.path(), aktuell);

    // The running match goes on saving, and holds the new file as it held the old.
    ASSERT_EQ(::write(befehle, "b", 1), 1);
    ASSERT_EQ(::read(antworten, &zeichen, 1), 1);
    EXPECT_NE(readFile(aktuell), laufend);
    EXPECT_EQ(zweiter.AktuelleDateiSperren(), wettkampfdatei::SperrStand::Belegt);

    // Once that program has ended the file is free to be taken up.
    ::close(befehle);
    int status = 0;
    ::waitpid(kind, &status, 0);
    ::close(antworten);
    EXPECT_EQ(zweiter.AktuelleDateiSperren(), wettkampfdatei::SperrStand::Genommen);
    ASSERT_NO_THROW(zweiter.LoadFromFile(aktuell, nullptr));
    EXPECT_EQ(zweiter.Mannschaft1.Items(0)->Ergebnisse().Count(), 1);
    EXPECT_NO_THROW(zweiter.SaveCurrent());
}

TEST(WettkampfSperre, AMatchSavedElsewhereIsNotKeptLocked)
{
    TempDir ordner;
    TLigawettkampf w(ordner.path());
    w.Mannschaft1.AddSchuetze(schuetze(1));
    w.SaveToFile(ordner / "abend.lwk");
    wettkampfdatei::Sperre andere;
    EXPECT_EQ(wettkampfdatei::Sperren(ordner / "abend.lwk", andere), wettkampfdatei::SperrStand::Genommen);
    // while the current file stays with the match until it is deleted
    w.SaveCurrent();
    EXPECT_EQ(wettkampfdatei::Sperren(w.AktuelleDatei(), andere), wettkampfdatei::SperrStand::Belegt);
    w.DeleteCurrent();
    EXPECT_FALSE(w.AktuelleDateiExistiert());
}

TEST(WettkampfReste, ASaveKilledBeforeTheRenameLeavesATemporaryFileWhichTheNextStartRemoves)
{
    TempDir ordner;
    const fs::path daten = ordner / "Daten";
    TLigawettkampf vorher(ordner.path());
    vorher.Mannschaft1.AddSchuetze(schuetze(1));
    vorher.SaveCurrent();
    const std::string gespeichert = readFile(vorher.AktuelleDatei());
    vorher.DeleteCurrent();
    writeFile(daten / "current.lwk", gespeichert);

    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        TLigawettkampf w(ordner.path());
        w.Mannschaft1.AddSchuetze(schuetze(1));
        w.Mannschaft2.AddSchuetze(schuetze(2));
        wettkampfdatei::SetVorDemUmbenennen([] { ::kill(::getpid(), SIGKILL); });
        w.SaveCurrent();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const fs::path rest = daten / ("current.lwk.~" + std::to_string(kind));
    ASSERT_TRUE(fs::exists(rest));

    // Beside it: a save still being written by a live program, and files that are not ours.
    const fs::path lebt = daten / "current.lwk.~1";
    writeFile(lebt, "halb");
    const int schreiber = ::open(lebt.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(schreiber, LOCK_EX), 0);
    writeFile(daten / "current.lwk.~alt", "x");
    writeFile(daten / "anderes.lwk.~5", "x");
    ASSERT_EQ(::mkfifo((daten / "current.lwk.~6").c_str(), 0600), 0);

    TLigawettkampf neu(ordner.path());
    EXPECT_EQ(neu.ResteEntfernen(), std::vector<fs::path> { rest });
    EXPECT_FALSE(fs::exists(rest));
    for (const char* bleibt : { "current.lwk.~1", "current.lwk.~alt", "anderes.lwk.~5", "current.lwk.~6" })
        EXPECT_TRUE(fs::exists(fs::symlink_status(daten / bleibt))) << bleibt;
    EXPECT_EQ(readFile(daten / "current.lwk"), gespeichert);
    ::close(schreiber);
    // Its writer gone, the last one goes too.
    EXPECT_EQ(neu.ResteEntfernen(), std::vector<fs::path> { lebt });
}
