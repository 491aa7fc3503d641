#pragma once

#include "IFernsteuerbar.h"
#include "TFernAntwort.h"
#include "TRIQInfo.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace riq {

class TAutomatikHinweisForm;
class IHauptfenster;
class TAuswertungsAblauf;
class TRIQRemoteCtrl;
class TTCPCtrlModule;

// Remote control of the main window: the info settings of "RIQ.ini", the receiver "RIQ
// Remote Ctrl", the TCP command server (only with "TCP_RIQ_Ctrl.so" beside the program), the
// notice window and the reply of the last "neue Scheibe". The window creates it at start-up
// and tells it when an evaluation ended.
class TFernsteuerung : public QObject, public IFernsteuerbar {
    Q_OBJECT
public:
    // Reads "RIQ.ini" (creating the import folder), shows each argument of the command line in
    // a message box when [debug] "activ" is set (argumente as the window got them, index 0
    // the program), and starts the receiver; a receiver that cannot start is logged and the
    // program runs without it.
    TFernsteuerung(IHauptfenster& form, const std::vector<std::string>& argumente);
    ~TFernsteuerung() override;

    // At the first activation: starts the TCP server on port 9090 when the program folder
    // holds "TCP_RIQ_Ctrl.so" (only its existence counts). Failures are logged.
    void TcpStarten();
    // One run of "neue Scheibe" in the window: remote commands wait while it lasts, and at
    // its end the window's reply becomes what "scan" answers. fern may be null (none yet).
    class TLauf {
    public:
        TLauf(TFernsteuerung* fern, const TAuswertungsAblauf& ablauf);
        ~TLauf();
        TLauf(const TLauf&) = delete;
        TLauf& operator=(const TLauf&) = delete;

    private:
        TFernsteuerung* m_Fern;
        const TAuswertungsAblauf& m_Ablauf;
    };

    const TRIQInfo& Info() const { return m_Info; }
    TRIQRemoteCtrl& Empfaenger() { return *m_Empfaenger; }
    // Null until TcpStarten found the marker file.
    TTCPCtrlModule* TcpModul() { return m_Tcp.get(); }
    TAutomatikHinweisForm& Hinweis() { return *m_Hinweis; }
    const TFernAntwort& Antwort() const { return m_Antwort; }

    // ---- IFernsteuerbar ----
    void HinweisZeigen(const QString& text) override;
    void HinweisVerbergen() override;
    void AbweisungZeigen(const QString& meldung) override;
    void FehlerZeigen(const QString& meldung) override;
    bool Bereit() const override;
    void Zwischendurch() override;
    TFernLauf NeueScheibe() override;
    // With "Bilddatei" as input source and no picture given, "Scannen nicht möglich: ...".
    std::string ScanHindernis() const override;
    int Eingabequelle() const override;
    void SetEingabequelle(int index) override;
    void SetVorgabedatei(const QString& datei) override;
    std::filesystem::path Importordner() const override { return m_Info.ImportPfad(); }

private:
    // Tells the TCP server's thread what ScanHindernis says now; called whenever the input
    // source or the given picture changes, and after every "neue Scheibe".
    void HindernisMelden();

    IHauptfenster& m_Form;
    TRIQInfo m_Info;
    TFernAntwort m_Antwort;
    int m_Laeufe = 0; // runs of "neue Scheibe" under way
    std::unique_ptr<TAutomatikHinweisForm> m_Hinweis;
    std::unique_ptr<TRIQRemoteCtrl> m_Empfaenger;
    std::unique_ptr<TTCPCtrlModule> m_Tcp;
};

} // namespace riq
