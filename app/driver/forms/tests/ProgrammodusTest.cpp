// The program mode on the page "Datenquelle" as the operator meets it on a first evening: the
// mode buttons usable without editing the settings, the active mode and pass length shown
// pressed, and the ring modes in their German words.

#include "Hauptfenster.h"

#include "IniFile.h"
#include "TDatenquelleSeite.h"
#include "TScheibenSetupFrame.h"
#include "TZielStreifen.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace riq;
using riq::test::Programmordner;

namespace {

// Which of the page's mode buttons are pressed, as "F D W 30 40" with "-" for a raised one.
std::string gedrueckt(const TDatenquelleSeite& seite)
{
    std::string text;
    for (const auto& [knopf, name] : { std::pair(seite.FreiButton, "F"), std::pair(seite.DurchgangButton, "D"),
             std::pair(seite.WettkampfButton, "W"), std::pair(seite.Schuss30Button, "30"),
             std::pair(seite.Schuss40Button, "40") })
        text += std::string(text.empty() ? "" : " ") + (knopf->isChecked() ? name : "-");
    return text;
}

} // namespace

TEST(Programmodus, ModeButtonsWorkWithoutEditingAndShowTheActiveMode)
{
    Programmordner ordner;
    test::Fenster f;
    TMainForm& form = *f.form;
    TDatenquelleSeite& seite = form.DatenquelleSeite();
    ASSERT_FALSE(seite.Bearbeiten());
    EXPECT_EQ(gedrueckt(seite), "F - - - 40");
    EXPECT_TRUE(seite.FreiButton->isEnabled());
    EXPECT_TRUE(seite.DurchgangButton->isEnabled());
    EXPECT_TRUE(seite.WettkampfButton->isEnabled());
    EXPECT_FALSE(seite.Schuss30Button->isEnabled()); // free shooting has no passes

    QTest::mouseClick(seite.DurchgangButton, Qt::LeftButton);
    EXPECT_EQ(form.Programmodus(), TMainForm::Durchgang);
    EXPECT_EQ(seite.ModusLabel->text(), "Serienerfassung");
    EXPECT_EQ(gedrueckt(seite), "- D - - 40");
    ASSERT_TRUE(seite.Schuss30Button->isEnabled());
    QTest::mouseClick(seite.Schuss30Button, Qt::LeftButton);
    EXPECT_EQ(form.Durchgangstyp(), 0);
    EXPECT_EQ(gedrueckt(seite), "- D - 30 -");
    // Pressing the pressed button again leaves it pressed.
    QTest::mouseClick(seite.Schuss30Button, Qt::LeftButton);
    QTest::mouseClick(seite.DurchgangButton, Qt::LeftButton);
    EXPECT_EQ(gedrueckt(seite), "- D - 30 -");

    QTest::mouseClick(seite.WettkampfButton, Qt::LeftButton);
    EXPECT_EQ(form.Programmodus(), TMainForm::Wettkampf);
    EXPECT_EQ(gedrueckt(seite), "- - W 30 -");
    EXPECT_TRUE(seite.Schuss40Button->isEnabled());

    // While the settings are edited the buttons work as before.
    seite.ScheibenEinstellungButtonClick();
    ASSERT_TRUE(seite.Bearbeiten());
    QTest::mouseClick(seite.FreiButton, Qt::LeftButton);
    EXPECT_EQ(form.Programmodus(), TMainForm::FreiesSchiessen);
    EXPECT_EQ(gedrueckt(seite), "F - - 30 -");
    EXPECT_FALSE(seite.Schuss40Button->isEnabled());
    seite.AbbruchButtonClick();
    EXPECT_TRUE(seite.WettkampfButton->isEnabled());

    // The next start comes back in the mode and with the pass length of this one.
    QTest::mouseClick(seite.DurchgangButton, Qt::LeftButton);
    form.EinstellungenBeimBeendenSchreiben();
    f.form.reset();
    test::Fenster wieder;
    EXPECT_EQ(wieder.form->Programmodus(), TMainForm::Durchgang);
    EXPECT_EQ(gedrueckt(wieder.form->DatenquelleSeite()), "- D - 30 -");
}

// A switch the window refuses (a running match that the operator keeps) leaves the active mode
// pressed, not the button that was clicked.
TEST(Programmodus, RefusedSwitchLeavesTheActiveModePressed)
{
    Programmordner ordner;
    test::Fenster f;
    TDatenquelleSeite& seite = f.form->DatenquelleSeite();
    QTest::mouseClick(seite.WettkampfButton, Qt::LeftButton);
    ASSERT_EQ(gedrueckt(seite).substr(0, 5), "- - W");
    // A window that takes no notice of the click, as when the operator keeps the match.
    QObject::disconnect(&seite, &TDatenquelleSeite::programmodusGewaehlt, f.form.get(), nullptr);
    QTest::mouseClick(seite.FreiButton, Qt::LeftButton);
    EXPECT_EQ(gedrueckt(seite).substr(0, 5), "- - W");
    EXPECT_EQ(f.form->Programmodus(), TMainForm::Wettkampf);
}

// The ring modes read "ganze Ringe" and "zehntel Ringe"; the stored index and mode stay.
TEST(Datenquelle, RingModesInTheirGermanWords)
{
    Programmordner ordner;
    test::Fenster f;
    TDatenquelleSeite& seite = f.form->DatenquelleSeite();
    TScheibenSetupFrame& rahmen = *seite.ScheibenSetupFrame;
    ASSERT_EQ(rahmen.RingauswertungComboBox->count(), 2);
    EXPECT_EQ(rahmen.RingauswertungComboBox->itemText(0), "ganze Ringe");
    EXPECT_EQ(rahmen.RingauswertungComboBox->itemText(1), "zehntel Ringe");

    seite.ScheibenEinstellungButtonClick();
    rahmen.RingauswertungComboBox->setCurrentText("zehntel Ringe");
    EXPECT_EQ(rahmen.Eingaben().RingauswertungIndex, 1);
    seite.ScheibenEinstellungButtonClick();
    EXPECT_EQ(f.form->Streifen().Einstellungen().RingAuswertung, 0);
    EXPECT_EQ(rahmen.RingauswertungComboBox->currentText(), "zehntel Ringe");
    EXPECT_EQ(TIniFile(ordner.pfad() / "Einstellungen.ini").ReadString("ImageInterpreter", "Ringauswertung", ""),
        "zehntel Ringe");
}
