// The page "Serienerfassung" and the panel "Serienauswertung" over a real pass: what they show
// as the pass fills, and what the operator's clicks do to the pass and ask of the window.

#include "NumericLocale.h"
#include "SerienFormTestHilfe.h"
#include "TSerie.h"
#include "TSerienPanel.h"
#include "TSerienSeite.h"
#include "TTrefferTabelle.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <utility>

namespace riq::test {
namespace {

// Collects the tab captions in tab order, so the whole row of series tabs, sums included, can be
// compared with one list.
QStringList TabTexte(const QTabBar& tabs)
{
    QStringList texte;
    for (int i = 0; i < tabs.count(); ++i)
        texte << tabs.tabText(i);
    return texte;
}

// Gives the item texts in list order; for the slot list of the chosen series each slot reads
// "gewertet" or "leer".
QStringList Zeilen(const QListWidget& liste)
{
    QStringList texte;
    for (int i = 0; i < liste.count(); ++i)
        texte << liste.item(i)->text();
    return texte;
}

// A double-click as the window system delivers it: press and release, then the double-click
// and its release (QTest's double-click alone never was pressed, and a view ignores it).
void Doppelklick(QWidget* flaeche, QPoint punkt)
{
    QTest::mouseClick(flaeche, Qt::LeftButton, {}, punkt);
    QTest::mouseDClick(flaeche, Qt::LeftButton, {}, punkt);
    QTest::mouseRelease(flaeche, Qt::LeftButton, {}, punkt);
}

// Aims at the centre of the row as the view lays it out; the row must exist, and the list must be
// shown for the rectangle to be meaningful.
void Doppelklick(QListWidget& liste, int zeile)
{
    Doppelklick(liste.viewport(), liste.visualItemRect(liste.item(zeile)).center());
}

// The same for a grid cell; the cell must hold an item, or visualItemRect gets no item to measure.
void Doppelklick(QTableWidget& grid, int zeile, int spalte)
{
    Doppelklick(grid.viewport(), grid.visualItemRect(grid.item(zeile, spalte)).center());
}

// Each test starts from the fixture's empty pass of 40 shots, 5 per card and 2 cards per series,
// so the page opens with 4 series of 2 slots.
class SerienSeiteTest : public DurchgangFixture {
protected:
    // Three cards: series 1 full (47.5 + 50.0), series 2 half (40.0).
    void DreiKarten()
    {
        Aufnehmen(9.5);
        Aufnehmen(10.0);
        Aufnehmen(8.0);
    }
};

// Builds the page on the empty pass first, so every later check shows the page following the pass
// through its observer calls, not through a rebuild.
TEST_F(SerienSeiteTest, PageShowsTheProgressAndEachSeriesAsThePassFills)
{
    TSerienSeite seite(durchgang, dienste);
    EXPECT_EQ(TabTexte(*seite.SerienTabs), QStringList({ "Serie 1", "Serie 2", "Serie 3", "Serie 4" }));
    // 40 shots at 5 per card give 8 cards for the whole pass; the bar counts cards, not shots.
    EXPECT_EQ(seite.DurchgangsFortschritt->maximum(), 8);
    EXPECT_EQ(seite.DurchgangsFortschritt->value(), 0);
    // Series 1 is chosen at the start, and a series has 10 / 5 = 2 slots.
    EXPECT_EQ(Zeilen(*seite.ScheibenListe), QStringList({ "leer", "leer" }));

    DreiKarten();
    // A tab gets its sum once its series has a card: 47.5 + 50.0 = 97.5 for series 1. The grand
    // total is 97.5 + 40.0 = 137.5.
    EXPECT_EQ(TabTexte(*seite.SerienTabs), QStringList({ "Serie 1 (97.5)", "Serie 2 (40.0)", "Serie 3", "Serie 4" }));
    EXPECT_EQ(seite.DurchgangsFortschritt->value(), 3);
    EXPECT_EQ(seite.GesamtsummeLabel->text(), "Gesamtsumme: 137.5");
    EXPECT_EQ(Zeilen(*seite.ScheibenListe), QStringList({ "gewertet", "gewertet" }));

    // The index is zero-based: 1 chooses the tab and label "Serie 2".
    seite.SerieWaehlen(1);
    EXPECT_EQ(seite.SerieLabel->text(), "Serie 2");
    EXPECT_EQ(seite.SchussProScheibeLabel->text(), "Schuss pro Scheibe: 5");
    EXPECT_EQ(seite.ScheibenProSerieLabel->text(), "Scheiben pro Serie: 2");
    EXPECT_EQ(seite.SchussProSerieLabel->text(), "-> Schuss pro Serie: 10");
    EXPECT_EQ(Zeilen(*seite.ScheibenListe), QStringList({ "gewertet", "leer" }));
    const TTrefferTabelle& tabelle = *seite.RingTabelle;
    // Row 8 + 1 holds ring 8. The single card of series 2 put its five shots there, 5 × 8.0 =
    // 40.0, and the sum row agrees.
    EXPECT_EQ(tabelle.Text(8 + 1, 1), "5");
    EXPECT_EQ(tabelle.Text(8 + 1, 2), "40.0");
    EXPECT_EQ(tabelle.Text(TTrefferTabelle::SummenZeile, 0), "Summe");
    EXPECT_EQ(tabelle.Text(TTrefferTabelle::SummenZeile, 1), "5");
    EXPECT_EQ(tabelle.Text(TTrefferTabelle::SummenZeile, 2), "40.0");

    // Whole rings: 9.5 counts 9.
    seite.SetRingauswertung(raGanzeRinge);
    // 5 × 9 + 50 = 95 for series 1, and 95 + 40 = 135 in all.
    EXPECT_EQ(seite.SerienTabs->tabText(0), "Serie 1 (95)");
    EXPECT_EQ(seite.GesamtsummeLabel->text(), "Gesamtsumme: 135");
    // A new ring mode leaves the chosen series where it was.
    EXPECT_EQ(seite.SerienTabs->currentIndex(), 1);
}

// With a German number locale, both the page and the panel write their sums with a comma. Panel
// cell (1, 1) is card 1 of series 1.
TEST_F(SerienSeiteTest, SumsFollowTheLocaleDecimalSeparator)
{
    NumericLocale deutsch(germanLocale);
    Aufnehmen(9.5);
    TSerienSeite seite(durchgang, dienste);
    TSerienPanel panel(durchgang, dienste);
    EXPECT_EQ(seite.SerienTabs->tabText(0), "Serie 1 (47,5)");
    EXPECT_EQ(seite.GesamtsummeLabel->text(), "Gesamtsumme: 47,5");
    EXPECT_EQ(panel.SerienGrid->item(1, 1)->text(), "47,5");
    EXPECT_EQ(panel.GesamtSummeLabel->text(), "Gesamt-Summe: 47,5");
}

// Shortening to 30 shots drops series 4 while it is the chosen one. The label must then follow
// whatever series the page chose in its place, and the bar shrinks to 30 / 5 = 6 cards.
TEST_F(SerienSeiteTest, TabsFollowTheLengthOfThePass)
{
    TSerienSeite seite(durchgang, dienste);
    seite.SerieWaehlen(3);
    durchgang.SetzeSchussProDurchgang(30);
    EXPECT_EQ(TabTexte(*seite.SerienTabs), QStringList({ "Serie 1", "Serie 2", "Serie 3" }));
    EXPECT_EQ(seite.SerieLabel->text(), "Serie " + QString::number(seite.GewaehlteSerie() + 1));
    EXPECT_EQ(seite.DurchgangsFortschritt->maximum(), 6);
    // Lengthening again brings the fourth tab back.
    durchgang.SetzeSchussProDurchgang(40);
    EXPECT_EQ(seite.SerienTabs->count(), 4);
}

// A card of 20 shots against 10 per series gives 10 / 20 = 0 cards per series in whole numbers.
// The card still gets a slot in the list, and the panel's first cell still maps to it.
TEST_F(SerienSeiteTest, MoreShotsPerCardThanASeriesHasStillListsTheCards)
{
    durchgang.SetzeSchussProScheibe(20);
    blaetter.push_back(Karte(std::vector<double>(20, 9.0)));
    durchgang.Aufnehmen(*blaetter.back());
    TSerienSeite seite(durchgang, dienste);
    TSerienPanel panel(durchgang, dienste);
    EXPECT_EQ(seite.ScheibenProSerieLabel->text(), "Scheiben pro Serie: 0");
    EXPECT_EQ(Zeilen(*seite.ScheibenListe), QStringList({ "gewertet" }));
    EXPECT_EQ(panel.ZellenScheibe(1, 1), durchgang.Ziel(0, 0));
}

// The page must be shown, or the double-click has no row rectangle to land on.
TEST_F(SerienSeiteTest, DoubleClickOnAFilledSlotShowsItsCard)
{
    DreiKarten();
    TSerienSeite seite(durchgang, dienste);
    seite.show();
    std::vector<TScheibe*> gezeigt;
    QObject::connect(&seite, &TSerienSeite::scheibeZeigen, [&](TScheibe* s) { gezeigt.push_back(s); });

    seite.SerieWaehlen(1);
    // An empty slot emits nothing, so only the filled slot's card, series 2 card 1, reaches the
    // handler.
    Doppelklick(*seite.ScheibenListe, 1); // "leer"
    Doppelklick(*seite.ScheibenListe, 0);
    EXPECT_EQ(gezeigt, std::vector<TScheibe*>({ durchgang.Ziel(1, 0) }));
}

// Each answered question takes the next entry of dienste.antworten; false stands for No.
TEST_F(SerienSeiteTest, DeletingTheLastCardAsksFirstAndLeavesAnEmptySeriesAlone)
{
    DreiKarten();
    TSerienSeite seite(durchgang, dienste);
    TScheibe* erste = durchgang.Ziel(0, 0);
    TScheibe* letzte = durchgang.Ziel(0, 1);
    // The window hears of the card while it still exists.
    std::vector<std::pair<TScheibe*, int>> entfernt;
    QObject::connect(&seite, &TSerienSeite::scheibeWirdEntfernt,
        [&](TScheibe* s) { entfernt.emplace_back(s, durchgang.Serien(0)->Count()); });

    // The first click is answered No and must remove nothing.
    dienste.antworten = { false };
    seite.ScheibeLoeschenButton->click();
    EXPECT_EQ(durchgang.Serien(0)->Count(), 2);

    dienste.antworten = { true };
    // The Yes removes only the last card of the chosen series 1. Its first card stays in place,
    // and its sum and the progress drop to one card less.
    seite.ScheibeLoeschenButton->click();
    EXPECT_EQ(durchgang.Serien(0)->Count(), 1);
    EXPECT_EQ(durchgang.Ziel(0, 0), erste);
    EXPECT_EQ(entfernt, (std::vector<std::pair<TScheibe*, int>>({ { letzte, 2 } })));
    EXPECT_EQ(dienste.von("Frage"), std::vector<QString>(2, "Letzte Scheibe dieser Serie aus der Serie löschen ?"));
    EXPECT_EQ(Zeilen(*seite.ScheibenListe), QStringList({ "gewertet", "leer" }));
    EXPECT_EQ(seite.SerienTabs->tabText(0), "Serie 1 (47.5)");
    EXPECT_EQ(seite.DurchgangsFortschritt->value(), 2);

    // Series 3 is empty, so the click must ask nothing, remove nothing and emit nothing.
    dienste.texte.clear();
    seite.SerieWaehlen(2);
    seite.ScheibeLoeschenButton->click();
    EXPECT_TRUE(dienste.texte.empty());
    EXPECT_EQ(durchgang.ScheibenIst(), 2);
    EXPECT_EQ(entfernt.size(), 1u);
}

TEST_F(SerienSeiteTest, NewPassEmptiesItOnlyAfterAYes)
{
    DreiKarten();
    TSerienSeite seite(durchgang, dienste);
    int zurueckgesetzt = 0;
    QObject::connect(&seite, &TSerienSeite::durchgangZurueckgesetzt, [&] { ++zurueckgesetzt; });

    // With no answer queued the question counts as No, so the pass keeps its three cards.
    seite.NeuerDurchgangButton->click(); // no answer: No
    EXPECT_EQ(durchgang.ScheibenIst(), 3);
    EXPECT_EQ(zurueckgesetzt, 0);

    dienste.antworten = { true };
    // After the Yes the pass is emptied and the signal fires once. The tabs lose their sums, and
    // the total reads 0.0.
    seite.NeuerDurchgangButton->click();
    EXPECT_EQ(dienste.von("Frage"), std::vector<QString>(2, "Neuen Durchgang beginnen ?"));
    EXPECT_EQ(durchgang.ScheibenIst(), 0);
    EXPECT_EQ(zurueckgesetzt, 1);
    EXPECT_EQ(TabTexte(*seite.SerienTabs), QStringList({ "Serie 1", "Serie 2", "Serie 3", "Serie 4" }));
    EXPECT_EQ(seite.GesamtsummeLabel->text(), "Gesamtsumme: 0.0");
}

// Each view registers with the pass when built and leaves when destroyed. After the page goes,
// only the panel reacts: one caption column plus 4 series make 5 columns.
TEST_F(SerienSeiteTest, PageAndPanelLeaveThePassWhenTheyGoAndMayOutliveIt)
{
    auto eigener = std::make_unique<TDurchgang>();
    auto seite = std::make_unique<TSerienSeite>(*eigener, dienste);
    auto panel = std::make_unique<TSerienPanel>(*eigener, dienste);
    EXPECT_EQ(eigener->ObserverCount(), 2);
    seite.reset();
    EXPECT_EQ(eigener->ObserverCount(), 1);
    eigener->SetzeSchussProDurchgang(40); // tells only the panel
    EXPECT_EQ(panel->SerienGrid->columnCount(), 5);
    // The window frees the pass before its pages.
    eigener.reset();
    panel.reset();
}

// ---- the panel "Serienauswertung" ----

TEST_F(SerienSeiteTest, PanelHasAColumnPerSeriesACellPerCardAndTheTotals)
{
    // The grid has a caption column plus 4 series columns, and rows for the header, the 2 card
    // slots and the sum.
    DreiKarten();
    TSerienPanel panel(durchgang, dienste);
    const QTableWidget& grid = *panel.SerienGrid;
    ASSERT_EQ(grid.columnCount(), 5);
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(panel.SummenZeile(), 3);
    const std::vector<std::vector<QString>> erwartet {
        { "", "Serie 1", "Serie 2", "Serie 3", "Serie 4" },
        { "1", "47.5", "40.0", "", "" },
        { "2", "50.0", "", "", "" },
        { "Summe", "97.5", "40.0", "", "" },
    };
    for (int z = 0; z < 4; ++z)
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(grid.item(z, s)->text(), erwartet[z][s]) << z << "," << s;
    // Cell (2, 1) maps to card 2 of series 1; a cell not shot yet maps to null.
    EXPECT_EQ(panel.ZellenScheibe(2, 1), durchgang.Ziel(0, 1));
    EXPECT_EQ(panel.ZellenScheibe(2, 2), nullptr);
    EXPECT_EQ(panel.GesamtSummeLabel->text(), "Gesamt-Summe: 137.5");
    EXPECT_TRUE(grid.font().bold());
    EXPECT_EQ(grid.font().pointSize(), 11);
    EXPECT_EQ(grid.toolTip(), "Doppelclick zeigt ausgewählte Scheibe(n)");
    EXPECT_EQ(panel.TitelLabel->text(), "Serienauswertung");

    // Removing the card straight on the series still updates the panel through the observer: the
    // cell empties and the column sum falls to 47.5.
    durchgang.Serien(0)->LetzteEntfernen();
    EXPECT_EQ(grid.item(2, 1)->text(), "");
    EXPECT_EQ(grid.item(3, 1)->text(), "47.5");
    // At 30 shots one series column goes, and the total reads 0.0.
    durchgang.SetzeSchussProDurchgang(30);
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(panel.GesamtSummeLabel->text(), "Gesamt-Summe: 0.0");
}

TEST_F(SerienSeiteTest, PanelDoubleClicksShowCardsSeriesAndThePass)
{
    DreiKarten();
    TSerienPanel panel(durchgang, dienste);
    // The panel is sized and shown so that every cell targeted below has a visible rectangle.
    panel.resize(600, 300);
    panel.show();
    std::vector<std::pair<TScheibe*, QString>> gezeigt;
    QObject::connect(&panel, &TSerienPanel::scheibeZeigen,
        [&](TScheibe* s, const QString& ueberschrift) { gezeigt.emplace_back(s, ueberschrift); });

    // Five double-clicks, three signals: a filled cell, a series caption and the sum-row caption
    // emit. The empty cell only gives the hint, and a row caption gives nothing.
    Doppelklick(*panel.SerienGrid, 2, 1);
    Doppelklick(*panel.SerienGrid, 2, 2); // not shot yet
    Doppelklick(*panel.SerienGrid, 0, 2);
    Doppelklick(*panel.SerienGrid, panel.SummenZeile(), 0);
    Doppelklick(*panel.SerienGrid, 1, 0); // a row caption is no card
    ASSERT_EQ(gezeigt.size(), 3u);
    // A single card comes with an empty heading.
    EXPECT_EQ(gezeigt[0], std::make_pair(static_cast<TScheibe*>(durchgang.Ziel(0, 1)), QString()));
    EXPECT_EQ(dienste.von("Hinweis"), std::vector<QString>({ "nicht beschossen !" }));

    // The series and the pass are shown as rebuilt combined cards: own copies of the shots,
    // each marked with where it came from.
    TSerie& zwei = *durchgang.Serien(1);
    EXPECT_EQ(gezeigt[1], std::make_pair(static_cast<TScheibe*>(&zwei.Gesamt()), QString("Serie 2")));
    // Series 2 holds one card of 5 shots, and its combined card copies all five.
    ASSERT_EQ(zwei.Gesamt().Schuesse().Count(), 5);
    EXPECT_EQ(zwei.Gesamt().Schuesse().Items(0).Kommentar(), " S2(1)");
    EXPECT_EQ(gezeigt[2], std::make_pair(static_cast<TScheibe*>(&durchgang.Gesamt()), QString("Durchgang")));
    // The pass combines 3 cards × 5 shots = 15, with 47.5 + 50.0 + 40.0 = 137.5 in tenth rings.
    EXPECT_EQ(durchgang.Gesamt().Schuesse().Count(), 15);
    EXPECT_NEAR(durchgang.Gesamt().Summe(raZentelRinge), 137.5, 1e-9);
}

TEST_F(SerienSeiteTest, PanelTotalLightsUpUnderTheMouseAndShowsThePassWhenClicked)
{
    DreiKarten();
    TSerienPanel panel(durchgang, dienste);
    panel.show();
    QLabel& summe = *panel.GesamtSummeLabel;
    const QColor normal = summe.palette().color(QPalette::WindowText);
    std::vector<std::pair<TScheibe*, QString>> gezeigt;
    QObject::connect(&panel, &TSerienPanel::scheibeZeigen,
        [&](TScheibe* s, const QString& ueberschrift) { gezeigt.emplace_back(s, ueberschrift); });
    int kopieren = 0;
    QObject::connect(&panel, &TSerienPanel::gesamtKopieren, [&] { ++kopieren; });

    // Enter and Leave are sent directly, since no real pointer moves in the test.
    QEvent hinein(QEvent::Enter);
    QApplication::sendEvent(&summe, &hinein);
    EXPECT_EQ(summe.palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
    QEvent hinaus(QEvent::Leave);
    QApplication::sendEvent(&summe, &hinaus);
    EXPECT_EQ(summe.palette().color(QPalette::WindowText), normal);

    // A single click on the total shows the pass, rebuilt with its 15 shots.
    QTest::mouseClick(&summe, Qt::LeftButton);
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt[0], std::make_pair(static_cast<TScheibe*>(&durchgang.Gesamt()), QString("Durchgang")));
    EXPECT_EQ(durchgang.Gesamt().Schuesse().Count(), 15);

    // Neither the hover nor the click copied anything. Only the title's double-click emits
    // gesamtKopieren.
    EXPECT_EQ(kopieren, 0);
    Doppelklick(panel.TitelLabel, panel.TitelLabel->rect().center());
    EXPECT_EQ(kopieren, 1);
}

} // namespace
} // namespace riq::test
