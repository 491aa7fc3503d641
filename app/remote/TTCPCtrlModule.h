#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include <memory>
#include <mutex>

namespace riq {

class TFernAntwort;
class TRIQRemoteCtrl;
class TTcpDienst;

// The TCP command server: one client at a time on its own thread, greeted with the server's
// lines, and the commands "setup", "scan" and "exit" (case does not matter). "scan" hands a
// command record with code 20 to the receiver on the user-interface thread, waits at most
// 10 ms, and answers with the reply of the last "neue Scheibe"; when no scan can run (a
// picture file as input source) it answers at once with the reason. A second client gets the
// two lines that say why, and is refused; the first stays served.
class TTCPCtrlModule : public QObject {
    Q_OBJECT
public:
    inline static constexpr quint16 Port = 9090;

    // antwort is the reply the window keeps (not owned, outlives the module).
    explicit TTCPCtrlModule(TFernAntwort& antwort, QObject* parent = nullptr);
    ~TTCPCtrlModule() override;

    // Where "scan" goes (null: nowhere; "scan" then answers "No Recipient found!").
    void SetEmpfaenger(TRIQRemoteCtrl* empfaenger);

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

private:
    friend class TTcpDienst;
    // "scan" on the connection thread: the record to the receiver, then the reply; without a
    // scanner (TFernAntwort::Hindernis) only the reply, with the reason.
    QByteArray Scannen(const QString& zeile);
    // The reply line: code and text of the last evaluation, fehler (if any) in front.
    QByteArray Antwort(const QString& fehler) const;

    TFernAntwort& m_Antwort;
    std::mutex m_EmpfaengerSperre;
    QPointer<TRIQRemoteCtrl> m_Empfaenger;
    QThread m_Thread;
    TTcpDienst* m_Dienst = nullptr; // lives on m_Thread
    quint16 m_LauschPort = 0;
};

} // namespace riq
