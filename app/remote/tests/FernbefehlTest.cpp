// The command record, the import-folder rule and the receiver "RIQ Remote Ctrl" on a real
// local socket in a private runtime folder, with the sender and riqcli as the clients.

#include "FernTestHilfe.h"

#include "SendeFernbefehl.h"
#include "TFernbefehl.h"
#include "TRIQInfo.h"
#include "TRIQRemoteCtrl.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <future>
#include <sys/socket.h>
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
    auto ergebnis = std::async(std::launch::async, [befehl] {
        try {
            SendeFernbefehl(befehl, 0);
            return std::string();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    });
    EXPECT_TRUE(warteBis([&] { return ergebnis.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return ergebnis.get();
}

// Raw bytes to the receiver, the connection then closed for writing or not; returns what came
// back until the receiver closed.
std::string roh(const std::string& bytes, bool danachSchliessen = false)
{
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
            const ssize_t n = ::send(fd, bytes.data() + geschrieben, bytes.size() - geschrieben, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            geschrieben += static_cast<std::size_t>(n);
        }
        std::string antwort;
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

std::string kopf(std::uint32_t groesse)
{
    std::string k(4, '\0');
    for (int i = 0; i < 4; ++i)
        k[i] = static_cast<char>(groesse >> (8 * i));
    return k;
}

std::string block(std::uint8_t befehl, const std::string& text)
{
    const TFernbefehl record = FernbefehlBauen(befehl, text);
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

} // namespace

TEST(Fernbefehl, RecordKeepsItsLayoutAndCutsTheTextTo255Characters)
{
    const TFernbefehl record = FernbefehlBauen(FernbefehlScannen, "scan Müller");
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    EXPECT_EQ(bytes[0], 20);
    EXPECT_EQ(bytes[1], 11); // "ü" is one Windows-1252 byte
    EXPECT_EQ(bytes[2 + 6], 0xFC);
    EXPECT_EQ(FernbefehlText(record), "scan Müller");

    const std::string lang(300, 'x');
    const TFernbefehl gekuerzt = FernbefehlBauen(FernbefehlBilddatei, lang);
    EXPECT_EQ(gekuerzt.Text[0], 255);
    EXPECT_EQ(FernbefehlText(gekuerzt), std::string(255, 'x'));

    std::vector<std::byte> roh(sizeof(TFernbefehl), std::byte { 0xFF });
    const auto gelesen = FernbefehlAusBlock(roh);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(FernbefehlText(*gelesen).size(), 255 * 2u); // 255 × "ÿ", never past the record
    for (std::size_t groesse : { 0u, 1u, 256u, 258u, 1024u })
        EXPECT_FALSE(FernbefehlAusBlock(std::vector<std::byte>(groesse))) << groesse;
}

TEST_F(FernTest, OnlyFilesThatResolveInsideTheImportFolderAreAccepted)
{
    const fs::path import = importordner();
    const fs::path draussen = programm.path() / "draussen.bmp";
    datei(import / "karte.bmp");
    datei(draussen);
    fs::create_directory(import / "unter");
    datei(import / "unter" / "karte.bmp");
    fs::create_symlink(draussen, import / "link_raus.bmp");
    fs::create_symlink(import / "karte.bmp", import / "link_rein.bmp");
    fs::create_directory_symlink(programm.path(), import / "ordner_raus");

    struct Fall {
        fs::path pfad;
        std::optional<fs::path> erwartet;
    };
    const Fall faelle[] = {
        { import / "karte.bmp", import / "karte.bmp" },
        { import / "unter" / "karte.bmp", import / "unter" / "karte.bmp" },
        { import / "unter" / ".." / "karte.bmp", import / "karte.bmp" },
        { import / "neu.bmp", import / "neu.bmp" }, // not there yet: the evaluation asks
        { import / "link_rein.bmp", import / "karte.bmp" },
        { draussen, std::nullopt },
        { import / ".." / "draussen.bmp", std::nullopt },
        { import / "fehlt" / ".." / ".." / "draussen.bmp", std::nullopt },
        { import / "link_raus.bmp", std::nullopt },
        { import / "ordner_raus" / "draussen.bmp", std::nullopt },
        { import, std::nullopt },
        { import / "unter", std::nullopt },
        { "RIQImport/karte.bmp", std::nullopt },
        { "", std::nullopt },
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(PfadImImportordner(fall.pfad, import), fall.erwartet) << fall.pfad;
}

TEST_F(FernTest, InfoSettingsCreateTheImportFolder)
{
    const fs::path eigener = programm.path() / "eingang" / "bilder";
    std::ofstream(programm.path() / "RIQ.ini") << "[riqimport]\nPfad=" << eigener.string()
                                               << "\n[DEBUG]\nactiv=1\n[TCP-Ctrl]\nNetzwerk=1\n";
    const TRIQInfo info;
    EXPECT_EQ(info.ImportPfad(), eigener);
    EXPECT_TRUE(fs::is_directory(eigener));
    EXPECT_TRUE(info.DebugAktiv());
    EXPECT_TRUE(info.TcpNetzwerk());

    fs::remove(programm.path() / "RIQ.ini");
    const TRIQInfo vorgabe;
    EXPECT_EQ(vorgabe.ImportPfad(), programm.path() / "RIQImport");
    EXPECT_FALSE(vorgabe.DebugAktiv());
    EXPECT_FALSE(vorgabe.TcpNetzwerk());
}

TEST_F(FernTest, PictureInsideTheImportFolderIsEvaluatedAndDeleted)
{
    TFensterAttrappe fenster(importordner());
    TRIQRemoteCtrl empfaenger(fenster);
    ASSERT_TRUE(empfaenger.Starten());
    EXPECT_EQ(fs::status(laufzeit.path() / "RIQ Remote Ctrl").permissions() & fs::perms::others_all, fs::perms::none);

    const fs::path karte = importordner() / "karte 1.bmp";
    datei(karte);
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlBilddatei, karte.string())), "");
    ASSERT_EQ(fenster.auswertungen, std::vector<std::string> { karte.string() });
    EXPECT_TRUE(fenster.dateiDa[0]);
    EXPECT_EQ(fenster.quelleBeimAuswerten[0], 0); // "Bilddatei"
    EXPECT_FALSE(fs::exists(karte));
    EXPECT_EQ(fenster.quelle, 1);
    EXPECT_EQ(fenster.vorgabe, "");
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
    ASSERT_TRUE(warteBis([&] { return empfaenger.Wartend() == 1; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(fenster.auswertungen.empty());
    EXPECT_TRUE(fenster.hinweise.empty());
    EXPECT_NE(ergebnis.wait_for(std::chrono::seconds(0)), std::future_status::ready);

    fenster.bereit = true;
    ASSERT_TRUE(warteBis([&] { return ergebnis.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(ergebnis.get());
    EXPECT_EQ(fenster.auswertungen.size(), 1u);
    EXPECT_EQ(empfaenger.Wartend(), 0u);
}

TEST_F(FernTest, WithoutReceiverTheSenderFindsNoRecipient)
{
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
    EXPECT_EQ(senden(FernbefehlBauen(FernbefehlScannen, "")), "No Recipient found!");
}

TEST_F(FernTest, RiqcliDeliversTheCommandOrFindsNoRecipient)
{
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
    EXPECT_EQ(fenster.auswertungen, std::vector<std::string> { karte.string() });
    EXPECT_FALSE(fs::exists(karte));

    const auto [scan, scanText] = riqcli({ "--scannen", "--zeit", "5000" });
    EXPECT_EQ(scan, 0) << scanText;
    EXPECT_TRUE(warteBis([&] { return fenster.auswertungen.size() == 2; }));

    const fs::path draussen = programm.path() / "draussen.bmp";
    datei(draussen);
    const auto [abgewiesen, abgewiesenText] = riqcli({ "--datei", QString::fromStdString(draussen.string()) });
    EXPECT_EQ(abgewiesen, 1);
    EXPECT_NE(abgewiesenText.find("nicht im Importordner"), std::string::npos) << abgewiesenText;
    EXPECT_TRUE(fs::exists(draussen));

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
    EXPECT_EQ(fenster.auswertungen, std::vector<std::string> { karte.string() });
}
