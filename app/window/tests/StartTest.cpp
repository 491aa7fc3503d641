// Start-up, activation and shutdown of the main window in a fresh program folder, the steps
// before the window ("/svn", "/INSTALL") and the developer keyboard.

#include "FensterTestHilfe.h"
#include "Hauptfenster.h"

#include "IniFile.h"
#include "Programmstart.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TBatchSeite.h"
#include "TDatenquelleSeite.h"
#include "TIntroSeite.h"
#include "TMainForm.h"
#include "TNeueScheibe.h"
#include "TScheibenSetupFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

namespace {

// This reads the whole file into one string; a file that cannot be opened gives an empty string.
std::string inhalt(const std::filesystem::path& datei)
{
    std::ifstream ein(datei);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

} // namespace

TEST(Programmstart, EmptyFolderGetsTablesSettingsAndTheIntroPage)
{
    Programmordner ordner;
    test::Fenster f;
    TMainForm& form = *f.form;

    // A first start in an empty folder creates both tables, the scanner settings and the set-up
    // marker, but no RIQ.ini.
    for (const char* datei : { "Scheiben.dbf", "Schuetze.dbf", "Scanner.ini", "RIQsetup.done" })
        EXPECT_TRUE(std::filesystem::exists(ordner.pfad() / datei)) << datei;
    EXPECT_TRUE(inhalt(ordner.pfad() / "RIQsetup.done").starts_with("RIQ setup done:"));
    EXPECT_EQ(
        TIniFile(ordner.pfad() / "Scanner.ini").ReadString("Scanner", "Parametereinstellung uebergehen", ""), "0");
    EXPECT_FALSE(std::filesystem::exists(ordner.pfad() / "RIQ.ini"));
    // The streamed text is only built when the assertion fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(f.dienste->texte.empty()) << f.dienste->texte.front().toStdString();

    EXPECT_EQ(form.windowTitle(), "Automatische ScheibenAuswertung RIQ");
    EXPECT_EQ(form.PageControl1->currentWidget(), &form.IntroSeite());
    // The version label ends with the same svn number that SvnText reports.
    EXPECT_TRUE(form.IntroSeite().VersionLabel->text().endsWith(" svn:193 "))
        << form.IntroSeite().VersionLabel->text().toStdString();
    // The design-time duplicate "Bilddatei" is gone; image files are the input source.
    EXPECT_EQ(form.DatenquelleSeite().QuellenItems(), QStringList({ "Bilddatei", "Scanner" }));
    EXPECT_EQ(form.DatenquelleSeite().QuellenIndex(), 0);
    // Without a Batchmode switch in RIQ.ini the batch menu is hidden, and without "-DBG" the debug
    // button is hidden.
    EXPECT_FALSE(form.BatchmodeMenu->menuAction()->isVisible());
    EXPECT_FALSE(form.AuswertungsTab().DebugButton->isVisible());
    // The competition page belongs to competition mode only.
    EXPECT_FALSE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.WettkampfTabSheet)));
    EXPECT_TRUE(form.PageControl1->isTabEnabled(form.PageControl1->indexOf(form.ArchivTabSheet)));
    // The series page belongs to pass mode only.
    EXPECT_FALSE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.SerieTabSheet)));
    EXPECT_FALSE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(&form.BatchSeite())));
    EXPECT_FALSE(form.AuswertungsTab().InsArchivBitBtn->isEnabled());
    EXPECT_EQ(form.AktuelleScheibe(), static_cast<TScheibe*>(&form.NeueScheibe()));
    // The stored sheet settings (none: ten air-pistol shots in whole rings) reach the frame.
    EXPECT_EQ(form.DatenquelleSeite().ScheibenSetupFrame->ScheibenTypComboBox->currentText(), "Luftpistole");
    EXPECT_FALSE(form.DatenquelleSeite().ScheibenSetupFrame->ScheibenTypComboBox->isEnabled());
    EXPECT_FALSE(form.DatenquelleSeite().ScheibenSetupFrame->LGScheibenComboBox->isVisible());
    test::screenshot(form, "intro");

    // Closing the window writes the evaluation and series settings, here with their defaults 0, 0
    // and 1.
    form.close();
    const TIniFile einstellungen(ordner.pfad() / "Einstellungen.ini");
    EXPECT_EQ(einstellungen.ReadString("Auswertung", "typ", "-"), "0");
    EXPECT_EQ(einstellungen.ReadString("Serie", "Modus", "-"), "0");
    EXPECT_EQ(einstellungen.ReadString("Serie", "durchgangstyp", "-"), "1");
}

TEST(Programmstart, StoredSettingsAndSwitchesAreHonoured)
{
    Programmordner ordner;
    // Batchmode active in RIQ.ini shows the batch menu, and typ 1 makes the second input source,
    // "Scanner", the selected one.
    TIniFile(ordner.pfad() / "RIQ.ini").WriteBool("Batchmode", "active", true);
    TIniFile(ordner.pfad() / "Einstellungen.ini").WriteInteger("Auswertung", "typ", 1);
    {
        // The braces close the stream before the window starts and reads the marker.
        std::ofstream(ordner.pfad() / "RIQsetup.done") << "RIQ setup done:01.01.2020\n";
    }
    test::Fenster f({ "RIQ", "-DBG" });
    EXPECT_TRUE(f.form->BatchmodeMenu->menuAction()->isVisible());
    EXPECT_EQ(f.form->DatenquelleSeite().QuellenIndex(), 1);
    // The debug button sits on the evaluation page, so that page must be current before isVisible
    // can be true.
    f.form->PageControl1->setCurrentWidget(&f.form->AuswertungsTab());
    EXPECT_TRUE(f.form->AuswertungsTab().DebugButton->isVisible());
    // An existing marker means no first-start set-up.
    EXPECT_EQ(inhalt(ordner.pfad() / "RIQsetup.done"), "RIQ setup done:01.01.2020\n");
    f.form->close();
    EXPECT_EQ(TIniFile(ordner.pfad() / "Einstellungen.ini").ReadInteger("Auswertung", "typ", -1), 1);
}

TEST(Programmstart, InstallRenamesTablesAndResetsScannerSettings)
{
    Programmordner ordner;
    for (const char* datei : { "Scheiben.dbf", "SCHUETZE.DBF", "andere.dbf" })
        std::ofstream(ordner.pfad() / datei) << "alt";
    {
        std::ofstream(ordner.pfad() / "RIQsetup.done") << "RIQ setup done:01.01.2020\n";
        TIniFile(ordner.pfad() / "Scanner.ini").WriteString("Scanner", "Name", "Mein Scanner");
    }
    // Only the two table files are renamed; other .dbf files stay. The stamp is appended to the
    // full name as day, month, year, hour, minute and second, each zero-padded. The expected order
    // puts SCHUETZE before Scheiben.
    const auto neu = TabellenUmbenennen(ordner.pfad(), QDateTime(QDate(2024, 3, 9), QTime(7, 5, 4)));
    ASSERT_EQ(neu.size(), 2u);
    EXPECT_EQ(neu[0].filename(), "SCHUETZE.DBF09032024070504");
    EXPECT_EQ(neu[1].filename(), "Scheiben.dbf09032024070504");
    EXPECT_TRUE(std::filesystem::exists(ordner.pfad() / "andere.dbf"));

    // "/INSTALL" resets the scanner name to "...", turns the scanner notice on, rewrites the
    // marker and creates a new Scheiben.dbf.
    test::Fenster f({ "RIQ", "/INSTALL" });
    EXPECT_EQ(TIniFile(ordner.pfad() / "Scanner.ini").ReadString("Scanner", "Name", ""), "...");
    EXPECT_TRUE(TIniFile(ordner.pfad() / "Scanner.ini").ReadBool("Scanner", "Hinweis anzeigen", false));
    // "/INSTALL" forces the first-start set-up although the marker existed.
    EXPECT_NE(inhalt(ordner.pfad() / "RIQsetup.done"), "RIQ setup done:01.01.2020\n");
    EXPECT_TRUE(std::filesystem::exists(ordner.pfad() / "Scheiben.dbf"));
}

TEST(Programmstart, SvnIsCountedExactly)
{
    // Only the exact lower-case "/svn" counts: "/SVN" and "-svn" do not, and two occurrences count
    // twice.
    EXPECT_EQ(SvnAnzahl({ "RIQ", "/svn", "x", "/svn" }), 2);
    EXPECT_EQ(SvnAnzahl({ "RIQ", "/SVN", "-svn" }), 0);
    EXPECT_EQ(SvnText(), "SVNinfo\nsvn:193 \ndate:2014/10/01 21:40:14");
}

TEST(Programmstart, MissingScannerLibraryStopsStartUp)
{
    // The folder holds files.so only, so the constructor throws and no window is ever built.
    Programmordner ordner({ "files.so" });
    try {
        TMainForm form({ "RIQ" }, std::make_unique<TestDienste>());
        FAIL() << "started without scanner.so";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "kann scanner.dll nicht laden/finden");
    }
}

TEST(Tastenbefehle, DebugOffTestAndTheBufferLimit)
{
    Programmordner ordner;
    test::Fenster f;
    TMainForm& form = *f.form;
    // "e:debug" runs as soon as it is complete and clears the key buffer.
    QTest::keyClicks(&form, "e:debug");
    EXPECT_TRUE(form.Befehlspuffer().isEmpty());
    EXPECT_TRUE(form.DebugMenu->menuAction()->isVisible());
    EXPECT_EQ(form.DatenquelleSeite().QuellenItems(), QStringList({ "Bilddatei", "Scanner" }));
    QTest::keyClicks(&form, "e:off");
    EXPECT_FALSE(form.DebugMenu->menuAction()->isVisible());
    // The first "Bilddatei" goes every time: after the start-up removal only "Scanner" is left.
    EXPECT_EQ(form.DatenquelleSeite().QuellenItems(), QStringList({ "Scanner" }));

    TScheibe& scheibe = *form.AktuelleScheibe();
    scheibe.NeuerSchuss("", false, 10, 9.5);
    scheibe.NeuerSchuss("", false, 20, 8.5);
    // "e:test" adds two hits to the two set above, making 4, and every ring must lie between 0 and
    // 9.9.
    QTest::keyClicks(&form, "e:test");
    EXPECT_EQ(scheibe.Schuesse().Count(), 4);
    for (const TSchuss& s : scheibe.Schuesse().Schuesse()) {
        EXPECT_GE(s.Ring(), 0.0);
        EXPECT_LE(s.Ring(), 9.9);
    }

    QTest::keyClicks(&form, "abc");
    EXPECT_EQ(form.Befehlspuffer(), "abc");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.Befehlspuffer().isEmpty());
    // The buffer holds 80 keys. The 81st empties it instead of being appended.
    QTest::keyClicks(&form, QString(80, 'x'));
    EXPECT_EQ(form.Befehlspuffer().size(), 80);
    QTest::keyClicks(&form, "y");
    EXPECT_TRUE(form.Befehlspuffer().isEmpty());
}

TEST(Programmstart, ShotPatternLibraryShowsItsMenuItemOnlyWhenItLoads)
{
    struct Fall {
        const char* inhalt; // null: a real library without "execute"
        bool sichtbar;
        std::vector<QString> fehler;
    };
    // A real library without "execute" shows the menu item and reports no error. A file that is
    // not a library hides the item and reports one error.
    const Fall faelle[] = {
        { nullptr, true, {} },
        { "kein ELF", false, { "kann schussbild.dll nicht laden" } },
    };
    for (const Fall& fall : faelle) {
        Programmordner ordner;
        if (fall.inhalt)
            std::ofstream(ordner.pfad() / "schussbild.so") << fall.inhalt;
        else
            ordner.kopieren(std::filesystem::path(RIQ_PROGRAM_DIR) / "RIQ_LG.so", "schussbild.so");
        test::Fenster f;
        EXPECT_EQ(f.form->SchussbildAct->isVisible(), fall.sichtbar);
        EXPECT_EQ(f.dienste->von("Fehler"), fall.fehler);
        // Triggering is harmless in both cases: without "execute" nothing happens, and a hidden
        // action is triggered the same way.
        f.form->SchussbildAct->trigger(); // without "execute" nothing happens
    }
    // With no shot-pattern file at all, the menu item stays hidden.
    Programmordner ohne;
    test::Fenster f;
    EXPECT_FALSE(f.form->SchussbildAct->isVisible());
}
