// The main window: start-up (FormCreate), activation, shutdown, the start picture and the
// developer keyboard. Its pages and menus are built in TMainFormSeiten.cpp. The evaluation workflow is in
// TMainFormAuswertung.cpp, the batch mode in TMainFormBatch.cpp.

#include "TMainForm.h"

#include "AppLog.h"
#include "BuildInfo.h"
#include "IniFile.h"
#include "Logger.h"
#include "ProgramFolder.h"
#include "ScheibenCodes.h"
#include "ScheibenZeichnung.h"
#include "TArchivEintragForm.h"
#include "TAuswertungsSeite.h"
#include "TBildanzeigeForm.h"
#include "TDataModule1.h"
#include "TNeueScheibe.h"
#include "TObserverForm.h"
#include "TPrgEnv.h"
#include "TQtFensterDienste.h"
#include "TRIQScanner.h"
#include "TScheibenSetupFrame.h"
#include "TSysLogClient.h"
#include "TVersionDialogForm.h"
#include "TZielStreifen.h"
#include "VersionInfo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace riq {

namespace fs = std::filesystem;

// The main window's share in the observers of targets, sheet, scanner and settings frame:
// the subjects hold it weakly, so it drops out of their lists with the window.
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

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The intro picture the program brings along: an air-pistol target with a few hits.
QPixmap EingebautesIntroBild()
{
    QImage bild(420, 420, QImage::Format_RGB32);
    bild.fill(Qt::white);
    TScheibe scheibe(1);
    const double treffer[][2] = { { 40, 10.4 }, { 130, 9.8 }, { 250, 10.1 }, { 310, 8.9 }, { 200, 9.3 } };
    for (const auto& t : treffer)
        scheibe.NeuerSchuss("", false, t[0], t[1]);
    ZeichnenEinpassen(scheibe, bild);
    scheibe.SetBild(nullptr);
    return QPixmap::fromImage(bild);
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
    m_ArchivEintragForm = std::make_unique<TArchivEintragForm>(this);
    m_ArchivEintragForm->SetFehlerMelder([this](const QString& text) { m_Dienste->Fehler(text); });
    m_BildanzeigeForm = std::make_unique<TBildanzeigeForm>();
    m_BildanzeigeForm->setWindowTitle("Originalbild");
    m_ObserverForm = std::make_unique<TObserverForm>();

    m_Dienste->SetArchivEintragForm(m_ArchivEintragForm.get());

    // The sheet and the workflow on it, which shows what it does through this window.
    m_Streifen = std::make_unique<TZielStreifen>(*m_Dienste);
    m_Streifen->SetScheibenBeobachter(m_Beobachter);
    m_ObserverForm->SetStreifen(m_Streifen.get());
    m_Ablauf = std::make_unique<TAuswertungsAblauf>(*m_Streifen, *m_Dienste, *this);
    AnsteuerungAbgleichen();
    ScheibenSetupFrame->SetLayoutIndex(m_Streifen->ScheibenProScanIndex());

    PageControl1->setTabVisible(PageControl1->indexOf(BatchTabSheet), false);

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
    Seite->ZielKnoepfeZuruecksetzen();
    m_Streifen->AlleZuruecksetzen();

    SchussbildLaden();

    m_Module = TModulListe::Registrieren();
    ScheibenSetupFrame->SetTypen(m_Module.Namen());
    if (m_Module.Count() > 1 && m_Module.NachName("RM - III"))
        m_QuellenItems.append("RM - III");
    m_Module.AlleLaden();

    PageControl1->setCurrentWidget(IntroTabSheet);

    ZeigeScheibe(&NeueScheibe());
    NeueScheibe().Notify();

    IntroBildLaden();

    TIniFile scannerIni(TRIQScanner::EinstellungsDatei());
    if (m_Argumente.size() > 1 && m_Argumente[1] == "/INSTALL") {
        std::error_code fehler;
        fs::remove(TRIQScanner::EinstellungsDatei(), fehler);
        scannerIni.WriteString("Scanner", "Name", "...");
        scannerIni.WriteBool("Scanner", "Hinweis anzeigen", true);
        scannerIni.WriteBool("Scanner", "GUI-aktiv", false);
        scannerIni.WriteBool("Scanner", "Parametereinstellung uebergehen", false);
        scannerIni.WriteBool("...", "symetrisch", false);
    }
    scannerIni.WriteBool("Scanner", "Parametereinstellung uebergehen", false);

    m_Befehlspuffer = "e:off";
    Tastenbefehl(QChar());
    Seite->SetTeilerPanelSichtbar(true);
    m_Streifen->Beobachter().Attach(m_ObserverForm->Beobachter());
    m_Streifen->Beobachter().Notify();
    if (m_SwitchDBG)
        m_ObserverForm->show();

    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    // The workflow, the sheet and the targets go before the page that shows them.
    if (Seite)
        Seite->ZeigeScheibe(nullptr);
    m_Ablauf.reset();
    m_Streifen.reset();
    m_ObserverForm.reset();
    m_BildanzeigeForm.reset();
}

int TMainForm::QuellenIndex() const
{
    return m_QuellenGruppe->checkedId();
}

void TMainForm::SetQuellenIndex(int index)
{
    if (QAbstractButton* knopf = m_QuellenGruppe->button(index)) {
        knopf->setChecked(true);
    } else if (QAbstractButton* gewaehlt = m_QuellenGruppe->checkedButton()) {
        m_QuellenGruppe->setExclusive(false);
        gewaehlt->setChecked(false);
        m_QuellenGruppe->setExclusive(true);
    }
}

int TMainForm::AnsteuerungVonIndex(int index)
{
    switch (index) {
    case 0:
        return 2;
    case 1:
        return 1;
    default:
        return 0;
    }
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

void TMainForm::IntroBildLaden()
{
    IntroImage->setPixmap(EingebautesIntroBild());
    const TIniFile ini(TZielStreifen::EinstellungsDatei());
    const std::string datei = ini.ReadString("StartUp", "Image", "");
    if (datei.empty() || !fs::exists(fs::path(datei)))
        return;
    QPixmap bild;
    if (bild.load(Q(datei)))
        IntroImage->setPixmap(bild.scaled(420, 420, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        FehlerZeigen("Startbild kann nicht geladen werden: " + Q(datei));
}

void TMainForm::Einzelscheibenausdruck1Click()
{
    try {
        const QString datei
            = m_Dienste->DateiOeffnen("Start-Logo", Q(programFolder().string()), "Bilder (*.bmp *.jpg)");
        TIniFile ini(TZielStreifen::EinstellungsDatei());
        if (!datei.isEmpty()) {
            QPixmap bild;
            if (!bild.load(datei))
                throw std::runtime_error("Startbild kann nicht geladen werden: " + datei.toStdString());
            IntroImage->setPixmap(bild.scaled(420, 420, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            ini.WriteString("StartUp", "Image", datei.toStdString());
        } else if (m_Dienste->Frage("Möchten Sie das Startlogo zurücksetzen ?")) {
            ini.WriteString("StartUp", "Image", "");
        }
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

    const fs::path exe = executablePath();
    const auto produkt = LeseVersionsString(exe, viProductName).value_or("");
    const auto version = LeseVersionsString(exe, viFileVersion).value_or("");
    VersionLabel->setText(Q(produkt + " " + version + " svn:" + BuildNummer + " "));
    CopyrightLabel->setText(Q(LeseVersionsString(exe, viLegalCopyright).value_or("")));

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
        try {
            Erstaktivierung();
        } catch (const std::exception& e) {
            FehlerZeigen(Q(e.what()));
        }
    }
}

void TMainForm::Erstaktivierung()
{
    const fs::path fertig = programFolder() / "RIQsetup.done";
    const bool install = m_Argumente.size() > 1 && m_Argumente[1] == "/INSTALL";
    if (!fs::exists(fertig) || install) {
        std::error_code fehler;
        fs::remove(fertig, fehler);
        if (!fs::exists(TRIQScanner::EinstellungsDatei())) {
            TIniFile ini(TRIQScanner::EinstellungsDatei());
            ini.WriteString("Scanner", "Name", "...");
            ini.WriteBool("Scanner", "Hinweis anzeigen", true);
            ini.WriteBool("Scanner", "GUI-aktiv", false);
            ini.WriteBool("Scanner", "Parametereinstellung uebergehen", false);
            ini.WriteBool("...", "symetrisch", false);
        }
        // The shooter register comes later; until then the first start asks nothing.
        QFile datei(QString::fromStdString(fertig.string()));
        if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
            datei.write(
                ("RIQ setup done:" + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + "\n").toUtf8());
    }

    PageControl1->setCurrentWidget(IntroTabSheet);

    const TIniFile einstellungen(TZielStreifen::EinstellungsDatei());
    const int modus = einstellungen.ReadInteger("Serie", "Modus", 0);
    m_Durchgangstyp = einstellungen.ReadInteger("Serie", "durchgangstyp", 1);
    // Pass and competition come later: the program starts in free mode whatever was stored.
    ProgrammodusSetzen(modus == Durchgang || modus == Wettkampf ? FreiesSchiessen : modus);

    QuellenNeuAufbauen(einstellungen.ReadInteger("Auswertung", "typ", 0));
    try {
        QuelleWaehlen(); // the sheet keeps the driver's input kind when it is rebuilt below
    } catch (const std::exception& e) {
        Logamsg(e.what());
    }

    // The sheet of the stored settings, through the module of the stored type.
    const TZielStreifen::TEingaben gespeichert {
        std::to_string(m_Streifen->Einstellungen().SchussProScheibe),
        ScheibentypText(m_Streifen->Einstellungen().Typ),
        m_Streifen->ScheibenProScanIndex(),
        m_Streifen->Einstellungen().RingAuswertung == 0 ? 1 : 0,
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
    QuelleWaehlen();
    m_Scanner->Notify();
    ScheibenSetupFrame->Beobachter().Notify();
    NeueScheibe().Notify();
    PageControl1->setCurrentWidget(IntroTabSheet);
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
        ini.WriteInteger("Auswertung", "typ", QuellenIndex());
        ini.WriteInteger("Serie", "Modus", Programmodus());
        ini.WriteInteger("Serie", "durchgangstyp", m_Durchgangstyp);
    } catch (const std::exception& e) {
        Logamsg(e.what());
    }
}

// ---- program mode ----

void TMainForm::ProgrammodusSetzen(int modus)
{
    if (modus != FreiesSchiessen && modus != Durchgang && modus != Wettkampf)
        modus = FreiesSchiessen;
    m_Ablauf->SetProgrammodus(modus);
    ModusLabel->setText(modus == Durchgang ? "Serienerfassung" : modus == Wettkampf ? "Wettkampf" : "Einzelscheiben");
    Seite->SetSerieAufnehmenSichtbar(modus == Durchgang || m_SwitchSerie);
    BearbeitenZustandSetzen();
}

// ---- developer keyboard ----

bool TMainForm::eventFilter(QObject* objekt, QEvent* event)
{
    if (objekt == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
        const QString datei = m_Dienste->DateiOeffnen("Debug-Bild", Edit1->text(), "Bilddateien (*.bmp *.jpg)");
        if (!datei.isEmpty())
            Edit1->setText(datei);
        return true;
    }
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
    // Leaving the shot mode comes with hit correction; there is no other mode yet.
    m_Befehlspuffer.clear();
}

void TMainForm::Tastenbefehl(QChar zeichen)
{
    if (!zeichen.isNull())
        m_Befehlspuffer.append(zeichen);
    if (m_Befehlspuffer.size() > 80)
        m_Befehlspuffer.clear();

    if (m_Befehlspuffer == "e:debug") {
        if (!m_QuellenItems.contains("Bilddatei")) {
            m_QuellenItems.prepend("Bilddatei");
            QuellenNeuAufbauen(QuellenIndex() + 1);
        }
        Edit1->setVisible(true);
        DebugMenu->menuAction()->setVisible(true);
        m_Befehlspuffer.clear();
    } else if (m_Befehlspuffer == "e:off") {
        if (!m_QuellenItems.isEmpty() && m_QuellenItems.front() == "Bilddatei") {
            const int index = QuellenIndex();
            m_QuellenItems.removeFirst();
            QuellenNeuAufbauen(index > 0 ? index - 1 : 0);
        }
        Edit1->setVisible(false);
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
