#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <memory>
#include <mutex>

namespace riq {

class TFernAntwort;
class TRIQRemoteCtrl;
class TTcpDienst;

// The TCP command server: one client at a time on its own thread, greeted with the server's
// lines, and the commands "setup", "scan" and "exit" (case does not matter). "scan" hands a
// command record with code 20 to the receiver on the user-interface thread and answers once
// that very command is done: code 100 and the hits of its evaluation, or code 99 and why it
// was not carried out or what failed ("RIQ ist beschäftigt" when the receiver's queue is
// full); when no scan can run (a picture file as input source) it answers at once with the
// reason. Replies keep the order of the client's lines, and the server goes on reading a
// client's lines only while a few replies are outstanding. A second client gets the two
// lines that say why, and is refused; the first stays served. A client that says nothing
// for longer than the idle time (SetLeerlauf) loses its place.
class TTCPCtrlModule : public QObject {
    Q_OBJECT
public:
    inline static constexpr quint16 Port = 9090;
    // The code of a "scan" that was not carried out or failed.
    inline static constexpr int FehlerCode = 99;

    // antwort is the reply the window keeps (not owned, outlives the module).
    explicit TTCPCtrlModule(TFernAntwort& antwort, QObject* parent = nullptr);
    ~TTCPCtrlModule() override;

    // Where "scan" goes (null: nowhere; "scan" then answers "No Recipient found!").
    void SetEmpfaenger(TRIQRemoteCtrl* empfaenger);
    // How long a client may stay silent, no command of its own outstanding, before the server
    // closes its connection (zero: for ever). Takes effect at Starten; 10 minutes unless set.
    void SetLeerlauf(std::chrono::milliseconds leerlauf) { m_Leerlauf = leerlauf; }

    // The greeting lines, with the version text of the main program.
    static QStringList Begruessung(const QString& version);
    // The two lines a further client gets.
    static QStringList Abweisung();

    // Starts listening on port (0: any free port) of the loopback address, or of every
    // address with netzwerk. False, with the reason in the application log and in fehler,
    // when the port cannot be had.
    bool Starten(quint16 port, bool netzwerk, const QString& version, QString* fehler = nullptr);
    // The port listened on (0 while not listening).
    quint16 LauschPort() const { return m_LauschPort; }

signals:
    // A client's connection was closed for its silence (emitted on the server's thread).
    void leerlaufBeendet();

private:
    friend class TTcpDienst;

    TFernAntwort& m_Antwort;
    std::mutex m_EmpfaengerSperre;
    QPointer<TRIQRemoteCtrl> m_Empfaenger;
    std::chrono::milliseconds m_Leerlauf { std::chrono::minutes(10) };
    QThread m_Thread;
    TTcpDienst* m_Dienst = nullptr; // lives on m_Thread
    quint16 m_LauschPort = 0;
};

} // namespace riq
