// The page host: what the pages ask of the window (another page in front, the batch page shown
// or hidden, the program mode) reaches it, and the editing state locks the way back.

#include "FensterTestHilfe.h"

#include "IniFile.h"
#include "TAuswertungsTab.h"
#include "TBatchSeite.h"
#include "TDatenquelleSeite.h"
#include "TIntroSeite.h"
#include "TMainForm.h"
#include "TRIQScanner.h"
#include "TScheibenSetupFrame.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

TEST(Seiten, PagesAskTheWindowForPagesModesAndTheBatchTab)
{
    Programmordner ordner;
    auto eigene = std::make_unique<TestDienste>();
    TestDienste& dienste = *eigene;
    TMainForm form({ "RIQ" }, std::move(eigene));
    form.show();
    const auto knopf = [&](const char* name) {
        auto* k = form.findChild<QPushButton*>(name);
        EXPECT_NE(k, nullptr) << name;
        return k;
    };

    struct Fall {
        const char* knopf;
        QWidget* seite;
    };
    const Fall faelle[] = {
        { "IntroDatenquelleButton", &form.DatenquelleSeite() },
        { "DatenquelleIntroButton", &form.IntroSeite() },
        { "IntroAuswertungButton", &form.AuswertungsTab() },
        { "AuswertungIntroButton", &form.IntroSeite() },
    };
    for (const Fall& fall : faelle) {
        knopf(fall.knopf)->click();
        EXPECT_EQ(form.PageControl1->currentWidget(), fall.seite) << fall.knopf;
    }

    // While the settings are edited neither page leads back to the intro, and the mode buttons
    // switch the window's mode.
    form.DatenquelleSeite().ScheibenEinstellungButtonClick();
    EXPECT_FALSE(knopf("DatenquelleIntroButton")->isEnabled());
    EXPECT_FALSE(knopf("AuswertungIntroButton")->isEnabled());
    EXPECT_TRUE(knopf("IntroDatenquelleButton")->isEnabled());
    EXPECT_FALSE(form.neueScheibeAct->isEnabled());
    form.DatenquelleSeite().DurchgangButton->click();
    EXPECT_EQ(form.Programmodus(), TMainForm::Durchgang);
    EXPECT_EQ(form.DatenquelleSeite().ModusLabel->text(), "Serienerfassung");
    EXPECT_TRUE(form.DatenquelleSeite().Schuss30Button->isEnabled());
    form.DatenquelleSeite().FreiButton->click();
    EXPECT_EQ(form.Programmodus(), TMainForm::FreiesSchiessen);
    EXPECT_FALSE(form.DatenquelleSeite().Schuss30Button->isEnabled());
    form.DatenquelleSeite().AbbruchButtonClick();
    EXPECT_TRUE(knopf("DatenquelleIntroButton")->isEnabled());
    EXPECT_TRUE(knopf("AuswertungIntroButton")->isEnabled());
    EXPECT_TRUE(form.neueScheibeAct->isEnabled());

    // A scanner that needs a new layout brings the settings to the front.
    form.PageControl1->setCurrentWidget(&form.IntroSeite());
    form.DatenquelleSeite().ScheibenSetupFrame->LGScheibenComboBox->setCurrentIndex(3);
    TIniFile scanner(ordner.pfad() / "Scanner.ini");
    scanner.WriteString("Scanner", "Name", "Testscanner");
    scanner.WriteBool("Testscanner", "symetrisch", true);
    form.Scanner().Notify();
    ASSERT_EQ(dienste.von("Hinweis").size(), 1u);
    EXPECT_EQ(form.PageControl1->currentWidget(), &form.DatenquelleSeite());

    // "batchmode end" hides the batch page behind the intro; cancelling "Save To Batch" hides it.
    const int batch = form.PageControl1->indexOf(&form.BatchSeite());
    form.PageControl1->setTabVisible(batch, true);
    form.PageControl1->setCurrentIndex(batch);
    knopf("BatchEndeButton")->click();
    EXPECT_EQ(form.PageControl1->currentWidget(), &form.IntroSeite());
    EXPECT_FALSE(form.PageControl1->isTabVisible(batch));
    form.PageControl1->setTabVisible(batch, true);
    form.BatchSeite().SaveToBatchClick();
    EXPECT_FALSE(form.PageControl1->isTabVisible(batch));
}
