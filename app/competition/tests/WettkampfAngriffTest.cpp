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
