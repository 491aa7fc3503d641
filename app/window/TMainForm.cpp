// The main window: start-up (FormCreate), the areas' installs, activation, shutdown, the mode
// switch and the developer keyboard. What the evaluation workflow shows through the window is
// in TMainFormAnzeige.cpp, the page host and the menu bar in TMainFormSeiten.cpp.

#include "TMainForm.h"

#include "AppLog.h"
#include "IniFile.h"
#include "Logger.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "TArchivSeite.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TBatchSeite.h"
#include "TBerichtEinbau.h"
#include "TBildanzeigeForm.h"
#include "TDataModule1.h"
#include "TDatenquelleSeite.h"
#include "TDurchgang.h"
#include "TExportEinbau.h"
#include "TExportMenue.h"
#include "TFensterPlatzierung.h"
#include "TFernsteuerung.h"
#include "TInfoForm.h"
#include "TIntroSeite.h"
#include "TLigawettkampf.h"
#include "TNeueScheibe.h"
#include "TObserverForm.h"
#include "TPrgEnv.h"
#include "TQtFensterDienste.h"
#include "TRIQScanner.h"
#include "TSchuetze.h"
#include "TSchuetzeForm.h"
#include "TSchuetzenAnzeige.h"
#include "TSerienSeite.h"
#include "TSysLogClient.h"
#include "TTrefferKorrektur.h"
#include "TWettkampfSeite.h"
#include "TZielStreifen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>

namespace riq {

namespace fs = std::filesystem;

// The main window's share in the observers of targets and sheet: the subjects hold it weakly,
// so it drops out of their lists with the window.
class TMainForm::TBeobachter : public IObserver {
public:
    explicit TBeobachter(TMainForm& form)
        : m_Form(form)
    {
    }
    bool IsActive() override { return true; }
    void SubjectChanged(ISubject& subjekt) override { m_Form.SubjectChanged(subjekt); }

private:
    TMainForm& m_Form;
};

namespace {

// A fresh "Scanner.ini": no scanner chosen yet, the hint on, an unsymmetric placeholder.
void ScannerIniAnlegen()
{
    std::error_code fehler;
    fs::remove(TRIQScanner::EinstellungsDatei(), fehler);
    TIniFile ini(TRIQScanner::EinstellungsDatei());
    ini.WriteString("Scanner", "Name", "...");
    ini.WriteBool("Scanner", "Hinweis anzeigen", true);
    ini.WriteBool("Scanner", "GUI-aktiv", false);
    ini.WriteBool("Scanner", "Parametereinstellung uebergehen", false);
    ini.WriteBool("...", "symetrisch", false);
}

} // namespace

TMainForm::TMainForm(std::vector<std::string> argumente, std::unique_ptr<TQtFensterDienste> dienste)
    : m_Argumente(std::move(argumente))
    , m_Dienste(dienste ? std::move(dienste) : std::make_unique<TQtFensterDienste>())
{
    m_Dienste->SetEltern(this);
    setObjectName("MainForm");
    setWindowTitle("Automatische ScheibenAuswertung RIQ");
    resize(1280, 800);
    m_Beobachter = std::make_shared<TBeobachter>(*this);
    // The log also goes to the system log when syslog.so lies beside the program.
    if (SyslogLoggingSeemsPossible())
        activateSyslogLogging();

    // Switches as the command line gives them (index 0 is the program).
    const TPrgEnv umgebung(executablePath(), m_Argumente);
    m_SwitchDBG = umgebung.Switch("DBG");
    m_SwitchSerie = umgebung.Switch("Serie");

    SeitenAufbauen();
    MenuesAufbauen();
    // Every window opened from here on, dialogs and tool windows alike, opens over this one.
    new TFensterPlatzierung(*this);
    m_BildanzeigeForm = std::make_unique<TBildanzeigeForm>();
    m_BildanzeigeForm->setWindowTitle("Originalbild");
    m_ObserverForm = std::make_unique<TObserverForm>();

    // The sheet and the workflow on it, which shows what it does through this window.
    m_Streifen = std::make_unique<TZielStreifen>(*m_Dienste);
    m_Streifen->SetScheibenBeobachter(m_Beobachter);
    // What the modules do while they run, in the small window on top.
    m_InfoForm = new TInfoForm(this);
    m_Streifen->SetStatusAnzeige(m_InfoForm);
    m_ObserverForm->SetStreifen(m_Streifen.get());
    m_Durchgang = std::make_unique<TDurchgang>();
    m_Durchgang->SetClearHandler(m_Streifen->ClearHandler());
    m_Ablauf = std::make_unique<TAuswertungsAblauf>(*m_Streifen, *m_Dienste, *this);
    m_Ablauf->SetDurchgang(m_Durchgang.get());
    m_Korrektur = new TTrefferKorrektur(*m_AuswertungsTab->Seite, *m_Ablauf, *m_Dienste, this);
    m_Batch->SetAblauf(m_Ablauf.get());
    AuswertungVerbinden();

    m_Scanner = std::make_unique<TRIQScanner>();
    m_Streifen->SetScanner(m_Scanner.get());
    m_Ablauf->SetScanner(m_Scanner.get());

    m_Daten = std::make_unique<TDataModule1>();
    try {
        m_Daten->open(programFolder());
        m_Ablauf->SetDaten(m_Daten.get(), true);
    } catch (const std::exception& e) {
        // Another program may hold the tables, or one is damaged. Evaluating needs neither, so
        // the window still opens; archiving tries again and reports what stands in its way.
        Logamsg(std::string("Archiv nicht geöffnet: ") + e.what());
        m_Ablauf->SetDaten(m_Daten.get(), false);
        m_Dienste->Fehler(QString::fromStdString(std::string("Das Archiv kann nicht geöffnet werden:\n") + e.what()
            + "\nScheiben können ausgewertet werden; archiviert wird erst, wenn die Tabellen wieder frei sind."));
    }
    m_AktuellerSchuetze = std::make_unique<TSchuetze>();
    m_SchuetzenBeobachter = std::make_shared<TRueckrufBeobachter>([this](ISubject&) {
        m_Ablauf->SetSchuetzenOID(m_AktuellerSchuetze->OID());
        Melden(TAenderung::Schuetze);
    });
    m_AktuellerSchuetze->Attach(m_SchuetzenBeobachter);
    BereicheEinbauen();
    m_AuswertungsTab->Seite->ZielKnoepfeZuruecksetzen();
    m_Streifen->AlleZuruecksetzen();

    SchussbildLaden();

    m_Module = TModulListe::Registrieren();
    DatenquelleSeite().ModuleAnbieten();
    m_Module.AlleLaden();

    PageControl1->setCurrentWidget(m_Intro);

    ZeigeScheibe(&NeueScheibe());
    NeueScheibe().Notify();

    try {
        m_Intro->StartbildLaden();
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }

    if (m_Argumente.size() > 1 && m_Argumente[1] == "/INSTALL")
        ScannerIniAnlegen();
    TIniFile(TRIQScanner::EinstellungsDatei()).WriteBool("Scanner", "Parametereinstellung uebergehen", false);

    m_Befehlspuffer = "e:off";
    Tastenbefehl(QChar());
    m_AuswertungsTab->Seite->SetTeilerPanelSichtbar(true);
    m_Streifen->Beobachter().Attach(m_ObserverForm->Beobachter());
    m_Streifen->Beobachter().Notify();
    if (m_SwitchDBG)
        m_ObserverForm->show();

    qApp->installEventFilter(this);

    // Remote control last: a command may come in as soon as the receiver listens.
    m_Fernsteuerung = std::make_unique<TFernsteuerung>(*this, m_Argumente);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    // No remote command may reach a window that is going.
    m_Fernsteuerung.reset();
    // The workflow, the sheet and the targets go before the pages that show them.
    m_AuswertungsTab->Seite->ZeigeScheibe(nullptr);
    m_Batch->SetAblauf(nullptr);
    m_AuswertungsTab->Seite->SetModus(nullptr);
    delete m_Korrektur;
    m_Korrektur = nullptr;
    // The areas' pages show the pass, the match and the tables, which go with the window.
    m_Wettkampf.reset();
    m_Archiv.reset();
    m_Bericht.reset();
    m_Schuetzen.reset();
    m_Serie.reset();
    m_Datenquelle.reset();
    m_Ablauf.reset();
    m_Durchgang.reset();
    m_Streifen.reset();
    m_ObserverForm.reset();
    m_BildanzeigeForm.reset();
}

// ---- the areas ----

void TMainForm::BereicheEinbauen()
{
    m_Datenquelle = std::make_unique<TDatenquelleEinbau>(*this, m_Module);
    connect(&DatenquelleSeite(), &TDatenquelleSeite::zustandGeaendert, this, &TMainForm::BearbeitenZustandSetzen);
    connect(&DatenquelleSeite(), &TDatenquelleSeite::programmodusGewaehlt, this, &TMainForm::ProgrammodusSetzen);
    connect(&DatenquelleSeite(), &TDatenquelleSeite::schussProDurchgangGewaehlt, this,
        &TMainForm::SchussProDurchgangSetzen);
    connect(m_Batch, &TBatchSeite::zeileBeginnt, &DatenquelleSeite(), &TDatenquelleSeite::AnsteuerungAbgleichen);

    m_Serie = std::make_unique<TSerienEinbau>(*this, m_SwitchSerie);
    SerieTabSheet = &m_Serie->Seite();
    Einstellungen1 = m_Serie->Einstellungen1;

    // The current shooter's boxes on the start page and "Datenquelle".
    m_SchuetzenAnzeigeIntro = new TSchuetzenAnzeige(m_Intro);
    m_Intro->SetSchuetzenAnzeige(m_SchuetzenAnzeigeIntro);
    m_SchuetzenAnzeigeDaten = new TSchuetzenAnzeige(&DatenquelleSeite());
    DatenquelleSeite().SetSchuetzenAnzeige(m_SchuetzenAnzeigeDaten);
    m_Schuetzen = std::make_unique<TSchuetzenEinbau>(
        *this, std::initializer_list<TSchuetzenAnzeige*> { m_SchuetzenAnzeigeIntro, m_SchuetzenAnzeigeDaten });
    CSVImportAct = m_Schuetzen->CSVImportAct;
    CSVExportAct = m_Schuetzen->CSVExportAct;
    m_Bericht = std::make_unique<TBerichtEinbau>(*this, m_Serie->Seite());
    setAcceptDrops(true);
    m_Ablauf->SetSchuetzenOID(m_AktuellerSchuetze->OID());

    m_Archiv = std::make_unique<TArchivEinbau>(*this, *m_Schuetzen);
    ArchivTabSheet = &m_Archiv->Seite();
    m_Wettkampf = std::make_unique<TWettkampfEinbau>(*this, *m_Schuetzen, *m_Archiv);
    WettkampfTabSheet = &m_Wettkampf->Seite();
    m_Korrektur->SetWettkampfBuchung(&m_Wettkampf->Buchung());
}

void TMainForm::SetCSVAktiv(bool aktiv)
{
    m_CSVAktiv = aktiv;
    m_Schuetzen->SetCSVAktiv(aktiv);
    if (m_Archiv)
        m_Archiv->Seite().SetCSVAktiv(aktiv);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    EinstellungenBeimBeendenSchreiben();
    QMainWindow::closeEvent(event);
}

void TMainForm::EinstellungenBeimBeendenSchreiben()
{
    try {
        TIniFile ini(TZielStreifen::EinstellungsDatei());
        ini.WriteInteger("Auswertung", "typ", DatenquelleSeite().QuellenIndex());
        ini.WriteInteger("Serie", "Modus", Programmodus());
        ini.WriteInteger("Serie", "durchgangstyp", m_Durchgangstyp);
    } catch (const std::exception& e) {
        Logamsg(e.what());
    }
}

// ---- program mode and editing state ----

bool TMainForm::AutoArchiv() const
{
    return m_Datenquelle->Seite().AutomatischCheckBox->isChecked();
}

void TMainForm::SetAutoArchiv(bool an)
{
    DatenquelleSeite().AutomatischCheckBox->setChecked(an);
}

bool TMainForm::Bearbeiten() const
{
    return m_Datenquelle->Seite().Bearbeiten();
}

void TMainForm::ProgrammodusSetzen(int modus)
{
    if (modus != FreiesSchiessen && modus != Durchgang && modus != Wettkampf)
        modus = FreiesSchiessen;
    if (modus != Wettkampf && m_Wettkampf && !m_Wettkampf->Verlassen()) {
        DatenquelleSeite().ProgrammodusZeigen(Programmodus());
        FehlerZeigen(QString::fromUtf8("Während ein Wettkampf läuft ist dies unmöglich !"));
        return;
    }
    m_Intro->WettkampfButton->setEnabled(modus == Wettkampf);
    if (modus != Programmodus())
        ZeigeScheibe(nullptr);
    m_Ablauf->SetProgrammodus(modus);
    DatenquelleSeite().ProgrammodusZeigen(modus);
    m_Intro->SerieButton->setEnabled(modus == Durchgang);
    Melden(TAenderung::Programmodus);
    BearbeitenZustandSetzen();
}

void TMainForm::SchussProDurchgangSetzen(int schuss)
{
    if (schuss != 30)
        schuss = 40;
    if (m_Durchgang->SchussProDurchgang() != schuss) {
        m_Ablauf->DurchgangsScheibeVerlassen();
        m_Durchgang->SetzeSchussProDurchgang(schuss);
    }
    m_Durchgangstyp = schuss == 30 ? 0 : 1;
    DatenquelleSeite().SchussProDurchgangZeigen(schuss);
    if (m_Wettkampf)
        m_Wettkampf->SchussProDurchgangGewaehlt(schuss);
}

void TMainForm::BearbeitenZustandSetzen()
{
    if (!m_Ablauf || !m_Datenquelle)
        return;
    const bool bearbeiten = Bearbeiten();
    DatenquelleSeite().BearbeitenZustandSetzen(Programmodus());
    m_AuswertungsTab->BearbeitenZustandSetzen(bearbeiten);
    neueScheibeAct->setEnabled(!bearbeiten);
}

// ---- activation ----

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_ErsteAktivierung)
        FormActivate();
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_ErsteAktivierung)
        FormActivate();
}

void TMainForm::FormActivate()
{
    doLog("say hello");
    AktuelleScheibe()->Attach(m_ObserverForm->Beobachter());
    m_Intro->VersionZeigen();

    const fs::path riqIni = programFolder() / "RIQ.ini";
    if (fs::exists(riqIni)) {
        TIniFile ini(riqIni);
        const bool aktiv = ini.ReadBool("Batchmode", "active", false);
        BatchmodeMenu->menuAction()->setVisible(aktiv);
        try {
            ini.WriteBool("Batchmode", "active", aktiv);
        } catch (const std::exception& e) {
            Logamsg(e.what());
        }
    } else {
        BatchmodeMenu->menuAction()->setVisible(false);
    }

    if (m_ErsteAktivierung) {
        m_ErsteAktivierung = false;
        m_Fernsteuerung->TcpStarten();
        try {
            Erstaktivierung();
        } catch (const std::exception& e) {
            FehlerZeigen(Q(e.what()));
        }
    }
}

void TMainForm::Erstaktivierung()
{
    // First: the shooter dialog of the first start runs modally below, and its CSV buttons
    // follow the plug-in "CSV-Exports".
    m_ExportMenue = &ExportEinbauen(*this, m_Archiv->Seite(), [this](bool csv) { SetCSVAktiv(csv); });
    const fs::path fertig = programFolder() / "RIQsetup.done";
    const bool install = m_Argumente.size() > 1 && m_Argumente[1] == "/INSTALL";
    bool ersterStart = false;
    if (!fs::exists(fertig) || install) {
        std::error_code fehler;
        fs::remove(fertig, fehler);
        if (!fs::exists(TRIQScanner::EinstellungsDatei()))
            ScannerIniAnlegen();
        // The club's own shooter record: the operator may create it now, or later.
        TSchuetzeForm& form = m_Schuetzen->Form();
        form.SetModus(TSchuetzeForm::Einzelwahl);
        form.NeuerSchuetzeBeimZeigen();
        m_Dienste->DialogAusfuehren(form);
        ersterStart = true;
        QFile datei(QString::fromStdString(fertig.string()));
        if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
            datei.write(
                ("RIQ setup done:" + QLocale(QLocale::German).toString(QDate::currentDate(), QLocale::ShortFormat)
                    + "\n")
                    .toUtf8());
    }

    PageControl1->setCurrentWidget(m_Intro);
    // Nobody is shooting yet: the operator is offered the register to pick the shooter.
    if (!ersterStart && m_AktuellerSchuetze->IsEmpty())
        m_Schuetzen->DialogZeigen();

    const TIniFile einstellungen(TZielStreifen::EinstellungsDatei());
    m_Wettkampf->Einrichten();
    if (m_Wettkampf->Laeuft()) {
        ProgrammodusSetzen(Wettkampf);
    } else {
        int modus = einstellungen.ReadInteger("Serie", "Modus", 0);
        // An unfinished match the operator set aside: free shooting, so it is not mixed up.
        if (m_Wettkampf->Wettkampf().DateiIgnorieren && modus == Wettkampf)
            modus = FreiesSchiessen;
        ProgrammodusSetzen(modus);
        if (m_Wettkampf->Wettkampf().Zustand() == TLigawettkampf::Keiner)
            SchussProDurchgangSetzen(einstellungen.ReadInteger("Serie", "durchgangstyp", 1) == 0 ? 30 : 40);
    }

    m_Streifen->Beobachter().Attach(m_Beobachter);
    NeueScheibe().Attach(m_Beobachter);
    m_Datenquelle->EinstellungenLaden(einstellungen.ReadInteger("Auswertung", "typ", 0));
    m_Durchgang->SetzeSchussProScheibe(m_Streifen->Einstellungen().SchussProScheibe);
    BearbeitenZustandSetzen();
    NeueScheibe().Notify();
    PageControl1->setCurrentWidget(m_Intro);
}

// ---- developer keyboard ----

bool TMainForm::eventFilter(QObject* objekt, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(objekt);
        // Each key once: at the widget with the focus, or at the window when none has it.
        const bool hier = widget && widget->window() == this
            && (widget == QApplication::focusWidget() || (!QApplication::focusWidget() && widget == this));
        if (hier) {
            const auto* taste = static_cast<QKeyEvent*>(event);
            if (taste->key() == Qt::Key_Escape)
                EscapeTaste();
            else
                for (QChar c : taste->text())
                    if (c.isPrint())
                        Tastenbefehl(c);
        }
    }
    return QMainWindow::eventFilter(objekt, event);
}

void TMainForm::EscapeTaste()
{
    m_Befehlspuffer.clear();
    m_Korrektur->EscapeTaste();
}

void TMainForm::Tastenbefehl(QChar zeichen)
{
    if (!zeichen.isNull())
        m_Befehlspuffer.append(zeichen);
    if (m_Befehlspuffer.size() > 80)
        m_Befehlspuffer.clear();

    if (m_Befehlspuffer == "e:debug") {
        DatenquelleSeite().DebugQuelleZeigen(true);
        DebugMenu->menuAction()->setVisible(true);
        m_Befehlspuffer.clear();
    } else if (m_Befehlspuffer == "e:off") {
        DatenquelleSeite().DebugQuelleZeigen(false);
        DebugMenu->menuAction()->setVisible(false);
        m_Befehlspuffer.clear();
    } else if (m_Befehlspuffer == "e:test") {
        m_Befehlspuffer.clear();
        TScheibe& scheibe = *AktuelleScheibe();
        QRandomGenerator& zufall = *QRandomGenerator::global();
        const int n = scheibe.Schuesse().Count();
        for (int i = 0; i < n; ++i)
            scheibe.NeuerSchuss("", false, zufall.bounded(3600) / 10.0, zufall.bounded(100) / 10.0);
        scheibe.Notify();
    }
}

} // namespace riq
