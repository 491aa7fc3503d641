// The scanner's windows under the offscreen platform, against SANE's pnm and test devices.
// Modal dialogs are answered from a timer; message boxes through MessageBox's test answers.

#include "BildUebergabe.h"
#include "ImageHandle.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "NumericLocale.h"
#include "SaneUmgebung.h"
#include "ScannerDialoge.h"
#include "TAuswertungForm.h"
#include "TEinstellungenForm.h"
#include "TOptionenForm.h"
#include "TSetupForm.h"
#include "TTestViewForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace riq;
using namespace riq::scanner;
using namespace riq::scanner::test;

namespace {

// Acts on the next modal dialog of kind T as soon as it is up. Gives up after ten seconds, so
// that a dialog that never comes fails the test instead of hanging it.
template <class T> void beiDialog(std::function<void(T&)> aktion)
{
    // The timer has no parent and removes itself with deleteLater once it stops. Deleting it
    // directly inside its own timeout slot would destroy the sender while it is still emitting.
    auto* timer = new QTimer;
    // The lambda's captures are const copies, so the try counter lives behind a shared pointer.
    // 500 tries at 20 ms give the ten seconds.
    auto versuche = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, aktion, versuche] {
        // activeModalWidget is the topmost modal window. The cast skips modal windows of another
        // kind, which are simply polled again 20 ms later.
        if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            // The timer is stopped before the action runs. The action may click a button that
            // opens a further modal loop, and this timer would otherwise fire again inside it and
            // act a second time.
            timer->stop();
            timer->deleteLater();
            aktion(*dialog);
        } else if (++*versuche > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    // The timeout only fires while an event loop runs. So beiDialog must be armed before the call
    // whose modal exec opens the dialog, as each test below does.
    timer->start(20);
}

class Dialoge : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv, so they are static and outlive it. The
        // instance check keeps a second application from being created when one already exists.
        static int argc = 1;
        static char name[] = "scanner_forms_tests";
        static char* argv[] = { name, nullptr };
        if (!QApplication::instance())
            new QApplication(argc, argv); // lives as long as the test program
    }

    void SetUp() override
    {
        // Message boxes are recorded instead of shown. Reading the recorded texts here discards
        // whatever earlier tests left, so each test's list comparisons see only its own messages.
        MessageBox::setTestbetrieb(true);
        MessageBox::gezeigteTexte();
    }

    void ini(const std::string& inhalt) { riq::test::writeFile(m_umgebung.scannerIni(), inhalt); }
    // A new TIniFile on each call reads the file as the code under test last wrote it.
    TIniFile scannerIni() const { return TIniFile(m_umgebung.scannerIni()); }

    // gtest builds the fixture anew for each test, so each test gets a fresh environment. Its
    // scannerIni() and ordner() give the ini file and the folder the tests write into.
    SaneUmgebung m_umgebung;
};

TEST_F(Dialoge, ScannImageStartsByItselfWithoutHintAndHandsThePictureOn)
{
    // With the hint switched off, the dialog starts scanning by itself, so no beiDialog is needed.
    ini("[Scanner]\nName=none\nHinweis anzeigen=0\n");
    EXPECT_TRUE(dialogeMoeglich());
    Bitmap32 host(1, 1);
    RiqImage handle = makeRiqImage(host);
    // 17 cm a side is 170 mm, and 170 / 25.4 × 300 ≈ 2007.9, cut to 2007 pixels.
    EXPECT_TRUE(scannImageAusfuehren(17, 17, &handle));
    EXPECT_EQ(host.width(), 2007); // 170 mm at 300 dpi from the test device
    EXPECT_EQ(host.height(), 2007);
    EXPECT_TRUE(MessageBox::gezeigteTexte().isEmpty());
    EXPECT_FALSE(scannerIni().ReadBool("Scanner", "Hinweis anzeigen", true));
}

TEST_F(Dialoge, HintOffMeansCompactLayout)
{
    ini("[Scanner]\nHinweis anzeigen=0\n");
    TAuswertungForm form;
    EXPECT_TRUE(form.Kompakt());
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.Panel2->isHidden());
    EXPECT_TRUE(form.ListBox1->isHidden());
    EXPECT_TRUE(form.Image1->isHidden());
    EXPECT_EQ(form.StaticText1->text(), "Scheibe einlegen und starten ...");
}

TEST_F(Dialoge, CancelReturnsFalseAndLeavesTheHostPicture)
{
    // Without a hint key the hint stays on, so the dialog waits for the operator and the timer
    // answers it.
    ini("[Scanner]\nName=none\n");
    Bitmap32 host(3, 3, 0xFF102030u);
    const Bitmap32 vorher = host;
    RiqImage handle = makeRiqImage(host);
    bool hinweisGesehen = false;
    beiDialog<TAuswertungForm>([&](TAuswertungForm& form) {
        // This is read before the click, while the hint panel is still on screen.
        hinweisGesehen = form.Panel2->isVisible() && form.Memo1->toPlainText().startsWith("Bitte Scheibe so einlegen");
        form.Button2->click(); // "A&bbruch"
    });
    EXPECT_FALSE(scannImageAusfuehren(17, 17, &handle));
    EXPECT_TRUE(hinweisGesehen);
    EXPECT_TRUE(host == vorher);
    EXPECT_TRUE(scannerIni().ReadBool("Scanner", "Hinweis anzeigen", false)); // written back on activation
}

TEST_F(Dialoge, ScanButtonScansAndStoresTheHintSwitch)
{
    ini("[Scanner]\nName=test:0\n");
    Bitmap32 host;
    RiqImage handle = makeRiqImage(host);
    QStringList status;
    beiDialog<TAuswertungForm>([&](TAuswertungForm& form) {
        // Ticking the box before scanning makes the run write Hinweis anzeigen=0.
        form.CheckBox1->setChecked(true); // "Diesen Hinweis nicht mehr zeigen"
        form.Button1->click();
        // The status list is copied inside the action because the test reaches the form only
        // through it.
        for (int i = 0; i < form.ListBox1->count(); ++i)
            status << form.ListBox1->item(i)->text();
    });
    EXPECT_TRUE(scannImageAusfuehren(7, 7, &handle));
    // 7 cm gives 70 / 25.4 × 300 ≈ 826.8, cut to 826 pixels.
    EXPECT_EQ(host.width(), 826);
    EXPECT_FALSE(scannerIni().ReadBool("Scanner", "Hinweis anzeigen", true));
    EXPECT_TRUE(status.contains("Scannerauswahl:" + QString::fromStdString(testName)));
    EXPECT_EQ(status.back(), "Scan beendet");
}

TEST_F(Dialoge, MissingScannerIsShownAndNothingIsDelivered)
{
    // The hint is off, so the missing device is reported through a message box and no dialog needs
    // answering.
    ini("[Scanner]\nName=Epson Perfection V39\nHinweis anzeigen=0\n");
    Bitmap32 host(2, 2, 0xFF0000FFu);
    const Bitmap32 vorher = host;
    RiqImage handle = makeRiqImage(host);
    EXPECT_FALSE(scannImageAusfuehren(17, 17, &handle));
    EXPECT_EQ(MessageBox::gezeigteTexte(), QStringList { "Scanner Epson Perfection V39 nicht verfügbar!" });
    EXPECT_TRUE(host == vorher);
}

TEST_F(Dialoge, CentredHintForSymmetricScannersOtherThanTheD430)
{
    // Both names carry symetrisch=1; only the one that is not the D430 gets the centred hint.
    for (const auto& [name, zentriert] : { std::pair { std::string("Canon DR-C225"), true },
             std::pair { std::string("Plustek MobileOffice D430"), false } }) {
        ini("[Scanner]\nName=" + name + "\n[" + name + "]\nsymetrisch=1\n");
        TAuswertungForm form;
        form.show();
        EXPECT_EQ(form.Memo1->toPlainText() == "Bitte Scheibe zentriert\nin den Scanner einlegen", zentriert) << name;
        form.hide();
    }
}

TEST_F(Dialoge, WarningDialogCanBeSilencedPerScannerAndKey)
{
    // The warning dialog is used directly here, outside any scan. The scanner name becomes the ini
    // section for its switches.
    TEinstellungenForm warnung;
    warnung.SetScannerName("Noname PNM file reader");
    EXPECT_EQ(warnung.ScannerLabel->text(), "Noname PNM file reader");

    QString gezeigt;
    beiDialog<TEinstellungenForm>([&](TEinstellungenForm& d) {
        gezeigt = d.Memo1->toPlainText();
        // Ticking the box silences this key for this scanner, which shows in the ini as
        // Pixel_RGB=0 under the scanner's section.
        d.CheckBox1->setChecked(true);
        d.OkButton->click();
    });
    // Warnung shows the dialog modally and answers true on OK.
    EXPECT_TRUE(warnung.Warnung("Pixel_RGB", "Umsetzung auf RGB fehlgeschlagen"));
    EXPECT_EQ(gezeigt, "Umsetzung auf RGB fehlgeschlagen");
    EXPECT_FALSE(scannerIni().ReadBool("Noname PNM file reader", "Pixel_RGB", true));
    // Silenced: no dialog, the scan goes on.
    EXPECT_TRUE(warnung.Warnung("Pixel_RGB", "Umsetzung auf RGB fehlgeschlagen"));

    beiDialog<TEinstellungenForm>([](TEinstellungenForm& d) { d.AbbruchButton->click(); });
    // Cancel answers false and leaves no Scannbereich key behind.
    EXPECT_FALSE(warnung.Warnung("Scannbereich", "Festlegung des Scanbereichs"));
    EXPECT_TRUE(scannerIni().ReadString("Noname PNM file reader", "Scannbereich", "").empty());
}

TEST_F(Dialoge, PnmCardThroughTheScanDialogWithItsWarnings)
{
    ini("[Scanner]\nName=pnm:0\n");
    TAuswertungForm form;
    // The pnm device reads the card from the PPM file named by its filename option.
    form.setZusatzOptionen({ { "filename", karteAlsPpm(m_umgebung.ordner()).string() } });
    form.show();
    QStringList warnungen;
    // Each beiDialog timer answers a single dialog, so the handler arms a fresh one for the second
    // warning after answering the first. The std::function refers to itself by reference, which
    // holds because TwainScan runs both dialogs before the local goes out of scope.
    std::function<void(TEinstellungenForm&)> bestaetigen = [&](TEinstellungenForm& d) {
        warnungen << QString::fromStdString(d.schluessel());
        d.OkButton->click();
        if (warnungen.size() < 2)
            beiDialog<TEinstellungenForm>(bestaetigen);
    };
    beiDialog<TEinstellungenForm>(bestaetigen);
    EXPECT_TRUE(form.TwainScan());
    // The pnm card raises exactly these two warnings, scan area first.
    EXPECT_EQ(warnungen, (QStringList { "Scannbereich", "Pixel_RGB" }));

    Bitmap32 host;
    RiqImage handle = makeRiqImage(host);
    // bildUebergeben copies the form's picture into the host's image.
    ASSERT_TRUE(bildUebergeben(form.bild(), &handle));
    EXPECT_TRUE(host == testKarte());
}

TEST_F(Dialoge, CancelledWarningEndsTheScanWithItsMessage)
{
    ini("[Scanner]\nName=pnm:0\n");
    TAuswertungForm form;
    form.setZusatzOptionen({ { "filename", karteAlsPpm(m_umgebung.ordner()).string() } });
    // Cancelling the first warning, Scannbereich, ends the scan, and its text returns in the error
    // message.
    beiDialog<TEinstellungenForm>([](TEinstellungenForm& d) { d.AbbruchButton->click(); });
    EXPECT_FALSE(form.TwainScan());
    EXPECT_TRUE(form.bild().empty());
    EXPECT_EQ(MessageBox::gezeigteTexte(), QStringList { "\"Festlegung des Scanbereichs\" fehlgeschlagen !" });
}

TEST_F(Dialoge, UserControlShowsTheDeviceOptionsInstead)
{
    // GUI-aktiv=1 makes TwainScan show the device option dialog instead of the warnings.
    ini("[Scanner]\nName=pnm:0\nGUI-aktiv=1\n");
    const QString karte = QString::fromStdString(karteAlsPpm(m_umgebung.ordner()).string());
    {
        TAuswertungForm form;
        beiDialog<TOptionenForm>([&](TOptionenForm& optionen) {
            auto* datei = dynamic_cast<QLineEdit*>(optionen.feld("filename"));
            // ASSERT_NE returns only from the lambda, not from the test.
            ASSERT_NE(datei, nullptr);
            datei->setText(karte);
            optionen.accept();
        });
        EXPECT_TRUE(form.TwainScan());
        EXPECT_TRUE(form.bild() == testKarte());
        QStringList status;
        for (int i = 0; i < form.ListBox1->count(); ++i)
            status << form.ListBox1->item(i)->text();
        EXPECT_TRUE(status.contains("Einstellungen:"));
        EXPECT_FALSE(status.contains("Pixel: RGB")); // nothing is sent on the operator's behalf
        // The dpi used for the scan is written to the Scanner section.
        EXPECT_EQ(scannerIni().ReadInteger("Scanner", "dpi", 0), 300);
    }
    {
        TAuswertungForm form;
        beiDialog<TOptionenForm>([](TOptionenForm& optionen) { optionen.reject(); });
        EXPECT_FALSE(form.TwainScan());
        EXPECT_TRUE(form.bild().empty());
        EXPECT_TRUE(MessageBox::gezeigteTexte().isEmpty()); // cancelling is no error
    }
}

TEST_F(Dialoge, DeviceErrorIsShownAndGivesNoPicture)
{
    ini("[Scanner]\nName=test:0\n");
    TAuswertungForm form;
    // The test device's read-return-value option makes reading fail with the given status; the
    // message gives its German text.
    form.setZusatzOptionen({ { "read-return-value", "SANE_STATUS_IO_ERROR" } });
    EXPECT_FALSE(form.TwainScan());
    EXPECT_TRUE(form.bild().empty());
    EXPECT_EQ(MessageBox::gezeigteTexte(), QStringList { "Fehler beim Scannen: Ein-/Ausgabefehler des Scanners" });
}

TEST_F(Dialoge, SetupListsTheDevicesAndSavesTheSettings)
{
    // The ini names the pnm device with user control on and Kontrast 12. It also holds a dpi and a
    // warning switch that saving must drop.
    ini("[Scanner]\nName=Noname PNM file reader\nGUI-aktiv=1\ndpi=300\n[Noname PNM file reader]\nsymetrisch=0\n"
        "Kontrast=12\nPixel_RGB=0\n");
    TSetupForm setup;
    ASSERT_EQ(setup.ComboBox1->count(), 4);
    EXPECT_EQ(setup.ComboBox1->currentIndex(), 2); // the first entry of that name
    EXPECT_TRUE(setup.CheckBox1->isChecked());
    // LabeledEdit1 shows the stored Kontrast.
    EXPECT_EQ(setup.LabeledEdit1->text(), "12");
    EXPECT_FALSE(setup.D430Modus());

    setup.LabeledEdit3->setText("-5");
    ASSERT_TRUE(setup.Button1Click());
    EXPECT_EQ(setup.result(), QDialog::Accepted);
    const TIniFile gespeichert = scannerIni();
    EXPECT_EQ(gespeichert.ReadString("Scanner", "Name", ""), "Noname PNM file reader");
    // Both switches are written out on saving, although the old file had neither key.
    EXPECT_TRUE(gespeichert.ReadBool("Scanner", "Hinweis anzeigen", false));
    EXPECT_FALSE(gespeichert.ReadBool("Scanner", "Parametereinstellung uebergehen", true));
    // LabeledEdit3 is the brightness, so -5 is stored as Helligkeit.
    EXPECT_EQ(gespeichert.ReadFloat("Noname PNM file reader", "Helligkeit", 0), -5);
    // The dpi and the warning flags go with the old file.
    EXPECT_FALSE(gespeichert.ValueExists("Scanner", "dpi"));
    EXPECT_FALSE(gespeichert.ValueExists("Noname PNM file reader", "Pixel_RGB"));

    // A typing error is reported and loses nothing.
    const std::string vorher = riq::test::readFile(m_umgebung.scannerIni());
    TSetupForm nochmal;
    nochmal.LabeledEdit1->setText("viel");
    // A non-numeric Kontrast stops the save: false is returned and the ini stays byte for byte as
    // before.
    EXPECT_FALSE(nochmal.Button1Click());
    EXPECT_EQ(MessageBox::gezeigteTexte(), QStringList { "'viel' ist keine gültige Zahl." });
    EXPECT_EQ(riq::test::readFile(m_umgebung.scannerIni()), vorher);
}

TEST_F(Dialoge, SetupSymmetryBoxAndFeederControls)
{
    TSetupForm setup;
    setup.ComboBox1->setCurrentIndex(0); // the test device, which has a document feeder
    setup.ComboBox1Change();
    // The test device has a feeder, so the symmetry box is shown.
    EXPECT_FALSE(setup.CheckBox2->isHidden());
    // Ticking the box for a scanner that is not of the Plustek family is undone after two messages.
    setup.CheckBox2->click();
    EXPECT_FALSE(setup.CheckBox2->isChecked());
    const QStringList texte = MessageBox::gezeigteTexte();
    ASSERT_EQ(texte.size(), 2);
    EXPECT_EQ(texte[0],
        "Der im Moment aktive Scanner ist kein Plustek D28, D430!\nIst er mit dem Plustek D28, D430 kompatibel ?");
    EXPECT_EQ(
        texte[1], "Bitte installieren Sie einen Plustek D28, D430 Scanner\nund ändern dann die Einstellungen erneut.");

    setup.ComboBox1->setCurrentIndex(2); // pnm has no feeder
    setup.ComboBox1Change();
    EXPECT_TRUE(setup.CheckBox2->isHidden());
    EXPECT_TRUE(setup.Label1->isHidden());

    // A D430 is symmetric as soon as it is chosen, before saving, and the save keeps it.
    setup.ComboBox1->addItem("Plustek MobileOffice D430");
    setup.ComboBox1->setCurrentIndex(4);
    setup.ComboBox1Change();
    EXPECT_TRUE(setup.D430Modus());
    EXPECT_TRUE(scannerIni().ReadBool("Plustek MobileOffice D430", "symetrisch", false));
    ASSERT_TRUE(setup.Button1Click());
    EXPECT_TRUE(scannerIni().ReadBool("Plustek MobileOffice D430", "symetrisch", false));
}

TEST_F(Dialoge, SetupTestScanShowsTheTestView)
{
    // The C locale gives a point as decimal separator for the first captions.
    riq::test::NumericLocale punkt("C");
    ini("[Scanner]\nName=Noname frontend-tester\n");
    TSetupForm setup;
    // Button3Click runs the test scan with the frontend-tester device and opens the test view.
    setup.Button3Click();
    ASSERT_NE(setup.testView(), nullptr);
    TTestViewForm& ansicht = *setup.testView();
    EXPECT_TRUE(ansicht.isVisible());
    EXPECT_EQ(ansicht.bild().width(), 2007);
    // The frame lies 100 pixels inside: 1807 pixels are 153 mm.
    EXPECT_EQ(ansicht.rahmen(), QRect(100, 100, 1807, 1807));
    // The caption is width/height in millimetres: 1807 / 300 × 25.4 ≈ 152.99, shown as 153 with no
    // trailing zero.
    EXPECT_EQ(ansicht.windowTitle(), "153/153");

    ansicht.kanteWaehlen(1);
    // With the left edge chosen, Right moves it one pixel inward. Width 1806 gives 1806 / 300 ×
    // 25.4 ≈ 152.91, shown as 152.9.
    QTest::keyClick(ansicht.ImgView321, Qt::Key_Right);
    EXPECT_EQ(ansicht.rahmen().left(), 101);
    EXPECT_EQ(ansicht.windowTitle(), "152.9/153");
    {
        // The caption follows the operator's decimal separator.
        riq::test::NumericLocale deutsch(riq::test::germanLocale);
        ansicht.setRahmen(ansicht.rahmen());
        EXPECT_EQ(ansicht.windowTitle(), "152,9/153");
    }
    ansicht.kanteWaehlen(4);
    QTest::keyClick(ansicht.ImgView321, Qt::Key_Up);
    // QRect's bottom is top + height − 1 = 1906. Up moves the chosen bottom edge to 1905, so the
    // height is also 1806.
    EXPECT_EQ(ansicht.rahmen().bottom(), 1905);
    QTest::keyClick(ansicht.ImgView321, Qt::Key_Left); // the bottom edge does not move sideways
    EXPECT_EQ(ansicht.rahmen().left(), 101);
    // A key that moves nothing is echoed through a message box as its text.
    QTest::keyClick(ansicht.ImgView321, Qt::Key_X);
    EXPECT_EQ(MessageBox::gezeigteTexte(), QStringList { "x" });

    ansicht.Button1->click();
    // Button1 stores both sides rounded to one decimal: 1806 pixels give 152.9.
    EXPECT_DOUBLE_EQ(ansicht.breiteMm(), 152.9);
    EXPECT_DOUBLE_EQ(ansicht.hoeheMm(), 152.9);
    ansicht.hide();
}

TEST_F(Dialoge, EvaluationTestRunsFilesSo)
{
    TTestViewForm ansicht;
    ansicht.setBild(testKarte());
    ansicht.Auswertungstest(); // no files.so in this program folder
    const QStringList ohne = MessageBox::gezeigteTexte();
    ASSERT_EQ(ohne.size(), 1);
    EXPECT_TRUE(ohne[0].startsWith("kann ")) << ohne[0].toStdString();

    const auto files = std::filesystem::path(RIQ_PROGRAM_DIR) / "files.so";
    if (!std::filesystem::exists(files))
        GTEST_SKIP() << "files.so is not built";
    // files.so is copied into the environment's folder, where Auswertungstest looks for it; the
    // test card yields two hits.
    std::filesystem::copy_file(files, m_umgebung.ordner() / "files.so");
    ansicht.Auswertungstest();
    EXPECT_EQ(MessageBox::gezeigteTexte(), QStringList { "2 Treffer gefunden" });
}

} // namespace
