// The current shooter in the main window: the first start offering the register, picking a
// shooter in the dialog or dropping one on the window, his key on the archived card, the
// CSV switch and the table maintenance of the menu "Datei".

#include "FensterTestHilfe.h"
#include "Hauptfenster.h"

#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TDataModule1.h"
#include "TDatenquelleSeite.h"
#include "TIntroSeite.h"
#include "TMainForm.h"
#include "TScheibe.h"
#include "TSchuetze.h"
#include "TSchuetzeForm.h"
#include "TSchuetzenAnzeige.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

namespace {

// A shooter stored in the window's register; returns his key.
std::int32_t schuetze(test::Fenster& f, const std::string& name, const std::string& vorname, const std::string& verein)
{
    // Saves the shooter into the window's own shooter table. The key is read after Save, once the
    // table has given the shooter one.
    TSchuetze s;
    s.SetName(name);
    s.SetVorname(vorname);
    s.SetVerein(verein);
    s.Save(f.form->Daten().SchuetzeCBTable);
    return s.OID();
}

// The centre of a widget in the main window's coordinates.
QPoint mitte(TMainForm& form, QWidget& widget)
{
    // SchuetzenAblageErlaubt takes positions in the main window's coordinates, so the widget's
    // centre is mapped into them.
    return widget.mapTo(&form, widget.rect().center());
}

} // namespace

// On the first start the register dialog goes through DialogAusfuehren and is cancelled there. A
// shooter then picked in the dialog is shown in both displays, and his key is carried into the
// evaluated card and its archive record.
TEST(Schuetzen, AShooterPickedInTheDialogOwnsTheCardsArchivedFromThenOn)
{
    Programmordner ordner;
    test::Fenster f;
    TMainForm& form = *f.form;
    // Only the dialog's title is recorded. Because no dialogAntwort is set, the dialog counts as
    // cancelled and no shooter is current.
    EXPECT_EQ(f.dienste->dialoge, std::vector<QString> { "Schützendaten" }) << "the first start offers the register";
    EXPECT_EQ(form.SchuetzenAnzeigeIntro().SchuetzeLabel->text(), "unbekannt");
    EXPECT_EQ(form.SchuetzenAnzeigeDaten().VereinLabel->text(), "unbekannt");

    const std::int32_t anna = schuetze(f, "Müller", "Anna", "SV Tell");
    QTest::mouseClick(form.SchuetzenAnzeigeIntro().SchuetzeButton, Qt::LeftButton);
    TSchuetzeForm& dialog = form.SchuetzeForm();
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_EQ(dialog.Anzahl(), 1);
    // Picking the first entry closes the dialog and makes that shooter current. The label then
    // shows the first name followed by the surname.
    dialog.Auswaehlen(0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(form.AktuellerSchuetze().OID(), anna);
    EXPECT_EQ(form.SchuetzenAnzeigeIntro().SchuetzeLabel->text(), "Anna Müller");
    EXPECT_EQ(form.SchuetzenAnzeigeDaten().VereinLabel->text(), "SV Tell");
    test::screenshot(form, "schuetze_intro");

    const auto karte = ordner.pfad() / "karte.bmp";
    test::lpKarte(karte, 10);
    form.SetVorgabedatei(QString::fromStdString(karte.string()));
    // The card is evaluated through the evaluation tab's button. The new card takes the current
    // shooter's key as its SOID.
    QTest::mouseClick(form.AuswertungsTab().ScheibeButton, Qt::LeftButton);
    EXPECT_EQ(form.AktuelleScheibe()->SOID(), anna);
    // TestDienste presses OK in the archive entry dialog, so the first archive record carries
    // Anna's key.
    form.InsArchivBitBtnClick();
    TDbfTable& archiv = form.Daten().ArchivCBTable;
    archiv.GoTop();
    ASSERT_FALSE(archiv.Eof());
    EXPECT_EQ(archiv.FieldAsInteger("SOID"), anna);
}

// A drop is allowed only when it comes from the dialog's list, carries TSchuetzeForm::MimeTyp and
// lands on a shooter display or shooter button of the current page. On the evaluation tab, the
// page area itself is refused.
TEST(Schuetzen, ADraggedShooterLandsOnTheStartPagesAndTheButtonsOnly)
{
    Programmordner ordner;
    test::Fenster f;
    TMainForm& form = *f.form;
    schuetze(f, "Berger", "Bernd", "SG Hubertus");
    form.SchuetzenDialogZeigen();
    TSchuetzeForm& dialog = form.SchuetzeForm();
    dialog.ListBox1->setCurrentRow(0);
    QMimeData daten;
    daten.setData(TSchuetzeForm::MimeTyp, "1");

    form.PageControl1->setCurrentWidget(&form.IntroSeite());
    EXPECT_TRUE(form.SchuetzenAblageErlaubt(mitte(form, form.IntroSeite()), dialog.ListBox1, daten));
    EXPECT_FALSE(form.SchuetzenAblageErlaubt(mitte(form, form.IntroSeite()), &form, daten)) << "only from the list";
    QMimeData fremd;
    fremd.setText("Bernd");
    // Plain text naming the shooter is refused even when it comes from the list.
    EXPECT_FALSE(form.SchuetzenAblageErlaubt(mitte(form, form.IntroSeite()), dialog.ListBox1, fremd));

    form.PageControl1->setCurrentWidget(&form.AuswertungsTab());
    EXPECT_FALSE(form.SchuetzenAblageErlaubt(mitte(form, *form.AuswertungsTab().Seite), dialog.ListBox1, daten));
    EXPECT_TRUE(
        form.SchuetzenAblageErlaubt(mitte(form, *form.AuswertungsTab().SchuetzeButton), dialog.ListBox1, daten));

    form.PageControl1->setCurrentWidget(&form.DatenquelleSeite());
    EXPECT_TRUE(form.SchuetzenAblageErlaubt(mitte(form, form.SchuetzenAnzeigeDaten()), dialog.ListBox1, daten));
}

TEST(Schuetzen, CsvSwitchAndTableMaintenanceAskFirst)
{
    Programmordner ordner;
    test::Fenster f;
    TMainForm& form = *f.form;
    // Without the CSV plug-in, import starts disabled. The Excel action (Ctrl+E) enables it, along
    // with the export button of the shooter dialog.
    EXPECT_FALSE(form.CSVImportAct->isEnabled()) << "no CSV plug-in loaded";
    EXPECT_EQ(form.ExcelAct->shortcut(), QKeySequence("Ctrl+E"));
    form.ExcelAct->trigger();
    EXPECT_TRUE(form.CSVImportAct->isEnabled());
    EXPECT_TRUE(form.SchuetzeForm().SchuetzenExportBitBtn->isEnabled());
    form.CSVExportAct->trigger();
    // CSV export opens the shooter dialog on its page with index 2.
    EXPECT_EQ(form.SchuetzeForm().Seiten->currentIndex(), 2);

    schuetze(f, "Claus", "Carl", "SV Tell");
    form.SchuetzeForm().ListeFuellen();
    form.SchuetzeForm().Auswaehlen(0);
    ASSERT_GT(form.AktuellerSchuetze().OID(), 0);

    // No answer is queued yet, so the question returns No and the index is not rebuilt. The next
    // call, answered with Yes, reports that the index was rebuilt.
    form.SchuetzenReparieren();
    EXPECT_EQ(f.dienste->von("Frage").back(), "Index neu erzeugen ?");
    f.dienste->antworten = { true };
    form.SchuetzenReparieren();
    EXPECT_EQ(f.dienste->von("Hinweis").back(), "Index neu aufgebaut");

    // Here too the first call gets No and the one shooter stays. After Yes the register is empty,
    // the display falls back to "unbekannt" and the run's shooter key is 0.
    form.SchuetzenAlleLoeschen();
    EXPECT_EQ(f.dienste->von("Frage").back(), "Dies löscht ALLE Schützen !\nSind Sie sich wirklich sicher ?");
    form.SchuetzeForm().ListeFuellen();
    EXPECT_EQ(form.SchuetzeForm().Anzahl(), 1) << "No keeps the register";
    f.dienste->antworten = { true };
    form.SchuetzenAlleLoeschen();
    form.SchuetzeForm().ListeFuellen();
    EXPECT_EQ(form.SchuetzeForm().Anzahl(), 0);
    EXPECT_EQ(form.SchuetzenAnzeigeIntro().SchuetzeLabel->text(), "unbekannt");
    EXPECT_EQ(form.Ablauf().SchuetzenOID(), 0);
}

namespace {

// What the first start's shooter dialog shows and does while it runs, seen from inside it.
struct ErsterStart {
    bool csvExport = false;
    bool csvImport = false;
    // Starts as true, so the Escape test fails if the dialog never ran.
    bool nachEscapeOffen = true;
};

// Starts the main window in the test's program folder; the shooter dialog of the first start is
// shown, looked at and answered with Escape in the field that has the focus.
ErsterStart ersterStart(std::unique_ptr<TMainForm>& form)
{
    // The lambda is copied into the TestDienste, which the window owns, and it runs during show().
    // Shared ownership lets this function still read what the lambda saw once it has returned.
    auto gesehen = std::make_shared<ErsterStart>();
    auto dienste = std::make_unique<TestDienste>();
    // Only the shooter dialog is looked at. Any other dialog is cancelled without being touched.
    dienste->dialogAntwort = [gesehen](QDialog& dialog) {
        auto* schuetzen = qobject_cast<TSchuetzeForm*>(&dialog);
        if (!schuetzen)
            return false;
        // The dialog is shown by hand so that its button states and focus can be read and the
        // Escape key reaches it. It is hidden again and answered with false, which means
        // cancelled.
        schuetzen->show();
        gesehen->csvExport = schuetzen->SchuetzenExportBitBtn->isEnabled();
        gesehen->csvImport = schuetzen->SchuetzeImportBitBtn->isEnabled();
        QWidget* fokus = schuetzen->focusWidget();
        // Escape goes to the focused field, or to the dialog itself if nothing has focus.
        QTest::keyClick(fokus ? fokus : schuetzen, Qt::Key_Escape);
        gesehen->nachEscapeOffen = schuetzen->isVisible();
        schuetzen->hide();
        return false;
    };
    form = std::make_unique<TMainForm>(std::vector<std::string> { "RIQ" }, std::move(dienste));
    form->show();
    return *gesehen;
}

} // namespace

TEST(Schuetzen, TheFirstStartsDialogHasTheCsvButtonsOfTheLoadedPlugin)
{
    // With RIQExCSV.so in the folder, the CSV plug-in is loaded before the first start's dialog
    // runs. Both CSV buttons are enabled inside that dialog, and CSV counts as active.
    Programmordner ordner({ "files.so", "scanner.so", "RIQExCSV.so" });
    std::unique_ptr<TMainForm> form;
    const ErsterStart gesehen = ersterStart(form);
    EXPECT_TRUE(gesehen.csvExport);
    EXPECT_TRUE(gesehen.csvImport);
    EXPECT_TRUE(form->CSVAktiv());
}

TEST(Schuetzen, EscapeClosesTheFirstStartsDialog)
{
    Programmordner ordner;
    std::unique_ptr<TMainForm> form;
    // Escape in the focused field hides the dialog while it runs, and the window's shooter dialog
    // is still hidden after start-up.
    EXPECT_FALSE(ersterStart(form).nachEscapeOffen);
    EXPECT_FALSE(form->SchuetzeForm().isVisible());
}
