// The export plug-ins in the main window: found at start-up beside a broken one, the menu
// "Export/Import", the CSV file after every evaluated card, on request from the menu and from
// the archive page.

#include "FensterTestHilfe.h"
#include "Hauptfenster.h"

#include "TArchivSeite.h"
#include "TDataModule1.h"
#include "TExportMenue.h"
#include "TSchuetze.h"
#include "TScheibe.h"
#include "TZielStreifen.h"
#include "TempDir.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace riq;

namespace {

QMenu* Untermenue(QMenu& menue, const QString& titel)
{
    for (QAction* a : menue.actions())
        if (a->menu() && a->text() == titel)
            return a->menu();
    return nullptr;
}

} // namespace

TEST(ExportFenster, PluginsMenuAndTheCsvFileOfAnEvening)
{
    test::Programmordner ordner({ "files.so", "scanner.so", "RIQExCSV.so" });
    std::ofstream(ordner.pfad() / "RIQExKaputt.so") << "keine Bibliothek";
    test::lpKarte(ordner.pfad() / "karte.bmp", 10);
    test::Fenster f;
    TMainForm& form = *f.form;

    // The broken file is named, the program runs, and the CSV functions of the shooters work.
    ASSERT_FALSE(f.dienste->von("Fehler").empty());
    EXPECT_TRUE(f.dienste->von("Fehler").front().contains("RIQExKaputt.so"));
    EXPECT_TRUE(form.CSVAktiv());
    QMenu* menue = form.ExportMenue().RIQExport;
    ASSERT_TRUE(menue && menue->menuAction()->isVisible());
    EXPECT_EQ(menue->title(), "Export/Import");
    QMenu* csv = Untermenue(*menue, "CSV-Exports");
    ASSERT_NE(csv, nullptr);
    QStringList eintraege;
    for (QAction* a : csv->actions())
        eintraege << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(eintraege, QStringList({ "Setup", "-", "CSV-Export", "-", "Exportdatei löschen" }));

    // Every evaluated card is appended at once, after the header of the new file.
    form.SetVorgabedatei(ordner.datei("karte.bmp"));
    form.neueScheibeAction();
    ASSERT_EQ(form.Streifen().Items(0)->Schuesse().Count(), 10);
    std::vector<std::string> zeilen = test::readLines(ordner.pfad() / "tmp");
    ASSERT_EQ(zeilen.size(), 2u);
    EXPECT_TRUE(zeilen[0].starts_with("Datum,Zeit,"));
    EXPECT_TRUE(zeilen[1].find(",-1,,,,1,") != std::string::npos) << zeilen[1]; // no shooter, LP
    EXPECT_TRUE(zeilen[1].find(",0,10,") != std::string::npos) << zeilen[1]; // series 0, 10 shots

    // "CSV-Export" from the menu: the plug-in fetches the card on show through the host.
    for (QAction* a : csv->actions())
        if (a->text() == "CSV-Export")
            a->trigger();
    zeilen = test::readLines(ordner.pfad() / "tmp");
    ASSERT_EQ(zeilen.size(), 3u);
    // The same card, but asked for by the plug-in: outside pass mode no series is active (-1).
    std::string erwartet = zeilen[1].substr(zeilen[1].find(",-1,"));
    if (const std::string vorne = ",-1,,,,1,0,"; erwartet.starts_with(vorne + "0,"))
        erwartet.replace(vorne.size(), 1, "-1");
    EXPECT_EQ(zeilen[2].substr(zeilen[2].find(",-1,")), erwartet);
    EXPECT_EQ(form.statusBar()->currentMessage(), "CSV-Exports");

    // The archive page's (the sheet counts whole rings here, so 9.5 is written 9) "CSV\nExport": every selected card with its own shooter.
    TSchuetze anna;
    anna.SetName("Müller");
    anna.SetVorname("Anna");
    anna.Save(form.Daten().SchuetzeCBTable);
    TScheibe karte(1);
    karte.SetSOID(anna.OID());
    karte.SetBemerkung("Training");
    karte.NeuerSchuss("", false, 30, 9.5);
    karte.Save(form.Daten().ArchivCBTable);
    TArchivSeite& seite = form.ArchivSeite();
    seite.SearchButtonClick();
    seite.ListView1->selectAll();
    seite.EinerButtonClick();
    ASSERT_EQ(seite.Auswahl().size(), 1u);
    ASSERT_TRUE(seite.BitBtn22->isEnabled());
    QTest::mouseClick(seite.BitBtn22, Qt::LeftButton);
    zeilen = test::readLines(ordner.pfad() / "tmp");
    ASSERT_EQ(zeilen.size(), 4u);
    EXPECT_TRUE(zeilen[3].find(",Anna,M\xFCller,,1," + std::to_string(karte.OID()) + ",-1,1,9,0,")
                != std::string::npos)
        << zeilen[3];
    EXPECT_EQ(form.statusBar()->currentMessage(), "Export beendet.");
    test::screenshot(form, "export_archiv");
}
