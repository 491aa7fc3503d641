// The TCP command server on a real loopback socket: greeting, commands, the one-client rule
// and the hand-over of "scan" to the receiver.

#include "FernTestHilfe.h"

#include "TFernAntwort.h"
#include "TFernbefehl.h"
#include "TRIQRemoteCtrl.h"
#include "TTCPCtrlModule.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace riq;
using riq::test::FernTest;
using riq::test::TFensterAttrappe;
using riq::test::warteBis;

namespace {

// A client in the test's thread. Waiting for the server blocks this thread, so a "scan" handed
// to the receiver here runs only when the test lets the event loop run.
class Client {
public:
    explicit Client(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket.waitForConnected(10000));
    }
    std::string zeile()
    {
        for (int i = 0; i < 100 && !socket.canReadLine(); ++i)
            if (!socket.waitForReadyRead(300) && socket.state() != QAbstractSocket::ConnectedState)
                break;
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

    // Before any evaluation the reply is code 0 and an empty text.
    client.senden("SCAN\r\n");
    EXPECT_EQ(client.zeile(), "0 ");
    ASSERT_TRUE(warteBis([&] { return fenster.auswertungen.size() == 1; }));
    EXPECT_EQ(FernbefehlText(empfaenger.LetzterBefehl()), "SCAN");

    // The reply is that of the last evaluation that ended.
    antwort.Setzen(100, "10 9 8");
    const std::string lang = "scan " + std::string(295, 'y');
    client.senden(QByteArray::fromStdString(lang) + "\r\n");
    EXPECT_EQ(client.zeile(), "100 10 9 8");
    ASSERT_TRUE(warteBis([&] { return fenster.auswertungen.size() == 2; }));
    EXPECT_EQ(fenster.hinweise.back(), lang.substr(0, 255));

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
    EXPECT_EQ(client.zeile(), "100 No Recipient found! 9");
}

TEST_F(TcpCtrl, ScanWithoutScannerAnswersWhyAndHandsNothingOver)
{
    antwort.SetHindernis("Scannen nicht möglich: kein Scanner");
    Client client(modul.LauschPort());
    begruessung(client);
    client.senden("scan\r\n");
    EXPECT_EQ(client.zeile(), "0 Scannen nicht möglich: kein Scanner");
    antwort.Setzen(100, "10 9");
    client.senden("SCAN\r\n");
    EXPECT_EQ(client.zeile(), "100 Scannen nicht möglich: kein Scanner 10 9");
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
