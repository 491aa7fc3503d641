// The dialog "Serieneinstellung": pre-set from the pass and RIQ.ini, and what OK writes back.

#include "IniFile.h"
#include "SerienFormTestHilfe.h"
#include "TSerieneinstellungForm.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <string>

namespace riq::test {
namespace {

// RIQ.ini sits in the fixture's own program folder, so the cases may write and delete it freely.
class SerieneinstellungFormTest : public DurchgangFixture {
protected:
    TIniFile riqIni { ordner.pfad() / "RIQ.ini" };
};

// Gives the text of the list's current item, or an empty text when no item is current.
QString Gewaehlt(const QListWidget& liste)
{
    return liste.currentItem() ? liste.currentItem()->text() : QString();
}

// Without a usable value, LP falls back to "2" and LG to "1". Section and key names match in any
// letter case, and a length other than 30 checks the 40 button.
TEST_F(SerieneinstellungFormTest, PresetFromThePassAndRIQIni)
{
    struct Fall {
        const char* was;
        int schuss; // length of the pass
        const char* ini; // content of RIQ.ini, null: none
        bool dreissig;
        QString lp, lg;
    };
    const Fall faelle[] = {
        { "no ini", 30, nullptr, true, "2", "1" },
        { "stored values", 40, "[LP]\nSchussproScheibe=5\n[LG]\nSchussproScheibe=2\n", false, "5", "2" },
        { "ten per LP card", 30, "[lp]\nschussproscheibe=10\n", true, "10", "1" },
        { "values not offered", 40, "[LP]\nSchussproScheibe=7\n[LG]\nSchussproScheibe=3\n", false, "2", "1" },
        { "no number", 30, "[LP]\nSchussproScheibe=zwei\n", true, "2", "1" },
        { "another length", 20, nullptr, false, "2", "1" },
    };
    for (const Fall& f : faelle) {
        // The file is removed before each case so that no case reads what an earlier case wrote.
        std::filesystem::remove(riqIni.fileName());
        if (f.ini)
            std::ofstream(riqIni.fileName()) << f.ini;
        durchgang.SetzeSchussProDurchgang(f.schuss);
        TSerieneinstellungForm form(durchgang, dienste);
        EXPECT_EQ(form.windowTitle(), "Serieneinstellung");
        EXPECT_EQ(form.Schuss30RadioButton->isChecked(), f.dreissig) << f.was;
        EXPECT_EQ(form.Schuss40RadioButton->isChecked(), !f.dreissig) << f.was;
        EXPECT_EQ(Gewaehlt(*form.LPListBox), f.lp) << f.was;
        EXPECT_EQ(Gewaehlt(*form.LGListBox), f.lg) << f.was;
    }
}

TEST_F(SerieneinstellungFormTest, OKWritesRIQIniAndSetsTheLengthAndType)
{
    durchgang.SetzeSchussProDurchgang(30);
    {
        TSerieneinstellungForm form(durchgang, dienste);
        form.Schuss40RadioButton->setChecked(true);
        // In this dialog, row 2 of the LP list reads "10" and row 1 of the LG list reads "2", as
        // the file checks below show.
        form.LPListBox->setCurrentRow(2);
        form.LGListBox->setCurrentRow(1);
        form.findChild<QPushButton*>("OKButton")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // Durchgangstyp is 1 for 40 shots and 0 for 30.
        EXPECT_EQ(form.Durchgangstyp(), 1);
    }
    EXPECT_EQ(riqIni.ReadString("LP", "SchussproScheibe", ""), "10");
    EXPECT_EQ(riqIni.ReadString("LG", "SchussproScheibe", ""), "2");
    EXPECT_EQ(durchgang.SchussProDurchgang(), 40);
    // 40 shots at 10 per series make 4 series.
    EXPECT_EQ(durchgang.AnzahlSerien(), 4);

    TSerieneinstellungForm form(durchgang, dienste);
    // A new dialog reads back the value OK just stored.
    EXPECT_EQ(Gewaehlt(*form.LPListBox), "10");
    form.Schuss30RadioButton->setChecked(true);
    form.OKClick();
    EXPECT_EQ(form.Durchgangstyp(), 0);
    EXPECT_EQ(durchgang.SchussProDurchgang(), 30);
    EXPECT_EQ(durchgang.AnzahlSerien(), 3);
}

// OK with the length unchanged keeps the card; only a different length empties the pass and
// reports it.
TEST_F(SerieneinstellungFormTest, OnlyANewLengthDiscardsTheCardsOfThePass)
{
    Aufnehmen(9.5);
    TSerieneinstellungForm gleich(durchgang, dienste);
    gleich.OKClick();
    EXPECT_EQ(gleich.result(), QDialog::Accepted);
    EXPECT_EQ(durchgang.ScheibenIst(), 1);
    EXPECT_FALSE(gleich.DurchgangGeleert());

    TSerieneinstellungForm anders(durchgang, dienste);
    anders.Schuss30RadioButton->setChecked(true);
    anders.OKClick();
    EXPECT_TRUE(anders.DurchgangGeleert());
    EXPECT_EQ(durchgang.ScheibenIst(), 0);
    EXPECT_EQ(durchgang.SchussProDurchgang(), 30);
}

TEST_F(SerieneinstellungFormTest, AnUnwritableIniIsReportedAndChangesNothing)
{
    Aufnehmen(9.5);
    // A folder in the file's place makes writing RIQ.ini fail. The error shows once, the dialog
    // stays unaccepted, and length and cards stay as they were.
    std::filesystem::create_directory(riqIni.fileName());
    TSerieneinstellungForm form(durchgang, dienste);
    form.Schuss30RadioButton->setChecked(true);
    form.OKClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(dienste.von("Fehler").size(), 1u);
    EXPECT_EQ(durchgang.SchussProDurchgang(), 40);
    EXPECT_EQ(durchgang.ScheibenIst(), 1);
}

} // namespace
} // namespace riq::test
