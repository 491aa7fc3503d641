// The page "Datenquelle" as the operator meets it on a first evening: the ring modes in their
// German words.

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
