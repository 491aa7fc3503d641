// The main window: start-up (FormCreate), activation, shutdown, the page host, the menus, the
// developer keyboard and what the evaluation workflow shows. The pages are classes of their
// own: TIntroSeite, TDatenquelleSeite, TAuswertungsTab and TBatchSeite.

#include "TMainForm.h"

#include "TExportMenue.h"

#include "AppLog.h"
#include "BerichtDrucken.h"
#include "BuildInfo.h"
#include "EScheibeInSerie.h"
#include "IniFile.h"
#include "Logger.h"
#include "ProgramFolder.h"
#include "ScheibenCodes.h"
#include "TArchivEintragForm.h"
#include "TArchivForm.h"
#include "TArchivScheibe.h"
#include "TArchivSeite.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TBatchSeite.h"
#include "TBildanzeigeForm.h"
#include "TDataModule1.h"
#include "TDatenquelleSeite.h"
#include "TDurchgang.h"
#include "TDurchschnittsScheibe.h"
#include "TFensterPlatzierung.h"
#include "TFernsteuerung.h"
#include "TInfoForm.h"
#include "TIntroSeite.h"
#include "TLigawettkampf.h"
#include "TWettkampfBuchung.h"
#include "TWettkampfSeite.h"
#include "TWettkampladenForm.h"
#include "TNeueScheibe.h"
#include "TObserverForm.h"
#include "TPrgEnv.h"
#include "TQtFensterDienste.h"
#include "TRIQScanner.h"
#include "TScheibenSetupFrame.h"
#include "TrefferNachmessen.h"
#include "TSchuetze.h"
#include "TSchuetzeForm.h"
#include "TSchuetzenAnzeige.h"
#include "TSerienPanel.h"
#include "TSerienSeite.h"
#include "TSerieneinstellungForm.h"
#include "TStatistikForm.h"
#include "TSysLogClient.h"
#include "TTrefferKorrektur.h"
#include "TVersionDialogForm.h"
#include "TZielStreifen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace riq {

namespace fs = std::filesystem;

// The main window's share in the observers of targets, sheet and scanner: the subjects hold
// it weakly, so it drops out of their lists with the window.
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

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// What a card report borrows from the window: its dialogs, current shooter, register, pass and
// the ring mode of the moment it prints.
TDruckUmgebung DruckUmgebung(TMainForm& form)
{
    TDruckUmgebung umgebung;
    umgebung.Dienste = &form.Dienste();
    umgebung.AktuellerSchuetze = &form.AktuellerSchuetze();
    umgebung.Daten = &form.Daten();
    umgebung.Durchgang = &form.AktuellerDurchgang();
    umgebung.Ringauswertung = [&form] { return static_cast<int>(form.Streifen().Einstellungen().RingAuswertung); };
    return umgebung;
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
    SeitenVerbinden();
    // Every window opened from here on, dialogs and tool windows alike, opens over this one.
    new TFensterPlatzierung(*this);
    m_ArchivEintragForm = std::make_unique<TArchivEintragForm>(this);
    m_ArchivEintragForm->SetFehlerMelder([this](const QString& text) { m_Dienste->Fehler(text); });
    m_BildanzeigeForm = std::make_unique<TBildanzeigeForm>();
    m_BildanzeigeForm->setWindowTitle("Originalbild");
    m_ObserverForm = std::make_unique<TObserverForm>();

    m_Dienste->SetArchivEintragForm(m_ArchivEintragForm.get());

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
    connect(m_Korrektur, &TTrefferKorrektur::geaendert, this, [this] {
        m_AuswertungsTab->Seite->ZielKnoepfeAktualisieren(*m_Streifen);
        ScheibeGeaendert(*AktuelleScheibe());
    });
    connect(m_AuswertungsTab->Seite, &TAuswertungsSeite::kontextMenue, m_Korrektur, &TTrefferKorrektur::MenueZeigen);
    SerienSeitenAufbauen();
    connect(m_AuswertungsTab, &TAuswertungsTab::korrekturGewaehlt, this, [this] {
        QPushButton* knopf = m_AuswertungsTab->KorrekturButton;
        m_Korrektur->MenueZeigen(knopf->mapToGlobal(QPoint(0, knopf->height())));
    });
    m_Datenquelle->SetAblauf(m_Ablauf.get());
    m_Batch->SetAblauf(m_Ablauf.get());
    m_Datenquelle->ScheibenSetupFrame->SetLayoutIndex(m_Streifen->ScheibenProScanIndex());

    PageControl1->setTabVisible(PageControl1->indexOf(m_Batch), false);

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
    SchuetzenAufbauen();
    WettkampfAufbauen();
    ArchivAufbauen();
    m_AuswertungsTab->Seite->ZielKnoepfeZuruecksetzen();
    m_Streifen->AlleZuruecksetzen();

    SchussbildLaden();

    m_Module = TModulListe::Registrieren();
    m_Datenquelle->ModuleAnbieten();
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
    m_Datenquelle->SetAblauf(nullptr);
    m_Batch->SetAblauf(nullptr);
    m_AuswertungsTab->Seite->SetModus(nullptr);
    delete m_Korrektur;
    m_Korrektur = nullptr;
    // They show the pass, which goes next.
    delete m_SerienSeite;
    delete m_SerienPanel;
    // The competition page shows the match, which goes with the window's members.
    delete m_WettkampfSeite;
    m_WettkampfSeite = nullptr;
    // Its table handle belongs to the tables' engine, which goes with the data module.
    delete m_ArchivSeite;
    m_ArchivSeite = nullptr;
    m_Ablauf.reset();
    m_Durchgang.reset();
    m_Streifen.reset();
    m_ObserverForm.reset();
    m_BildanzeigeForm.reset();
}

// ---- the page host ----

void TMainForm::SeitenAufbauen()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    setCentralWidget(PageControl1);

    m_Intro = new TIntroSeite(this);
    m_Datenquelle = new TDatenquelleSeite(m_Module, *m_Dienste, this);
    m_AuswertungsTab = new TAuswertungsTab(m_SwitchDBG, this);
    PageControl1->addTab(m_Intro, "Intro");
    PageControl1->addTab(m_Datenquelle, "Datenquelle");
    PageControl1->addTab(m_AuswertungsTab, "Aus&wertung");

    WettkampfTabSheet = new QWidget(this);
    PageControl1->addTab(WettkampfTabSheet, "Wett&kampf");
    PageControl1->setTabEnabled(PageControl1->indexOf(WettkampfTabSheet), false);

    m_Batch = new TBatchSeite(*m_Dienste, this);
    PageControl1->addTab(m_Batch, "Batchmode");

    StatusTreffer = new QLabel(this);
    StatusTreffer->setObjectName("StatusTreffer");
    StatusTreffer->setMinimumWidth(420);
    StatusLage = new QLabel(this);
    StatusLage->setObjectName("StatusLage");
    StatusBild = new QLabel(this);
    StatusBild->setObjectName("StatusBild");
    statusBar()->addWidget(StatusTreffer);
    statusBar()->addWidget(StatusLage, 1);
    statusBar()->addPermanentWidget(StatusBild);
}

void TMainForm::SerienSeitenAufbauen()
{
    m_SerienSeite = new TSerienSeite(*m_Durchgang, *m_Dienste, this);
    SerieTabSheet = m_SerienSeite;
    PageControl1->insertTab(PageControl1->indexOf(m_AuswertungsTab) + 1, m_SerienSeite, "Serienerfassung");
    PageControl1->setTabVisible(PageControl1->indexOf(m_SerienSeite), false);
    m_SerienPanel = new TSerienPanel(*m_Durchgang, *m_Dienste, this);
    m_SerienPanel->setVisible(m_SwitchSerie);
    m_AuswertungsTab->Seite->SetSerienPanel(m_SerienPanel);

    connect(m_SerienSeite, &TSerienSeite::scheibeZeigen, this, [this](TScheibe* scheibe) {
        ZeigeScheibe(scheibe);
        PageControl1->setCurrentWidget(m_AuswertungsTab);
    });
    connect(m_SerienSeite, &TSerienSeite::scheibeWirdEntfernt, this, [this](TScheibe* scheibe) {
        if (scheibe == AktuelleScheibe())
            ZeigeScheibe(nullptr);
    });
    connect(m_SerienSeite, &TSerienSeite::durchgangZurueckgesetzt, this, [this] {
        m_Ablauf->DurchgangsScheibeVerlassen();
        AktuelleScheibe()->Zuruecksetzen();
        AktuelleScheibe()->Notify();
    });
    connect(m_SerienPanel, &TSerienPanel::scheibeZeigen, this, [this](TScheibe* scheibe, const QString& ueberschrift) {
        ZeigeScheibe(scheibe);
        if (!ueberschrift.isEmpty())
            m_AuswertungsTab->Seite->SetUeberschrift(ueberschrift, true);
    });
    connect(m_SerienPanel, &TSerienPanel::gesamtKopieren, this, [this] {
        // A combined card only borrows its shots: it cannot take copies of others.
        TScheibe* scheibe = AktuelleScheibe();
        if (dynamic_cast<TDurchschnittsScheibe*>(scheibe))
            return;
        scheibe->UebernehmeVon(m_Durchgang->Gesamt(), true);
        scheibe->Notify();
    });
}

void TMainForm::SchuetzenAufbauen()
{
    m_AktuellerSchuetze = std::make_unique<TSchuetze>();
    m_SchuetzenBeobachter = std::make_shared<TRueckrufBeobachter>([this](ISubject&) { SchuetzeGeaendert(); });
    m_AktuellerSchuetze->Attach(m_SchuetzenBeobachter);
    m_SchuetzeForm = new TSchuetzeForm(*m_Daten, *m_Dienste, this);
    m_SchuetzeForm->OnSelect = [this](TSchuetze* schuetze) { SchuetzeGewaehlt(schuetze); };
    m_SchuetzenAnzeigeIntro = new TSchuetzenAnzeige(m_Intro);
    m_Intro->SetSchuetzenAnzeige(m_SchuetzenAnzeigeIntro);
    m_SchuetzenAnzeigeDaten = new TSchuetzenAnzeige(m_Datenquelle);
    m_Datenquelle->SetSchuetzenAnzeige(m_SchuetzenAnzeigeDaten);
    for (TSchuetzenAnzeige* anzeige : { m_SchuetzenAnzeigeIntro, m_SchuetzenAnzeigeDaten })
        connect(anzeige, &TSchuetzenAnzeige::schuetzeGewaehlt, this, &TMainForm::SchuetzenDialogZeigen);
    connect(m_AuswertungsTab, &TAuswertungsTab::schuetzeGewaehlt, this, &TMainForm::SchuetzenDialogZeigen);
    // Printing: the evaluation page's "Aus&druck" and the statistics window of a series.
    connect(m_AuswertungsTab, &TAuswertungsTab::druckenGewaehlt, this,
        [this] { AuswertungDrucken(DruckUmgebung(*this), Programmodus(), *m_Streifen, AktuelleScheibe()); });
    m_SerienSeite->SetStatistikDruck(StatistikDruck(DruckUmgebung(*this)));
    setAcceptDrops(true);
    SetCSVAktiv(false);
    SchuetzeGeaendert();
}

void TMainForm::ArchivAufbauen()
{
    m_ArchivScheibe = std::make_unique<TArchivScheibe>(1);
    m_ArchivSeite = new TArchivSeite(*m_Daten, *m_Dienste, this);
    ArchivTabSheet = m_ArchivSeite;
    PageControl1->insertTab(PageControl1->indexOf(WettkampfTabSheet) + 1, m_ArchivSeite, "Archi&v");
    m_ArchivForm = new TArchivForm(*m_Dienste, this);

    connect(m_Intro, &TIntroSeite::archivGewaehlt, this, [this] { PageControl1->setCurrentWidget(m_ArchivSeite); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (m_ArchivSeite && PageControl1->currentWidget() == m_ArchivSeite)
            m_ArchivSeite->Aktivieren();
    });
    connect(m_ArchivSeite, &TArchivSeite::karteOeffnen, this, &TMainForm::ArchivKarteOeffnen);
    connect(m_ArchivSeite, &TArchivSeite::statistikGewuenscht, this, &TMainForm::StatistikZeigen);
    connect(m_ArchivSeite, &TArchivSeite::introGewaehlt, this, [this] { PageControl1->setCurrentWidget(m_Intro); });
    connect(m_ArchivSeite, &TArchivSeite::schuetzeWaehlen, this, [this] {
        // The dialog picks the shooter of the search once, then serves the current shooter again.
        m_ArchivSeite->SetSuchSchuetze(0, {});
        m_SchuetzeForm->OnSelect = [this](TSchuetze* schuetze) {
            m_ArchivSeite->SetSuchSchuetze(
                schuetze ? schuetze->OID() : 0, schuetze ? QString::fromStdString(schuetze->Name()) : QString());
            m_SchuetzeForm->hide();
            m_SchuetzeForm->OnSelect = [this](TSchuetze* s) { SchuetzeGewaehlt(s); };
            m_ArchivSeite->SearchButtonClick();
        };
        m_SchuetzeForm->SetModus(TSchuetzeForm::Einzelwahl);
        m_SchuetzeForm->show();
        m_SchuetzeForm->raise();
    });
}

// ---- the league match ----

void TMainForm::WettkampfAufbauen()
{
    m_Wettkampf = std::make_unique<TLigawettkampf>(programFolder());
    m_WettkampfBuchung = std::make_unique<TWettkampfBuchung>(*m_Wettkampf);
    m_Ablauf->NachAuswertungAnmelden(*m_WettkampfBuchung);
    m_Korrektur->SetWettkampfBuchung(m_WettkampfBuchung.get());

    // The page takes the placeholder's place among the tabs.
    const int index = PageControl1->indexOf(WettkampfTabSheet);
    PageControl1->removeTab(index);
    delete WettkampfTabSheet;
    m_WettkampfSeite = new TWettkampfSeite(*m_Wettkampf, *m_Daten, *m_Dienste, this);
    WettkampfTabSheet = m_WettkampfSeite;
    PageControl1->insertTab(index, m_WettkampfSeite, "Wett&kampf");
    PageControl1->setTabVisible(index, false);
    m_WettkampfSeite->SetSchuetzeForm(m_SchuetzeForm);
    m_WettkampfSeite->SetEinstellungen(
        m_Streifen->Einstellungen().RingAuswertung, m_Streifen->Einstellungen().SchussProScheibe);

    connect(m_WettkampfSeite, &TWettkampfSeite::schuetzeAktuell, this, [this](TSchuetze* schuetze) {
        if (schuetze)
            m_AktuellerSchuetze->Assign(schuetze);
    });
    connect(m_WettkampfSeite, &TWettkampfSeite::scheibeAuswerten, this, [this](const QString& bemerkung) {
        m_WettkampfBuchung->SetBemerkung(bemerkung.toStdString());
        m_Datenquelle->AnsteuerungAbgleichen();
        m_Ablauf->WettkampfScheibeAuswerten(bemerkung.toStdString());
    });
    connect(m_WettkampfSeite, &TWettkampfSeite::laufenGeaendert, this, [this](bool laeuft) {
        if (laeuft)
            ProgrammodusSetzen(Wettkampf);
    });
    connect(m_WettkampfSeite, &TWettkampfSeite::karteAnzeigen, this, &TMainForm::ArchivKarteOeffnen);
    // A match's cards must all count under the same settings: changing them ends the match.
    m_Datenquelle->SetEinstellungenErlaubt([this] {
        if (!WettkampfLaeuft())
            return true;
        if (!m_Dienste->Frage(QString::fromUtf8("Änderungen der Einstellungen sind während eines Wettkampfs nicht möglich !\n"
                                                "Möchten Sie den Wettkampf abbrechen und die Einstellungen ändern ?")))
            return false;
        return m_WettkampfSeite->Beenden() && !WettkampfLaeuft();
    });
    connect(m_Intro, &TIntroSeite::wettkampfGewaehlt, this, [this] { PageControl1->setCurrentWidget(m_WettkampfSeite); });
    connect(m_WettkampfSeite, &TWettkampfSeite::wettkampfGeladen, this, [this] {
        // The loaded match's length is the competition kind now; a running one goes on in
        // competition mode. An ended or empty one leaves free shooting, so "Scheibe" scores
        // single cards, and its page stays in front to be looked at and printed.
        SchussProDurchgangSetzen(m_Wettkampf->SchuesseProSchuetze() == 30 ? 30 : 40);
        const bool laeuft = m_WettkampfSeite->Laeuft();
        ProgrammodusSetzen(laeuft ? Wettkampf : FreiesSchiessen);
        if (!laeuft) {
            PageControl1->setTabVisible(PageControl1->indexOf(m_WettkampfSeite), true);
            PageControl1->setCurrentWidget(m_WettkampfSeite);
        }
    });
}

void TMainForm::WettkampfEinrichten()
{
    TLigawettkampf& wettkampf = *m_Wettkampf;
    if (wettkampf.AktuelleDateiExistiert()) {
        const fs::path datei = wettkampf.AktuelleDatei();
        TWettkampladenForm dialog(this);
        m_Dienste->DialogAusfuehren(dialog);
        switch (dialog.Antwort()) {
        case TWettkampladenForm::Loeschen:
            wettkampf.DeleteCurrent();
            if (wettkampf.AktuelleDateiExistiert())
                FehlerZeigen(Q(datei.string() + " konnte nicht gelöscht werden!!"));
            break;
        case TWettkampladenForm::Laden:
            Logamsg("lade wettkampfdatei:" + datei.string());
            try {
                wettkampf.LoadFromFile(datei, &m_Daten->SchuetzeCBTable);
                wettkampf.Notify();
                m_WettkampfSeite->NachLaden();
            } catch (const std::exception& e) {
                // The file stays for another try; this run starts without the match.
                FehlerZeigen(Q(e.what()));
                wettkampf.DateiIgnorieren = true;
            }
            break;
        default:
            wettkampf.DateiIgnorieren = true;
            break;
        }
    }
    // A match taken up again brings its length; otherwise the stored choice stands.
    if (wettkampf.Zustand() != TLigawettkampf::Keiner)
        SchussProDurchgangSetzen(wettkampf.SchuesseProSchuetze() == 30 ? 30 : 40);
}

bool TMainForm::WettkampfLaeuft()
{
    return m_WettkampfSeite && m_WettkampfSeite->Laeuft();
}

void TMainForm::StatistikZeigen()
{
    std::vector<TStatistikAuswahl> zeilen;
    for (const TArchivSeite::TAuswahl& a : m_ArchivSeite->Auswahl())
        zeilen.push_back({ a.OID, a.SOID });
    try {
        auto statistik = TStatistikForm::AusArchiv(*m_Daten, zeilen, *m_Dienste, this);
        statistik->SetRingauswertung(m_Streifen->Einstellungen().RingAuswertung);
        statistik->SetDruck(StatistikDruck(DruckUmgebung(*this)));
        m_Dienste->DialogAusfuehren(*statistik);
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

void TMainForm::ArchivKarteOeffnen(std::int32_t oid)
{
    TArchivScheibe& karte = *m_ArchivScheibe;
    try {
        karte.setOID(oid);
        // A key no longer in the table leaves the card as it was.
        karte.Load(m_Daten->ArchivCBTable, true);
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
        return;
    }
    ZeigeScheibe(&karte);
    karte.Notify();

    TSchuetze& schuetze = *m_AktuellerSchuetze;
    schuetze.setOID(karte.SOID());
    bool geladen = false;
    try {
        geladen = karte.SOID() > 0 && schuetze.Load(m_Daten->SchuetzeCBTable, true);
    } catch (const std::exception& e) {
        Logamsg(e.what());
    }
    if (!geladen) {
        schuetze.Assign(nullptr);
        schuetze.setOID(0);
    }
    schuetze.Notify();

    m_ArchivForm->SetRingauswertung(m_Streifen->Einstellungen().RingAuswertung);
    m_ArchivForm->Zeigen(karte);
    m_ArchivForm->show();
    m_ArchivForm->raise();
}

void TMainForm::SeitenVerbinden()
{
    const auto zeigen = [this](QWidget* seite) { return [this, seite] { PageControl1->setCurrentWidget(seite); }; };

    connect(m_Intro, &TIntroSeite::datenquelleGewaehlt, this, zeigen(m_Datenquelle));
    connect(m_Intro, &TIntroSeite::auswertungGewaehlt, this, zeigen(m_AuswertungsTab));
    connect(m_Intro, &TIntroSeite::serieGewaehlt, this, [this] { PageControl1->setCurrentWidget(m_SerienSeite); });

    connect(m_Datenquelle, &TDatenquelleSeite::zustandGeaendert, this, &TMainForm::BearbeitenZustandSetzen);
    connect(m_Datenquelle, &TDatenquelleSeite::programmodusGewaehlt, this, &TMainForm::ProgrammodusSetzen);
    connect(m_Datenquelle, &TDatenquelleSeite::schussProDurchgangGewaehlt, this, &TMainForm::SchussProDurchgangSetzen);
    connect(m_Datenquelle, &TDatenquelleSeite::introGewaehlt, this, zeigen(m_Intro));
    connect(m_Datenquelle, &TDatenquelleSeite::nachVorne, this, zeigen(m_Datenquelle));
    // A module's set-up may change the scanner's settings and the target's look.
    m_Datenquelle->SetNachModulEinrichten([this] {
        m_Scanner->Notify();
        AktuelleScheibe()->Notify();
        m_AuswertungsTab->Seite->MassstabEinpassen();
        m_AuswertungsTab->Seite->Aktualisieren();
    });

    TAuswertungsSeite* seite = m_AuswertungsTab->Seite;
    connect(m_AuswertungsTab, &TAuswertungsTab::neueScheibeGewaehlt, this, [this] { neueScheibeAction(true); });
    connect(m_AuswertungsTab, &TAuswertungsTab::archivierenGewaehlt, this, &TMainForm::InsArchivBitBtnClick);
    connect(m_AuswertungsTab, &TAuswertungsTab::introGewaehlt, this, zeigen(m_Intro));
    connect(seite, &TAuswertungsSeite::serieAufnehmen, this, &TMainForm::SerieAddBitBtnClick);
    connect(
        m_AuswertungsTab, &TAuswertungsTab::debugGewaehlt, this, [this] { DebugMenu->menuAction()->setVisible(true); });
    connect(seite, &TAuswertungsSeite::statusGeaendert, this, [this](const QString& text, const QString& lage) {
        StatusTreffer->setText(text);
        StatusLage->setText(lage); // the page sends it with its "Trefferlage:" prefix
    });
    connect(seite, &TAuswertungsSeite::zielGewaehlt, this, [this](int tag) {
        try {
            Zielwahl(tag);
        } catch (const std::exception& e) {
            FehlerZeigen(Q(e.what()));
        }
    });

    connect(m_Batch, &TBatchSeite::sichtbarGewuenscht, this,
        [this](bool sichtbar) { PageControl1->setTabVisible(PageControl1->indexOf(m_Batch), sichtbar); });
    connect(m_Batch, &TBatchSeite::nachVorne, this, zeigen(m_Batch));
    connect(m_Batch, &TBatchSeite::introGewaehlt, this, zeigen(m_Intro));
    connect(m_Batch, &TBatchSeite::zeileBeginnt, m_Datenquelle, &TDatenquelleSeite::AnsteuerungAbgleichen);
}

void TMainForm::MenuesAufbauen()
{
    neueScheibeAct = new QAction("Scheibe", this);
    neueScheibeAct->setObjectName("neueScheibeAction");
    neueScheibeAct->setToolTip("neue Scheibe auswerten");
    connect(neueScheibeAct, &QAction::triggered, this, [this] { neueScheibeAction(true); });

    QMenu* datei = menuBar()->addMenu("&Datei");
    StartLogoAct = datei->addAction("Start-Logo", this, &TMainForm::Einzelscheibenausdruck1Click);
    SchussbildAct = datei->addAction("Schussbildauswertung");
    SchussbildAct->setVisible(false); // only with schussbild.so, which is not delivered
    connect(SchussbildAct, &QAction::triggered, this, [this] {
        // The callee gets its own copy of the settings; what it does with them is its business.
        if (!m_SchussbildExecute)
            return;
        tAuswertungsDaten kopie = m_Streifen->Einstellungen();
        m_SchussbildExecute(&kopie);
    });
    QMenu* schuetzen = datei->addMenu("Schützen");
    CSVImportAct = schuetzen->addAction("CSV-Import", this, [this] {
        m_SchuetzeForm->CSVSeiteZeigen();
        SchuetzenDialogZeigen();
    });
    CSVExportAct = schuetzen->addAction("CSV-Export", this, [this] {
        m_SchuetzeForm->CSVSeiteZeigen();
        SchuetzenDialogZeigen();
    });
    schuetzen->addSeparator();
    schuetzen->addAction("Alle löschen", this, &TMainForm::SchuetzenAlleLoeschen);
    schuetzen->addAction("Datenbank reparieren", this, &TMainForm::SchuetzenReparieren);
    QMenu* scheiben = datei->addMenu("Scheiben");
    scheiben->addAction("Alle löschen", this, &TMainForm::ScheibenAlleLoeschen);
    scheiben->addAction("Datenbank reparieren", this, &TMainForm::ScheibenReparieren);
    datei->addSeparator();
    datei->addAction("&Beenden", this, &QWidget::close);

    TAuswertungsSeite* seite = m_AuswertungsTab->Seite;
    QMenu* ansicht = menuBar()->addMenu("&Ansicht");
    BearbeitetesBildAct = ansicht->addAction("&Bearbeitetes Bild anzeigen");
    BearbeitetesBildAct->setCheckable(true);
    connect(BearbeitetesBildAct, &QAction::toggled, this, [this](bool an) { m_BildanzeigeForm->setVisible(an); });
    QAction* trefferinfo = ansicht->addAction("&Trefferinfo");
    trefferinfo->setCheckable(true);
    connect(trefferinfo, &QAction::toggled, seite, &TAuswertungsSeite::SetTrefferInfoSichtbar);

    QMenu* einstellungen = menuBar()->addMenu("&Einstellungen");
    Einstellungen1 = einstellungen->addAction("Serieneinstellung ...", this, &TMainForm::Einstellungen1Click);
    Einstellungen1->setObjectName("Einstellungen1");

    QMenu* auswertung = menuBar()->addMenu("Aus&wertung");
    auswertung->addAction(neueScheibeAct);
    auswertung->addAction("Trefferkorrektur", this,
        [this] { m_Korrektur->MenueZeigen(m_AuswertungsTab->Seite->mapToGlobal(QPoint(40, 40))); });
    for (const char* text : { "Schü&tzen", "S&tatistik", "&Drucken", "&Export", "&Fernsteuerung" })
        auswertung->addAction(text)->setEnabled(false);

    BatchmodeMenu = menuBar()->addMenu("Batchmode");
    BatchmodeMenu->setObjectName("BatchmodeMenu");
    BatchmodeMenu->addAction("Save To Batch", m_Batch, &TBatchSeite::SaveToBatchClick);
    BatchmodeMenu->addAction("Start Batch", m_Batch, &TBatchSeite::StartBatchClick);
    BatchmodeMenu->addAction("batchmode end", m_Batch, &TBatchSeite::BatchEndeClick);
    BatchmodeMenu->addAction("save result", m_Batch, &TBatchSeite::SaveResultClick);
    BatchmodeMenu->menuAction()->setVisible(false);

    DebugMenu = menuBar()->addMenu("debug");
    DebugMenu->setObjectName("DebugMenu");
    QAction* teiler = DebugMenu->addAction("Teileranzeige");
    teiler->setCheckable(true);
    teiler->setChecked(true);
    connect(teiler, &QAction::toggled, seite, &TAuswertungsSeite::SetTeilerPanelSichtbar);
    ExcelAct = DebugMenu->addAction("excel");
    ExcelAct->setShortcut(QKeySequence("Ctrl+E"));
    // The shortcut works while the debug menu is hidden too.
    addAction(ExcelAct);
    connect(ExcelAct, &QAction::triggered, this, [this] { SetCSVAktiv(!m_CSVAktiv); });
    DebugMenu->menuAction()->setVisible(false);

    QMenu* hilfe = menuBar()->addMenu("&Hilfe");
    hilfe->addAction("Über ...", this, [this] {
        TVersionDialogForm dialog(QString("Professional Edition") + " " + BuildNummer, this);
        dialog.SetFehlerAnzeige([this](const QString& text) { m_Dienste->Fehler(text); });
        dialog.exec();
    });

    QToolBar* leiste = addToolBar("Werkzeuge");
    leiste->setObjectName("ToolBar1");
    leiste->setMovable(false);
    leiste->addAction(neueScheibeAct);
}

void TMainForm::SchussbildLaden()
{
    const fs::path datei = programFolder() / "schussbild.so";
    if (!fs::exists(datei))
        return;
    m_Schussbild = SharedLibrary::load(datei, SharedLibrary::Unload::Never);
    if (!m_Schussbild.valid()) {
        Logamsg("kann schussbild.dll nicht laden: " + m_Schussbild.error());
        FehlerZeigen("kann schussbild.dll nicht laden");
        return;
    }
    m_SchussbildExecute = m_Schussbild.bind<TSchussbildExecute>("execute");
    SchussbildAct->setVisible(true);
}

// ---- the current shooter ----

void TMainForm::SchuetzenDialogZeigen()
{
    m_SchuetzeForm->OnSelect = [this](TSchuetze* schuetze) { SchuetzeGewaehlt(schuetze); };
    m_SchuetzeForm->SetModus(TSchuetzeForm::Einzelwahl);
    m_SchuetzeForm->show();
    m_SchuetzeForm->raise();
    m_SchuetzeForm->activateWindow();
}

void TMainForm::SchuetzeGewaehlt(TSchuetze* schuetze)
{
    if (schuetze)
        m_AktuellerSchuetze->Assign(schuetze);
    m_SchuetzeForm->hide();
}

void TMainForm::SchuetzeGeaendert()
{
    const TSchuetze& schuetze = *m_AktuellerSchuetze;
    m_SchuetzenAnzeigeIntro->Zeigen(&schuetze);
    m_SchuetzenAnzeigeDaten->Zeigen(&schuetze);
    m_Ablauf->SetSchuetzenOID(schuetze.OID());
}

void TMainForm::SetCSVAktiv(bool aktiv)
{
    m_CSVAktiv = aktiv;
    CSVImportAct->setEnabled(aktiv);
    CSVExportAct->setEnabled(aktiv);
    m_SchuetzeForm->SetCSVAktiv(aktiv);
    if (m_ArchivSeite)
        m_ArchivSeite->SetCSVAktiv(aktiv);
}

bool TMainForm::SchuetzenAblageErlaubt(QPoint punkt, const QObject* quelle, const QMimeData& daten) const
{
    if (!daten.hasFormat(TSchuetzeForm::MimeTyp) || quelle != m_SchuetzeForm->ListBox1)
        return false;
    const QWidget* ziel = childAt(punkt);
    for (const QWidget* w = ziel; w; w = w->parentWidget()) {
        if (w == m_Intro || w == m_Datenquelle || w == m_AuswertungsTab->SchuetzeButton)
            return true;
        if (w == PageControl1->currentWidget())
            return false;
    }
    return true;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(TSchuetzeForm::MimeTyp) && event->source() == m_SchuetzeForm->ListBox1)
        event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event)
{
    if (SchuetzenAblageErlaubt(event->position().toPoint(), event->source(), *event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    if (!SchuetzenAblageErlaubt(event->position().toPoint(), event->source(), *event->mimeData()))
        return;
    event->acceptProposedAction();
    SchuetzeGewaehlt(m_SchuetzeForm->AktuellerSchuetze());
}

// ---- table maintenance ----

void TMainForm::SchuetzenAlleLoeschen()
{
    if (!m_Dienste->Warnfrage("Dies löscht ALLE Schützen !\nSind Sie sich wirklich sicher ?", "RIQ"))
        return;
    try {
        m_Daten->AlleSchuetzenLoeschen();
        m_AktuellerSchuetze->Assign(nullptr);
        m_AktuellerSchuetze->setOID(0);
        m_AktuellerSchuetze->Notify();
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

void TMainForm::ScheibenAlleLoeschen()
{
    if (!m_Dienste->Warnfrage("Dies löscht ALLE Scheiben !\nSind Sie sich wirklich sicher ?", "RIQ"))
        return;
    try {
        m_Daten->AlleScheibenLoeschen();
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

void TMainForm::SchuetzenReparieren()
{
    if (!m_Dienste->Frage("Index neu erzeugen ?"))
        return;
    try {
        m_Daten->SchuetzenReparieren();
        m_Dienste->Hinweis("Index neu aufgebaut");
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

void TMainForm::ScheibenReparieren()
{
    if (!m_Dienste->Frage("Index neu erzeugen ?"))
        return;
    try {
        m_Daten->ScheibenReparieren();
        m_Dienste->Hinweis("Index neu aufgebaut");
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

void TMainForm::Einstellungen1Click()
{
    // A new length frees the series with their cards: none of them may stay on show.
    m_Ablauf->DurchgangsScheibeVerlassen();
    TSerieneinstellungForm dialog(*m_Durchgang, *m_Dienste, this);
    if (m_Dienste->DialogAusfuehren(dialog)) {
        m_Durchgangstyp = dialog.Durchgangstyp();
        m_Datenquelle->SchussProDurchgangZeigen(m_Durchgang->SchussProDurchgang());
    }
}

void TMainForm::Einzelscheibenausdruck1Click()
{
    try {
        m_Intro->StartLogoWaehlen(*m_Dienste);
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

// ---- activation and shutdown ----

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
    ExportPluginsLaden();
    const fs::path fertig = programFolder() / "RIQsetup.done";
    const bool install = m_Argumente.size() > 1 && m_Argumente[1] == "/INSTALL";
    bool ersterStart = false;
    if (!fs::exists(fertig) || install) {
        std::error_code fehler;
        fs::remove(fertig, fehler);
        if (!fs::exists(TRIQScanner::EinstellungsDatei()))
            ScannerIniAnlegen();
        // The club's own shooter record: the operator may create it now, or later.
        m_SchuetzeForm->SetModus(TSchuetzeForm::Einzelwahl);
        m_SchuetzeForm->NeuerSchuetzeBeimZeigen();
        m_Dienste->DialogAusfuehren(*m_SchuetzeForm);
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
        SchuetzenDialogZeigen();

    const TIniFile einstellungen(TZielStreifen::EinstellungsDatei());
    WettkampfEinrichten();
    if (m_WettkampfSeite->Laeuft()) {
        ProgrammodusSetzen(Wettkampf);
    } else {
        int modus = einstellungen.ReadInteger("Serie", "Modus", 0);
        // An unfinished match the operator set aside: free shooting, so it is not mixed up.
        if (m_Wettkampf->DateiIgnorieren && modus == Wettkampf)
            modus = FreiesSchiessen;
        ProgrammodusSetzen(modus);
        if (m_Wettkampf->Zustand() == TLigawettkampf::Keiner)
            SchussProDurchgangSetzen(einstellungen.ReadInteger("Serie", "durchgangstyp", 1) == 0 ? 30 : 40);
    }

    m_Datenquelle->QuellenNeuAufbauen(einstellungen.ReadInteger("Auswertung", "typ", 0));
    try {
        m_Datenquelle->QuelleWaehlen(); // the sheet keeps the driver's input kind when it is rebuilt below
    } catch (const std::exception& e) {
        Logamsg(e.what());
    }

    // The sheet of the stored settings, through the module of the stored type.
    const TZielStreifen::TEingaben gespeichert {
        std::to_string(m_Streifen->Einstellungen().SchussProScheibe),
        ScheibentypText(m_Streifen->Einstellungen().Typ),
        m_Streifen->ScheibenProScanIndex(),
        m_Streifen->Einstellungen().RingAuswertung == 0 ? 1 : 0,
        true, // the scan area stored in Scheibe.ini stays
    };
    m_Streifen->Beobachter().Attach(m_Beobachter);
    m_Scanner->Attach(m_Beobachter);
    NeueScheibe().Attach(m_Beobachter);
    try {
        m_Streifen->EinstellungenUebernehmen(gespeichert, m_Module);
    } catch (const std::exception& e) {
        Logamsg(std::string("gespeicherte Scheibeneinstellung nicht verwendbar: ") + e.what());
        TZielStreifen::TEingaben lp = gespeichert;
        lp.Scheibentyp = "Luftpistole";
        lp.ScheibenProScanIndex = 0;
        if (lp.SchussProScheibe == "0")
            lp.SchussProScheibe = "10";
        m_Streifen->EinstellungenUebernehmen(lp, m_Module);
    }
    if (!m_Streifen->Modul() || m_Streifen->Modul()->Typ() == 0)
        throw std::runtime_error("moduletype nicht gesetzt");
    // "Treffer nachmessen" is kept beside the sheet's settings and shown in their frame.
    m_Datenquelle->ScheibenSetupFrame->NachmessenCheckBox->setChecked(TrefferNachmessenLesen());
    // The window always measures the hits again: the hint and "nachmessen" show it.
    m_Streifen->SetNachmessModus(NachmessModus(true));
    m_Datenquelle->QuelleWaehlen();
    m_Scanner->Notify();
    m_Durchgang->SetzeSchussProScheibe(m_Streifen->Einstellungen().SchussProScheibe);
    BearbeitenZustandSetzen();
    NeueScheibe().Notify();
    PageControl1->setCurrentWidget(m_Intro);
}

void TMainForm::ExportPluginsLaden()
{
    m_ExportMenue = new TExportMenue(programFolder(), *m_Ablauf, *m_Daten,
                                     [this]() -> const TSchuetze* { return m_AktuellerSchuetze.get(); }, *m_Dienste, this);
    connect(m_ExportMenue, &TExportMenue::meldung, this, [this](const QString& text) { statusBar()->showMessage(text, 5000); });
    connect(m_ArchivSeite, &TArchivSeite::csvExportGewuenscht, this,
            [this] { m_ExportMenue->ArchivExport(m_ArchivSeite->Auswahl()); });
    connect(m_ArchivSeite, &TArchivSeite::csvSetupGewuenscht, m_ExportMenue, &TExportMenue::ArchivSetup);
    const bool csv = m_ExportMenue->Entdecken(*menuBar());
    // The plug-ins' menu goes before "&Hilfe", where an operator looks for it.
    for (QAction* eintrag : menuBar()->actions()) {
        if (eintrag->text() == "&Hilfe") {
            menuBar()->insertAction(eintrag, m_ExportMenue->RIQExport->menuAction());
            break;
        }
    }
    if (csv)
        SetCSVAktiv(true);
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
        ini.WriteInteger("Auswertung", "typ", m_Datenquelle->QuellenIndex());
        ini.WriteInteger("Serie", "Modus", Programmodus());
        ini.WriteInteger("Serie", "durchgangstyp", m_Durchgangstyp);
    } catch (const std::exception& e) {
        Logamsg(e.what());
    }
}

// ---- program mode and editing state ----

bool TMainForm::AutoArchiv() const
{
    return m_Datenquelle->AutomatischCheckBox->isChecked();
}

void TMainForm::SetAutoArchiv(bool an)
{
    m_Datenquelle->AutomatischCheckBox->setChecked(an);
}

void TMainForm::ProgrammodusSetzen(int modus)
{
    if (modus != FreiesSchiessen && modus != Durchgang && modus != Wettkampf)
        modus = FreiesSchiessen;
    if (modus != Wettkampf && WettkampfLaeuft()) {
        // A running match ends only on the operator's word, and with its own questions.
        const bool beendet = m_Dienste->Frage(QString::fromUtf8("möchten Sie den Wettkampf abbrechen ?"))
            && m_WettkampfSeite->Beenden();
        if (!beendet) {
            m_Datenquelle->ProgrammodusZeigen(Programmodus());
            FehlerZeigen(QString::fromUtf8("Während ein Wettkampf läuft ist dies unmöglich !"));
            return;
        }
    }
    if (m_WettkampfSeite)
        PageControl1->setTabVisible(PageControl1->indexOf(m_WettkampfSeite), modus == Wettkampf);
    m_Intro->WettkampfButton->setEnabled(modus == Wettkampf);
    if (modus != Programmodus())
        ZeigeScheibe(nullptr);
    m_Ablauf->SetProgrammodus(modus);
    m_Datenquelle->ProgrammodusZeigen(modus);
    m_AuswertungsTab->Seite->SetSerieAufnehmenSichtbar(modus == Durchgang || m_SwitchSerie);
    PageControl1->setTabVisible(PageControl1->indexOf(SerieTabSheet), modus == Durchgang);
    m_SerienPanel->setVisible(modus == Durchgang || m_SwitchSerie);
    m_Intro->SerieButton->setEnabled(modus == Durchgang);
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
    m_Datenquelle->SchussProDurchgangZeigen(schuss);
    // A running match keeps the length it started with.
    if (m_WettkampfSeite && !m_WettkampfSeite->Laeuft())
        m_WettkampfSeite->SetSchussZahl(schuss);
}

void TMainForm::SerieAddBitBtnClick()
{
    try {
        if (m_Durchgang->Vollendet()) {
            if (!m_Dienste->Nachfrage("Durchgang bereits vollendet !\nNeuen Durchgang starten ?"))
                return;
            if (!m_Ablauf->DurchgangSichern())
                return;
            m_Ablauf->DurchgangsScheibeVerlassen();
            m_Durchgang->Zuruecksetzen();
        }
        // A card of another type is refused; the pass keeps its series.
        m_Durchgang->TypFuerKarte(static_cast<std::uint8_t>(AktuelleScheibe()->Typ()));
        m_Durchgang->Aufnehmen(*AktuelleScheibe());
        m_AuswertungsTab->Seite->SetSerieAufnehmenAktiv(false);
    } catch (const EScheibeInSerie&) {
        // Already in the pass: nothing to add.
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

void TMainForm::BearbeitenZustandSetzen()
{
    if (!m_Ablauf)
        return;
    const bool bearbeiten = m_Datenquelle->Bearbeiten();
    m_Datenquelle->BearbeitenZustandSetzen(Programmodus());
    m_AuswertungsTab->BearbeitenZustandSetzen(bearbeiten);
    neueScheibeAct->setEnabled(!bearbeiten);
}

// ---- the operator's actions, carried out by the workflow ----

void TMainForm::FehlerZeigen(const QString& text)
{
    m_Ablauf->FehlerMelden(text.toStdString());
}

void TMainForm::neueScheibeAction(bool auswerten, bool fern)
{
    // Remote commands wait while this runs; at its end its reply is what "scan" answers.
    const TFernsteuerung::TLauf lauf(m_Fernsteuerung.get(), *this);
    m_Datenquelle->AnsteuerungAbgleichen();
    m_Ablauf->SetFernauftrag(fern);
    m_Ablauf->NeueScheibeAusfuehren(auswerten);
    m_Ablauf->SetFernauftrag(false);
}

void TMainForm::ScheibeAuswerten(const QString& bilddatei)
{
    m_Datenquelle->AnsteuerungAbgleichen();
    m_Ablauf->ScheibeAuswerten(bilddatei.toStdString());
}

void TMainForm::InsArchivBitBtnClick()
{
    // Cleared before archiving notifies, so a stored card's button goes off; a card the
    // operator declined to store keeps its open correction and its button.
    const bool offen = m_AuswertungsTab->Seite->KorrekturUngespeichert();
    m_AuswertungsTab->Seite->SetKorrekturUngespeichert(false);
    bool gespeichert = false;
    try {
        gespeichert = m_Ablauf->Archivieren();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
    if (offen && !gespeichert) {
        m_AuswertungsTab->Seite->SetKorrekturUngespeichert(true);
        m_AuswertungsTab->InsArchivBitBtn->setEnabled(!m_Datenquelle->Bearbeiten());
    }
}

void TMainForm::ZeigeScheibe(TScheibe* scheibe)
{
    m_Ablauf->ZeigeScheibe(scheibe);
}

void TMainForm::Zielwahl(int tag)
{
    m_Ablauf->Zielwahl(tag);
}

// ---- what the workflow shows ----

void TMainForm::ScheibeGezeigt(TScheibe& scheibe)
{
    scheibe.Attach(m_Beobachter);
    scheibe.Attach(m_ObserverForm->Beobachter());
    m_ObserverForm->Protokoll("currentscheibe:" + Q(ScheibentypText(scheibe.Typ())));
    TAuswertungsSeite& seite = *m_AuswertungsTab->Seite;
    seite.SetRingauswertung(m_Streifen->Einstellungen().RingAuswertung);
    seite.ZeigeScheibe(&scheibe);
    seite.SetNeueScheibePanelSichtbar(&scheibe == &NeueScheibe());
}

void TMainForm::ZielGewaehlt(int tag, const std::filesystem::path& bild)
{
    const fs::path quelle(m_Ablauf->Bildpfad());
    StatusBild->setText(quelle.empty() ? QString() : "Bild: " + QString::fromStdString(quelle.filename().string()));
    TAuswertungsSeite& seite = *m_AuswertungsTab->Seite;
    seite.SetGewaehltesZiel(tag);
    seite.ZielKnoepfeAktualisieren(*m_Streifen);
    seite.SetSerieAufnehmenAktiv(
        tag > 0 && !m_Datenquelle->Bearbeiten() && !m_Durchgang->FindeGleiche(*AktuelleScheibe()));
    if (bild.empty())
        return;
    m_BildanzeigeForm->SetSkalierung(
        tag <= 0 ? TBildanzeigeForm::TSkalierung::Einpassen : TBildanzeigeForm::TSkalierung::Strecken);
    BildZeigen(bild);
}

void TMainForm::StreifenZurueckgesetzt()
{
    StatusBild->clear();
    m_AuswertungsTab->Seite->ZielKnoepfeAktualisieren(*m_Streifen);
}

void TMainForm::AnzeigeNeuAufbauen()
{
    TAuswertungsSeite& seite = *m_AuswertungsTab->Seite;
    seite.SchussWaehlen(nullptr);
    seite.MassstabEinpassen();
    seite.Aktualisieren();
}

void TMainForm::AuswertungBeginnt()
{
    PageControl1->setCurrentWidget(m_AuswertungsTab);
}

void TMainForm::WettkampfseiteZeigen()
{
    PageControl1->setCurrentWidget(WettkampfTabSheet);
    if (m_WettkampfSeite)
        m_WettkampfSeite->BlinkenStarten();
}

void TMainForm::BildZeigen(const fs::path& datei)
{
    if (!m_BildanzeigeForm->BildLaden(datei))
        Logamsg("kann " + datei.string() + " nicht anzeigen");
}

void TMainForm::ScheibenAnzahl(int n)
{
    m_BildanzeigeForm->SetAnzahlScheiben(n);
}

void TMainForm::ArchivierenMoeglich(bool moeglich)
{
    m_AuswertungsTab->InsArchivBitBtn->setEnabled(moeglich && !m_Datenquelle->Bearbeiten());
}

void TMainForm::BatchLog(std::string_view zeile)
{
    m_Batch->Protokoll(zeile);
}

void TMainForm::SchussmodusBeginnen()
{
    m_Korrektur->SchussmodusBeginnen(true);
}

void TMainForm::SchussmodusVerlassen()
{
    if (m_Korrektur->SchussmodusAktiv())
        m_Korrektur->SchussmodusVerlassen();
}

void TMainForm::Zwischendurch()
{
    QApplication::processEvents();
}

// ---- notifications ----

void TMainForm::SubjectChanged(ISubject& subjekt)
{
    if (m_Streifen && &subjekt == &m_Streifen->Beobachter())
        StreifenGeaendert();
    else if (m_Scanner && &subjekt == static_cast<ISubject*>(m_Scanner.get()))
        m_Datenquelle->ScannerGeaendert(m_Scanner->IstSymmetrisch());
    else if (auto* scheibe = dynamic_cast<TScheibe*>(&subjekt))
        ScheibeGeaendert(*scheibe);
}

void TMainForm::StreifenGeaendert()
{
    if (TScheibe* erste = m_Streifen->Items(0))
        NeueScheibe().UebernehmeVon(*erste, false);
    m_Datenquelle->StreifenZeigen(*m_Streifen);
    m_AuswertungsTab->StreifenZeigen(*m_Streifen, NeueScheibe());
    m_SerienSeite->SetRingauswertung(m_Streifen->Einstellungen().RingAuswertung);
    m_SerienPanel->SetRingauswertung(m_Streifen->Einstellungen().RingAuswertung);
    if (m_WettkampfSeite)
        m_WettkampfSeite->SetEinstellungen(
            m_Streifen->Einstellungen().RingAuswertung, m_Streifen->Einstellungen().SchussProScheibe);
}

void TMainForm::ScheibeGeaendert(TScheibe& scheibe)
{
    // The page shows one target: the labels, the caption and the archive button follow that
    // one, not every card of the sheet that reports a change behind it.
    if (&scheibe != AktuelleScheibe())
        return;
    m_AuswertungsTab->ScheibeGeaendert(scheibe, *m_Ablauf, m_Datenquelle->Bearbeiten());
    // An archived card corrected by hand, the correction not stored yet: archiving stores it.
    if (m_AuswertungsTab->Seite->KorrekturUngespeichert() && !m_Datenquelle->Bearbeiten())
        m_AuswertungsTab->InsArchivBitBtn->setEnabled(true);
    // A card goes into the pass once.
    if (m_Durchgang && m_Durchgang->FindeGleiche(scheibe))
        m_AuswertungsTab->Seite->SetSerieAufnehmenAktiv(false);
    // A card of the pass (the correction menu shows it in place of the sheet card) says where
    // it belongs, and the page keeps its caption line, so the target does not jump.
    if (m_Durchgang) {
        const TDurchgang::TFundstelle stelle = m_Durchgang->Suche(scheibe);
        if (stelle.Serie >= 0)
            m_AuswertungsTab->Seite->SetUeberschrift(
                "Serie " + QString::number(stelle.Serie + 1) + ", Scheibe " + QString::number(stelle.Position + 1),
                true);
    }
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
        m_Datenquelle->DebugQuelleZeigen(true);
        DebugMenu->menuAction()->setVisible(true);
        m_Befehlspuffer.clear();
    } else if (m_Befehlspuffer == "e:off") {
        m_Datenquelle->DebugQuelleZeigen(false);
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
