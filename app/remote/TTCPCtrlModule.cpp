// The TCP command server: its thread, the line framing and the commands.

#include "TTCPCtrlModule.h"

#include "AppLog.h"
#include "TFernAntwort.h"
#include "TFernbefehl.h"
#include "TRIQRemoteCtrl.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <optional>

#include <sys/socket.h>

namespace riq {

namespace {

// Longer lines are no command of ours: they are dropped as they come, so a client cannot
// fill the memory, and answered "was ??".
constexpr qsizetype MaxZeile = 64 * 1024;
// Replies a client may have outstanding before its further lines wait unread (in its own
// socket buffer): a client sending faster than commands are carried out is slowed down,
// and the server's memory stays bounded.
constexpr std::size_t MaxOffen = 16;

QByteArray Zeilen(const QStringList& zeilen)
{
    QByteArray text;
    for (const QString& zeile : zeilen)
        text += zeile.toUtf8() + "\r\n";
    return text;
}

// A reply in the usual form: code, blank, text, on one line.
QByteArray Antwortzeile(int code, QString text)
{
    text.replace('\r', ' ').replace('\n', ' ');
    return QByteArray::number(code) + " " + text.toUtf8() + "\r\n";
}

} // namespace

// The way back from the user-interface thread, where "scan" is carried out, to the server's
// thread: once the server is gone nothing is delivered any more.
class TRueckweg {
public:
    void Setzen(TTcpDienst* dienst)
    {
        const std::lock_guard sperre(m_Sperre);
        m_Dienst = dienst;
    }
    void Zustellen(quint64 client, quint64 nr, const QByteArray& antwort);

private:
    std::mutex m_Sperre;
    TTcpDienst* m_Dienst = nullptr;
};

// Lives on the server's thread: the listening socket, the one client, its line buffer and
// its replies in the order of its lines.
class TTcpDienst : public QObject {
public:
    explicit TTcpDienst(TTCPCtrlModule& modul)
        : m_Modul(modul)
        , m_Rueckweg(std::make_shared<TRueckweg>())
    {
        m_Rueckweg->Setzen(this);
    }
    ~TTcpDienst() override { m_Rueckweg->Setzen(nullptr); }

    // On the server's thread.
    quint16 Lauschen(quint16 port, bool netzwerk, const QString& begruessung, std::chrono::milliseconds leerlauf,
        QString* fehler)
    {
        m_Begruessung = begruessung.toUtf8();
        m_Leerlauf = leerlauf;
        m_LeerlaufUhr = new QTimer(this);
        m_LeerlaufUhr->setSingleShot(true);
        connect(m_LeerlaufUhr, &QTimer::timeout, this, &TTcpDienst::LeerlaufAbgelaufen);
        m_Server = new QTcpServer(this);
        if (!m_Server->listen(netzwerk ? QHostAddress::Any : QHostAddress::LocalHost, port)) {
            *fehler = m_Server->errorString();
            return 0;
        }
        connect(m_Server, &QTcpServer::newConnection, this, &TTcpDienst::NeueVerbindung);
        return m_Server->serverPort();
    }

    // The reply of the client's command nr (on the server's thread); a client that has gone
    // meanwhile gets nothing.
    void Erledigt(quint64 client, quint64 nr, const QByteArray& antwort)
    {
        if (client != m_ClientNr || !m_Client)
            return;
        for (TOffen& offen : m_Offen)
            if (offen.nr == nr) {
                offen.antwort = antwort;
                break;
            }
        Abliefern();
        // Lines held back while too many replies were outstanding.
        Lesen();
    }

private:
    struct TOffen {
        quint64 nr = 0;
        std::optional<QByteArray> antwort; // none yet: the command is being carried out
        bool schliessen = false; // "exit": close once the replies before it are out
    };

    void NeueVerbindung()
    {
        while (QTcpSocket* socket = m_Server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            if (m_Client && Gegangen(*m_Client)) {
                m_Client->abort();
                Freigeben();
            }
            if (m_Client) {
                socket->write(Zeilen(TTCPCtrlModule::Abweisung()));
                socket->disconnectFromHost();
                continue;
            }
            m_Client = socket;
            ++m_ClientNr;
            m_Offen.clear();
            m_Puffer.clear();
            m_Pos = 0;
            m_Verwerfen = false;
            // Lines not yet read stay with the client's socket, not in this process.
            socket->setReadBufferSize(MaxZeile);
            // A client that vanished without closing would hold the one place for good.
            socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
            connect(socket, &QTcpSocket::readyRead, this, [this] {
                LeerlaufNeu();
                Lesen();
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                if (m_Client == socket)
                    Freigeben();
            });
            socket->write(m_Begruessung);
            LeerlaufNeu();
        }
    }

    // The place is free for the next client.
    void Freigeben()
    {
        m_Client = nullptr;
        m_Offen.clear();
        m_LeerlaufUhr->stop();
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

    void LeerlaufNeu()
    {
        if (m_Client && m_Leerlauf.count() > 0)
            m_LeerlaufUhr->start(m_Leerlauf);
    }

    void LeerlaufAbgelaufen()
    {
        QTcpSocket* socket = m_Client;
        if (!socket)
            return;
        // Waiting for its own command is no silence.
        if (!m_Offen.empty()) {
            LeerlaufNeu();
            return;
        }
        Logamsg("TCP-Ctrl: Verbindung nach " + std::to_string(m_Leerlauf.count() / 1000)
            + " s ohne Befehl beendet, der Platz ist frei");
        Freigeben();
        socket->abort();
        emit m_Modul.leerlaufBeendet();
    }

    void Lesen()
    {
        QTcpSocket* socket = m_Client;
        while (socket && socket == m_Client && m_Offen.size() < MaxOffen) {
            const qsizetype ende = m_Puffer.indexOf('\n', m_Pos);
            if (ende < 0) {
                m_Puffer.remove(0, m_Pos);
                m_Pos = 0;
                if (m_Puffer.size() > MaxZeile) {
                    m_Puffer.clear();
                    m_Verwerfen = true;
                }
                if (socket->bytesAvailable() <= 0)
                    break;
                m_Puffer.append(socket->read(MaxZeile));
                continue;
            }
            QByteArray zeile = m_Puffer.mid(m_Pos, ende - m_Pos);
            m_Pos = ende + 1;
            if (m_Verwerfen) {
                m_Verwerfen = false;
                Antworten("was ??\r\n");
                continue;
            }
            if (zeile.endsWith('\r'))
                zeile.chop(1);
            Befehl(QString::fromUtf8(zeile));
        }
    }

    void Befehl(const QString& zeile)
    {
        const QString wort = zeile.section(' ', 0, 0, QString::SectionSkipEmpty);
        if (wort.compare("setup", Qt::CaseInsensitive) == 0) {
            Antworten("100 OK\r\nhuhu hallo\r\n");
        } else if (wort.compare("scan", Qt::CaseInsensitive) == 0) {
            Scannen(zeile);
        } else if (wort.compare("exit", Qt::CaseInsensitive) == 0) {
            m_Offen.push_back({ 0, QByteArray(), true });
            Abliefern();
        } else {
            Antworten("was ??\r\n");
        }
    }

    // A reply known at once, after those still outstanding.
    void Antworten(const QByteArray& antwort)
    {
        m_Offen.push_back({ 0, antwort, false });
        Abliefern();
    }

    // Writes the replies that are ready, in the order of the lines.
    void Abliefern()
    {
        bool geschrieben = false;
        while (m_Client && !m_Offen.empty() && m_Offen.front().antwort) {
            const TOffen offen = std::move(m_Offen.front());
            m_Offen.pop_front();
            if (offen.schliessen) {
                QTcpSocket* socket = m_Client;
                Freigeben();
                socket->disconnectFromHost();
                return;
            }
            m_Client->write(*offen.antwort);
            geschrieben = true;
        }
        if (geschrieben)
            LeerlaufNeu();
    }

    // "scan": without a scanner (TFernAntwort::Hindernis) the reason at once; else the record
    // to the receiver, and the reply once that command is done.
    void Scannen(const QString& zeile)
    {
        if (const std::string hindernis = m_Modul.m_Antwort.Hindernis(); !hindernis.empty()) {
            Antworten(Antwortzeile(TTCPCtrlModule::FehlerCode, QString::fromStdString(hindernis)));
            return;
        }
        const TFernbefehl befehl = FernbefehlBauen(FernbefehlScannen, zeile.toStdString());
        const quint64 client = m_ClientNr;
        const quint64 nr = ++m_LetzteNr;
        m_Offen.push_back({ nr, std::nullopt, false });
        const std::shared_ptr<TRueckweg> rueckweg = m_Rueckweg;
        TFernAntwort* antwort = &m_Modul.m_Antwort;
        bool uebergeben = false;
        {
            const std::lock_guard sperre(m_Modul.m_EmpfaengerSperre);
            if (TRIQRemoteCtrl* empfaenger = m_Modul.m_Empfaenger) {
                // A queued call: the command runs on the receiver's thread, and the server
                // goes on serving while it does.
                uebergeben = QMetaObject::invokeMethod(
                    empfaenger,
                    [empfaenger, befehl, rueckweg, antwort, client, nr] {
                        empfaenger->Einreihen(befehl, [rueckweg, antwort, client, nr](const std::string& fehler) {
                            // Right after this very command, on its thread: its own reply,
                            // never that of an evaluation before or after it.
                            QByteArray text;
                            if (fehler.empty()) {
                                const auto [code, treffer] = antwort->Lesen();
                                text = Antwortzeile(code, QString::fromStdString(treffer));
                            } else {
                                text = Antwortzeile(TTCPCtrlModule::FehlerCode, QString::fromStdString(fehler));
                            }
                            rueckweg->Zustellen(client, nr, text);
                        });
                    },
                    Qt::QueuedConnection);
            }
        }
        if (!uebergeben)
            Erledigt(client, nr, Antwortzeile(TTCPCtrlModule::FehlerCode, QStringLiteral("No Recipient found!")));
    }

    TTCPCtrlModule& m_Modul;
    std::shared_ptr<TRueckweg> m_Rueckweg;
    QTcpServer* m_Server = nullptr;
    QTimer* m_LeerlaufUhr = nullptr;
    std::chrono::milliseconds m_Leerlauf { 0 };
    QPointer<QTcpSocket> m_Client;
    quint64 m_ClientNr = 0; // counts the clients served, so a late reply finds no stranger
    quint64 m_LetzteNr = 0;
    std::deque<TOffen> m_Offen;
    QByteArray m_Begruessung;
    QByteArray m_Puffer;
    qsizetype m_Pos = 0; // start of the first line not yet taken
    bool m_Verwerfen = false;
};

void TRueckweg::Zustellen(quint64 client, quint64 nr, const QByteArray& antwort)
{
    const std::lock_guard sperre(m_Sperre);
    if (TTcpDienst* dienst = m_Dienst)
        QMetaObject::invokeMethod(
            dienst, [dienst, client, nr, antwort] { dienst->Erledigt(client, nr, antwort); }, Qt::QueuedConnection);
}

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
        m_Dienst, [&] { m_LauschPort = m_Dienst->Lauschen(port, netzwerk, begruessung, m_Leerlauf, &grund); },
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

} // namespace riq
