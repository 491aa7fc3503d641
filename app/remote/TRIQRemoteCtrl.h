#pragma once

#include "TFernbefehl.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace riq {

class IFernsteuerbar;
struct TFernLauf;

// The receiver "RIQ Remote Ctrl": a local socket in the user's runtime folder, for the user
// who runs RIQ only, that takes one command record per connection (see SendeFernbefehl.h)
// and carries it out on the user-interface thread: code 10 evaluates a picture file of the
// import folder (taken out of the sender's reach first, see TImportDatei) and deletes it once
// it was evaluated, code 20 runs "neue Scheibe" (refused with the reason when no scan can run,
// see IFernsteuerbar::ScanHindernis). No command opens a dialog: what stops or fails it goes
// back to its sender and into the notice window, and a command that was not carried out
// leaves its file. Commands run one after the other; one that arrives while another runs, or
// while the window is not ready for it (see IFernsteuerbar::Bereit), waits, but no more than
// MaxWartend wait: a further one is refused at once with "RIQ ist beschäftigt".
class TRIQRemoteCtrl : public QObject {
    Q_OBJECT
public:
    // Called when a command is done: empty when carried out, else why it was refused or what
    // failed.
    using TFertig = std::function<void(const std::string& fehler)>;
    // How many commands may wait behind the one being carried out.
    inline static constexpr std::size_t MaxWartend = 4;
    // The refusal of a command beyond those.
    inline static constexpr const char* BeschaeftigtText = "RIQ ist beschäftigt";

    // ziel carries the commands out (not owned, outlives the receiver).
    explicit TRIQRemoteCtrl(IFernsteuerbar& ziel, QObject* parent = nullptr);
    ~TRIQRemoteCtrl() override;

    // Listens on the socket. False, with the reason in the application log and in fehler,
    // when the runtime folder is unusable or another RIQ of this user receives already.
    bool Starten(QString* fehler = nullptr);
    bool Empfaengt() const;

    // Queues a command (the TCP server's "scan" comes this way); fertig, when given, is called
    // on this thread once it is done, or at once with BeschaeftigtText when MaxWartend commands
    // wait already. Must be called on the receiver's thread.
    void Einreihen(const TFernbefehl& befehl, TFertig fertig = {});

    // The last command received, and whether one is being carried out.
    const TFernbefehl& LetzterBefehl() const { return m_LetzterBefehl; }
    bool Beschaeftigt() const { return m_Beschaeftigt; }
    // Commands received and not yet carried out.
    std::size_t Wartend() const { return m_Warteschlange.size(); }

signals:
    // A command is done (fehler empty) or was refused.
    void ausgefuehrt(const QString& fehler);

private:
    struct TAuftrag {
        TFernbefehl befehl;
        TFertig fertig;
    };
    class TVerbindung;

    void NeueVerbindung();
    void Abarbeiten();
    // Carries one command out; returns why it was refused (empty: carried out).
    std::string Ausfuehren(const TFernbefehl& befehl);
    std::string BilddateiAuswerten(const std::string& pfad);
    std::string Scannen();
    // The reason of a command not carried out, logged and shown in the notice window.
    std::string Abweisen(const std::string& grund);
    // The outcome of a run of "neue Scheibe": an error is logged and shown.
    std::string LaufErgebnis(const TFernLauf& lauf);

    IFernsteuerbar& m_Ziel;
    std::unique_ptr<QLocalServer> m_Server;
    std::deque<TAuftrag> m_Warteschlange;
    TFernbefehl m_LetzterBefehl;
    bool m_Beschaeftigt = false;
};

} // namespace riq
