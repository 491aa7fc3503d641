// The ways out of the reports as the window offers them: the preview of the evaluation page's
// printout by program mode, the statistics window printing without a preview on a system
// without printer (into a PDF the operator names), the league match sheet's preview, and
// the main window's buttons that lead there.

#include "BerichtDrucken.h"
#include "../../tests/PdfLesen.h"
#include "BerichtPdf.h"
#include "FensterTestHilfe.h"
#include "Hauptfenster.h"
#include "TArchivSeite.h"
#include "TAuswertungsAblauf.h"
#include "TAuswertungsTab.h"
#include "TDataModule1.h"
#include "TDruckForm.h"
#include "TDurchgang.h"
#include "TLigawettkampf.h"
#include "TSchuetze.h"
#include "TStatistikForm.h"
#include "TZielStreifen.h"

#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace riq;
using namespace riq::test;

namespace {

std::unique_ptr<TScheibe> Karte(int schuesse, double ring, int soid = 0)
{
    auto karte = std::make_unique<TScheibe>(stLP);
    for (int i = 0; i < schuesse; ++i)
        karte->NeuerSchuss("", false, 45.0 * i, ring);
    karte->SetSOID(soid);
    return karte;
}

// The pages the preview shows, and what it is captioned.
struct Vorschau {
    QString titel;
    int seiten = -1;
    QPageLayout::Orientation ausrichtung = QPageLayout::Portrait;
};

class BerichtDrucken : public ::testing::Test {
protected:
    BerichtDrucken()
    {
        daten.open(programm.pfad() / "daten");
        umgebung.Dienste = &dienste;
        umgebung.AktuellerSchuetze = &aktueller;
        umgebung.Daten = &daten;
        umgebung.Durchgang = &durchgang;
        umgebung.Ringauswertung = [] { return 0; };
        dienste.dialogAntwort = [this](QDialog& dialog) {
            auto* vorschau = dynamic_cast<QPrintPreviewDialog*>(&dialog);
            auto* widget = vorschau ? vorschau->findChild<QPrintPreviewWidget*>() : nullptr;
            if (widget) {
                widget->updatePreview();
                gezeigt.push_back({ dialog.windowTitle(), widget->pageCount(), widget->orientation() });
            }
            return false;
        };
    }

    Programmordner programm;
    TDataModule1 daten;
    TestDienste dienste;
    TSchuetze aktueller;
    TDurchgang durchgang;
    TDruckUmgebung umgebung;
    std::vector<Vorschau> gezeigt;
};

} // namespace

TEST_F(BerichtDrucken, PassModePrintsEverySeriesOfThePassWithItsSeriesRows)
{
    durchgang.SetzeSchussProScheibe(1);
    std::vector<std::unique_ptr<TScheibe>> ausgewertet;
    for (int i = 0; i < 30; ++i) {
        ausgewertet.push_back(Karte(1, 9.04 + (i % 10) / 10.0));
        durchgang.Aufnehmen(*ausgewertet.back());
    }
    TZielStreifen streifen(dienste);
    const auto bericht = AuswertungsBericht(umgebung, TAuswertungsAblauf::Durchgang, streifen, nullptr);
    EXPECT_EQ(bericht->Layout, TDruckForm::TLayout::Liste);
    EXPECT_EQ(bericht->Liste->Count(), 30);
    EXPECT_EQ(bericht->ScheibenProSerie, 10);
    EXPECT_EQ(bericht->Schuetze, &aktueller);
    EXPECT_FALSE(bericht->Liste->Gesamt().AutoZoom());

    // the series rows show the pass's own series
    TempDir ordner;
    BerichtAlsPdf(ordner / "pass.pdf", QPageLayout::Portrait, "Ausdruck",
        [&](QPagedPaintDevice& g) { return bericht->Drucken(g); });
    const auto seiten = PdfSeiten(ordner / "pass.pdf");
    ASSERT_EQ(seiten.size(), 3u);
    const auto zeilen = Zeilen(seiten[1]);
    EXPECT_NE(std::find(zeilen.begin(), zeilen.end(), "Ergebnis Serie (2): 9.0 9.1 9.2 9.3 9.4 9.5 9.6 9.7 9.8 9.9"),
        zeilen.end())
        << seiten[1];

    // the button always previews: three pages, captioned "Ausdruck"
    AuswertungDrucken(umgebung, TAuswertungsAblauf::Durchgang, streifen, nullptr);
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt[0].titel, "Ausdruck");
    EXPECT_EQ(gezeigt[0].seiten, 3);
    EXPECT_TRUE(dienste.von("Fehler").empty());
}

TEST_F(BerichtDrucken, OtherModesPrintTheShownCardAloneOrTheSheetAsAList)
{
    TZielStreifen streifen(dienste);
    streifen.Add(Karte(5, 9.5));
    const auto einzeln = AuswertungsBericht(umgebung, TAuswertungsAblauf::FreiesSchiessen, streifen, streifen.Items(0));
    EXPECT_EQ(einzeln->Layout, TDruckForm::TLayout::Einzelscheibe);
    ASSERT_EQ(einzeln->Liste->Count(), 1);
    EXPECT_EQ(einzeln->Liste->Items(0), streifen.Items(0)); // borrowed, not copied
    EXPECT_EQ(einzeln->Schuetze, &aktueller);

    streifen.Add(Karte(5, 9.5));
    streifen.Add(Karte(5, 9.5));
    const auto liste = AuswertungsBericht(umgebung, TAuswertungsAblauf::FreiesSchiessen, streifen, streifen.Items(0));
    EXPECT_EQ(liste->Layout, TDruckForm::TLayout::Liste);
    EXPECT_EQ(liste->Liste->Count(), 3);
    EXPECT_EQ(liste->ScheibenProSerie, 10);
    EXPECT_EQ(liste->Schuetze, nullptr);
    EXPECT_EQ(TDruckForm::Zeilenplan(3, liste->ScheibenProSerie).size(), 2u);
    // the sheet's cards stay with the sheet
    const auto* erste = streifen.Items(0);
    EXPECT_EQ(erste->Schuesse().Count(), 5);
}

TEST_F(BerichtDrucken, StatisticsWithoutPreviewAndWithoutPrinterGoIntoAPdfAndNameTheCardsShooter)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    TSchuetze anna;
    anna.SetName("Müller");
    anna.SetVorname("Anna");
    anna.SetVerein("SV Grün-Weiß");
    anna.Save(daten.SchuetzeCBTable);
    std::vector<TStatistikAuswahl> auswahl;
    for (int i = 0; i < 3; ++i) {
        auto karte = Karte(2, 9.55 + 0.1 * i, anna.OID());
        karte->Save(daten.ArchivCBTable);
        auswahl.push_back({ karte->OID(), anna.OID() });
    }
    auto form = TStatistikForm::AusArchiv(daten, auswahl, dienste);
    form->SetDruck(StatistikDruck(umgebung));
    ASSERT_TRUE(form->BitBtn1->isEnabled());
    form->PreviewCheckBox->setChecked(false);

    // cancelled: nothing written, nothing said
    form->BitBtn1->click();
    EXPECT_TRUE(gezeigt.empty());
    EXPECT_TRUE(dienste.von("Hinweis").empty());
    ASSERT_EQ(dienste.dialogFilter.size(), 1u);
    EXPECT_EQ(dienste.dialogFilter[0], "PDF-Dateien (*.pdf)");
    EXPECT_EQ(dienste.dialogOrdner[0], programm.datei("Ausdruck.pdf"));

    // a name without the extension gets it
    dienste.dateien.push_back(programm.datei("statistik"));
    form->BitBtn1->click();
    const auto pdf = programm.pfad() / "statistik.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << dienste.texte.back().toStdString();
    EXPECT_EQ(dienste.von("Hinweis").back(), "Der Ausdruck steht als PDF in " + programm.datei("statistik.pdf"));
    const std::string text = PdfSeiten(pdf).at(0);
    for (const char* t : { "SV Grün-Weiß", "Anna Müller", "Scheibe 3:" })
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    // printing one shooter's cards makes him the current shooter
    EXPECT_EQ(aktueller.OID(), anna.OID());
    EXPECT_EQ(aktueller.Name(), "Müller");
    EXPECT_TRUE(dienste.von("Fehler").empty());
}

TEST_F(BerichtDrucken, TheMatchSheetPreviewsOneLandscapePage)
{
    TLigawettkampf w(programm.pfad());
    auto s = std::make_unique<TSchuetze>();
    s->setOID(1);
    s->SetName("Müller");
    s->Ergebnisse().AddResult({ 1, 93 });
    w.Mannschaft1.AddSchuetze(std::move(s));
    WettkampfBerichtDrucken(dienste, w, 0, 5, true);
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt[0].titel, "Ligawettkampf");
    EXPECT_EQ(gezeigt[0].seiten, 1);
    EXPECT_EQ(gezeigt[0].ausrichtung, QPageLayout::Landscape);
}

TEST(BerichtImHauptfenster, ThePrintButtonAndTheStatisticsWindowReachTheReports)
{
    Programmordner ordner;
    Fenster f;
    std::vector<Vorschau> gezeigt;
    f.dienste->dialogAntwort = [&](QDialog& dialog) {
        if (auto* vorschau = dynamic_cast<QPrintPreviewDialog*>(&dialog)) {
            auto* widget = vorschau->findChild<QPrintPreviewWidget*>();
            widget->updatePreview();
            gezeigt.push_back({ dialog.windowTitle(), widget->pageCount(), widget->orientation() });
        }
        return false;
    };

    // the evaluation page prints the shown card of a one-card sheet
    QPushButton* knopf = f.form->AuswertungsTab().BitBtn8;
    ASSERT_NE(knopf, nullptr);
    EXPECT_EQ(knopf->text(), "Aus&druck");
    knopf->click();
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt[0].titel, "Ausdruck");
    EXPECT_EQ(gezeigt[0].seiten, 1);

    // the statistics window of the archive offers "Aus&druck"
    {
        TScheibe karte(stLP);
        karte.NeuerSchuss("", false, 0, 9.55);
        karte.Save(f.form->Daten().ArchivCBTable);
    }
    f.form->ArchivSeite().SearchButtonClick();
    f.form->ArchivSeite().AlleButtonClick();
    bool druckbar = false;
    f.dienste->dialogAntwort = [&](QDialog& dialog) {
        if (auto* statistik = dynamic_cast<TStatistikForm*>(&dialog)) {
            druckbar = statistik->BitBtn1->isEnabled();
            statistik->BitBtn1->click();
        } else if (dynamic_cast<QPrintPreviewDialog*>(&dialog)) {
            gezeigt.push_back({ dialog.windowTitle(), 0, QPageLayout::Portrait });
        }
        return false;
    };
    f.form->StatistikZeigen();
    EXPECT_TRUE(druckbar);
    ASSERT_EQ(gezeigt.size(), 2u);
    EXPECT_EQ(gezeigt[1].titel, "Ausdruck");
    EXPECT_TRUE(f.dienste->von("Fehler").empty());
}
