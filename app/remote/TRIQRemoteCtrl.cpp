// The receiver of command records: the local socket, the strict reading of a block, and the
// two commands.

#include "TRIQRemoteCtrl.h"

#include "AppLog.h"
#include "IFernsteuerbar.h"
#include "SendeFernbefehl.h"
#include "TImportDatei.h"
#include "TRIQInfo.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cstring>
#include <filesystem>

namespace riq {

namespace fs = std::filesystem;

namespace {

// The evaluation names the copy it read; the operator and the sender know the file they sent.
std::string MitGesendetemPfad(std::string text, const std::string& kopie, const std::string& gesendet)
{
    for (auto pos = text.find(kopie); pos != std::string::npos; pos = text.find(kopie, pos + gesendet.size()))
        text.replace(pos, kopie.size(), gesendet);
    return text;
}

// A sender that does not finish its block in this time is dropped, so half a block never
// holds a connection open.
constexpr int BlockFrist = 10000;
// How often a waiting command asks whether the window is ready for it.
constexpr int BereitPruefen = 100;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The answer line of a command: one line, whatever its text holds.
QByteArray Antwortzeile(const std::string& fehler)
{
    QByteArray zeile = QByteArray::fromStdString(fehler);
    zeile.replace('\r', ' ').replace('\n', ' ');
    return zeile + "\n";
}

} // namespace

// One sender's connection: reads the size and the block and refuses anything but exactly one
// record; answers when the command is done.
class TRIQRemoteCtrl::TVerbindung : public QObject {
public:
    TVerbindung(QLocalSocket* socket, TRIQRemoteCtrl& empfaenger)
        : QObject(socket)
        , m_Socket(socket)
        , m_Empfaenger(empfaenger)
    {
        connect(socket, &QLocalSocket::readyRead, this, [this] { Lesen(); });
        connect(socket, &QLocalSocket::disconnected, this, [this] {
            if (!m_Fertig && m_Puffer.size() > 0)
                Logamsg("Fernbefehl abgewiesen: unvollständiger Block (" + std::to_string(m_Puffer.size())
                    + " Bytes)");
            m_Socket->deleteLater();
        });
        QTimer::singleShot(BlockFrist, this, [this] {
            if (!m_Fertig)
                Abweisen("Fernbefehl abgewiesen: Block nicht rechtzeitig vollständig");
        });
        Lesen();
    }

private:
    void Lesen()
    {
        if (m_Fertig)
            return;
        m_Puffer.append(m_Socket->readAll());
        if (m_Puffer.size() < static_cast<qsizetype>(FernbefehlKopfGroesse))
            return;
        std::uint32_t groesse = 0;
        for (std::uint32_t i = 0; i < FernbefehlKopfGroesse; ++i)
            groesse |= std::uint32_t(static_cast<unsigned char>(m_Puffer[i])) << (8 * i);
        if (groesse != sizeof(TFernbefehl)) {
            Abweisen("Fernbefehl abgewiesen: Block mit " + std::to_string(groesse) + " statt "
                + std::to_string(sizeof(TFernbefehl)) + " Bytes");
            return;
        }
        const qsizetype ende = FernbefehlKopfGroesse + sizeof(TFernbefehl);
        if (m_Puffer.size() < ende)
            return;
        if (m_Puffer.size() > ende) {
            Abweisen("Fernbefehl abgewiesen: mehr Bytes als ein Block");
            return;
        }
        const auto befehl = FernbefehlAusBlock(
            std::as_bytes(std::span(m_Puffer.constData() + FernbefehlKopfGroesse, sizeof(TFernbefehl))));
        m_Fertig = true;
        m_Puffer.clear();
        QPointer<QLocalSocket> socket(m_Socket);
        m_Empfaenger.Einreihen(*befehl, [socket](const std::string& fehler) {
            if (!socket)
                return;
            socket->write(Antwortzeile(fehler));
            socket->disconnectFromServer();
        });
    }

    void Abweisen(const std::string& grund)
    {
        m_Fertig = true;
        Logamsg(grund);
        m_Socket->write(Antwortzeile(grund));
        m_Socket->disconnectFromServer();
    }

    QLocalSocket* m_Socket;
    TRIQRemoteCtrl& m_Empfaenger;
    QByteArray m_Puffer;
    bool m_Fertig = false;
};

TRIQRemoteCtrl::TRIQRemoteCtrl(IFernsteuerbar& ziel, QObject* parent)
    : QObject(parent)
    , m_Ziel(ziel)
{
}

TRIQRemoteCtrl::~TRIQRemoteCtrl() = default;

bool TRIQRemoteCtrl::Starten(QString* fehler)
{
    const auto scheitern = [fehler](const std::string& grund) {
        Logamsg("Fernsteuerung nicht gestartet: " + grund);
        if (fehler)
            *fehler = Q(grund);
        return false;
    };
    fs::path socket;
    try {
        socket = FernsteuerungsSocket(true);
    } catch (const std::exception& e) {
        return scheitern(e.what());
    }
    // A socket file of an earlier run is left over after a crash; one that answers belongs
    // to another RIQ of this user, which keeps it.
    if (fs::exists(fs::symlink_status(socket))) {
        if (EmpfaengerErreichbar(socket))
            return scheitern("ein anderes RIQ empfängt bereits auf " + socket.string());
        QLocalServer::removeServer(Q(socket.string()));
    }
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(Q(socket.string())))
        return scheitern(server->errorString().toStdString());
    connect(server.get(), &QLocalServer::newConnection, this, &TRIQRemoteCtrl::NeueVerbindung);
    m_Server = std::move(server);
    return true;
}

bool TRIQRemoteCtrl::Empfaengt() const
{
    return m_Server && m_Server->isListening();
}

void TRIQRemoteCtrl::NeueVerbindung()
{
    while (QLocalSocket* socket = m_Server->nextPendingConnection())
        new TVerbindung(socket, *this);
}

void TRIQRemoteCtrl::Einreihen(const TFernbefehl& befehl, TFertig fertig)
{
    // A sender that floods must not line up work for hours, nor memory without end.
    if (m_Warteschlange.size() >= MaxWartend) {
        Logamsg(std::string("Fernbefehl abgewiesen: ") + BeschaeftigtText);
        if (fertig)
            fertig(BeschaeftigtText);
        emit ausgefuehrt(BeschaeftigtText);
        return;
    }
    m_Warteschlange.push_back({ befehl, std::move(fertig) });
    // Not from inside the caller (a socket's signal, the TCP hand-over): the evaluation lets
    // events run, and the caller should have returned by then.
    if (!m_Beschaeftigt)
        QTimer::singleShot(0, this, &TRIQRemoteCtrl::Abarbeiten);
}

void TRIQRemoteCtrl::Abarbeiten()
{
    // An evaluation lets events run; a command arriving meanwhile waits here instead of
    // starting a second evaluation inside the first.
    if (m_Beschaeftigt)
        return;
    m_Beschaeftigt = true;
    while (!m_Warteschlange.empty()) {
        if (!m_Ziel.Bereit()) {
            // Asked again shortly; the sender waits meanwhile, as for a running command.
            QTimer::singleShot(BereitPruefen, this, &TRIQRemoteCtrl::Abarbeiten);
            break;
        }
        TAuftrag auftrag = std::move(m_Warteschlange.front());
        m_Warteschlange.pop_front();
        std::string fehler;
        try {
            fehler = Ausfuehren(auftrag.befehl);
        } catch (const std::exception& e) {
            fehler = e.what();
        } catch (...) {
            fehler = "Fernbefehl: unbekannter Fehler";
        }
        if (auftrag.fertig)
            auftrag.fertig(fehler);
        emit ausgefuehrt(Q(fehler));
    }
    m_Beschaeftigt = false;
}

std::string TRIQRemoteCtrl::Ausfuehren(const TFernbefehl& befehl)
{
    m_LetzterBefehl = befehl;
    const std::string text = FernbefehlText(befehl);
    m_Ziel.HinweisZeigen(Q(text));
    m_Ziel.Zwischendurch();
    std::string fehler;
    switch (befehl.Befehl) {
    case FernbefehlBilddatei:
        fehler = BilddateiAuswerten(text);
        break;
    case FernbefehlScannen:
        fehler = Scannen();
        break;
    default:
        break;
    }
    if (fehler.empty())
        m_Ziel.HinweisVerbergen();
    return fehler;
}

std::string TRIQRemoteCtrl::Abweisen(const std::string& grund)
{
    const std::string meldung = "Fernbefehl abgewiesen: " + grund;
    Logamsg(meldung);
    m_Ziel.AbweisungZeigen(Q(meldung));
    return meldung;
}

std::string TRIQRemoteCtrl::LaufErgebnis(const TFernLauf& lauf)
{
    if (lauf.fehler.empty())
        return {};
    // Nothing taken up: the command was not carried out at all.
    if (!lauf.bildGenommen)
        return Abweisen(lauf.fehler);
    Logamsg("Fernbefehl fehlgeschlagen: " + lauf.fehler);
    m_Ziel.FehlerZeigen(Q(lauf.fehler));
    return lauf.fehler;
}

std::string TRIQRemoteCtrl::Scannen()
{
    if (const std::string hindernis = m_Ziel.ScanHindernis(); !hindernis.empty())
        return Abweisen(hindernis);
    return LaufErgebnis(m_Ziel.NeueScheibe());
}

std::string TRIQRemoteCtrl::BilddateiAuswerten(const std::string& pfad)
{
    // The file is deleted afterwards: only what lies in the import folder may be named, and
    // the evaluation reads a copy the sender cannot reach.
    std::unique_ptr<TImportDatei> datei;
    try {
        datei = std::make_unique<TImportDatei>(fs::path(pfad), m_Ziel.Importordner(), Laufzeitordner(true));
    } catch (const std::exception& e) {
        return Abweisen(e.what());
    }
    const int quelle = m_Ziel.Eingabequelle();
    m_Ziel.SetVorgabedatei(Q(datei->Arbeitskopie().string()));
    m_Ziel.SetEingabequelle(0);
    TFernLauf lauf;
    try {
        lauf = m_Ziel.NeueScheibe();
    } catch (const std::exception& e) {
        lauf = { false, e.what() };
    }
    m_Ziel.SetEingabequelle(quelle);
    m_Ziel.SetVorgabedatei({});
    lauf.fehler = MitGesendetemPfad(std::move(lauf.fehler), datei->Arbeitskopie().string(), pfad);
    // The file goes once it was evaluated, also when the evaluation failed, so the sender
    // never sees it twice; a command that was not carried out leaves it.
    if (lauf.bildGenommen)
        datei->Loeschen();
    return LaufErgebnis(lauf);
}

} // namespace riq
