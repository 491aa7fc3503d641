// The command record, the import-folder rule and the receiver "RIQ Remote Ctrl" on a real
// local socket in a private runtime folder, with the sender and riqcli as the clients.

#include "FernTestHilfe.h"

#include "SendeFernbefehl.h"
#include "TFernbefehl.h"
#include "TImportDatei.h"
#include "TRIQInfo.h"
#include "TRIQRemoteCtrl.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace riq;
using riq::test::FernTest;
using riq::test::TFensterAttrappe;
using riq::test::warteBis;
namespace fs = std::filesystem;

namespace {

void datei(const fs::path& pfad)
{
    std::ofstream(pfad) << "BM";
}

// SendeFernbefehl on a thread of its own while the receiver's event loop runs here; the
// error text, empty when delivered.
std::string senden(const TFernbefehl& befehl)
{
    // The sender blocks until the receiver answers. The receiver is served by this thread's event
    // loop, which warteBis pumps below, so calling SendeFernbefehl here directly would block the
    // only thread that could answer it.
    auto ergebnis = std::async(std::launch::async, [befehl] {
        try {
            SendeFernbefehl(befehl, 0);
            return std::string();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    });
    // Polls the future with a zero timeout and lets events run in between. The receiver makes
    // progress only while warteBis runs, and a stuck exchange fails after 30 seconds.
    EXPECT_TRUE(warteBis([&] { return ergebnis.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return ergebnis.get();
}

// Raw bytes to the receiver, the connection then closed for writing or not; returns what came
// back until the receiver closed.
std::string roh(const std::string& bytes, bool danachSchliessen = false)
{
    // Goes around SendeFernbefehl and its framing, so that headers and blocks the sender would
    // never build can reach the receiver.
    const fs::path socket = FernsteuerungsSocket(false);
    auto ergebnis = std::async(std::launch::async, [socket, bytes, danachSchliessen] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adr {};
        adr.sun_family = AF_UNIX;
        std::strcpy(adr.sun_path, socket.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&adr), sizeof adr) != 0) {
            ::close(fd);
            return std::string("keine Verbindung");
        }
        std::size_t geschrieben = 0;
        while (geschrieben < bytes.size()) {
            // MSG_NOSIGNAL makes a write to a connection the receiver already closed return an
            // error instead of raising SIGPIPE, which would end the test process. The loop then
            // stops writing and goes on to read the refusal, as in the 1 MB case.
            const ssize_t n = ::send(fd, bytes.data() + geschrieben, bytes.size() - geschrieben, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            geschrieben += static_cast<std::size_t>(n);
        }
        std::string antwort;
        // Reads until recv returns 0, i.e. until the receiver closes, so the result is everything
        // it sent on this connection. With danachSchliessen nothing is read and the socket is
        // closed right after writing, as a sender that leaves mid-block.
        if (!danachSchliessen) {
            char puffer[256];
            ssize_t n;
            while ((n = ::recv(fd, puffer, sizeof puffer, 0)) > 0)
                antwort.append(puffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return antwort;
    });
    EXPECT_TRUE(warteBis([&] { return ergebnis.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return ergebnis.get();
}

// Builds the four-byte length header, least significant byte first. For example, 257 = 0x101 gives
// the bytes 01 01 00 00.
std::string kopf(std::uint32_t groesse)
{
    std::string k(4, '\0');
    for (int i = 0; i < 4; ++i)
        k[i] = static_cast<char>(groesse >> (8 * i));
    return k;
}

// The record's raw bytes exactly as they lie in memory: the code byte, then Text, whose first byte
// is the length and the rest up to 255 characters. That makes 257 bytes, the size the well-formed
// frame kopf(257) + gut announces.
std::string block(std::uint8_t befehl, const std::string& text)
{
    const TFernbefehl record = FernbefehlBauen(befehl, text);
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

} // namespace

TEST(Fernbefehl, RecordKeepsItsLayoutAndCutsTheTextTo255Characters)
{
    // Code 20 sits in byte 0, and the length 11 in byte 1. The text starts at byte 2, so "ü", the
    // seventh character, is byte 2 + 6.
    const TFernbefehl record = FernbefehlBauen(FernbefehlScannen, "scan Müller");
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    EXPECT_EQ(bytes[0], 20);
    EXPECT_EQ(bytes[1], 11); // "ü" is one Windows-1252 byte
    EXPECT_EQ(bytes[2 + 6], 0xFC);
    EXPECT_EQ(FernbefehlText(record), "scan Müller");

    // 300 characters are cut to the most a one-byte length can count. Both the length byte and the
    // text read back are 255.
    const std::string lang(300, 'x');
    const TFernbefehl gekuerzt = FernbefehlBauen(FernbefehlBilddatei, lang);
    EXPECT_EQ(gekuerzt.Text[0], 255);
    EXPECT_EQ(FernbefehlText(gekuerzt), std::string(255, 'x'));

    // A block of all 0xFF is still accepted; only its size is checked here, not the code byte. The
    // length byte 255 bounds the read, and each 0xFF byte becomes two UTF-8 bytes, giving 510.
    std::vector<std::byte> roh(sizeof(TFernbefehl), std::byte { 0xFF });
    const auto gelesen = FernbefehlAusBlock(roh);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(FernbefehlText(*gelesen).size(), 255 * 2u); // 255 × "ÿ", never past the record
    // Every size other than the record's own is rejected, including one byte too few or too many.
    for (std::size_t groesse : { 0u, 1u, 256u, 258u, 1024u })
        EXPECT_FALSE(FernbefehlAusBlock(std::vector<std::byte>(groesse))) << groesse;
}

TEST_F(FernTest, OnlyRegularFilesReachedWithoutLinksInsideTheImportFolderAreOpened)
{
    const fs::path import = importordner();
    const fs::path draussen = programm.path() / "draussen.bmp";
    std::ofstream(import / "karte.bmp") << "BM karte";
    datei(draussen);
    fs::create_directory(import / "unter");
    std::ofstream(import / "unter" / "karte.bmp") << "BM unter";
    fs::create_symlink(draussen, import / "link_raus.bmp");
    fs::create_symlink(import / "karte.bmp", import / "link_rein.bmp");
    fs::create_directory_symlink(programm.path(), import / "ordner_raus");
    fs::create_directory_symlink(import / "unter", import / "ordner_rein");
    // A named pipe in the import folder. Opening it like a file would wait for a writer, so the
    // loop below would hang here if TImportDatei did not refuse it by its type first.
    ASSERT_EQ(::mkfifo((import / "fifo.bmp").c_str(), 0600), 0);

    const std::string raus = "liegt nicht im Importordner";
    struct Fall {
        fs::path pfad;
        std::string fehler; // a part of the refusal; empty: opened, with that content
        std::string inhalt = {};
    };
    // ".." through a real subfolder stays inside and is accepted. ".." through a missing folder, a
    // relative path, the empty path and the import folder itself are all refused as outside. Any
    // link, even one pointing back inside, is refused.
    const Fall faelle[] = {
        { import / "karte.bmp", "", "BM karte" },
        { import / "unter" / "karte.bmp", "", "BM unter" },
        { import / "unter" / ".." / "karte.bmp", "", "BM karte" },
        { import / "fehlt.bmp", "Bilddatei nicht gefunden: " + (import / "fehlt.bmp").string() },
        { import / "fehlt" / "karte.bmp", "Bilddatei nicht gefunden" },
        // No link below the folder is followed, wherever it leads.
        { import / "link_rein.bmp", raus },
        { import / "link_raus.bmp", raus },
        { import / "ordner_raus" / "draussen.bmp", raus },
        { import / "ordner_rein" / "karte.bmp", raus },
        { draussen, raus },
        { import / ".." / "draussen.bmp", raus },
        { import / "fehlt" / ".." / ".." / "draussen.bmp", raus },
        { import, raus },
        { "RIQImport/karte.bmp", raus },
        { "", raus },
        // A folder and a pipe are no pictures; the pipe does not keep the receiver waiting.
        { import / "unter", "ist keine Bilddatei" },
        { import / "fifo.bmp", "ist keine Bilddatei" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.pfad);
        try {
            // Arguments: the path as sent, the import folder, and the folder that receives the
            // working copy (here the private runtime folder).
            TImportDatei geoeffnet(fall.pfad, import, laufzeit.path());
            // Opening succeeded, so the case must be one expected to open. Otherwise the test
            // stops here, naming the path via SCOPED_TRACE.
            ASSERT_EQ(fall.fehler, "");
            std::ifstream kopie(geoeffnet.Arbeitskopie());
            const std::string inhalt((std::istreambuf_iterator<char>(kopie)), std::istreambuf_iterator<char>());
            EXPECT_EQ(inhalt, fall.inhalt);
            EXPECT_EQ(geoeffnet.Arbeitskopie().filename(), fall.pfad.filename());
            // The working copy lies in a subfolder of its own that grants nothing to the group. It
            // keeps the sent file name, as checked just above.
            EXPECT_EQ(fs::status(geoeffnet.Arbeitskopie().parent_path()).permissions() & fs::perms::group_all,
                fs::perms::none);
        } catch (const std::runtime_error& e) {
            EXPECT_NE(fall.fehler, "") << e.what();
            EXPECT_NE(std::string(e.what()).find(fall.fehler), std::string::npos) << e.what();
        }
    }
    // The working copies went with their objects; nothing of the import folder was deleted.
    for (const auto& eintrag : fs::directory_iterator(laufzeit.path()))
        ADD_FAILURE() << "übrig: " << eintrag.path();
    EXPECT_TRUE(fs::exists(draussen));
    EXPECT_TRUE(fs::exists(import / "karte.bmp"));
}

TEST_F(FernTest, OnlyTheFileOpenedIsDeletedWhenItsFolderIsSwappedForALink)
{
    // The sender swaps a folder of the import folder for a link to elsewhere while the
    // evaluation runs, where a file of the same name waits.
    const fs::path import = importordner();
    const fs::path woanders = programm.path() / "woanders";
    fs::create_directories(import / "eingang");
    fs::create_directories(woanders);
    const fs::path karte = import / "eingang" / "karte.bmp";
    datei(karte);
    datei(woanders / "karte.bmp");

    TFensterAttrappe fenster(import);
    // Runs while "neue Scheibe" is under way, after the receiver opened karte.bmp. The folder is
    // renamed away and its name now leads through a link to woanders, where a file of the same
    // name lies.
    fenster.beimAuswerten = [&] {
        fs::rename(import / "eingang", import / "alt");
        fs::create_directory_symlink(woanders, import / "eingang");
        return TFernLauf { true, {} };
    };
    TRIQRemoteCtrl empfaenger(fenster);
    ASSERT_TRUE(empfaenger.Starten());
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlBilddatei, karte.string())), "");
    ASSERT_EQ(fenster.auswertungen.size(), 1u);
    EXPECT_TRUE(fenster.dateiDa[0]);
    EXPECT_TRUE(fs::exists(woanders / "karte.bmp"));
    // Deletion removed the file that was opened and evaluated, now reached as alt/karte.bmp. It
    // did not touch the file the old path leads to afterwards.
    EXPECT_FALSE(fs::exists(import / "alt" / "karte.bmp")); // the file evaluated

    // Replaced by another file in its own folder: that one stays too.
    const fs::path zweite = import / "alt" / "zweite.bmp";
    datei(zweite);
    // The second case replaces the evaluated name by another file through a rename. The receiver
    // must then leave the new file in place.
    fenster.beimAuswerten = [&] {
        std::ofstream(import / "alt" / "neu.tmp") << "neu";
        fs::rename(import / "alt" / "neu.tmp", zweite);
        return TFernLauf { true, {} };
    };
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlBilddatei, zweite.string())), "");
    EXPECT_TRUE(fs::exists(zweite));
}

TEST_F(FernTest, InfoSettingsCreateTheImportFolder)
{
    const fs::path eigener = programm.path() / "eingang" / "bilder";
    // The section names differ in case from "[RIQImport]" and "[debug]" and are still read. The
    // path has two missing levels, and both are created.
    std::ofstream(programm.path() / "RIQ.ini") << "[riqimport]\nPfad=" << eigener.string()
                                               << "\n[DEBUG]\nactiv=1\n[TCP-Ctrl]\nNetzwerk=1\nLeerlauf=3\n";
    const TRIQInfo info;
    EXPECT_EQ(info.ImportPfad(), eigener);
    EXPECT_TRUE(fs::is_directory(eigener));
    EXPECT_TRUE(info.DebugAktiv());
    EXPECT_TRUE(info.TcpNetzwerk());
    EXPECT_EQ(info.TcpLeerlauf(), std::chrono::minutes(3));
    // The default ofstream mode truncates, so this file holds only the TCP section. Leerlauf=0
    // yields a zero duration.
    std::ofstream(programm.path() / "RIQ.ini") << "[TCP-Ctrl]\nLeerlauf=0\n";
    EXPECT_EQ(TRIQInfo().TcpLeerlauf(), std::chrono::milliseconds(0)); // never

    fs::remove(programm.path() / "RIQ.ini");
    // Without RIQ.ini: "RIQImport" beside the program, debug and network off, and an idle time of
    // 10 minutes.
    const TRIQInfo vorgabe;
    EXPECT_EQ(vorgabe.ImportPfad(), programm.path() / "RIQImport");
    EXPECT_FALSE(vorgabe.DebugAktiv());
    EXPECT_FALSE(vorgabe.TcpNetzwerk());
    EXPECT_EQ(vorgabe.TcpLeerlauf(), std::chrono::minutes(10));
}

TEST_F(FernTest, PictureInsideTheImportFolderIsEvaluatedAndDeleted)
{
    TFensterAttrappe fenster(importordner());
    TRIQRemoteCtrl empfaenger(fenster);
    ASSERT_TRUE(empfaenger.Starten());
    // The receiver's socket file is named "RIQ Remote Ctrl" and lies in the runtime folder. Others
    // get no permission on it.
    EXPECT_EQ(fs::status(laufzeit.path() / "RIQ Remote Ctrl").permissions() & fs::perms::others_all, fs::perms::none);

    const fs::path karte = importordner() / "karte 1.bmp";
    datei(karte);
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlBilddatei, karte.string())), "");
    // The evaluation read a copy in a private folder, gone afterwards with the file itself.
    ASSERT_EQ(fenster.auswertungen.size(), 1u);
    const fs::path kopie = fenster.auswertungen[0];
    EXPECT_EQ(kopie.filename(), "karte 1.bmp");
    EXPECT_EQ(kopie.parent_path().parent_path(), laufzeit.path());
    EXPECT_FALSE(fs::exists(kopie.parent_path()));
    EXPECT_TRUE(fenster.dateiDa[0]);
    // During the evaluation the input source was 0. Afterwards it is back at 1, and the given
    // picture is cleared again.
    EXPECT_EQ(fenster.quelleBeimAuswerten[0], 0); // "Bilddatei"
    EXPECT_FALSE(fs::exists(karte));
    EXPECT_EQ(fenster.quelle, 1);
    EXPECT_EQ(fenster.vorgabe, "");
    // The notice showed the sent path (not the copy) and was hidden after the run succeeded.
    EXPECT_EQ(fenster.hinweise, std::vector<std::string> { karte.string() });
    EXPECT_FALSE(fenster.hinweisSichtbar);
    EXPECT_EQ(FernbefehlText(empfaenger.LetzterBefehl()), karte.string());

    // Code 20 runs "neue Scheibe" with the settings as they are.
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlScannen, "scan eins")), "");
    ASSERT_EQ(fenster.auswertungen.size(), 2u);
    EXPECT_EQ(fenster.auswertungen[1], "");
    EXPECT_EQ(fenster.quelleBeimAuswerten[1], 1);
    // Any other code does nothing.
    EXPECT_EQ(senden(FernbefehlBauen(99, "")), "");
    EXPECT_EQ(fenster.auswertungen.size(), 2u);
}

TEST_F(FernTest, PathsOutsideTheImportFolderAreRefusedAndNothingIsDeleted)
{
    TFensterAttrappe fenster(importordner());
    TRIQRemoteCtrl empfaenger(fenster);
    ASSERT_TRUE(empfaenger.Starten());
    const fs::path draussen = programm.path() / "wichtig.bmp";
    datei(draussen);
    fs::create_symlink(draussen, importordner() / "link.bmp");

    for (const fs::path& pfad : { draussen, importordner() / ".." / "wichtig.bmp", importordner() / "link.bmp" }) {
        const std::string fehler = senden(FernbefehlBauen(FernbefehlBilddatei, pfad.string()));
        EXPECT_NE(fehler.find("nicht im Importordner"), std::string::npos) << pfad << ": " << fehler;
        ASSERT_FALSE(fenster.abweisungen.empty());
        // The sender's error text and the text shown to the operator through AbweisungZeigen are
        // the same string.
        EXPECT_EQ(fenster.abweisungen.back(), fehler);
        EXPECT_TRUE(fenster.hinweisSichtbar); // the reason stays on screen
    }
    EXPECT_TRUE(fenster.auswertungen.empty());
    EXPECT_TRUE(fs::exists(draussen));
    EXPECT_TRUE(fs::is_symlink(importordner() / "link.bmp"));
    EXPECT_EQ(fenster.quelle, 1);
}

TEST_F(FernTest, MalformedBlocksAreRefusedAndTheReceiverGoesOn)
{
    TFensterAttrappe fenster(importordner());
    TRIQRemoteCtrl empfaenger(fenster);
    ASSERT_TRUE(empfaenger.Starten());
    const std::string gut = block(FernbefehlScannen, "scan");

    struct Fall {
        const char* name;
        std::string bytes;
    };
    // All four cases must be refused. The first three announce a size other than 257 or send more
    // than announced. In the fourth, the header reads A7 A7 A7 A7 = 2812782503 bytes.
    const Fall faelle[] = {
        { "256 bytes", kopf(256) + gut.substr(0, 256) },
        { "258 bytes", kopf(258) + gut + "x" },
        { "more than announced", kopf(257) + gut + "zu viel" },
        { "1 MB of binary bytes", std::string(1 << 20, '\xA7') },
    };
    for (const Fall& fall : faelle) {
        const std::string antwort = roh(fall.bytes);
        EXPECT_TRUE(antwort.starts_with("Fernbefehl abgewiesen")) << fall.name << ": " << antwort;
    }
    // Half a block, then the sender goes away.
    roh(kopf(257) + gut.substr(0, 100), true);
    EXPECT_TRUE(fenster.auswertungen.empty());

    // A well-formed frame is answered with a lone newline and leads to exactly one evaluation.
    EXPECT_EQ(roh(kopf(257) + gut), "\n");
    EXPECT_EQ(fenster.auswertungen.size(), 1u);
}

TEST_F(FernTest, CommandsWaitUntilTheWindowIsReady)
{
    TFensterAttrappe fenster(importordner());
    fenster.bereit = false; // the operator's evaluation runs, or a dialog is open
    TRIQRemoteCtrl empfaenger(fenster);
    ASSERT_TRUE(empfaenger.Starten());
    auto ergebnis = std::async(std::launch::async, [] {
        SendeFernbefehl(FernbefehlBauen(FernbefehlScannen, "scan"), 0);
        return true;
    });
    // Wartend counts commands held while the window is not ready. The pumping that follows shows
    // the command stays held: nothing evaluated, no notice, the sender still blocked.
    ASSERT_TRUE(warteBis([&] { return empfaenger.Wartend() == 1; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(fenster.auswertungen.empty());
    EXPECT_TRUE(fenster.hinweise.empty());
    EXPECT_NE(ergebnis.wait_for(std::chrono::seconds(0)), std::future_status::ready);

    // Once the window reports ready, the held command runs while events are pumped, with no new
    // command needed, and the queue empties.
    fenster.bereit = true;
    ASSERT_TRUE(warteBis([&] { return ergebnis.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(ergebnis.get());
    EXPECT_EQ(fenster.auswertungen.size(), 1u);
    EXPECT_EQ(empfaenger.Wartend(), 0u);
}

TEST_F(FernTest, WithoutReceiverTheSenderFindsNoRecipient)
{
    // With no receiver listening, the sender fails with this fixed text.
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlScannen, "")), "No Recipient found!");
    {
        TFensterAttrappe fenster(importordner());
        TRIQRemoteCtrl empfaenger(fenster);
        ASSERT_TRUE(empfaenger.Starten());
        // A second RIQ of the same user leaves the running one its socket.
        TRIQRemoteCtrl zweiter(fenster);
        EXPECT_FALSE(zweiter.Starten());
        EXPECT_EQ(senden(FernbefehlBauen(FernbefehlScannen, "")), "");
    }
    // Once the first receiver is destroyed, nobody listens again, so its socket no longer takes
    // commands.
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlScannen, "")), "No Recipient found!");
}

TEST_F(FernTest, RiqcliDeliversTheCommandOrFindsNoRecipient)
{
    // riqcli runs as a separate process. warteBis keeps this event loop, and with it the
    // in-process receiver, running until the process ends. Exit codes seen here: 0 delivered, 1 no
    // recipient or refused, 2 bad arguments.
    const auto riqcli = [&](const QStringList& argumente) {
        QProcess prozess;
        prozess.start(QString(RIQ_PROGRAM_DIR) + "/riqcli", QStringList { "fernbefehl" } + argumente);
        EXPECT_TRUE(prozess.waitForStarted());
        EXPECT_TRUE(warteBis([&] { return prozess.state() == QProcess::NotRunning; }));
        return std::pair(prozess.exitCode(), prozess.readAllStandardError().toStdString());
    };
    const fs::path karte = importordner() / "karte.bmp";
    datei(karte);

    const auto [ohne, ohneText] = riqcli({ "--datei", QString::fromStdString(karte.string()) });
    EXPECT_EQ(ohne, 1);
    EXPECT_EQ(ohneText, "No Recipient found!\n");
    EXPECT_TRUE(fs::exists(karte));

    TFensterAttrappe fenster(importordner());
    TRIQRemoteCtrl empfaenger(fenster);
    ASSERT_TRUE(empfaenger.Starten());
    const auto [geliefert, geliefertText] = riqcli({ "--datei", QString::fromStdString(karte.string()) });
    EXPECT_EQ(geliefert, 0) << geliefertText;
    ASSERT_EQ(fenster.auswertungen.size(), 1u);
    EXPECT_EQ(fs::path(fenster.auswertungen[0]).filename(), "karte.bmp");
    EXPECT_FALSE(fs::exists(karte));

    // Exit code 0 is checked first, then the test waits separately for the second evaluation to
    // appear.
    const auto [scan, scanText] = riqcli({ "--scannen", "--zeit", "5000" });
    EXPECT_EQ(scan, 0) << scanText;
    EXPECT_TRUE(warteBis([&] { return fenster.auswertungen.size() == 2; }));

    const fs::path draussen = programm.path() / "draussen.bmp";
    datei(draussen);
    const auto [abgewiesen, abgewiesenText] = riqcli({ "--datei", QString::fromStdString(draussen.string()) });
    EXPECT_EQ(abgewiesen, 1);
    EXPECT_NE(abgewiesenText.find("nicht im Importordner"), std::string::npos) << abgewiesenText;
    EXPECT_TRUE(fs::exists(draussen));

    // Rejected argument lists: no arguments at all, --datei together with --scannen, a negative
    // --zeit, and an unknown option.
    for (const QStringList& falsch : { QStringList {}, QStringList { "--datei", "a", "--scannen" },
             QStringList { "--scannen", "--zeit", "-1" }, QStringList { "--los" } })
        EXPECT_EQ(riqcli(falsch).first, 2) << falsch.join(' ').toStdString();
}

TEST_F(FernTest, ScanWithoutScannerIsRefusedWithTheReason)
{
    TFensterAttrappe fenster(importordner());
    fenster.hindernis = "Scannen nicht möglich: kein Scanner";
    TRIQRemoteCtrl empfaenger(fenster);
    ASSERT_TRUE(empfaenger.Starten());
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlScannen, "scan")), "Fernbefehl abgewiesen: Scannen nicht möglich: kein Scanner");
    EXPECT_TRUE(fenster.auswertungen.empty());
    EXPECT_EQ(fenster.abweisungen, std::vector<std::string> { "Fernbefehl abgewiesen: Scannen nicht möglich: kein Scanner" });
    EXPECT_TRUE(fenster.hinweisSichtbar); // the operator sees it too
    // A picture named by the command needs no scanner.
    const fs::path karte = importordner() / "karte.bmp";
    datei(karte);
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlBilddatei, karte.string())), "");
    ASSERT_EQ(fenster.auswertungen.size(), 1u);
    EXPECT_EQ(fs::path(fenster.auswertungen[0]).filename(), "karte.bmp");
}

TEST_F(FernTest, APictureNotEvaluatedStaysAndTheSenderHearsWhy)
{
    const auto riqcli = [&](const fs::path& karte) {
        QProcess prozess;
        prozess.start(QString(RIQ_PROGRAM_DIR) + "/riqcli",
            QStringList { "fernbefehl", "--datei", QString::fromStdString(karte.string()) });
        EXPECT_TRUE(prozess.waitForStarted());
        EXPECT_TRUE(warteBis([&] { return prozess.state() == QProcess::NotRunning; }));
        return std::pair(prozess.exitCode(), prozess.readAllStandardError().toStdString());
    };
    TFensterAttrappe fenster(importordner());
    TRIQRemoteCtrl empfaenger(fenster);
    ASSERT_TRUE(empfaenger.Starten());
    const fs::path karte = importordner() / "karte.bmp";
    datei(karte);

    // A league match runs: the window only shows its page, nothing is evaluated.
    const std::string wettkampf = "Ein Wettkampf läuft, seine Scheiben werden auf der Wettkampfseite ausgewertet";
    // A run that reports "not evaluated" with a reason. The picture stays, and the sender gets the
    // reason behind "Fernbefehl abgewiesen: ".
    fenster.beimAuswerten = [&] { return TFernLauf { false, wettkampf }; };
    const auto [code, text] = riqcli(karte);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(text, "Fernbefehl abgewiesen: " + wettkampf + "\n");
    EXPECT_TRUE(fs::exists(karte));
    EXPECT_EQ(fenster.abweisungen, std::vector<std::string> { "Fernbefehl abgewiesen: " + wettkampf });
    EXPECT_TRUE(fenster.hinweisSichtbar);
    EXPECT_EQ(fenster.quelle, 1);
    EXPECT_EQ(fenster.vorgabe, "");

    // Evaluated and failed: the picture goes, the sender and the operator hear the error,
    // on one line for the sender.
    fenster.beimAuswerten = [&] { return TFernLauf { true, "Achtung \nAuswertung erkennt zuviele Treffer (12)!" }; };
    const auto [fehlerCode, fehlerText] = riqcli(karte);
    EXPECT_EQ(fehlerCode, 1);
    // The newline became a space for the sender's one-line answer, so "Achtung " followed by the
    // line break turns into "Achtung" with two spaces.
    EXPECT_EQ(fehlerText, "Achtung  Auswertung erkennt zuviele Treffer (12)!\n");
    EXPECT_FALSE(fs::exists(karte));
    EXPECT_EQ(fenster.fehler, std::vector<std::string> { "Achtung \nAuswertung erkennt zuviele Treffer (12)!" });
}

TEST_F(FernTest, AFloodOfCommandsIsRefusedBeyondTheQueueAndEachReplyIsItsOwn)
{
    TFensterAttrappe fenster(importordner());
    TRIQRemoteCtrl empfaenger(fenster);
    ASSERT_TRUE(empfaenger.Starten());
    // Counts the commands the receiver itself reports as refused for being busy. The count must
    // equal the busy replies the senders received.
    int beschaeftigt = 0;
    QObject::connect(&empfaenger, &TRIQRemoteCtrl::ausgefuehrt, [&](const QString& fehler) {
        beschaeftigt += fehler == TRIQRemoteCtrl::BeschaeftigtText;
    });
    // The first command is held, as by a dialog answered late, until every other one has
    // come and been queued or refused; each command then fails with its own text.
    constexpr int anzahl = 100;
    bool gehalten = false;
    // The first evaluation blocks, pumping events, until all 100 commands are accounted for: 1
    // running + Wartend queued + beschaeftigt refused = anzahl.
    fenster.beimAuswerten = [&] {
        if (!gehalten) {
            gehalten = true;
            EXPECT_TRUE(warteBis([&] { return 1 + int(empfaenger.Wartend()) + beschaeftigt == anzahl; }));
        }
        // The reply is built from the last notice, which shows the command's text, e.g. "scan 7".
        // A sender therefore gets "kaputt: scan 7" only if replies are not mixed up between
        // connections.
        return TFernLauf { true, "kaputt: " + fenster.hinweise.back() };
    };
    std::vector<std::future<std::string>> sender;
    for (int i = 0; i < anzahl; ++i)
        sender.push_back(std::async(std::launch::async, [i] {
            try {
                SendeFernbefehl(FernbefehlBauen(FernbefehlScannen, "scan " + std::to_string(i)), 0);
                return std::string();
            } catch (const std::exception& e) {
                return std::string(e.what());
            }
        }));
    ASSERT_TRUE(warteBis([&] {
        return std::all_of(sender.begin(), sender.end(),
            [](auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    }));
    int eigene = 0;
    int abgewiesen = 0;
    for (int i = 0; i < anzahl; ++i) {
        const std::string antwort = sender[i].get();
        // Matches the literal text the senders receive. The check below ties this count to the
        // BeschaeftigtText signals.
        if (antwort == "RIQ ist beschäftigt")
            ++abgewiesen;
        else
            eigene += antwort == "kaputt: scan " + std::to_string(i);
    }
    // At most the running command plus MaxWartend queued ones can get their own reply. Every other
    // command must have been refused as busy.
    EXPECT_LE(eigene, 1 + int(TRIQRemoteCtrl::MaxWartend));
    EXPECT_EQ(abgewiesen, anzahl - eigene);
    EXPECT_EQ(abgewiesen, beschaeftigt);
    EXPECT_EQ(fenster.auswertungen.size(), std::size_t(eigene));
    EXPECT_EQ(empfaenger.Wartend(), 0u);
    // Afterwards the receiver takes commands as before.
    fenster.beimAuswerten = {};
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlScannen, "scan")), "");
}
