/*
 * Runs one scan as a modal dialog that switches between three views: the hint panel (0), the
 * status list while scanning (1) and the picture (2), or in compact mode only the status line.
 * Einlesen stores the size and enters exec; the scan starts from the "Scheibe erfassen" button or,
 * with the hint switched off, from a single-shot timer armed on the first show. ScheibeErfassen
 * runs TwainScan, which calls SaneScan through scanAusfuehren with a Rueckmeldung that routes
 * status, warnings, option dialogs and cancel checks back here. m_scanLaeuft and
 * m_abbruchGewuenscht tie closing the window to the scan's cancel check.
 */
#include "TAuswertungForm.h"

#include "IniFile.h"
#include "Logger.h"
#include "MessageBox.h"
#include "QtBild.h"
#include "ScanFehler.h"
#include "ScannerIni.h"
#include "TEinstellungenForm.h"
#include "TOptionenForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace riq::scanner {

namespace {

// The sizes of the form of old: the hint panel decides the height of every view.
constexpr int hinweisBreite = 179;
constexpr int inhaltHoehe = 230;
constexpr int listenBreite = 300;
constexpr int bildBreite = 183;
constexpr int statusBreiteKompakt = 200;

const QString standardHinweis = QStringLiteral("Bitte Scheibe so einlegen, dass \n"
                                               "sie auf einem DIN-A4 Blatt links- \n"
                                               "oben wäre.\n"
                                               "(bei symetrischen Scannern bitte \n"
                                               "mittig ausrichten !)");

void hinweisSchalterSchreiben(bool anzeigen)
{
    // A failed write is only logged, so the hint setting never stops a scan.
    try {
        TIniFile(scannerIniPfad()).WriteBool("Scanner", "Hinweis anzeigen", anzeigen);
    } catch (const std::exception& e) {
        doLog(std::string("Scanner.ini nicht geschrieben: ") + e.what());
    }
}

} // namespace

// What the scan tells the dialog, and what it asks the operator.
class TAuswertungForm::Rueckmeldung : public IScanRueckmeldung {
public:
    explicit Rueckmeldung(TAuswertungForm& form)
        : m_form(form)
    {
    }

    void Status(std::string_view text) override { m_form.Status(text); }

    bool Warnung(std::string_view scanner, std::string_view schluessel, std::string_view meldung) override
    {
        m_form.EinstellungenForm->SetScannerName(std::string(scanner));
        return m_form.EinstellungenForm->Warnung(schluessel, meldung);
    }

    bool Benutzersteuerung(SaneGeraet& geraet, std::string_view scanner) override
    {
        TOptionenForm optionen(geraet, std::string(scanner), &m_form);
        // A cancelled options dialog returns false without applying anything.
        if (optionen.exec() != QDialog::Accepted)
            return false;
        const auto abgelehnt = optionen.uebernehmen();
        // Options the device refused are listed one per line in a single error box; the scan still
        // goes on, since true is returned.
        if (!abgelehnt.empty()) {
            QString text = QStringLiteral("Der Scanner übernimmt nicht:");
            for (const auto& a : abgelehnt)
                text += QLatin1Char('\n') + QString::fromStdString(a);
            MessageBox::fehler(&m_form, text);
        }
        return true;
    }

    // The window stays alive while the picture is read; closing it asks the scan to stop.
    bool Weiter() override
    {
        // Processing events here is what lets a close or Abbruch click reach closeEvent or reject
        // during the scan and set the flag read on the next line.
        QCoreApplication::processEvents();
        return !m_form.m_abbruchGewuenscht;
    }

private:
    TAuswertungForm& m_form;
};

TAuswertungForm::TAuswertungForm(QWidget* parent)
    : QDialog(parent)
    , m_rueckmeldung(std::make_unique<Rueckmeldung>(*this))
{
    setWindowTitle(QStringLiteral("Scanner"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    // The hint is a dialog of its own: as wide as its texts (the old fixed width cut the check
    // box to "nicht meh"), its buttons side by side at the bottom.
    Panel2 = new QWidget(this);
    Panel2->setMinimumSize(hinweisBreite, inhaltHoehe);
    Label1 = new QLabel(QStringLiteral("Hinweis"), Panel2);
    QFont fett = Label1->font();
    fett.setBold(true);
    Label1->setFont(fett);
    Memo1 = new QPlainTextEdit(standardHinweis, Panel2);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->viewport()->setAutoFillBackground(false);
    CheckBox1 = new QCheckBox(QStringLiteral("Diesen &Hinweis nicht mehr zeigen"), Panel2);
    Button1 = new QPushButton(QStringLiteral("&Scheibe erfassen"), Panel2);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("A&bbruch"), Panel2);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(Button1);
    knoepfe->addWidget(Button2);
    auto* hinweisLayout = new QVBoxLayout(Panel2);
    hinweisLayout->setContentsMargins(10, 8, 10, 8);
    hinweisLayout->addWidget(Label1);
    hinweisLayout->addWidget(Memo1, 1);
    hinweisLayout->addWidget(CheckBox1);
    hinweisLayout->addLayout(knoepfe);
    // Run once the memo holds its text, so the panel's minimum size already fits the default hint.
    HinweisBreiteAnpassen();

    ListBox1 = new QListWidget(this);
    ListBox1->setFixedSize(listenBreite, inhaltHoehe);
    Image1 = new QLabel(this);
    Image1->setFixedSize(bildBreite, inhaltHoehe);
    Image1->setScaledContents(true);

    // The status line sits in a sunken panel of its own, as a dialog's status bar does.
    auto* statusRahmen = new QFrame(this);
    statusRahmen->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Panel1 = statusRahmen;
    StaticText1 = new QLabel(QStringLiteral("Scheibe einlegen und starten ..."), Panel1);
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(2, 1, 2, 1);
    statusLayout->addWidget(StaticText1);

    auto* ansichten = new QHBoxLayout;
    ansichten->setContentsMargins(0, 0, 0, 0);
    ansichten->addWidget(Panel2);
    ansichten->addWidget(ListBox1);
    ansichten->addWidget(Image1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    layout->addLayout(ansichten);
    layout->addWidget(Panel1);
    // The dialog takes the size of what it shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer2 = new QTimer(this);
    Timer2->setInterval(100);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] {
        Timer2->stop();
        // Pending events run first so the just-shown dialog is drawn before SaneScan blocks the
        // thread.
        QCoreApplication::processEvents();
        ScheibeErfassen();
    });
    connect(Button1, &QPushButton::clicked, this, [this] { ScheibeErfassen(); });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });

    EinstellungenForm = new TEinstellungenForm(this);

    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        move((bildschirm->geometry().width() - sizeHint().width()) / 2, bildschirm->geometry().height() / 5);
    // With the hint switched off the dialog starts compact, showing only the status line, and
    // FormActivate later starts the scan by itself.
    const bool hinweis = TIniFile(scannerIniPfad()).ReadBool("Scanner", "Hinweis anzeigen", true);
    CheckBox1->setChecked(!hinweis);
    if (!hinweis) {
        m_kompakt = true;
        Ansicht(1);
    }
}

TAuswertungForm::~TAuswertungForm() = default;

int TAuswertungForm::Einlesen(double breiteCm, double hoeheCm)
{
    // Ansicht(0) shows the hint panel; in compact mode it keeps everything but the status line
    // hidden.
    Ansicht(0);
    m_breiteCm = breiteCm;
    m_hoeheCm = hoeheCm;
    // Returns exec's result: Accepted after any scan attempt, Rejected when the operator cancels
    // before scanning.
    return exec();
}

void TAuswertungForm::setTestAuftrag(const std::string& scannerName, bool symmetrisch, const Bildwerte& testWerte)
{
    m_scannerName = scannerName;
    m_symmetrisch = symmetrisch;
    m_testWerte = testWerte;
}

void TAuswertungForm::setZusatzOptionen(std::vector<std::pair<std::string, std::string>> optionen)
{
    m_zusatzOptionen = std::move(optionen);
}

void TAuswertungForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The guard makes FormActivate run on the first show only.
    if (!m_aktiviert) {
        m_aktiviert = true;
        FormActivate();
    }
}

void TAuswertungForm::FormActivate()
{
    const TIniFile ini(scannerIniPfad());
    const bool hinweis = ini.ReadBool("Scanner", "Hinweis anzeigen", true);
    hinweisSchalterSchreiben(hinweis); // so that the operator finds the key
    const std::string name = ini.ReadString("Scanner", "Name", "");
    // The centred-insertion text replaces the hint only for a named scanner with its own section,
    // not of type 1, whose symetrisch key is true; a D430 keeps the default text.
    if (!name.empty() && ini.SectionExists(name) && ScannerTyp(name) != 1 && ini.ReadBool(name, "symetrisch", false)) {
        Memo1->setPlainText(QStringLiteral("Bitte Scheibe zentriert\nin den Scanner einlegen"));
        HinweisBreiteAnpassen();
    }
    // With the hint off, the status panel narrows and the 100 ms single-shot timer starts the scan
    // without a click.
    if (!hinweis) {
        Panel1->setFixedWidth(statusBreiteKompakt);
        Timer2->start();
    }
}

void TAuswertungForm::HinweisBreiteAnpassen()
{
    const QFontMetrics masse(Memo1->font());
    int breite = 0;
    for (const QString& zeile : Memo1->toPlainText().split(QLatin1Char('\n')))
        breite = std::max(breite, masse.horizontalAdvance(zeile));
    // Counts the frame and document margin on both sides, plus 4 pixels of slack; the height below
    // allows one line more than the document holds.
    const int rand = 2 * (Memo1->frameWidth() + int(Memo1->document()->documentMargin())) + 4;
    Memo1->setMinimumWidth(breite + rand);
    Memo1->setMinimumHeight(masse.lineSpacing() * (Memo1->document()->lineCount() + 1) + rand);
}

void TAuswertungForm::ScheibeErfassen()
{
    // Weiter processes events during the scan, so a second click or the timer could land here
    // again; the flag turns that call into a no-op.
    if (m_scanLaeuft)
        return;
    // The check box is stored inverted: checked means "do not show", so "Hinweis anzeigen" becomes
    // false.
    hinweisSchalterSchreiben(!CheckBox1->isChecked());
    TwainScan();
    // The dialog is accepted even after a failed or cancelled scan; the caller learns the outcome
    // from the picture and the reported-error flag.
    done(QDialog::Accepted);
}

bool TAuswertungForm::TwainScan()
{
    m_fehlerGemeldet = false;
    try {
        scanAusfuehren();
        return true;
    } catch (const ScanAbbruch&) {
        Status("Scan abgebrochen");
    } catch (const std::exception& e) {
        MessageBox::fehler(this, QString::fromUtf8(e.what()));
        m_fehlerGemeldet = true;
    }
    return false;
}

ScanErgebnis TAuswertungForm::scanAusfuehren(int dpi, bool testScan)
{
    // Laufend clears the running flag in its destructor, so it is reset even when SaneScan throws;
    // its constructor also drops any cancel request left from before this scan.
    struct Laufend {
        explicit Laufend(TAuswertungForm& form)
            : m_form(form)
        {
            m_form.m_scanLaeuft = true;
            m_form.m_abbruchGewuenscht = false;
        }
        ~Laufend() { m_form.m_scanLaeuft = false; }
        TAuswertungForm& m_form;
    } laufend(*this);

    m_bild = Bitmap32(); // a failed scan never hands on an older picture
    Image1->clear();
    Ansicht(1);
    ScanAuftrag auftrag;
    auftrag.breiteCm = m_breiteCm;
    auftrag.hoeheCm = m_hoeheCm;
    auftrag.scannerName = m_scannerName;
    auftrag.symmetrisch = m_symmetrisch;
    auftrag.testWerte = m_testWerte;
    auftrag.dpi = dpi;
    auftrag.testScan = testScan;
    auftrag.zusatzOptionen = m_zusatzOptionen;
    ScanErgebnis ergebnis = SaneScan(auftrag, *m_rueckmeldung);
    m_bild = ergebnis.bild;
    // A null image from qtBild leaves the label empty.
    Image1->setPixmap(QPixmap::fromImage(qtBild(m_bild)));
    QCoreApplication::processEvents();
    Ansicht(2);
    if (!m_kompakt) {
        // Let the operator see the picture for a moment before the dialog closes.
        QEventLoop warten;
        QTimer::singleShot(1000, &warten, &QEventLoop::quit);
        warten.exec();
    }
    return ergebnis;
}

void TAuswertungForm::Status(std::string_view text)
{
    // Consecutive identical texts are dropped, so repeating a status adds no second list line.
    if (text == m_letzterStatus)
        return;
    m_letzterStatus = text;
    const QString zeile = QString::fromUtf8(text.data(), qsizetype(text.size()));
    ListBox1->addItem(zeile);
    ListBox1->scrollToBottom();
    StaticText1->setText(zeile);
    // repaint draws the list now rather than scheduling it, so the line appears while the scan
    // holds the thread between Weiter calls.
    ListBox1->repaint();
}

void TAuswertungForm::Ansicht(int ansicht)
{
    // In compact mode the view number is ignored and everything but the status panel stays hidden.
    if (m_kompakt) {
        Panel1->setFixedWidth(statusBreiteKompakt);
        Panel2->hide();
        ListBox1->hide();
        Image1->hide();
    } else {
        Panel2->setVisible(ansicht == 0);
        ListBox1->setVisible(ansicht == 1);
        Image1->setVisible(ansicht == 2);
    }
    // activate applies the changed visibility at once, and the fixed-size constraint then resizes
    // the dialog to the visible view.
    layout()->activate();
    QCoreApplication::processEvents();
}

void TAuswertungForm::closeEvent(QCloseEvent* event)
{
    // During a scan closing is refused and only turned into a cancel request, which Weiter passes
    // to SaneScan; the window stays open until the scan returns.
    if (m_scanLaeuft) {
        m_abbruchGewuenscht = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TAuswertungForm::reject()
{
    // Escape and the Abbruch button come here too; during a scan they only request the cancel, as
    // closeEvent does.
    if (m_scanLaeuft) {
        m_abbruchGewuenscht = true;
        return;
    }
    QDialog::reject();
}

} // namespace riq::scanner
