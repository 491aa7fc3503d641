// The archive page as an operator uses it: searching archived cards by shooter, date and
// remark, the statistics selection, deleting, opening a card with its shooter, and a damaged
// archive that leaves the program usable.

#include "FensterTestHilfe.h"

#include "TArchivForm.h"
#include "TArchivScheibe.h"
#include "TArchivSeite.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TDataModule1.h"
#include "TIntroSeite.h"
#include "TMainForm.h"
#include "TScheibe.h"
#include "TScheibenListe.h"
#include "TSchuetze.h"
#include "TSchuetzeForm.h"
#include "TStatistikForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

namespace {

using namespace std::chrono;

class Archiv : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto eigene = std::make_unique<TestDienste>();
        dienste = eigene.get();
        form = std::make_unique<TMainForm>(std::vector<std::string> { "RIQ" }, std::move(eigene));
        form->show();
    }

    std::int32_t schuetze(const std::string& name)
    {
        TSchuetze s;
        s.SetName(name);
        s.SetVorname("Anna");
        s.Save(form->Daten().SchuetzeCBTable);
        return s.OID();
    }

    std::int32_t karte(std::int32_t soid, year_month_day datum, const std::string& bemerkung, double ring = 9.5)
    {
        TScheibe k(1);
        k.SetSOID(soid);
        k.SetBemerkung(bemerkung);
        k.SetDatum(sys_days(datum) + hours(12));
        k.NeuerSchuss("", false, 30, ring);
        k.NeuerSchuss("", false, 200, 8.2);
        k.Save(form->Daten().ArchivCBTable);
        return k.OID();
    }

    TArchivSeite& seite() { return form->ArchivSeite(); }

    std::vector<std::int32_t> suchen(const QString& datum, const QString& bemerkung)
    {
        seite().SDatumEdit->setText(datum);
        seite().SBemerkungEdit->setText(bemerkung);
        seite().SearchButtonClick();
        return seite().Ergebnisse();
    }

    Programmordner ordner;
    TestDienste* dienste = nullptr;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(Archiv, SearchSelectionAndDeletingAsTheOperatorUsesThem)
{
    const std::int32_t anna = schuetze("Müller");
    const std::int32_t a = karte(anna, 2014y / 2 / 1, "Training");
    const std::int32_t b = karte(anna, 2014y / 2 / 1, "Training 2");
    const std::int32_t c = karte(0, 2015y / 3 / 7, "Liga \"Rückrunde\"");
    const std::int32_t d = karte(anna, 2016y / 1 / 9, "training");

    QTest::mouseClick(form->IntroSeite().findChild<QPushButton*>("IntroArchivButton"), Qt::LeftButton);
    ASSERT_EQ(form->PageControl1->currentWidget(), &seite());

    EXPECT_EQ(suchen("", ""), (std::vector<std::int32_t> { d, c, b, a })) << "every live card, newest first";
    EXPECT_EQ(seite().ListView1->topLevelItem(0)->text(2), "Müller Anna");
    EXPECT_EQ(seite().ListView1->topLevelItem(1)->text(2), "?");
    EXPECT_EQ(suchen("1.2.2014", ""), (std::vector<std::int32_t> { b, a }));
    EXPECT_EQ(seite().SDatumEdit->text(), "01.02.2014");
    EXPECT_EQ(suchen("", "TRAINING"), (std::vector<std::int32_t> { d, a }));
    EXPECT_EQ(suchen("", "liga \"rückrunde\""), std::vector<std::int32_t> { c });
    EXPECT_EQ(suchen("31.2.2014", ""), std::vector<std::int32_t> { c }) << "a wrong date leaves the list";
    EXPECT_EQ(dienste->von("Fehler").back(), "„31.2.2014“ ist kein gültiges Datum.");

    // The shooter of the search comes from the shooter dialog, which then serves the current
    // shooter again.
    seite().SDatumEdit->clear();
    seite().SBemerkungEdit->clear();
    QTest::mouseClick(seite().BitBtn2, Qt::LeftButton);
    ASSERT_GT(form->SchuetzeForm().Anzahl(), 0);
    form->SchuetzeForm().Auswaehlen(0);
    EXPECT_EQ(seite().SchuetzeEdit->text(), "Müller");
    EXPECT_EQ(seite().Ergebnisse(), (std::vector<std::int32_t> { d, b, a }));
    EXPECT_LE(form->AktuellerSchuetze().OID(), 0) << "choosing for the search leaves the current shooter";
    QTest::keyClick(seite().SchuetzeEdit, Qt::Key_Delete);
    EXPECT_EQ(seite().SuchSchuetze(), 0);

    // ">>>" twice takes every card once; removing rows leaves the statistics offered.
    suchen("", "");
    EXPECT_FALSE(seite().BitBtn7->isEnabled());
    form->StatistikZeigen();
    EXPECT_EQ(dienste->von("Fehler").back(), "Keine Scheiben für Statistik ausgewählt !");
    seite().AlleButtonClick();
    seite().AlleButtonClick();
    EXPECT_EQ(seite().Auswahl().size(), 4u);
    EXPECT_TRUE(seite().BitBtn7->isEnabled());
    QString gesamt;
    dienste->dialogAntwort = [&](QDialog& dialog) {
        auto& statistik = static_cast<TStatistikForm&>(dialog);
        gesamt = QString::number(statistik.Liste().Gesamt().Schuesse().Count());
        return true;
    };
    QTest::mouseClick(seite().BitBtn7, Qt::LeftButton);
    EXPECT_EQ(dienste->dialoge.back(), "Statistik");
    EXPECT_EQ(gesamt, "8") << "the combined card holds every shot of the four cards";
    seite().ListView1->topLevelItem(2)->setSelected(true); // b
    form->PageControl1->setCurrentWidget(&seite());
    test::screenshot(*form, "archiv");

    dienste->antworten = { false };
    seite().BitBtn12Click();
    EXPECT_EQ(seite().Ergebnisse().size(), 4u) << "No keeps the card";
    dienste->antworten = { true };
    seite().BitBtn12Click();
    EXPECT_EQ(dienste->von("Frage").back(), "Diese Scheibe(n) aus dem Archiv löschen ?");
    EXPECT_EQ(seite().Ergebnisse(), (std::vector<std::int32_t> { d, c, a }));
    EXPECT_TRUE(seite().Auswahl().empty()) << "deleting empties the selection";
    EXPECT_EQ(suchen("", ""), (std::vector<std::int32_t> { d, c, a }));
}

TEST_F(Archiv, AnOpenedCardComesWithItsShooterOrNoneWhenHeIsGone)
{
    const std::int32_t anna = schuetze("Müller");
    const std::int32_t berta = schuetze("Berger");
    const std::int32_t a = karte(anna, 2020y / 5 / 4, "Training", 10.3);
    const std::int32_t b = karte(berta, 2020y / 5 / 5, "Training");
    form->PageControl1->setCurrentWidget(&seite());
    suchen("", "");

    form->ArchivKarteOeffnen(a);
    EXPECT_EQ(form->AktuelleScheibe(), static_cast<TScheibe*>(&form->ArchivScheibe()));
    EXPECT_EQ(form->ArchivScheibe().Schuesse().Count(), 2);
    EXPECT_EQ(form->AktuellerSchuetze().OID(), anna);
    EXPECT_TRUE(form->ArchivForm().isVisible());
    EXPECT_EQ(form->ArchivForm().Scheibe().Schuesse().Count(), 2);
    test::screenshot(form->ArchivForm(), "archiv_karte");

    // Berta leaves the register: her card still opens, with no current shooter.
    TSchuetze weg;
    weg.setOID(berta);
    weg.Delete(form->Daten().SchuetzeCBTable);
    form->ArchivKarteOeffnen(b);
    EXPECT_EQ(form->ArchivScheibe().OID(), b);
    EXPECT_EQ(form->AktuellerSchuetze().OID(), 0);
    EXPECT_FALSE(form->ArchivForm().OriginalBild().has_value());

    // The original scan is offered when it lies where the card's remark names it.
    std::filesystem::create_directories(ordner.pfad() / "wettkampfscheiben");
    test::lpKarte(ordner.pfad() / "wettkampfscheiben" / "Training.jpg", 3);
    form->ArchivKarteOeffnen(b);
    EXPECT_TRUE(form->ArchivForm().OriginalBild().has_value());
    EXPECT_TRUE(form->ArchivForm().Button2->isVisibleTo(&form->ArchivForm()));
}

TEST(ArchivSchaden, ADamagedArchiveIsReportedAndTheProgramStaysUsable)
{
    Programmordner ordner;
    {
        std::ofstream kaputt(ordner.pfad() / "Scheiben.dbf", std::ios::binary);
        kaputt << "keine Tabelle";
    }
    auto eigene = std::make_unique<TestDienste>();
    TestDienste& dienste = *eigene;
    TMainForm form(std::vector<std::string> { "RIQ" }, std::move(eigene));
    form.show();
    ASSERT_FALSE(dienste.von("Fehler").empty());
    EXPECT_TRUE(dienste.von("Fehler").front().startsWith("Das Archiv kann nicht geöffnet werden"));
    form.PageControl1->setCurrentWidget(&form.ArchivSeite());
    form.ArchivSeite().SearchButtonClick();
    EXPECT_TRUE(form.ArchivSeite().Ergebnisse().empty());
    EXPECT_TRUE(dienste.von("Fehler").back().contains("Archiv")) << dienste.von("Fehler").back().toStdString();
}
