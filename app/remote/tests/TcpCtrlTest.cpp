// The TCP command server on a real loopback socket: greeting, commands, the one-client rule
// and the hand-over of "scan" to the receiver.

#include "FernTestHilfe.h"

#include "TFernAntwort.h"
#include "TFernbefehl.h"
#include "TRIQRemoteCtrl.h"
#include "TTCPCtrlModule.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

#include <atomic>

using namespace riq;
using riq::test::FernTest;
using riq::test::TFensterAttrappe;
using riq::test::warteBis;

namespace {

// A client in the test's thread. It waits for a line with the event loop running, so a "scan"
// handed to the receiver here is carried out meanwhile.
class Client {
public:
    explicit Client(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket.waitForConnected(10000));
    }
    std::string zeile()
    {
        warteBis([&] { return socket.canReadLine() || socket.state() != QAbstractSocket::ConnectedState; });
        if (!socket.canReadLine())
            return "<keine Zeile>";
        QByteArray text = socket.readLine();
        if (text.endsWith("\r\n"))
            text.chop(2);
        return text.toStdString();
    }
    std::vector<std::string> zeilen(int n)
    {
        std::vector<std::string> liste;
        for (int i = 0; i < n; ++i)
            liste.push_back(zeile());
        return liste;
    }
    void senden(const QByteArray& text)
    {
        socket.write(text);
        socket.waitForBytesWritten(10000);
    }
    // Whether the server closed the connection (with nothing more to read).
    bool geschlossen()
    {
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(10000);
        return socket.state() == QAbstractSocket::UnconnectedState && socket.bytesAvailable() == 0;
    }
    QTcpSocket socket;
};

class TcpCtrl : public FernTest {
protected:
    TcpCtrl()
        : fenster(importordner())
        , empfaenger(fenster)
        , modul(antwort)
    {
        modul.SetEmpfaenger(&empfaenger);
        EXPECT_TRUE(modul.Starten(0, false, "RIQ 1.0.0.0 svn:193"));
    }
    std::vector<std::string> begruessung(Client& client) { return client.zeilen(12); }

    TFensterAttrappe fenster;
    TRIQRemoteCtrl empfaenger;
    TFernAntwort antwort;
    TTCPCtrlModule modul;
};

} // namespace

TEST_F(TcpCtrl, GreetsAndAnswersItsCommandsInAnyCase)
{
    Client client(modul.LauschPort());
    const std::vector<std::string> erwartet { "", "RIQ - TCP - Ctrl Server", " ",
        "RIQ Automatische Scheiben-Auswertung TCP-Ctrl server", "  Version ",
        "     - Hauptprogramm : RIQ 1.0.0.0 svn:193", "     - TCP-Ctrl : xxx", " ", "  Befehle:", "          setup",
        "          scan", "          exit" };
    EXPECT_EQ(begruessung(client), erwartet);

    client.senden("setup\r\n");
    EXPECT_EQ(client.zeilen(2), (std::vector<std::string> { "100 OK", "huhu hallo" }));
    client.senden("SeTuP mit parameter\n");
    EXPECT_EQ(client.zeilen(2), (std::vector<std::string> { "100 OK", "huhu hallo" }));
    client.senden("was\r\n");
    EXPECT_EQ(client.zeile(), "was ??");
    client.senden("\r\n");
    EXPECT_EQ(client.zeile(), "was ??");

    // The reply comes once the scan is done: code and text of its evaluation, as the window
    // sets them at its end (code 0 and an empty text until the window's first one).
    client.senden("SCAN\r\n");
    EXPECT_EQ(client.zeile(), "0 ");
    EXPECT_EQ(fenster.auswertungen.size(), 1u);
    EXPECT_EQ(FernbefehlText(empfaenger.LetzterBefehl()), "SCAN");

    fenster.beimAuswerten = [&] {
        antwort.Setzen(100, "10 9 8");
        return TFernLauf { true, {} };
    };
    const std::string lang = "scan " + std::string(295, 'y');
    client.senden(QByteArray::fromStdString(lang) + "\r\n");
    EXPECT_EQ(client.zeile(), "100 10 9 8");
    EXPECT_EQ(fenster.auswertungen.size(), 2u);
    EXPECT_EQ(fenster.hinweise.back(), lang.substr(0, 255));

    // A scan that fails answers its own error, never the hits of the card before it.
    fenster.beimAuswerten = [] { return TFernLauf { true, "Keine Scheibe erkannt !" }; };
    client.senden("scan\r\n");
    EXPECT_EQ(client.zeile(), "99 Keine Scheibe erkannt !");

    client.senden("exit\r\n");
    EXPECT_TRUE(client.geschlossen());
}

TEST_F(TcpCtrl, OneClientAtATimeTheNextIsRefused)
{
    Client erster(modul.LauschPort());
    begruessung(erster);
    Client zweiter(modul.LauschPort());
    EXPECT_EQ(zweiter.zeilen(2),
        (std::vector<std::string> { "Da RIQ nur einen Scaner ansteuern und nur ein Bild auf einmal auswerten kann",
            "ist auch nur ein einzelner  TCP-Ctrl ist möglich !!" }));
    EXPECT_TRUE(zweiter.geschlossen());

    erster.senden("setup\r\n");
    EXPECT_EQ(erster.zeilen(2), (std::vector<std::string> { "100 OK", "huhu hallo" }));
    erster.senden("exit\r\n");
    EXPECT_TRUE(erster.geschlossen());

    // The place is free again.
    Client dritter(modul.LauschPort());
    EXPECT_EQ(begruessung(dritter)[1], "RIQ - TCP - Ctrl Server");
}

TEST_F(TcpCtrl, GarbageAndSilentClientsLeaveTheServerServing)
{
    {
        Client stumm(modul.LauschPort());
        begruessung(stumm);
    } // goes away without a word
    Client client(modul.LauschPort());
    begruessung(client);
    client.senden(QByteArray("\x00\xFF\x01\xFE binär\x7F\r\n", 14));
    EXPECT_EQ(client.zeile(), "was ??");
    client.senden(QByteArray(1 << 20, 'z') + "\r\n");
    EXPECT_EQ(client.zeile(), "was ??");
    client.senden("setup\r\n");
    EXPECT_EQ(client.zeilen(2), (std::vector<std::string> { "100 OK", "huhu hallo" }));
    EXPECT_TRUE(fenster.auswertungen.empty());
}

TEST_F(TcpCtrl, ScanWithoutReceiverSaysNoRecipient)
{
    modul.SetEmpfaenger(nullptr);
    antwort.Setzen(100, "9");
    Client client(modul.LauschPort());
    begruessung(client);
    client.senden("scan\r\n");
    EXPECT_EQ(client.zeile(), "99 No Recipient found!");
}

TEST_F(TcpCtrl, ScanWithoutScannerAnswersWhyAndHandsNothingOver)
{
    antwort.SetHindernis("Scannen nicht möglich: kein Scanner");
    Client client(modul.LauschPort());
    begruessung(client);
    client.senden("scan\r\n");
    EXPECT_EQ(client.zeile(), "99 Scannen nicht möglich: kein Scanner");
    antwort.Setzen(100, "10 9");
    client.senden("SCAN\r\n");
    EXPECT_EQ(client.zeile(), "99 Scannen nicht möglich: kein Scanner");
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(empfaenger.Wartend(), 0u);
    EXPECT_TRUE(fenster.auswertungen.empty());

    // With a scanner again the command goes through.
    antwort.SetHindernis({});
    client.senden("scan\r\n");
    EXPECT_EQ(client.zeile(), "100 10 9");
    ASSERT_TRUE(warteBis([&] { return fenster.auswertungen.size() == 1; }));
}

TEST_F(TcpCtrl, AFloodOfScansIsAnsweredInOrderEachWithItsOwnReply)
{
    // The first scan is held, as by a dialog answered late, until the receiver has refused
    // one for its full queue; each scan that is carried out then fails with its own text.
    int beschaeftigt = 0;
    QObject::connect(&empfaenger, &TRIQRemoteCtrl::ausgefuehrt, [&](const QString& fehler) {
        beschaeftigt += fehler == TRIQRemoteCtrl::BeschaeftigtText;
    });
    bool gehalten = false;
    fenster.beimAuswerten = [&] {
        if (!gehalten) {
            gehalten = true;
            EXPECT_TRUE(warteBis([&] { return beschaeftigt > 0; }));
        }
        return TFernLauf { true, "kaputt: " + fenster.hinweise.back() };
    };
    antwort.Setzen(100, "10 10 10"); // the card before: never a scan's reply
    Client client(modul.LauschPort());
    begruessung(client);
    constexpr int anzahl = 100;
    QByteArray flut;
    for (int i = 0; i < anzahl; ++i)
        flut += "scan " + QByteArray::number(i) + "\r\n";
    client.senden(flut + "setup\r\n");
    int eigene = 0;
    for (int i = 0; i < anzahl; ++i) {
        const std::string zeile = client.zeile();
        if (zeile == "99 kaputt: scan " + std::to_string(i))
            ++eigene;
        else
            EXPECT_EQ(zeile, "99 RIQ ist beschäftigt") << i;
    }
    EXPECT_EQ(client.zeilen(2), (std::vector<std::string> { "100 OK", "huhu hallo" }));
    EXPECT_EQ(fenster.auswertungen.size(), std::size_t(eigene));
    EXPECT_EQ(beschaeftigt, anzahl - eigene);
    EXPECT_GT(beschaeftigt, 0);
    EXPECT_EQ(empfaenger.Wartend(), 0u);
}

TEST_F(FernTest, ASilentTcpClientLosesThePlaceAfterTheIdleTime)
{
    TFernAntwort antwort;
    TTCPCtrlModule modul(antwort);
    modul.SetLeerlauf(std::chrono::milliseconds(300));
    ASSERT_TRUE(modul.Starten(0, false, "RIQ"));
    std::atomic<bool> beendet = false;
    QObject::connect(&modul, &TTCPCtrlModule::leerlaufBeendet, [&] { beendet = true; });

    Client stumm(modul.LauschPort());
    stumm.zeilen(12);
    // Nobody else gets in while it holds the place...
    {
        Client anderer(modul.LauschPort());
        EXPECT_EQ(anderer.zeile(), TTCPCtrlModule::Abweisung()[0].toStdString());
    }
    // ...until it has been silent for the idle time.
    ASSERT_TRUE(warteBis([&] { return beendet.load(); }));
    EXPECT_TRUE(stumm.geschlossen());
    Client naechster(modul.LauschPort());
    EXPECT_EQ(naechster.zeilen(12)[1], "RIQ - TCP - Ctrl Server");
    naechster.senden("setup\r\n");
    EXPECT_EQ(naechster.zeile(), "100 OK");
}
