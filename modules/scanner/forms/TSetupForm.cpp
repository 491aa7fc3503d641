/*
 * Runs the setup dialog that picks a SANE device and its picture values and writes them to
 * Scanner.ini. The constructor reads the stored name, the GUI-aktiv and symmetry flags and the
 * three values, then opens a SaneSitzung to fill the list. A failure there leaves an empty list
 * and a note. ComboBox1Change and CheckBox2Click keep the symmetry box in step with the chosen
 * device. Button1Click checks the three edits through bildwerte before rewriting the file.
 * Button3Click hands the same values to a TAuswertungForm for a test scan, whose picture goes to
 * the kept TTestViewForm.
 */
#include "TSetupForm.h"

#include "BmpFormat.h"
#include "IniFile.h"
#include "Logger.h"
#include "MessageBox.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "SaneGeraet.h"
#include "SaneScan.h"
#include "ScanFehler.h"
#include "ScannerIni.h"
#include "TAuswertungForm.h"
#include "TTestViewForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

namespace riq::scanner {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// A number as the operator types it: the locale's separator, or a point or a comma.
std::optional<double> eingabeZahl(const QString& text)
{
    const std::string s = text.toStdString();
    if (auto zahl = StrToFloat(s))
        return zahl;
    return zahlAusText(s);
}

// The text is taken by value and lowered, so the parts passed in must be lower case to match; for
// example, "Sheetfed" matches "sheetfed".
bool enthaeltOhneGross(std::string text, const char* teil)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text.find(teil) != std::string::npos;
}

} // namespace

TSetupForm::TSetupForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Scannerauswahl"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    Memo1 = new QPlainTextEdit(
        QStringLiteral("Bitte den Scanner auswählen der zur \nScheibenauswerung benutzt werden soll."), this);
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(90);
    ComboBox1 = new QComboBox(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Benutzersteuerung aktiv"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("(symetrischer Einzug-Scanner)"), this);
    Label1 = new QLabel(QStringLiteral("Plustek D28, D430"), this);
    // The label's mouse events pass through eventFilter, where a release toggles the symmetry box.
    Label1->installEventFilter(this);
    LabeledEdit1 = new QLineEdit(QStringLiteral("0"), this);
    LabeledEdit2 = new QLineEdit(QStringLiteral("0"), this);
    LabeledEdit3 = new QLineEdit(QStringLiteral("0"), this);
    Button2 = new QPushButton(QStringLiteral("A&bbruch"), this);
    Button3 = new QPushButton(QStringLiteral("&Test"), this);
    Button1 = new QPushButton(QStringLiteral("Speichern"), this);
    Button1->setDefault(true);
    Button4 = new QPushButton(QStringLiteral("Einstellungen der ini direkt editieren"), this);
    Button4->hide();

    auto* einzug = new QHBoxLayout;
    einzug->addWidget(CheckBox2);
    einzug->addWidget(Label1);
    einzug->addStretch();
    auto* werte = new QFormLayout;
    werte->addRow(QStringLiteral("Kontrast"), LabeledEdit1);
    werte->addRow(QStringLiteral("Gamma"), LabeledEdit2);
    werte->addRow(QStringLiteral("Helligkeit"), LabeledEdit3);
    // The gamma edit stays in the layout but its row is hidden; its value is still read, checked
    // and saved with the others.
    werte->setRowVisible(LabeledEdit2, false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Button2);
    knoepfe->addWidget(Button3);
    knoepfe->addStretch();
    knoepfe->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(ComboBox1);
    layout->addWidget(CheckBox1);
    layout->addLayout(einzug);
    layout->addLayout(werte);
    layout->addWidget(Button4);
    layout->addLayout(knoepfe);

    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    // FormCreate: the settings, then the devices SANE finds.
    const TIniFile ini(scannerIniPfad());
    const std::string name = ini.ReadString("Scanner", "Name", "");
    CheckBox1->setChecked(ini.ReadBool("Scanner", "GUI-aktiv", false));
    // The symmetry flag and the three values are only read when the stored name has its own
    // section; otherwise the edits keep "0" and the box stays clear.
    if (!name.empty() && ini.SectionExists(name)) {
        CheckBox2->setChecked(ini.ReadBool(name, "symetrisch", false));
        LabeledEdit1->setText(qs(FloatToStr(ini.ReadFloat(name, "Kontrast", 0))));
        LabeledEdit2->setText(qs(FloatToStr(ini.ReadFloat(name, "Gamma", 0))));
        LabeledEdit3->setText(qs(FloatToStr(ini.ReadFloat(name, "Helligkeit", 0))));
    }
    try {
        // An exception here is only logged; m_geraete then stays empty, and the note below is
        // shown.
        m_sitzung.emplace();
        m_geraete = m_sitzung->geraete();
    } catch (const std::exception& e) {
        doLog(std::string("Scannerauswahl ohne SANE: ") + e.what());
    }
    for (const auto& geraet : m_geraete)
        ComboBox1->addItem(qs(geraet.produktName()));
    if (m_geraete.empty())
        Memo1->appendPlainText(QStringLiteral(" \nKEINE SANE kompatiblen \nScanner vorhanden !"));
    else
        ComboBox1->setCurrentIndex(name.empty() ? 0 : std::max(0, ComboBox1->findText(qs(name))));
    // ScannerTyp 1 selects the D430 mode, which here decides the fixed height: 222 in that mode,
    // 356 otherwise.
    m_d430 = ScannerTyp(name) == 1;
    setFixedHeight(m_d430 ? 222 : 356);
}

TSetupForm::~TSetupForm() = default;

void TSetupForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show writes the hint flag; later shows of the same dialog leave the file
    // alone.
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    try {
        TIniFile(scannerIniPfad()).WriteBool("Scanner", "Hinweis anzeigen", true);
    } catch (const std::exception& e) {
        doLog(std::string("Scanner.ini nicht geschrieben: ") + e.what());
    }
}

bool TSetupForm::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The label names the symmetric scanner family; clicking it acts as clicking the box.
    if (objekt == Label1 && ereignis->type() == QEvent::MouseButtonRelease) {
        // toggle() does not emit clicked, so the handler that a click on the box would run is
        // called by hand.
        CheckBox2->toggle();
        CheckBox2Click();
        return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

bool TSetupForm::hatEinzug(const std::string& produktName)
{
    // SANE's counterpart of asking for the feeder: a sheet-fed device, or a scan source
    // that is a document feeder.
    const int index = geraetIndex(m_geraete, produktName);
    // With no session, or a name not in the SANE list, no feeder is assumed, and ComboBox1Change
    // then hides the symmetry controls.
    if (index < 0 || !m_sitzung)
        return false;
    const SaneGeraetInfo& info = m_geraete[size_t(index)];
    // The device type is checked first, ignoring case, so a sheet-fed device is recognised without
    // opening it.
    if (enthaeltOhneGross(info.type, "sheetfed"))
        return true;
    try {
        // The device must be opened to read its source option; without that option there is no
        // feeder. A ScanFehler while opening is logged and also counts as no feeder.
        SaneGeraet geraet(*m_sitzung, info.name);
        const auto quelle = geraet.option("source");
        if (!quelle)
            return false;
        return std::any_of(quelle->texte.begin(), quelle->texte.end(), [](const std::string& t) {
            // Any source text containing adf, feeder or einzug in any case counts, for example
            // "ADF Front".
            return enthaeltOhneGross(t, "adf") || enthaeltOhneGross(t, "feeder") || enthaeltOhneGross(t, "einzug");
        });
    } catch (const ScanFehler& e) {
        doLog("Scanner " + info.name + " lässt sich nicht öffnen: " + e.what());
        return false;
    }
}

void TSetupForm::ComboBox1Change()
{
    const std::string gewaehlt = ComboBox1->currentText().toStdString();
    TIniFile ini(scannerIniPfad());
    // The box is first set from the file for the new name, before the D430 rule may override it.
    CheckBox2->setChecked(ini.ReadBool(gewaehlt, "symetrisch", false));
    m_d430 = ScannerTyp(gewaehlt) == 1;
    // In D430 mode the symmetry is forced on and written at once; a failed write is only logged.
    if (m_d430) {
        try {
            ini.WriteBool(gewaehlt, "symetrisch", true);
        } catch (const std::exception& e) {
            doLog(std::string("Scanner.ini nicht geschrieben: ") + e.what());
        }
        // The box shows what the file now says, so that "Speichern" keeps it.
        CheckBox2->setChecked(true);
    }
    setFixedHeight(m_d430 ? 222 : 356);
    // When no feeder is found, the box and its label are hidden, but the box keeps its checked
    // state, and Button1Click still saves it.
    const bool einzug = hatEinzug(gewaehlt);
    CheckBox2->setVisible(einzug);
    Label1->setVisible(einzug);
}

void TSetupForm::CheckBox2Click()
{
    // Unticking needs no check; only a tick is tested against the family named in the label.
    if (!CheckBox2->isChecked())
        return;
    // The tick stands only when the selected entry's text is exactly the label's text. With an
    // empty list both sides are -1, and the tick also stands.
    if (ComboBox1->currentIndex() == ComboBox1->findText(Label1->text()))
        return;
    const QString familie = Label1->text();
    MessageBox::frage(this,
        QStringLiteral("Der im Moment aktive Scanner ist kein ") + familie + QStringLiteral("!\n")
            + QStringLiteral("Ist er mit dem ") + familie + QStringLiteral(" kompatibel ?"));
    MessageBox::information(this,
        QStringLiteral("Bitte installieren Sie einen ") + familie + QStringLiteral(" Scanner\n")
            + QStringLiteral("und ändern dann die Einstellungen erneut."));
    // On this path the box always ends unticked, whatever was answered above.
    CheckBox2->setChecked(false);
}

std::optional<std::vector<double>> TSetupForm::bildwerte()
{
    std::vector<double> werte;
    // The edits are read in the order contrast, gamma, brightness, and callers index the result 0,
    // 1, 2 in that order. The first edit that is not a number stops the loop and receives the
    // focus.
    for (QLineEdit* edit : { LabeledEdit1, LabeledEdit2, LabeledEdit3 }) {
        const auto zahl = eingabeZahl(edit->text());
        if (!zahl) {
            MessageBox::fehler(this, QStringLiteral("'") + edit->text() + QStringLiteral("' ist keine gültige Zahl."));
            edit->setFocus();
            return std::nullopt;
        }
        werte.push_back(*zahl);
    }
    return werte;
}

bool TSetupForm::Button1Click()
{
    // Every value is checked before the old file goes, so a typing error loses nothing.
    const auto werte = bildwerte();
    if (!werte)
        return false;
    const std::string gewaehlt = ComboBox1->currentText().toStdString();
    try {
        std::error_code fehler;
        // The old file is removed so that only the keys written below remain. This also drops keys
        // written elsewhere, such as warnings silenced in the scanner's section. A failed removal
        // is swallowed by the error_code, and the writes go on.
        std::filesystem::remove(scannerIniPfad(), fehler);
        TIniFile ini(scannerIniPfad());
        ini.WriteString("Scanner", "Name", gewaehlt);
        ini.WriteBool("Scanner", "Hinweis anzeigen", true);
        ini.WriteBool("Scanner", "GUI-aktiv", CheckBox1->isChecked());
        ini.WriteBool("Scanner", "Parametereinstellung uebergehen", false);
        // With an empty list the name is empty, and no scanner section is written.
        if (!gewaehlt.empty()) {
            ini.WriteBool(gewaehlt, "symetrisch", CheckBox2->isChecked());
            ini.WriteFloat(gewaehlt, "Kontrast", (*werte)[0]);
            ini.WriteFloat(gewaehlt, "Gamma", (*werte)[1]);
            ini.WriteFloat(gewaehlt, "Helligkeit", (*werte)[2]);
        }
    } catch (const std::exception& e) {
        // A write failure keeps the dialog open and returns false; by then the old file is gone,
        // and only the keys written so far exist.
        MessageBox::fehler(this, QString::fromUtf8(e.what()));
        return false;
    }
    accept();
    return true;
}

void TSetupForm::Button3Click()
{
    const auto werte = bildwerte();
    if (!werte)
        return;
    // The test view is made once and kept, so a frame set in it stays across test scans.
    if (!m_testView)
        m_testView = std::make_unique<TTestViewForm>();
    try {
        // GUI-aktiv goes to the file before the scan, since setTestAuftrag carries only the name,
        // the symmetry and the three values.
        TIniFile(scannerIniPfad()).WriteBool("Scanner", "GUI-aktiv", CheckBox1->isChecked());
    } catch (const std::exception& e) {
        doLog(std::string("Scanner.ini nicht geschrieben: ") + e.what());
    }

    TAuswertungForm scan(this);
    Bildwerte testWerte;
    testWerte.kontrast = (*werte)[0];
    testWerte.gamma = (*werte)[1];
    testWerte.helligkeit = (*werte)[2];
    scan.setTestAuftrag(ComboBox1->currentText().toStdString(), CheckBox2->isChecked(), testWerte);
    scan.show();
    try {
        // The first try uses 300 dpi without the test flag; an EResException means the resolution
        // was refused and leads to asking the operator for another.
        scan.scanAusfuehren();
    } catch (const EResException& e) {
        MessageBox::fehler(this,
            QStringLiteral("Fehler beim Einstellen der Scanauflösung (300 dpi)\n"
                           "Bitte eine Auflösung größer oder gleich 300 dpi einstellen\n")
                + QString::fromUtf8(e.what()));
        const auto eingabe = MessageBox::eingabe(
            this, QStringLiteral("Scanauflösung"), QStringLiteral("Auflösung [dpi]"), QStringLiteral("300"));
        // Cancelling the input leaves eingabe empty, and nothing more happens. A text outside 1 to
        // 4800, for example "5000", is refused with a message, and there is no second scan.
        const auto dpi = eingabe ? StrToInt(eingabe->toStdString()) : std::nullopt;
        if (eingabe && (!dpi || *dpi < 1 || *dpi > 4800)) {
            MessageBox::fehler(this, QStringLiteral("'") + *eingabe + QStringLiteral("' ist keine gültige Auflösung."));
        } else if (dpi) {
            try {
                scan.scanAusfuehren(*dpi, true);
                // Only the retried scan is also saved as newimage.bmp in the program folder; a
                // failed save is only logged.
                const SaveResult gespeichert = writeBmpFile(scan.bild(), programFolder() / "newimage.bmp");
                if (!gespeichert.ok())
                    doLog("newimage.bmp nicht gespeichert: " + gespeichert.error);
            } catch (const EResException&) {
                MessageBox::fehler(this,
                    QStringLiteral(
                        "Scanauflösung kann nicht automatisch gesetzt werden !\naktiviere Benutzersteuerung !"));
                try {
                    TIniFile(scannerIniPfad()).WriteBool("Scanner", "GUI-aktiv", true);
                } catch (const std::exception& e2) {
                    doLog(std::string("Scanner.ini nicht geschrieben: ") + e2.what());
                }
            } catch (const ScanAbbruch&) {
            } catch (const std::exception& e2) {
                MessageBox::fehler(this, QString::fromUtf8(e2.what()));
            }
        }
    } catch (const ScanAbbruch&) {
    } catch (const std::exception& e) {
        MessageBox::fehler(this, QString::fromUtf8(e.what()));
    }
    // The test view is only shown when a picture arrived, from either the first scan or the
    // retried one.
    scan.hide();
    if (scan.bild().empty())
        return;
    m_testView->setBild(scan.bild());
    m_testView->showMaximized();
}

} // namespace riq::scanner
