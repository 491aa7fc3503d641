// The evaluation workflow as an operator drives it: a generated air-pistol card through the
// real files.so, the hit-count checks, bad pictures, archiving, the settings frame, the
// scanner's layout choice and the batch mode.

#include "FensterTestHilfe.h"
#include "Hauptfenster.h"

#include "IniFile.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TBatchSeite.h"
#include "TDataModule1.h"
#include "TDatenquelleSeite.h"
#include "TMainForm.h"
#include "TNeueScheibe.h"
#include "TRIQScanner.h"
#include "TScheibenSetupFrame.h"
#include "TTrefferTabelle.h"
#include "TZielKnoepfe.h"
#include "TZielStreifen.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

namespace {

// The remarks of the archive in record order, read with a data module of its own.
std::vector<std::string> archivBemerkungen(const std::filesystem::path& ordner)
{
    // The archive is read through a second data module of its own. The tests here destroy the
    // window before calling this, because the locked-tables test shows that one open module makes
    // archiving through another fail.
    TDataModule1 daten;
    daten.open(ordner);
    std::vector<std::string> bemerkungen;
    TDbfTable& tabelle = daten.ArchivCBTable;
    // GoTop, then Skip until Eof, reads each record once in stored order, so the vector compares
    // directly against the expected remarks.
    for (tabelle.GoTop(); !tabelle.Eof(); tabelle.Skip())
        bemerkungen.push_back(tabelle.FieldAsString("BEMERKUNG"));
    return bemerkungen;
}

} // namespace

TEST(Auswertung, AirPistolCardIsEvaluatedShownAndArchived)
{
    Programmordner ordner;
    // Upper-case ".JPG" goes through the JPEG reader all the same.
    const auto karte = ordner.pfad() / "karte.JPG";
    test::lpKarte(karte, 10);
    {
        test::Fenster f;
        TMainForm& form = *f.form;
        // With a preset file the Scheibe button evaluates it directly. The file-dialog test shows
        // that without one the dialog opens instead.
        form.SetVorgabedatei(QString::fromStdString(karte.string()));
        QTest::mouseClick(form.AuswertungsTab().ScheibeButton, Qt::LeftButton);

        // The streamed message is only built when the assertion fails, and then the first
        // collected text is printed.
        ASSERT_TRUE(f.dienste->texte.empty()) << f.dienste->texte.front().toStdString();
        EXPECT_EQ(form.PageControl1->currentWidget(), &form.AuswertungsTab());
        TScheibe* scheibe = form.AktuelleScheibe();
        // A single air-pistol card fills the first place of the strip, and that place is the card
        // on show.
        ASSERT_EQ(scheibe, form.Streifen().Items(0));
        ASSERT_EQ(scheibe->Schuesse().Count(), 10);
        EXPECT_TRUE(std::filesystem::exists(ordner.pfad() / "work.bmp"));
        // Holes from 5 to 32 mm off the centre: rings 10 down to 6.
        EXPECT_GE(scheibe->Summe(1), 78);
        EXPECT_LE(scheibe->Summe(1), 86);
        // The status bar, the reply text and the table must all agree with the card's own hit text
        // for ring mode 1.
        EXPECT_EQ(form.StatusTreffer->text().toStdString(), scheibe->TrefferText(1));
        EXPECT_TRUE(form.StatusLage->text().startsWith("Trefferlage:"));
        EXPECT_EQ(form.StatusBild->text(), "Bild: karte.JPG");
        auto* tabelle = form.AuswertungsTab().Seite->TrefferTabelle();
        ASSERT_NE(tabelle, nullptr);
        // Column 1 of the summary row holds the hit count and column 2 the total.
        EXPECT_EQ(tabelle->Text(TTrefferTabelle::SummenZeile, 1), "10");
        EXPECT_EQ(tabelle->Text(TTrefferTabelle::SummenZeile, 2), QString::number(scheibe->Summe(1)));
        // Row 11, column 1 is compared with the number of tens.
        EXPECT_EQ(tabelle->Text(11, 1), QString::number(scheibe->AnzahlRing(10)));
        EXPECT_TRUE(form.AuswertungsTab().InsArchivBitBtn->isEnabled());
        // Reply code 100 is also what the remote-command test expects after a good evaluation.
        EXPECT_EQ(form.AntwortCode(), 100);
        EXPECT_EQ(form.AntwortText().toStdString(), scheibe->TrefferText(1));
        // The recorded batch line is what the batch-mode test later saves and replays.
        EXPECT_TRUE(form.Batchzeile().startsWith("file=")) << form.Batchzeile().toStdString();
        EXPECT_TRUE(form.Batchzeile().contains("typ=LP"));
        test::screenshot(form, "lp_karte");

        // The test services hand this remark to the archive entry dialog. The archive read after
        // the window closes must hold exactly it.
        f.dienste->bemerkung = "Training";
        QTest::mouseClick(form.AuswertungsTab().InsArchivBitBtn, Qt::LeftButton);
        EXPECT_EQ(f.dienste->archivDialoge, 1);
        // A positive OID is the card's archive key. The button turns off so the same card is not
        // stored twice by accident.
        EXPECT_GT(scheibe->OID(), 0);
        EXPECT_FALSE(form.AuswertungsTab().InsArchivBitBtn->isEnabled());

        // Archiving it again asks first; "No" twice leaves the archive alone.
        f.dienste->antworten = { false, false };
        form.InsArchivBitBtnClick();
        EXPECT_EQ(f.dienste->von("Frage"),
            (std::vector<QString> {
                "Scheibe ist bereits im Archiv gespeichert !\nÜberschreiben ?", "Scheibe im Archiv speichern ?" }));
        EXPECT_EQ(f.dienste->archivDialoge, 1);

        // "No", "Yes" and then the entry dialog cancelled: the card keeps its archive key.
        const auto schluessel = scheibe->OID();
        // This time the second question is answered "Yes" and the entry dialog opens but reports
        // cancel. The dialog count rises to 2 while the key stays as it was.
        f.dienste->antworten = { false, true };
        f.dienste->archivOk = false;
        form.InsArchivBitBtnClick();
        EXPECT_EQ(f.dienste->archivDialoge, 2);
        EXPECT_EQ(scheibe->OID(), schluessel);
    }
    // The window's scope has ended, so its tables are free. Only the first archiving left a
    // record.
    EXPECT_EQ(archivBemerkungen(ordner.pfad()), std::vector<std::string> { "Training" });
}

TEST(Auswertung, WrongHitCountsAskOrFailAndKeepTheCardShown)
{
    // files.so trims surplus hits to the expected count, so the answers come from the stand-in
    // module of the driver tests, installed as the air-rifle module with one card per scan.
    struct Fall {
        // Number of hits the module reports for the one card.
        int treffer;
        // Expected question text. Empty means no question may appear.
        QString frage;
        // Expected error text. Empty means no error may appear.
        QString fehler;
    };
    const Fall faelle[] = {
        { 9, "Achtung \nAuswertung erkennt zuwenig Treffer !\n1 Treffer setzen !", "" },
        { 10, "", "" },
        { 11, "", "Achtung \nAuswertung erkennt zuviele Treffer (11)!\nScheibe kann nicht gewertet werden !" },
    };
    for (const Fall& fall : faelle) {
        Programmordner ordner({ "files.so", "scanner.so" });
        ordner.kopieren(std::filesystem::path(RIQ_TEST_DIR) / "riq_testmodul_karten.so", "RIQ_LG.so");
        TIniFile einstellungen(ordner.pfad() / "Einstellungen.ini");
        einstellungen.WriteString("ImageInterpreter", "ScheibenTyp", "Luftgewehr");
        einstellungen.WriteInteger("ImageInterpreter", "ScheibenProScan", 0);
        // The reply is a version tag, one NHD entry per hit and a closing OK. For two hits it
        // reads "V 2.0",NHD:1A:0,NHD:2A:30,OK.
        std::string antwort = "\"V 2.0\"";
        for (int i = 0; i < fall.treffer; ++i)
            antwort += ",NHD:" + std::to_string(1 + i) + "A:" + std::to_string(30 * i);
        antwort += ",OK";
        ::setenv("RIQ_TESTMODUL_KARTEN", "1", 1);
        ::setenv("RIQ_TESTMODUL_ANTWORT", antwort.c_str(), 1);
        const auto bild = ordner.pfad() / "streifen.bmp";
        // The picture's content does not matter, since the module's reply is set through the
        // environment. A blank 200×200 bitmap is enough.
        ASSERT_TRUE(savePictureFile(Bitmap32(200, 200, 0xFFFFFFFFu), bild).ok());

        test::Fenster f;
        f.form->SetVorgabedatei(QString::fromStdString(bild.string()));
        // The environment variables are cleared only after this call, since they must be set while
        // the module evaluates.
        f.form->neueScheibeAction();
        ::unsetenv("RIQ_TESTMODUL_KARTEN");
        ::unsetenv("RIQ_TESTMODUL_ANTWORT");
        // No answers are queued, so the question for too few hits gets the services' default "No".
        // The card is then kept with its nine hits.
        EXPECT_EQ(f.dienste->von("Frage"),
            fall.frage.isEmpty() ? std::vector<QString> {} : std::vector<QString> { fall.frage });
        EXPECT_EQ(f.dienste->von("Fehler"),
            fall.fehler.isEmpty() ? std::vector<QString> {} : std::vector<QString> { fall.fehler });
        // In all three cases the card stays on show with as many hits as the module reported, even
        // when it cannot be scored.
        ASSERT_EQ(f.form->AktuelleScheibe(), f.form->Streifen().Items(0)) << fall.treffer;
        EXPECT_EQ(f.form->AktuelleScheibe()->Schuesse().Count(), fall.treffer);
        // Too few and "No", or right: archiving is offered; too many: the card cannot be archived.
        EXPECT_EQ(f.form->AuswertungsTab().InsArchivBitBtn->isEnabled(), fall.treffer <= 10);
    }
}

TEST(Auswertung, BadPicturesShowTheirMessageAndLeaveTheWindowUsable)
{
    Programmordner ordner;
    const auto leer = ordner.pfad() / "leer.bmp";
    // A plain grey sheet with no card on it.
    ASSERT_TRUE(savePictureFile(Bitmap32(800, 600, 0xFFF0F0F0u), leer).ok());
    const auto kaputt = ordner.pfad() / "kaputt.jpg";
    // A .jpg whose content is not a readable picture.
    std::ofstream(kaputt, std::ios::binary) << "\xFF\xD8\xFF\xE0 kein JPEG";
    const auto anderes = ordner.pfad() / "karte.png";
    // A .png holding only text.
    std::ofstream(anderes) << "png";
    const auto gut = ordner.pfad() / "gut.bmp";
    test::lpKarte(gut, 10);

    test::Fenster f;
    // The same window takes all three files. Each must give exactly one non-empty error and leave
    // archiving off.
    for (const auto& datei : { leer, kaputt, anderes }) {
        f.dienste->texte.clear();
        f.form->SetVorgabedatei(QString::fromStdString(datei.string()));
        f.form->neueScheibeAction();
        ASSERT_EQ(f.dienste->von("Fehler").size(), 1u) << datei.filename();
        EXPECT_FALSE(f.dienste->von("Fehler").front().isEmpty());
        EXPECT_FALSE(f.form->AuswertungsTab().InsArchivBitBtn->isEnabled());
    }
    f.dienste->texte.clear();
    // A good card after the failures evaluates without any message, which shows the errors left no
    // state behind.
    f.form->SetVorgabedatei(QString::fromStdString(gut.string()));
    f.form->neueScheibeAction();
    EXPECT_TRUE(f.dienste->texte.empty());
    EXPECT_EQ(f.form->AktuelleScheibe()->Schuesse().Count(), 10);
}

TEST(Auswertung, MissingModuleOrLockedTablesShowTheirMessageAndLeaveTheWindowUsable)
{
    Programmordner ordner;
    const auto karte = ordner.pfad() / "karte.bmp";
    test::lpKarte(karte, 10);
    // Another program holds the tables while the window starts.
    auto andere = std::make_unique<TDataModule1>();
    andere->open(ordner.pfad());

    test::Fenster f;
    TMainForm& form = *f.form;
    ASSERT_EQ(f.dienste->von("Fehler").size(), 1u);
    EXPECT_TRUE(f.dienste->von("Fehler").front().startsWith("Das Archiv kann nicht geöffnet werden:"));

    // The evaluation module is gone: its message, then the same card once it is back.
    std::filesystem::rename(ordner.pfad() / "files.so", ordner.pfad() / "files.so.weg");
    f.dienste->texte.clear();
    form.SetVorgabedatei(QString::fromStdString(karte.string()));
    // Without files.so the error must name the module.
    form.neueScheibeAction();
    ASSERT_EQ(f.dienste->von("Fehler").size(), 1u);
    EXPECT_TRUE(f.dienste->von("Fehler").front().contains("files", Qt::CaseInsensitive))
        << f.dienste->von("Fehler").front().toStdString();
    std::filesystem::rename(ordner.pfad() / "files.so.weg", ordner.pfad() / "files.so");
    f.dienste->texte.clear();
    // The preset file from before is still set, so the same card is evaluated once the module is
    // back.
    form.neueScheibeAction();
    ASSERT_TRUE(f.dienste->texte.empty()) << f.dienste->texte.front().toStdString();
    ASSERT_EQ(form.AktuelleScheibe()->Schuesse().Count(), 10);

    // Archiving while the tables are held says why; once they are free it stores the card.
    f.dienste->bemerkung = "gesperrt";
    // While the other module holds the tables, archiving reports "schon geöffnet" and the card
    // keeps OID 0.
    form.InsArchivBitBtnClick();
    ASSERT_EQ(f.dienste->von("Fehler").size(), 1u);
    EXPECT_TRUE(f.dienste->von("Fehler").front().contains("schon geöffnet"));
    EXPECT_EQ(form.AktuelleScheibe()->OID(), 0);
    // Destroying the other module frees the tables for the window's next attempt.
    andere.reset();
    f.dienste->texte.clear();
    f.dienste->bemerkung = "frei";
    form.InsArchivBitBtnClick();
    EXPECT_TRUE(f.dienste->texte.empty()) << f.dienste->texte.front().toStdString();
    EXPECT_GT(form.AktuelleScheibe()->OID(), 0);
    // The window is destroyed first, so its data module releases the tables before
    // archivBemerkungen opens them again.
    f.form.reset();
    EXPECT_EQ(archivBemerkungen(ordner.pfad()), std::vector<std::string> { "frei" });
}

TEST(Auswertung, FileDialogStartsInTheImportFolderAndCancellingShowsNothing)
{
    Programmordner ordner;
    const auto karte = ordner.pfad() / "bilder" / "karte.bmp";
    std::filesystem::create_directory(ordner.pfad() / "bilder");
    test::lpKarte(karte, 10);
    test::Fenster f;
    // No preset file and no queued file name: the dialog opens and returns nothing, and the cancel
    // produces no message.
    f.form->neueScheibeAction();
    EXPECT_TRUE(f.dienste->texte.empty()); // "Auswahl abgebrochen !" is silent
    ASSERT_EQ(f.dienste->dialogOrdner.size(), 1u);
    // The first dialog starts in the Luftpistole folder inside the program folder, with a filter
    // for BMP and JPEG.
    EXPECT_EQ(f.dienste->dialogOrdner[0], ordner.datei("Luftpistole"));
    EXPECT_EQ(f.dienste->dialogFilter[0], "Bilddateien (*.bmp *.jpg)");

    f.dienste->dateien = { QString::fromStdString(karte.string()) };
    f.form->neueScheibeAction();
    EXPECT_EQ(f.form->AktuelleScheibe()->Schuesse().Count(), 10);
    // The chosen file's folder is stored as ImportPfad in RIQ.ini.
    EXPECT_EQ(
        TIniFile(ordner.pfad() / "RIQ.ini").ReadString("ImportPfad", "Pfad", ""), (ordner.pfad() / "bilder").string());
    f.form->neueScheibeAction();
    // The next dialog starts in that stored folder.
    EXPECT_EQ(f.dienste->dialogOrdner.back(), ordner.datei("bilder"));
}

TEST(Auswertung, AutomaticArchivingOpensTheEntryDialogAtOnce)
{
    Programmordner ordner;
    const auto karte = ordner.pfad() / "karte.bmp";
    test::lpKarte(karte, 10);
    {
        test::Fenster f;
        // With automatic archiving on, the entry dialog opens right after evaluation, without a
        // click on the archive button.
        f.form->SetAutoArchiv(true);
        f.dienste->bemerkung = "auto";
        f.form->SetVorgabedatei(QString::fromStdString(karte.string()));
        f.form->neueScheibeAction();
        EXPECT_EQ(f.dienste->archivDialoge, 1);
        EXPECT_FALSE(f.form->AuswertungsTab().InsArchivBitBtn->isEnabled());
        // Cancelling the entry dialog is reported and stores nothing.
        f.dienste->archivOk = false;
        // The first card is archived, so no discard question comes. Cancelling the entry dialog
        // here gives the error below.
        f.form->neueScheibeAction();
        EXPECT_EQ(f.dienste->von("Fehler"), std::vector<QString> { "Abbruch durch Benutzer" });
    }
    // Only the first card's remark reaches the archive.
    EXPECT_EQ(archivBemerkungen(ordner.pfad()), std::vector<std::string> { "auto" });
}

TEST(Einstellungen, EditingLocksTheEvaluationUntilSavedOrAbandoned)
{
    Programmordner ordner;
    test::Fenster f;
    TMainForm& form = *f.form;
    TScheibenSetupFrame& rahmen = *form.DatenquelleSeite().ScheibenSetupFrame;
    // Entering edit mode turns the button into "Speichern" and shows a cancel button. It also
    // locks evaluation and the source choice, while the mode buttons stay usable.
    QTest::mouseClick(form.DatenquelleSeite().ScheibenEinstellungButton, Qt::LeftButton);
    EXPECT_TRUE(rahmen.Bearbeiten());
    EXPECT_EQ(form.DatenquelleSeite().ScheibenEinstellungButton->text(), "Speichern");
    EXPECT_FALSE(form.DatenquelleSeite().AbbruchButton->isHidden());
    EXPECT_FALSE(form.AuswertungsTab().ScheibeButton->isEnabled());
    EXPECT_FALSE(form.DatenquelleSeite().QuellenGroupBox->isEnabled());
    EXPECT_TRUE(rahmen.SSCEdit->isEnabled());
    EXPECT_TRUE(form.DatenquelleSeite().WettkampfButton->isEnabled());
    // Schuss30Button stays disabled in free mode.
    EXPECT_FALSE(form.DatenquelleSeite().Schuss30Button->isEnabled()); // free mode
    form.PageControl1->setCurrentWidget(&form.DatenquelleSeite());
    test::screenshot(form, "datenquelle");

    // The cancel button must throw away the 3 and restore the stored 10.
    rahmen.SSCEdit->setValue(3);
    QTest::mouseClick(form.DatenquelleSeite().AbbruchButton, Qt::LeftButton);
    form.DatenquelleSeite().Button8Click(); // "?" of picture files: only the hint that pictures need 300 dpi
    EXPECT_EQ(f.dienste->von("Hinweis"),
        std::vector<QString> { "keine Einstellung nötig, jedes Bild muss in 300 dpi Auflösung vorliegen!" });
    EXPECT_FALSE(rahmen.Bearbeiten());
    EXPECT_EQ(rahmen.SSCEdit->value(), 10);
    EXPECT_TRUE(form.AuswertungsTab().ScheibeButton->isEnabled());
    EXPECT_TRUE(form.DatenquelleSeite().WettkampfButton->isEnabled()); // modes switch without editing

    // Saving with 0 shots per card is refused with an error, and the frame stays in edit mode.
    form.DatenquelleSeite().ScheibenEinstellungButtonClick();
    rahmen.SSCEdit->setValue(0);
    form.DatenquelleSeite().ScheibenEinstellungButtonClick();
    EXPECT_EQ(f.dienste->von("Fehler"), std::vector<QString> { "Schusszahl pro Scheibe kann nicht 0 sein !" });
    EXPECT_TRUE(rahmen.Bearbeiten());

    // A valid save applies to the strip and writes both values to Einstellungen.ini. "zehntel
    // Ringe" ends up as RingAuswertung 0 in the strip settings.
    rahmen.SSCEdit->setValue(5);
    rahmen.RingauswertungComboBox->setCurrentText("zehntel Ringe");
    form.DatenquelleSeite().ScheibenEinstellungButtonClick();
    EXPECT_FALSE(rahmen.Bearbeiten());
    EXPECT_EQ(form.Streifen().Einstellungen().SchussProScheibe, 5);
    EXPECT_EQ(form.Streifen().Einstellungen().RingAuswertung, 0);
    const TIniFile ini(ordner.pfad() / "Einstellungen.ini");
    EXPECT_EQ(ini.ReadInteger("ImageInterpreter", "SchussproScheibe", 0), 5);
    EXPECT_EQ(ini.ReadString("ImageInterpreter", "Ringauswertung", ""), "zehntel Ringe");
}

TEST(Einstellungen, ScannerChangeRefillsTheLayoutChoice)
{
    // Layout index chosen before the scanner change, the index expected after it, and whether one
    // hint is expected.
    struct Fall {
        int vorher;
        int nachher;
        bool hinweis;
    };
    const Fall faelle[] = { { 3, 2, true }, { 1, 1, false } };
    for (const Fall& fall : faelle) {
        Programmordner ordner;
        test::Fenster f;
        TMainForm& form = *f.form;
        form.DatenquelleSeite().ScheibenSetupFrame->LGScheibenComboBox->setCurrentIndex(fall.vorher);
        // Names a scanner and marks it symmetric, then notifies the form so it reads Scanner.ini
        // again.
        TIniFile scanner(ordner.pfad() / "Scanner.ini");
        scanner.WriteString("Scanner", "Name", "Testscanner");
        scanner.WriteBool("Testscanner", "symetrisch", true);
        form.Scanner().Notify();
        EXPECT_EQ(form.DatenquelleSeite().ScheibenSetupFrame->LGScheibenComboBox->count(), 3);
        // After the refill the list has three entries. Index 3 cannot be kept and becomes 2 with
        // one hint, while index 1 stays without a hint.
        EXPECT_EQ(form.DatenquelleSeite().ScheibenSetupFrame->LGScheibenComboBox->currentIndex(), fall.nachher);
        EXPECT_EQ(f.dienste->von("Hinweis").size(), fall.hinweis ? 1u : 0u);
    }
}

TEST(Batchmodus, RecordedLinesAreReplayedIntoTheLog)
{
    Programmordner ordner;
    const auto karte = ordner.pfad() / "karte.bmp";
    test::lpKarte(karte, 10);
    test::Fenster f;
    TMainForm& form = *f.form;
    form.SetVorgabedatei(QString::fromStdString(karte.string()));
    form.neueScheibeAction();
    // The line recorded by the evaluation, saved to the batch file chosen through the queued file
    // name.
    const QString zeile = form.Batchzeile();
    const QString batch = ordner.datei("liste.aba");
    f.dienste->dateien = { batch };
    form.BatchSeite().SaveToBatchClick();
    {
        // A second line names a file that does not exist, so the replay ends with an error line in
        // the log instead of a dialog.
        std::ofstream(batch.toStdString(), std::ios::app)
            << "file=" << (ordner.pfad() / "fehlt.bmp").string() << ",comand=interpret,typ=LP,schuss=10\n";
    }

    f.dienste->dateien = { batch };
    form.BatchSeite().StartBatchClick();
    EXPECT_EQ(form.PageControl1->currentWidget(), &form.BatchSeite());
    // The log begins with the batch file, then the line and its parsed fields. The result for the
    // card appears further down.
    const QStringList log = form.BatchSeite().BatchMemo->toPlainText().split('\n');
    const TScheibe& scheibe = *form.Streifen().Items(0);
    ASSERT_GE(log.size(), 9);
    EXPECT_EQ(log[0], "batch:" + batch);
    EXPECT_EQ(log[1], "line:" + zeile);
    EXPECT_EQ(log[2], "comand:interpret");
    EXPECT_EQ(log[3], "file:" + QString::fromStdString(karte.string()));
    EXPECT_EQ(log[4], "typ:LP");
    EXPECT_EQ(log[5], "result:");
    EXPECT_TRUE(log.contains("ergebnis:" + QString::fromStdString(scheibe.TrefferText(1))));
    EXPECT_TRUE(log.last().startsWith("Fehler bei Zeile:file=")) << log.last().toStdString();
    // Only the end hint is shown. The failing line goes to the log, and remote mode is off again
    // afterwards.
    EXPECT_EQ(f.dienste->von("Hinweis"), std::vector<QString> { "Batchmode ende!" });
    EXPECT_TRUE(f.dienste->von("Fehler").empty());
    EXPECT_FALSE(form.Fernmodus());
    // Replaying records nothing new.
    EXPECT_EQ(form.Batchzeile(), zeile);

    const QString ergebnis = ordner.datei("ergebnis.asb");
    f.dienste->dateien = { ergebnis };
    form.BatchSeite().SaveResultClick();
    // The path recorded for the save dialog is the suggested name, which must end in .asb and
    // contain batchresult_.
    EXPECT_TRUE(f.dienste->dialogOrdner.back().endsWith(".asb"));
    EXPECT_TRUE(f.dienste->dialogOrdner.back().contains("batchresult_"));
    std::ifstream gesichert(ergebnis.toStdString());
    std::string erste;
    std::getline(gesichert, erste);
    // The saved result starts with the same first line as the log.
    EXPECT_EQ(erste, "batch:" + batch.toStdString());
}

TEST(Einstellungen, AirRifleStripSettingsRebuildTheSheetAndItsPanels)
{
    // The real air-rifle module is present, so the strip setting can be applied.
    Programmordner ordner({ "files.so", "scanner.so", "RIQ_LG.so" });
    test::Fenster f;
    TMainForm& form = *f.form;
    TScheibenSetupFrame& rahmen = *form.DatenquelleSeite().ScheibenSetupFrame;
    // With the default type the air-rifle layout choice is hidden.
    EXPECT_TRUE(rahmen.LGScheibenComboBox->isHidden());
    form.DatenquelleSeite().ScheibenEinstellungButtonClick();
    rahmen.ScheibenTypComboBox->setCurrentText("Luftgewehr");
    EXPECT_FALSE(rahmen.LGScheibenComboBox->isHidden());
    EXPECT_TRUE(rahmen.EinzelscheibeLabel->isHidden());
    // The "(10)=2x5-er Band" layout gives ten places in the strip, stored as ScheibenProScan index
    // 2, and shows the target buttons.
    rahmen.LGScheibenComboBox->setCurrentText("(10)=2x5-er Band");
    rahmen.SSCEdit->setValue(2);
    form.DatenquelleSeite().ScheibenEinstellungButtonClick();

    ASSERT_TRUE(f.dienste->texte.empty()) << f.dienste->texte.front().toStdString();
    EXPECT_EQ(form.Streifen().Count(), 10);
    EXPECT_EQ(form.Streifen().ScheibenProScanIndex(), 2);
    EXPECT_EQ(form.NeueScheibe().Typ(), 2);
    auto* knoepfe = form.findChild<TZielKnoepfe*>();
    ASSERT_NE(knoepfe, nullptr);
    EXPECT_FALSE(knoepfe->isHidden());
    EXPECT_EQ(rahmen.LGScheibenComboBox->currentIndex(), 2);
    const TIniFile ini(ordner.pfad() / "Einstellungen.ini");
    EXPECT_EQ(ini.ReadString("ImageInterpreter", "ScheibenTyp", ""), "Luftgewehr");
    EXPECT_EQ(ini.ReadInteger("ImageInterpreter", "ScheibenProScan", -1), 2);

    // Back to single air-pistol cards: the panel goes, "Einzelscheibe" returns.
    form.DatenquelleSeite().ScheibenEinstellungButtonClick();
    rahmen.ScheibenTypComboBox->setCurrentText("Luftpistole");
    form.DatenquelleSeite().ScheibenEinstellungButtonClick();
    EXPECT_EQ(form.Streifen().Count(), 1);
    EXPECT_TRUE(knoepfe->isHidden());
    EXPECT_FALSE(rahmen.EinzelscheibeLabel->isHidden());
}
