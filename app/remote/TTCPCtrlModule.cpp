// The TCP command server: its thread, the line framing and the commands.

#include "TTCPCtrlModule.h"

#include "AppLog.h"
#include "TFernAntwort.h"
#include "TFernbefehl.h"
#include "TRIQRemoteCtrl.h"

#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>

namespace riq {

namespace {

// Longer lines are no command of ours: they are dropped as they come, so a client cannot
// fill the memory, and answered "was ??".
constexpr qsizetype MaxZeile = 64 * 1024;
// How long "scan" waits for the user-interface thread to take the command.
constexpr int UebergabeFrist = 10;

QByteArray Zeilen(const QStringList& zeilen)
{
    QByteArray text;
    for (const QString& zeile : zeilen)
        text += zeile.toUtf8() + "\r\n";
    return text;
}

} // namespace

// Lives on the server's thread: the listening socket, the one client and its line buffer.
class TTcpDienst : public QObject {
public:
    explicit TTcpDienst(TTCPCtrlModule& modul)
        : m_Modul(modul)
    {
    }

    // On the server's thread.
    quint16 Lauschen(quint16 port, bool netzwerk, const QString& begruessung, QString* fehler)
    {
        m_Begruessung = begruessung.toUtf8();
        m_Server = new QTcpServer(this);
        if (!m_Server->listen(netzwerk ? QHostAddress::Any : QHostAddress::LocalHost, port)) {
            *fehler = m_Server->errorString();
            return 0;
        }
        connect(m_Server, &QTcpServer::newConnection, this, &TTcpDienst::NeueVerbindung);
        return m_Server->serverPort();
    }

private:
    void NeueVerbindung()
    {
        while (QTcpSocket* socket = m_Server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            if (m_Client && Gegangen(*m_Client)) {
                m_Client->abort();
                m_Client = nullptr;
            }
            if (m_Client) {
                socket->write(Zeilen(TTCPCtrlModule::Abweisung()));
                socket->disconnectFromHost();
                continue;
            }
            m_Client = socket;
            m_Puffer.clear();
            m_Verwerfen = false;
            // A client that vanished without closing would hold the one place for good.
            socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
            connect(socket, &QTcpSocket::readyRead, this, &TTcpDienst::Lesen);
            socket->write(m_Begruessung);
        }
    }

    // Whether the client closed its side already, though its socket has not yet heard of
    // it: a client that left must not keep the next one out.
    static bool Gegangen(QTcpSocket& socket)
    {
        const qintptr fd = socket.socketDescriptor();
        if (fd < 0)
            return true;
        char zeichen;
        return ::recv(static_cast<int>(fd), &zeichen, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    }

    void Lesen()
    {
        QTcpSocket* socket = m_Client;
        while (socket && socket == m_Client && socket->bytesAvailable() > 0) {
            m_Puffer.append(socket->read(MaxZeile));
            qsizetype ende;
            while (socket == m_Client && (ende = m_Puffer.indexOf('\n')) >= 0) {
                QByteArray zeile = m_Puffer.left(ende);
                m_Puffer.remove(0, ende + 1);
                if (m_Verwerfen) {
                    m_Verwerfen = false;
                    socket->write("was ??\r\n");
                    continue;
                }
                if (zeile.endsWith('\r'))
                    zeile.chop(1);
                Befehl(*socket, QString::fromUtf8(zeile));
            }
            if (m_Puffer.size() > MaxZeile) {
                m_Puffer.clear();
                m_Verwerfen = true;
            }
        }
    }

    void Befehl(QTcpSocket& socket, const QString& zeile)
    {
        const QString wort = zeile.section(' ', 0, 0, QString::SectionSkipEmpty);
        if (wort.compare("setup", Qt::CaseInsensitive) == 0) {
            socket.write("100 OK\r\nhuhu hallo\r\n");
        } else if (wort.compare("scan", Qt::CaseInsensitive) == 0) {
            socket.write(m_Modul.Scannen(zeile));
        } else if (wort.compare("exit", Qt::CaseInsensitive) == 0) {
            m_Client = nullptr;
            socket.disconnectFromHost();
        } else {
            socket.write("was ??\r\n");
        }
    }

    TTCPCtrlModule& m_Modul;
    QTcpServer* m_Server = nullptr;
    QPointer<QTcpSocket> m_Client;
    QByteArray m_Begruessung;
    QByteArray m_Puffer;
    bool m_Verwerfen = false;
};

TTCPCtrlModule::TTCPCtrlModule(TFernAntwort& antwort, QObject* parent)
    : QObject(parent)
    , m_Antwort(antwort)
{
    m_Thread.setObjectName("TCP-Ctrl");
}

TTCPCtrlModule::~TTCPCtrlModule()
{
    if (m_Thread.isRunning()) {
        m_Thread.quit();
        m_Thread.wait();
    }
}

void TTCPCtrlModule::SetEmpfaenger(TRIQRemoteCtrl* empfaenger)
{
    const std::lock_guard sperre(m_EmpfaengerSperre);
    m_Empfaenger = empfaenger;
}

QStringList TTCPCtrlModule::Begruessung(const QString& version)
{
    return { "", "RIQ - TCP - Ctrl Server", " ", "RIQ Automatische Scheiben-Auswertung TCP-Ctrl server", "  Version ",
        "     - Hauptprogramm : " + version, "     - TCP-Ctrl : xxx", " ", "  Befehle:", "          setup",
        "          scan", "          exit" };
}

QStringList TTCPCtrlModule::Abweisung()
{
    return { "Da RIQ nur einen Scaner ansteuern und nur ein Bild auf einmal auswerten kann",
        "ist auch nur ein einzelner  TCP-Ctrl ist möglich !!" };
}

bool TTCPCtrlModule::Starten(quint16 port, bool netzwerk, const QString& version, QString* fehler)
{
    if (m_Dienst)
        return m_LauschPort != 0;
    m_Dienst = new TTcpDienst(*this);
    m_Dienst->moveToThread(&m_Thread);
    connect(&m_Thread, &QThread::finished, m_Dienst, &QObject::deleteLater);
    m_Thread.start();
    QString grund;
    const QString begruessung = QString::fromUtf8(Zeilen(Begruessung(version)));
    QMetaObject::invokeMethod(
        m_Dienst, [&] { m_LauschPort = m_Dienst->Lauschen(port, netzwerk, begruessung, &grund); },
        Qt::BlockingQueuedConnection);
    if (m_LauschPort == 0) {
        Logamsg("TCP-Ctrl nicht gestartet: " + grund.toStdString());
        if (fehler)
            *fehler = grund;
        return false;
    }
    Logamsg("TCP-Ctrl wartet auf Port " + std::to_string(m_LauschPort)
        + (netzwerk ? " (aus dem Netz erreichbar)" : " (nur von diesem Rechner)"));
    return true;
}

QByteArray TTCPCtrlModule::Scannen(const QString& zeile)
{
    // Without a scanner the command would only open a file dialog on the operator's screen:
    // the client hears why, and nothing is handed over.
    if (const std::string hindernis = m_Antwort.Hindernis(); !hindernis.empty())
        return Antwort(QString::fromStdString(hindernis));
    const TFernbefehl befehl = FernbefehlBauen(FernbefehlScannen, zeile.toStdString());
    auto erledigt = std::make_shared<QSemaphore>();
    bool uebergeben = false;
    {
        const std::lock_guard sperre(m_EmpfaengerSperre);
        if (TRIQRemoteCtrl* empfaenger = m_Empfaenger) {
            // A queued call: the command runs on the receiver's thread, and the server goes
            // on serving while it does.
            uebergeben = QMetaObject::invokeMethod(
                empfaenger,
                [empfaenger, befehl, erledigt] {
                    empfaenger->Einreihen(befehl, [erledigt](const std::string&) { erledigt->release(); });
                },
                Qt::QueuedConnection);
        }
    }
    if (uebergeben)
        erledigt->tryAcquire(1, UebergabeFrist);
    return Antwort(uebergeben ? QString() : QStringLiteral("No Recipient found!"));
}

QByteArray TTCPCtrlModule::Antwort(const QString& fehler) const
{
    // The reply is that of the last evaluation that ended, normally the one before this scan;
    // an error goes in front of its text.
    const auto [code, text] = m_Antwort.Lesen();
    QString antwort = QString::fromStdString(text);
    if (!fehler.isEmpty())
        antwort = antwort.isEmpty() ? fehler : fehler + " " + antwort;
    antwort.replace('\r', ' ').replace('\n', ' ');
    return QByteArray::number(code) + " " + antwort.toUtf8() + "\r\n";
}

} // namespace riq
