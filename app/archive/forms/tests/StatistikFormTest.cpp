// The window "Statistik" over real archived cards in a temporary table and over real series:
// what it lists, what it draws for the chosen line, and what the operator is told.

#include "FensterTestHilfe.h"

#include "AuswertungsDaten.h"
#include "TDataModule1.h"
#include "TDurchgang.h"
#include "TSerie.h"
#include "TSerienScheibe.h"
#include "TSerienSeite.h"
#include "TStatistikForm.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace riq::test {
namespace {

// Reads every row's text in row order, so a test can compare the whole list at once, including the
// combined card's line at row 0.
QStringList Zeilen(const QListWidget& liste)
{
    QStringList texte;
    for (int i = 0; i < liste.count(); ++i)
        texte << liste.item(i)->text();
    return texte;
}

// Clicks the centre of the row's rectangle on the viewport, so the row is chosen through the mouse
// as the operator chooses it, not by setting the current row.
void Klicken(QListWidget& liste, int zeile)
{
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, liste.visualItemRect(liste.item(zeile)).center());
}

// Pixels of the mean point's crosshair green in the shown picture; nothing else on a card is
// drawn in that colour.
int GruenePunkte(const QLabel& bild)
{
    // Converting to RGB32 makes every pixel opaque, so pixel() returns values that compare with
    // qRgb, whose alpha is always full, whatever format the pixmap had.
    const QImage img = bild.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == qRgb(0, 255, 0);
    return n;
}

// Returns the text of the std::exception the call throws, or "(keine Ausnahme)" when it returns
// normally, so a missing throw shows up as a differing string; exceptions not derived from
// std::exception pass through.
std::string Meldung(const std::function<void()>& tun)
{
    try {
        tun();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(keine Ausnahme)";
}

std::unique_ptr<TSerienScheibe> SerienKarte(int schuesse, double ring)
{
    auto karte = std::make_unique<TSerienScheibe>(stLP);
    for (int i = 0; i < schuesse; ++i)
        karte->NeuerSchuss("", false, 45.0 * i, ring);
    return karte;
}

// An archive in a temporary folder and the window's dialogs answered from the test.
class StatistikFormTest : public ::testing::Test {
protected:
    // The members are built first, so the folder exists before the tables are opened in it; they
    // are destroyed in reverse, so the tables close before the folder goes.
    StatistikFormTest() { daten.open(ordner.path()); }

    // Archives a card of the type with one shot per ring value (spread round the centre) and
    // returns its selection row.
    TStatistikAuswahl Archivieren(int typ, const std::vector<double>& ringe, const std::string& bemerkung,
        QDate datum = QDate(2014, 2, 1), int soid = 4)
    {
        TScheibe karte(typ);
        for (size_t i = 0; i < ringe.size(); ++i)
            karte.NeuerSchuss("", false, 40.0 * static_cast<double>(i), ringe[i]);
        karte.SetBemerkung(bemerkung);
        karte.SetSOID(soid);
        // Noon leaves twelve hours on either side, so converting the local time to the card's time
        // point keeps the same calendar day.
        karte.SetDatum(std::chrono::system_clock::from_time_t(QDateTime(datum, QTime(12, 0)).toSecsSinceEpoch()));
        karte.Save(daten.ArchivCBTable);
        // The row pairs the key the saved card reports with the shooter it was saved for, as the
        // archive page's selection would.
        return { karte.OID(), soid };
    }

    TempDir ordner;
    TDataModule1 daten;
    TestDienste dienste;
};

TEST_F(StatistikFormTest, ArchiveSelectionListsEveryCardBesideTheCombinedCardAndDrawsTheChosenOne)
{
    const std::vector<TStatistikAuswahl> auswahl = {
        Archivieren(stLP, { 10.2, 9.1, 8.4 }, "Training", QDate(2014, 2, 1)),
        Archivieren(stLP, { 7.3, 9.9 }, "Wettkampf", QDate(2014, 3, 15)),
        Archivieren(stLP, { 10.0, 10.5, 6.2, 9.0 }, "", QDate(2015, 12, 31)),
    };
    // The archive page's cursor stands on a shooter without cards; the statistics must neither
    // be limited by it nor move it.
    daten.ArchivCBTable.SetTag("SOID");
    // With the tag SOID and the scope 99 to 99, this handle sees no card at all, so loading the
    // cards by key through it would find nothing.
    daten.ArchivCBTable.SetScope(99, 99);

    auto form = TStatistikForm::AusArchiv(daten, auswahl, dienste);
    // Three cards of one type raise no hint.
    EXPECT_TRUE(dienste.texte.empty());
    EXPECT_EQ(daten.ArchivCBTable.Tag(), "SOID");
    ASSERT_EQ(form->Liste().Count(), 3);
    EXPECT_EQ(form->Liste().Gesamt().Schuesse().Count(), 9);
    // Summe(0) adds the rings in tenths over the cards: 27.7 + 17.2 + 35.7 = 80.6.
    EXPECT_EQ(form->Liste().Gesamt().Summe(0), 10.2 + 9.1 + 8.4 + 7.3 + 9.9 + 10.0 + 10.5 + 6.2 + 9.0);
    for (int i = 0; i < 3; ++i) {
        // Each loaded card is zoomed on its own, and the cards keep the order of the selection
        // rows.
        EXPECT_TRUE(form->Liste().Items(i)->AutoZoom());
        EXPECT_EQ(form->Liste().Items(i)->OID(), auswahl[static_cast<size_t>(i)].OID);
    }

    form->show();
    EXPECT_EQ(form->windowTitle(), "Statistik");
    // Each line is the date as dd.MM.yyyy, a space and the remark; the card without a remark keeps
    // the trailing space.
    EXPECT_EQ(Zeilen(*form->ListBox1),
        QStringList({ "<Durchschnitts-Scheibe>", "01.02.2014 Training", "15.03.2014 Wettkampf", "31.12.2015 " }));
    EXPECT_EQ(form->ListBox1->currentRow(), 0);
    // The panel is blue while the combined card is chosen and changes colour for a single card.
    EXPECT_EQ(form->Panel3->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_TRUE(form->Memo1->toPlainText().startsWith("Schüsse:9\n"));
    EXPECT_FALSE(form->SekmentPanel->isVisible());
    EXPECT_FALSE(form->Image1->pixmap().isNull());
    // The crosshair is drawn from the start because CheckBox1 starts checked.
    EXPECT_GT(GruenePunkte(*form->Image2), 0);
    screenshot(*form, "statistik_archiv");

    // Row 2 is the second card, Items(1), because row 0 holds the combined card.
    Klicken(*form->ListBox1, 2);
    EXPECT_EQ(&form->GewaehlteScheibe(), form->Liste().Items(1));
    EXPECT_NE(form->Panel3->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_TRUE(form->Memo1->toPlainText().contains("Bemerkung:Wettkampf"));
    screenshot(*form, "statistik_einzelscheibe");

    form->CheckBox1->click();
    // Unchecking the box redraws the card at once, without the crosshair.
    EXPECT_EQ(GruenePunkte(*form->Image2), 0);

    Klicken(*form->ListBox1, 0);
    EXPECT_EQ(form->Panel3->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(&form->GewaehlteScheibe(), &form->Liste().Gesamt());

    // A smaller window draws a smaller card, still square.
    const int vorher = form->Image2->pixmap().width();
    form->resize(form->width() - 300, form->height() - 300);
    // Delivers the pending resize, so the picture is drawn again at the new size before it is
    // measured.
    QCoreApplication::processEvents();
    EXPECT_LT(form->Image2->pixmap().width(), vorher);
    EXPECT_EQ(form->Image2->pixmap().width(), form->Image2->pixmap().height());
}

TEST_F(StatistikFormTest, CardsOfTwoTypesAreAllListedButTheCombinedCardIsEmptied)
{
    const std::vector<TStatistikAuswahl> auswahl = {
        Archivieren(stLP, { 10.2, 9.1 }, "LP"),
        Archivieren(stLG, { 9.5 }, "LG 1"),
        Archivieren(stLG, { 8.5, 7.0 }, "LG 2"),
    };
    // The first LG card brings the first hint; the second LG card brings no further hint.
    auto form = TStatistikForm::AusArchiv(daten, auswahl, dienste);
    EXPECT_EQ(dienste.texte,
        std::vector<QString>(
            { "Hinweis:Nur Scheiben eines Typs !", "Hinweis:Die Durchschnittsscheibe wird gelöscht !" }));
    ASSERT_EQ(form->Liste().Count(), 3);
    EXPECT_EQ(form->Liste().Items(1)->Typ(), stLG);
    EXPECT_EQ(form->Liste().Items(2)->Schuesse().Count(), 2);
    // The combined card is emptied, yet every card keeps its own type and shots.
    EXPECT_EQ(form->Liste().Gesamt().Schuesse().Count(), 0);

    form->show();
    EXPECT_EQ(form->ListBox1->count(), 4);
    EXPECT_TRUE(form->Memo1->toPlainText().startsWith("Schüsse:0\n"));
}

TEST_F(StatistikFormTest, AKeyNoLongerInTheArchiveLeavesItsCardEmpty)
{
    const TStatistikAuswahl bleibt = Archivieren(stLP, { 10.2, 9.1 }, "bleibt");
    TScheibe weg(stLG);
    weg.NeuerSchuss("", false, 0, 9.0);
    // Saving and then deleting leaves a key that points to no live record.
    weg.Save(daten.ArchivCBTable);
    weg.Delete(daten.ArchivCBTable);

    auto form = TStatistikForm::AusArchiv(daten, std::vector<TStatistikAuswahl>({ bleibt, { weg.OID(), 4 } }), dienste);
    EXPECT_TRUE(dienste.texte.empty());
    ASSERT_EQ(form->Liste().Count(), 2);
    const TScheibe& leer = *form->Liste().Items(1);
    // The empty card is an LP card like the first one, so no type hint is given.
    EXPECT_EQ(leer.Typ(), stLP);
    EXPECT_EQ(leer.Schuesse().Count(), 0);
    // The shooter comes from the selection row, because nothing was read from the table for this
    // card.
    EXPECT_EQ(leer.SOID(), 4);
    // Only the card that still exists adds to the combined card.
    EXPECT_EQ(form->Liste().Gesamt().Schuesse().Count(), 2);
    form->show();
    EXPECT_EQ(form->ListBox1->count(), 3);
}

TEST_F(StatistikFormTest, NothingToShowIsRaisedBeforeAWindowIsMade)
{
    EXPECT_EQ(
        Meldung([&] { TStatistikForm::AusArchiv(daten, {}, dienste); }), "Keine Scheiben für Statistik ausgewählt !");
    const TSerie leer(1);
    EXPECT_EQ(Meldung([&] { TStatistikForm::AusSerie(leer, dienste); }), "Serie \"leer\" !");
}

TEST_F(StatistikFormTest, SeriesCardsAreListedWithoutDateAsCopiesNumberedPerSeries)
{
    TSerie serie(1);
    // 20 shots per series and 5 per card give 4 cards per series.
    serie.SetSchussProSerie(20);
    serie.SetzeSchussProScheibe(5);
    ASSERT_EQ(serie.ScheibenProSerie(), 4);
    for (int i = 0; i < 4; ++i)
        serie.Add(SerienKarte(5, 10.0 - i));

    auto form = TStatistikForm::AusSerie(serie, dienste);
    EXPECT_TRUE(form->OhneDatum());
    EXPECT_EQ(form->Liste().Gesamt().Schuesse().Count(), 20);
    form->show();
    // Series lines have no date, so each starts with the space that would follow it.
    EXPECT_EQ(Zeilen(*form->ListBox1),
        QStringList({ "<Durchschnitts-Scheibe>", " Scheibe:1/4", " Scheibe:2/4", " Scheibe:3/4", " Scheibe:4/4" }));
    Klicken(*form->ListBox1, 4);
    // Row 4 is the fourth card, built with five shots of 7.0: 5 × 7.0 = 35.0.
    EXPECT_TRUE(form->Memo1->toPlainText().contains("Summe:  35.0"));

    // The window's cards are its own: freeing it leaves the series whole.
    form.reset();
    EXPECT_EQ(serie.Count(), 4);
    EXPECT_EQ(serie.Scheibe(3)->Schuesse().Count(), 5);
    EXPECT_EQ(serie.Gesamt().Schuesse().Count(), 20);
}

// The first print goes out with the mean point and the preview; after both boxes are unchecked the
// second goes out without either, and its exception reaches the operator as an error text, not as
// an exception from the click.
TEST_F(StatistikFormTest, PrintingGoesToTheHookOrIsDisabledWithoutOne)
{
    auto form
        = TStatistikForm::AusArchiv(daten, std::vector<TStatistikAuswahl>({ Archivieren(stLP, { 9.0 }, "") }), dienste);
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_EQ(form->BitBtn1->toolTip(), "Drucken ist noch nicht verfügbar");
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_TRUE(form->PreviewCheckBox->isChecked());

    std::vector<std::pair<bool, bool>> auftraege;
    form->SetDruck([&](TScheibenListe& liste, bool mittelpunkt, bool vorschau) {
        // The hook gets the window's own list, not a copy.
        EXPECT_EQ(&liste, &form->Liste());
        auftraege.emplace_back(mittelpunkt, vorschau);
        if (auftraege.size() == 2)
            throw std::runtime_error("Kein Drucker");
    });
    form->show();
    ASSERT_TRUE(form->BitBtn1->isEnabled());
    form->BitBtn1->click();
    form->CheckBox1->click();
    form->PreviewCheckBox->click();
    form->BitBtn1->click();
    EXPECT_EQ(auftraege, (std::vector<std::pair<bool, bool>>({ { true, true }, { false, false } })));
    EXPECT_EQ(dienste.texte, std::vector<QString>({ "Fehler:Kein Drucker" }));
}

// The series page's "Aus&druck" opens the window for the series chosen there.
TEST_F(StatistikFormTest, SeriesPageOpensTheStatisticsOfTheChosenSeries)
{
    TDurchgang durchgang;
    durchgang.SetzeSchussProDurchgang(40);
    durchgang.SetzeSchussProScheibe(5);
    durchgang.SetzeTyp(stLP);
    std::vector<std::unique_ptr<TScheibe>> blaetter;
    for (double ring : { 9.5, 10.0, 8.0 }) {
        blaetter.push_back(std::make_unique<TScheibe>(stLP));
        for (int i = 0; i < 5; ++i)
            blaetter.back()->NeuerSchuss("", false, 72.0 * i, ring);
        // Three cards of five shots each: the first series lists two of them, and the third series
        // has none.
        durchgang.Aufnehmen(*blaetter.back());
    }
    TSerienSeite seite(durchgang, dienste);
    QStringList gezeigt;
    // Instead of running modally, the hook shows the dialog so its list is filled, records the
    // lines, and answers false.
    dienste.dialogAntwort = [&](QDialog& dialog) {
        dialog.show();
        gezeigt = Zeilen(*static_cast<TStatistikForm&>(dialog).ListBox1);
        return false;
    };

    EXPECT_EQ(seite.BitBtn20->text(), "Aus&druck");
    seite.SerieWaehlen(0);
    seite.BitBtn20->click();
    EXPECT_EQ(dienste.dialoge, std::vector<QString>({ "Statistik" }));
    EXPECT_EQ(gezeigt, QStringList({ "<Durchschnitts-Scheibe>", " Scheibe:1/2", " Scheibe:2/2" }));

    seite.SerieWaehlen(2);
    seite.BitBtn20->click();
    // The empty series opens no second window; the error is shown instead.
    EXPECT_EQ(dienste.dialoge.size(), 1u);
    EXPECT_EQ(dienste.texte, std::vector<QString>({ "Fehler:Serie \"leer\" !" }));
}

} // namespace
} // namespace riq::test
