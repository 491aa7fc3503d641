/*
 * Links the main window to remote control. It owns the notice window and the local-socket
 * receiver, and is itself the target that carries the receiver's commands out. The receiver starts
 * at construction. TcpStarten adds the TCP server, which sends its "scan" to that receiver and
 * reads replies from m_Antwort. TLauf counts running evaluations for Bereit and, when one ends,
 * stores its reply code and text in m_Antwort. HindernisMelden recomputes whether a scan can run
 * and stores the result in m_Antwort.
 */
#include "TFernsteuerung.h"

#include "AppLog.h"
#include "ProgramFolder.h"
#include "TAutomatikHinweisForm.h"
#include "TDatenquelleSeite.h"
#include "IHauptfenster.h"
#include "TAuswertungsAblauf.h"
#include "TQtFensterDienste.h"
#include "TRIQRemoteCtrl.h"
#include "TTCPCtrlModule.h"
#include "VersionInfo.h"

#include <QApplication>

#include <system_error>

namespace riq {

namespace fs = std::filesystem;

TFernsteuerung::TFernsteuerung(IHauptfenster& form, const std::vector<std::string>& argumente)
    : m_Form(form)
    , m_Hinweis(std::make_unique<TAutomatikHinweisForm>())
    , m_Empfaenger(std::make_unique<TRIQRemoteCtrl>(*this))
{
    if (m_Info.DebugAktiv()) {
        // The program's full path first, then the arguments as given.
        form.Dienste().Hinweis(QString::fromStdString(executablePath().string()));
        for (std::size_t i = 1; i < argumente.size(); ++i)
            form.Dienste().Hinweis(QString::fromStdString(argumente[i]));
    }
    // The result is not checked; Starten logs its own reason, and the window works on without the
    // receiver.
    m_Empfaenger->Starten();
    connect(&form.DatenquelleSeite(), &TDatenquelleSeite::ansteuerungGeaendert, this,
        &TFernsteuerung::HindernisMelden);
    // Sets the obstacle at once, so a TCP "scan" gets the right answer before the data source is
    // ever changed.
    HindernisMelden();
}

TFernsteuerung::~TFernsteuerung()
{
    // The server thread goes first: it may be handing a command to the receiver.
    m_Tcp.reset();
}

void TFernsteuerung::TcpStarten()
{
    // Runs only once, and only when TCP_RIQ_Ctrl.so lies in the program folder.
    if (m_Tcp || !fs::exists(programFolder() / "TCP_RIQ_Ctrl.so"))
        return;
    const fs::path exe = executablePath();
    // Product name, file version and "svn:" plus the build number; a version entry that cannot be
    // read becomes empty.
    const QString version = QString::fromStdString(LeseVersionsString(exe, viProductName).value_or("") + " "
        + LeseVersionsString(exe, viFileVersion).value_or("") + " svn:" + buildNumber());
    m_Tcp = std::make_unique<TTCPCtrlModule>(m_Antwort);
    m_Tcp->SetEmpfaenger(m_Empfaenger.get());
    m_Tcp->SetLeerlauf(m_Info.TcpLeerlauf());
    m_Tcp->Starten(TTCPCtrlModule::Port, m_Info.TcpNetzwerk(), version);
}

void TFernsteuerung::HinweisZeigen(const QString& text)
{
    m_Hinweis->Zeigen(text);
}

void TFernsteuerung::HinweisVerbergen()
{
    m_Hinweis->hide();
}

void TFernsteuerung::AbweisungZeigen(const QString& meldung)
{
    m_Hinweis->AbweisungZeigen(meldung);
}

void TFernsteuerung::FehlerZeigen(const QString& meldung)
{
    m_Hinweis->FehlerZeigen(meldung);
}

TFernsteuerung::TLauf::TLauf(TFernsteuerung* fern, const TAuswertungsAblauf& ablauf)
    : m_Fern(fern)
    , m_Ablauf(ablauf)
{
    // With a null fern the run is neither counted nor answered.
    if (m_Fern)
        ++m_Fern->m_Laeufe;
}

TFernsteuerung::TLauf::~TLauf()
{
    if (!m_Fern)
        return;
    --m_Fern->m_Laeufe;
    // Errors from storing the reply are logged, so they never leave the destructor.
    try {
        m_Fern->m_Antwort.Setzen(m_Ablauf.AntwortCode(), m_Ablauf.AntwortText());
        m_Fern->HindernisMelden();
    } catch (const std::exception& e) {
        Logamsg(std::string("Antwort der Fernsteuerung nicht gesetzt: ") + e.what());
    }
}

bool TFernsteuerung::Bereit() const
{
    // While an evaluation runs or a modal dialog is open, the receiver's commands wait.
    return m_Laeufe == 0 && !QApplication::activeModalWidget();
}

void TFernsteuerung::Zwischendurch()
{
    QApplication::processEvents();
}

TFernLauf TFernsteuerung::NeueScheibe()
{
    // The run's outcome is read from the sequence only after the action has returned.
    m_Form.neueScheibeAction(true, true);
    const TAuswertungsAblauf& ablauf = m_Form.Ablauf();
    return { ablauf.FernBildGenommen(), ablauf.FernFehler() };
}

std::string TFernsteuerung::ScanHindernis() const
{
    const int art = TDatenquelleSeite::AnsteuerungVonIndex(m_Form.DatenquelleSeite().QuellenIndex());
    if (art != TAuswertungsAblauf::Bilddatei)
        return {};
    // A picture given by a remote command is taken without asking.
    const QString vorgabe = QString::fromStdString(m_Form.Ablauf().Vorgabedatei());
    std::error_code fehler;
    // The error_code overload does not throw; an unreadable path counts as no file, so the scan is
    // refused.
    if (!vorgabe.isEmpty() && fs::is_regular_file(fs::path(vorgabe.toStdString()), fehler))
        return {};
    return "Scannen nicht möglich: als Datenquelle ist \"Bilddatei\" gewählt, nicht \"Scanner\"";
}

void TFernsteuerung::HindernisMelden()
{
    m_Antwort.SetHindernis(ScanHindernis());
}

int TFernsteuerung::Eingabequelle() const
{
    return m_Form.DatenquelleSeite().QuellenIndex();
}

void TFernsteuerung::SetEingabequelle(int index)
{
    m_Form.DatenquelleSeite().SetQuellenIndex(index);
}

void TFernsteuerung::SetVorgabedatei(const QString& datei)
{
    m_Form.Ablauf().SetVorgabedatei(datei.toStdString());
    HindernisMelden();
}

} // namespace riq
