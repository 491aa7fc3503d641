// The sheet settings as the operator meets them on the page "Datenquelle" and at start-up.

#include "Hauptfenster.h"

#include "IniFile.h"
#include "TDatenquelleSeite.h"
#include "TModulListe.h"
#include "TScheibenSetupFrame.h"
#include "TZielStreifen.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace riq;
using riq::test::Programmordner;

// A scan area fitted by hand in Scheibe.ini is what the next start scans, and stays stored;
// choosing a layout again takes the table's area.
TEST(Einstellungen, HandEditedScanAreaSurvivesARestart)
{
    Programmordner ordner({ "files.so", "scanner.so", "RIQ_LG.so" });
    riq::test::writeFile(ordner.pfad() / "Scheibe.ini", "[Luftgewehr]\nspc=10\nscannbereich_x=15.5\nscannbereich_y=31\n");
    riq::test::writeFile(ordner.pfad() / "Einstellungen.ini",
        "[ImageInterpreter]\nScheibenTyp=Luftgewehr\nScheibenProScan=2\nSchussproScheibe=2\n");
    for (int start = 0; start < 2; ++start) {
        test::Fenster f;
        const TModule& lg = *f.form->Module().NachName("Luftgewehr");
        EXPECT_EQ(lg.ScheibenProScan(), 10) << start;
        EXPECT_EQ(lg.ScanbereichX(), 15.5) << start;
        EXPECT_EQ(lg.ScanbereichY(), 31) << start;
        EXPECT_EQ(f.form->Streifen().Count(), 10);
        ASSERT_TRUE(f.dienste->texte.empty()) << f.dienste->texte.front().toStdString();
    }
    EXPECT_EQ(TIniFile(ordner.pfad() / "Scheibe.ini").ReadString("Luftgewehr", "scannbereich_x", ""), "15.5");

    test::Fenster f;
    TScheibenSetupFrame& rahmen = *f.form->DatenquelleSeite().ScheibenSetupFrame;
    f.form->DatenquelleSeite().ScheibenEinstellungButtonClick();
    rahmen.LGScheibenComboBox->setCurrentIndex(2);
    f.form->DatenquelleSeite().ScheibenEinstellungButtonClick();
    EXPECT_EQ(f.form->Module().NachName("Luftgewehr")->ScanbereichX(), 14);
}

// Switching to "Luftgewehr" offers the air-rifle module's layout at once; saving without any
// layout asks for one and changes nothing.
TEST(Einstellungen, AirRifleWithoutLayoutAsksForIt)
{
    Programmordner ordner({ "files.so", "scanner.so", "RIQ_LG.so" });
    riq::test::writeFile(ordner.pfad() / "Scheibe.ini", "[Luftgewehr]\nspc=5\nscannbereich_x=7\nscannbereich_y=29\n");
    test::Fenster f;
    TDatenquelleSeite& seite = f.form->DatenquelleSeite();
    TScheibenSetupFrame& rahmen = *seite.ScheibenSetupFrame;
    ASSERT_EQ(rahmen.LGScheibenComboBox->currentIndex(), -1); // the stored settings had none
    seite.ScheibenEinstellungButtonClick();
    rahmen.ScheibenTypComboBox->setCurrentText("Luftgewehr");
    EXPECT_EQ(rahmen.LGScheibenComboBox->currentIndex(), 1); // the module's "(5) =1x5-er Band"

    rahmen.LGScheibenComboBox->setCurrentIndex(-1);
    seite.ScheibenEinstellungButtonClick();
    ASSERT_EQ(f.dienste->von("Hinweis").size(), 1u);
    EXPECT_TRUE(f.dienste->von("Hinweis").front().contains("Scheiben pro scan"));
    EXPECT_TRUE(rahmen.Bearbeiten());
    EXPECT_EQ(f.form->Streifen().Einstellungen().Typ, 1);
    EXPECT_EQ(TIniFile(ordner.pfad() / "Einstellungen.ini").ReadString("ImageInterpreter", "ScheibenTyp", ""), "");

    rahmen.LGScheibenComboBox->setCurrentIndex(1);
    seite.ScheibenEinstellungButtonClick();
    EXPECT_FALSE(rahmen.Bearbeiten());
    EXPECT_EQ(f.form->Streifen().Count(), 5);
}
