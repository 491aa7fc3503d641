/*
 * Tests of the evaluation page shown in a real window: the hit table's counts and sums per ring
 * under two numeric locales and both ring modes, the status text and memo, shot selection and
 * hover, the hint window with its pointer line and timer, re-measurement hints and the marking of
 * unsure hits, and the display scale. Each test builds a target with the Scheibe helper, hands it
 * to the page with ZeigeScheibe and only then selects shots or clicks the table. When a test
 * changes the target directly, it calls Aktualisieren before checking again. Drawing is checked by
 * reading pixel colours of the page's picture at each shot's BildPos.
 */
#include "NumericLocale.h"
#include "QtDruck.h"
#include "SeitenFormat.h"
#include "TAuswertungsSeite.h"
#include "THinweisFenster.h"
#include "TScheibe.h"
#include "TScheibenBild.h"
#include "TSchuss.h"
#include "TTrefferTabelle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <ostream>
#include <vector>

namespace riq {
namespace {

// One shot to create: ring value, angle and the borderline flag, which defaults to false.
struct SchussDaten {
    double ring;
    double winkel;
    bool grenzwertig = false;
};

// Adds the shots in list order, so tests can address them by index through Schuesse().Items(i).
// NeuerSchuss takes the arguments in a different order: empty first argument, borderline flag,
// angle, ring.
std::unique_ptr<TScheibe> Scheibe(int typ, const std::vector<SchussDaten>& schuesse)
{
    auto scheibe = std::make_unique<TScheibe>(typ);
    for (const SchussDaten& s : schuesse)
        scheibe->NeuerSchuss("", s.grenzwertig, s.winkel, s.ring);
    return scheibe;
}

// The page in a window of about the size an operator uses.
class SeiteTest : public ::testing::Test {
protected:
    // The fixed size keeps the fitted scale and the shot pixel positions the same on every run.
    // The ASSERT stops the test if the window is never exposed, so pixels are never read from a
    // page that was not laid out.
    void SetUp() override
    {
        seite.resize(1000, 700);
        seite.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&seite));
    }

    // The colour of a drawn shot: at its centre, or just below left of it where the pointer
    // line of a selection does not run.
    QColor Pixel(const TSchuss& schuss, int dx = 0) const
    {
        // The offset moves left and down by the same amount: with dx = 1, a shot at (100, 50) is
        // sampled at (99, 51).
        return seite.ScheibenBild()->Bild().pixelColor(schuss.BildPos().x - dx, schuss.BildPos().y + dx);
    }

    // GoogleTest creates a new fixture for each test, so no page state carries over from one test
    // to the next.
    TAuswertungsSeite seite;
};

// ---- hit table ----

struct TabellenFall {
    // Locale name for NumericLocale; it decides the decimal separator, a comma in the de_DE case.
    const char* locale;
    int modus;
    // rows 10 (ring 9), 11 (ring 10) and the total row: count and points
    const char* punkte9;
    const char* punkte10;
    const char* summe;
};

// Gives parameter cases a readable name in failure output, e.g. "C mode 1".
std::ostream& operator<<(std::ostream& os, const TabellenFall& f)
{
    return os << f.locale << " mode " << f.modus;
}

class TrefferTabelleTest : public SeiteTest, public ::testing::WithParamInterface<TabellenFall> { };

TEST_P(TrefferTabelleTest, CountsAndSumsPerRingAndTotal)
{
    const TabellenFall& fall = GetParam();
    test::NumericLocale locale(fall.locale);
    // 10.95 and 9.99 must never be rounded up: the table shows truncated values.
    auto scheibe = Scheibe(
        1, { { 10.95, 10 }, { 10.25, 50 }, { 9.05, 90 }, { 9.55, 130 }, { 9.99, 170 }, { 8.75, 210 }, { 0.0, 250 } });
    // The ring mode is set before the target is shown.
    seite.SetRingauswertung(fall.modus);
    seite.ZeigeScheibe(scheibe.get());

    const TTrefferTabelle& t = *seite.TrefferTabelle();
    // Thirteen rows: the header row, rings 0 to 10 in rows 1 to 11, and the total in row 12; ring
    // r is always in row r + 1.
    EXPECT_EQ(t.rowCount(), 13);
    EXPECT_EQ(t.columnCount(), 3);
    EXPECT_EQ(t.Text(0, 0), "Ring");
    EXPECT_EQ(t.Text(0, 1), "Treffer");
    EXPECT_EQ(t.Text(0, 2), "Punkte");
    EXPECT_EQ(t.Text(1, 0), "0");
    EXPECT_EQ(t.Text(1, 1), "1");
    EXPECT_EQ(t.Text(9, 1), "1"); // ring 8
    EXPECT_EQ(t.Text(8, 1), "0"); // ring 7
    EXPECT_EQ(t.Text(10, 0), "9");
    EXPECT_EQ(t.Text(10, 1), "3");
    EXPECT_EQ(t.Text(10, 2), fall.punkte9);
    EXPECT_EQ(t.Text(11, 0), "10");
    EXPECT_EQ(t.Text(11, 1), "2");
    EXPECT_EQ(t.Text(11, 2), fall.punkte10);
    EXPECT_EQ(t.Text(12, 1), "7");
    EXPECT_EQ(t.Text(12, 2), fall.summe);
    // Only the total's points cell is bold.
    EXPECT_TRUE(t.item(12, 2)->font().bold());
    EXPECT_FALSE(t.item(11, 2)->font().bold());
}

// Tenths and whole rings in the C locale, and tenths in German, where commas replace the points.
INSTANTIATE_TEST_SUITE_P(Ringmodi, TrefferTabelleTest,
    ::testing::Values(TabellenFall { "C", 0, "28.4", "21.1", "58.2" }, TabellenFall { "C", 1, "27", "20", "55" },
        TabellenFall { "de_DE.UTF-8", 0, "28,4", "21,1", "58,2" }));

TEST_F(SeiteTest, StatusAndMemoFollowTheShownTarget)
{
    test::NumericLocale locale("C");
    auto scheibe = Scheibe(1, { { 10.45, 0 }, { 9.75, 180 } });
    QSignalSpy status(&seite, &TAuswertungsSeite::statusGeaendert);
    seite.ZeigeScheibe(scheibe.get());
    ASSERT_FALSE(status.isEmpty());
    // Every ring is cut to one decimal and gets a leading space: 10.45 becomes 10.4 and 9.75
    // becomes 9.7.
    EXPECT_EQ(status.last().at(0).toString(), " 10.4 9.7");
    EXPECT_TRUE(status.last().at(1).toString().startsWith("Trefferlage:"));
    EXPECT_TRUE(seite.MemoText().contains("Summe:"));

    // The new shot is added straight to the target, and the test calls Aktualisieren before it
    // checks the status. The ring 8.15 appears as 8.1 and the hit count rises to 3.
    scheibe->NeuerSchuss("", false, 90, 8.15);
    seite.Aktualisieren();
    EXPECT_EQ(status.last().at(0).toString(), " 10.4 9.7 8.1");
    EXPECT_EQ(seite.TrefferTabelle()->Text(12, 1), "3");

    // With no target, the total's count cell and the memo are both empty.
    seite.ZeigeScheibe(nullptr);
    EXPECT_EQ(seite.TrefferTabelle()->Text(12, 1), "");
    EXPECT_TRUE(seite.MemoText().isEmpty());
}

// One title: showing the new-target object puts away the caption of the card shown before,
// before anything notifies (the window repaints while an evaluation runs).
TEST_F(SeiteTest, NewTargetPanelReplacesTheCaption)
{
    // The panels are found by their object names, so renaming them breaks this test.
    auto* ueberschrift = seite.findChild<QWidget*>("UeberschriftPanel");
    auto* neu = seite.findChild<QWidget*>("NeueScheibePanel");
    ASSERT_TRUE(ueberschrift && neu);
    seite.SetUeberschrift("Durchschnittsscheibe (Erfassung)", true);
    seite.SetNeueScheibePanelSichtbar(false);
    EXPECT_TRUE(ueberschrift->isVisible());
    seite.SetNeueScheibePanelSichtbar(true);
    EXPECT_TRUE(neu->isVisible());
    EXPECT_FALSE(ueberschrift->isVisible());
}

TEST_F(SeiteTest, ClickingTheRowOfRingNineHighlightsExactlyItsShots)
{
    // The rings lie on both edges of ring 9. 8.99 falls in ring 8 and 10.0 in ring 10, so only
    // shots 1 to 3 (9.0, 9.5, 9.99) belong to ring 9.
    auto scheibe = Scheibe(1, { { 8.99, 0 }, { 9.0, 72 }, { 9.5, 144 }, { 9.99, 216 }, { 10.0, 288 } });
    seite.ZeigeScheibe(scheibe.get());
    TTrefferTabelle& t = *seite.TrefferTabelle();
    // Row 10 is ring 9. The click goes to the centre of its "Treffer" cell, in viewport
    // coordinates.
    const QRect zeile = t.visualRect(t.model()->index(10, 1));
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, zeile.center());

    const std::vector<bool> erwartet { false, true, true, true, false };
    const QColor hervorgehoben(0xFF, 0xFF, 0x00); // $0000FF or $00FFFF
    const QColor normal(0xFF, 0x00, 0x00);
    for (int i = 0; i < 5; ++i) {
        const TSchuss& s = scheibe->Schuesse().Items(i);
        // The ring value is streamed so that a failure names the shot.
        EXPECT_EQ(s.Hervorgehoben(), erwartet[i]) << s.Ring();
        // and the picture was redrawn with it
        EXPECT_EQ(Pixel(s), erwartet[i] ? hervorgehoben : normal) << s.Ring();
    }

    // Another row moves the highlight.
    seite.TabellenZeileGewaehlt(11);
    // Row 11 is ring 10, so the highlight moves from shot 1 to shot 4.
    EXPECT_FALSE(scheibe->Schuesse().Items(1).Hervorgehoben());
    EXPECT_TRUE(scheibe->Schuesse().Items(4).Hervorgehoben());
}

// ---- selection and hover ----

TEST_F(SeiteTest, SelectingABorderlineShotAndThenNone)
{
    test::NumericLocale locale("C");
    auto scheibe = Scheibe(1, { { 9.78, 45, true }, { 10.3, 200 } });
    seite.ZeigeScheibe(scheibe.get());
    EXPECT_EQ(seite.TeilerText(), "Teiler: ???");
    QSignalSpy gewaehlt(&seite, &TAuswertungsSeite::schussGewaehlt);

    TSchuss& grenz = scheibe->Schuesse().Items(0);
    seite.SchussWaehlen(&grenz);
    EXPECT_EQ(seite.AusgewaehlterSchuss(), &grenz);
    EXPECT_EQ(seite.BildHinweis(), "grenzwertiger Schuss !");
    EXPECT_EQ(seite.RingText(), "Ring: 9.7");
    // The Teiler of the selected shot is formatted with %3.1f.
    EXPECT_EQ(seite.TeilerText(), "Teiler: " + QString::asprintf("%3.1f", scheibe->Teiler(grenz)));
    EXPECT_TRUE(seite.BestaetigenAktiv());
    EXPECT_TRUE(seite.VerschiebenAktiv());
    // Drawn with the selection colour $00FF00 as base: xor $FF00FF for borderline.
    EXPECT_EQ(Pixel(grenz, 1), QColor(0xFF, 0xFF, 0xFF));
    // The hint window beside it, and its timer running.
    const THinweisFenster& hinweis = *seite.HinweisFenster();
    EXPECT_TRUE(hinweis.isVisible());
    // The ring 9.78 is cut to 9.7 here as well.
    EXPECT_EQ(hinweis.text(), "autom. positioniert\nRing:9.7");
    const QPoint global = seite.ScheibenBild()->mapToGlobal(QPoint(grenz.BildPos().x, grenz.BildPos().y));
    // The hint's top-left corner is 30 pixels right of and 30 pixels above the shot, in screen
    // coordinates.
    EXPECT_EQ(hinweis.geometry().topLeft(), global + QPoint(30, -30));
    EXPECT_GE(hinweis.width(), 161);
    EXPECT_TRUE(seite.HinweisTimer()->isActive());
    EXPECT_TRUE(seite.HinweisTimer()->isSingleShot());
    // Each SchussWaehlen call signals once, including the call with nullptr, which is why the
    // count reaches 3 below.
    ASSERT_EQ(gewaehlt.size(), 1);

    // A normal shot: no image hint, "Bestätigen" off.
    TSchuss& normal = scheibe->Schuesse().Items(1);
    seite.SchussWaehlen(&normal);
    EXPECT_EQ(seite.BildHinweis(), "");
    EXPECT_FALSE(seite.BestaetigenAktiv());
    EXPECT_EQ(Pixel(grenz), QColor(0x00, 0xFF, 0xFF)) << "the previous shot is back in its own colour $FFFF00";
    // A normal selected shot keeps the plain selection colour, because no borderline xor applies.
    EXPECT_EQ(Pixel(normal, 1), QColor(0x00, 0xFF, 0x00));

    seite.SchussWaehlen(nullptr);
    EXPECT_EQ(seite.AusgewaehlterSchuss(), nullptr);
    EXPECT_EQ(seite.TeilerText(), "Teiler: ???");
    EXPECT_EQ(seite.BildHinweis(), "");
    EXPECT_FALSE(seite.LoeschenAktiv());
    EXPECT_FALSE(hinweis.isVisible());
    EXPECT_FALSE(seite.HinweisTimer()->isActive());
    ASSERT_EQ(gewaehlt.size(), 3);
    EXPECT_EQ(gewaehlt.last().at(0).value<TSchuss*>(), nullptr);
}

TEST_F(SeiteTest, ASelectedShotDeletedBehindThePagesBackIsNeverTouched)
{
    auto scheibe = Scheibe(1, { { 9.45, 30 }, { 8.45, 200 } });
    seite.ZeigeScheibe(scheibe.get());
    TSchuss& weg = scheibe->Schuesse().Items(0);
    seite.SchussWaehlen(&weg);
    // Remove returns true and frees the selected shot. The page must then drop its selection
    // without reading the freed object.
    ASSERT_TRUE(scheibe->Schuesse().Remove(weg)); // frees it

    // Under the address sanitizer any read of the freed shot fails this test.
    EXPECT_EQ(seite.AusgewaehlterSchuss(), nullptr);
    EXPECT_FALSE(seite.BestaetigenAktiv());
    TSchuss& bleibt = scheibe->Schuesse().Items(0);
    // Selecting a remaining shot of the same target still works. After Aktualisieren the total
    // counts the single shot left.
    seite.SchussWaehlen(&bleibt);
    EXPECT_EQ(seite.AusgewaehlterSchuss(), &bleibt);
    seite.Aktualisieren();
    EXPECT_EQ(seite.TrefferTabelle()->Text(12, 1), "1");

    // A shot of another target is no selection here.
    auto andere = Scheibe(1, { { 9.0, 0 } });
    seite.SchussWaehlen(&andere->Schuesse().Items(0));
    EXPECT_EQ(seite.AusgewaehlterSchuss(), nullptr);
    EXPECT_EQ(seite.TeilerText(), "Teiler: ???");
}

TEST_F(SeiteTest, HintOfAManualShotWithCommentAndItsExpiry)
{
    test::NumericLocale locale("C");
    auto scheibe = Scheibe(1, { { 8.46, 120 } });
    TSchuss& schuss = scheibe->Schuesse().Items(0);
    schuss.SetManuellGesetzt(true);
    schuss.SetKommentar("Schuss: 1 auf Scheibe:2");
    seite.ZeigeScheibe(scheibe.get());
    seite.SchussWaehlen(&schuss);
    // The manual flag changes the first line to "manuell positioniert". The ring 8.46 shows as
    // 8.4, and the shot's comment becomes a third line.
    EXPECT_EQ(seite.HinweisFenster()->text(), "manuell positioniert\nRing:8.4\nSchuss: 1 auf Scheibe:2");
    EXPECT_GE(seite.HinweisFenster()->height(), 32 + 23);

    // The pointer line runs from the shot 30 pixels right and up; it goes when the hint does.
    const QImage& bild = seite.ScheibenBild()->Bild();
    // (x + 28, y - 28) lies on the pointer line just short of its end, 30 pixels up and to the
    // right of the shot.
    const QPoint ende(schuss.BildPos().x + 28, schuss.BildPos().y - 28);
    EXPECT_EQ(bild.pixelColor(ende), QColor(Qt::black));
    // A 1 ms interval makes the hint expire within QTRY_VERIFY's wait, so the test does not have
    // to wait out the real interval.
    seite.HinweisTimer()->setInterval(1);
    seite.HinweisTimer()->start();
    QTRY_VERIFY(!seite.HinweisFenster()->isVisible());
    // The pointer line was erased from the picture together with the hint.
    EXPECT_NE(seite.ScheibenBild()->Bild().pixelColor(ende), QColor(Qt::black));
    EXPECT_EQ(seite.AusgewaehlterSchuss(), &schuss) << "the selection outlives its hint";
}

TEST_F(SeiteTest, HoverSelectsTheNearestShotOrShowsThePosition)
{
    test::NumericLocale locale("C");
    auto scheibe = Scheibe(1, { { 9.35, 90 }, { 7.25, 270 } });
    seite.ZeigeScheibe(scheibe.get());
    TSchuss& rechts = scheibe->Schuesse().Items(0);

    // The pointer is 2 pixels right of and 1 pixel above the shot, which is enough to pick it. The
    // ring 9.35 shows as 9.3.
    seite.MausUeberScheibe(QPoint(rechts.BildPos().x + 2, rechts.BildPos().y - 1));
    EXPECT_EQ(seite.AusgewaehlterSchuss(), &rechts);
    EXPECT_EQ(seite.RingText(), "Ring: 9.3");

    // Straight above the centre, far from both shots: the position's values.
    const QImage& bild = seite.ScheibenBild()->Bild();
    // The expected values come from the target's own conversion of the point 40 pixels above the
    // picture's centre.
    const TVektor v = scheibe->BildpunktZuVektor(TPoint { bild.width() / 2, bild.height() / 2 - 40 });
    seite.MausUeberScheibe(QPoint(bild.width() / 2, bild.height() / 2 - 40));
    // Hovering over an empty spot keeps the last selection, but the Teiler and Ring texts describe
    // the pointer position.
    EXPECT_EQ(seite.AusgewaehlterSchuss(), &rechts);
    EXPECT_EQ(seite.TeilerText(), QString::asprintf("Teiler: %3.1f", TScheibe::TeilerAusVektor(v)));
    // This guards against the point landing on the centre, where the Teiler would be 0.0.
    EXPECT_NE(seite.TeilerText(), "Teiler: 0.0");
    EXPECT_EQ(seite.RingText(), QString::asprintf("Ring: %3.1f", scheibe->RingwertAusVektor(v, false)));
}

// ---- re-measurement ----

TNachmessung Nachmessung(double ring, double verschiebung, double guete)
{
    // Only the ring, shift and confidence vary between cases; the two middle fields are the same
    // for every case.
    return TNachmessung { ring, 45, 10, verschiebung, guete };
}

struct NachmessFall {
    const char* locale;
    const char* zeile;
};

class NachmessHinweisTest : public SeiteTest, public ::testing::WithParamInterface<NachmessFall> { };

// The hit's hint tells what the re-measurement found; a hit without one keeps its old hint.
TEST_P(NachmessHinweisTest, HintShowsTheReMeasuredRingShiftAndConfidence)
{
    // The locale decides the decimal separator of the re-measurement line.
    test::NumericLocale locale(GetParam().locale);
    auto scheibe = Scheibe(1, { { 9.78, 45, true }, { 10.3, 200 } });
    TSchuss& grenz = scheibe->Schuesse().Items(0);
    grenz.SetNachmessung(Nachmessung(9.87, 0.12, 0.93));
    seite.ZeigeScheibe(scheibe.get());

    seite.SchussWaehlen(&grenz);
    const QString zeile = QString::fromUtf8(GetParam().zeile);
    EXPECT_EQ(seite.BildHinweis(), "grenzwertiger Schuss !");
    EXPECT_EQ(seite.HinweisFenster()->text(), "autom. positioniert\nRing:" + ZahlText("%3.1f", 9.7) + "\n" + zeile);
    EXPECT_GE(seite.HinweisFenster()->width(), seite.HinweisFenster()->sizeHint().width()) << "never clipped";

    // The second shot has no re-measurement, so its hint has only two lines and the image hint is
    // empty.
    seite.SchussWaehlen(&scheibe->Schuesse().Items(1));
    EXPECT_EQ(seite.BildHinweis(), "");
    EXPECT_EQ(seite.HinweisFenster()->text(), "autom. positioniert\nRing:" + ZahlText("%3.1f", 10.3));
}

// The name generator gives "C" and "de_DE", because GoogleTest only accepts letters, digits and
// underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Locales, NachmessHinweisTest,
    ::testing::Values(NachmessFall { "C", "nachgemessen: 9.87 (0.12 mm verschoben, Güte 0.93)" },
        NachmessFall { "de_DE.UTF-8", "nachgemessen: 9,87 (0,12 mm verschoben, Güte 0,93)" }),
    [](const auto& info) { return std::string(info.param.locale) == "C" ? std::string("C") : std::string("de_DE"); });

// A card with an unsure hit is marked for a look: a note above the target and the hit in the
// borderline colour. The hit's own flags and values stay as they were.
TEST_F(SeiteTest, ACardWithAnUnsureHitIsMarkedForALook)
{
    test::NumericLocale locale("C");
    // The first shot is re-measured with confidence 0.9, the second with 0.32, and the third is
    // not re-measured.
    auto scheibe = Scheibe(1, { { 9.5, 30 }, { 8.5, 150 }, { 7.5, 270 } });
    TSchuss& sicher = scheibe->Schuesse().Items(0);
    TSchuss& unsicher = scheibe->Schuesse().Items(1);
    sicher.SetNachmessung(Nachmessung(9.52, 0.05, 0.9));
    unsicher.SetNachmessung(Nachmessung(8.61, 0.4, 0.32));
    auto* notiz = seite.findChild<QLabel*>("UnsicherLabel");
    ASSERT_NE(notiz, nullptr);

    seite.ZeigeScheibe(scheibe.get());
    EXPECT_TRUE(notiz->isVisible());
    // The note quotes the confidence of the unsure hit, 0.32.
    EXPECT_EQ(notiz->text(), "Treffer unsicher (Güte 0.32) – bitte prüfen");
    const QColor gelb(0xFF, 0xFF, 0x00);
    const QColor rot(0xFF, 0x00, 0x00);
    EXPECT_EQ(Pixel(unsicher), gelb);
    EXPECT_EQ(Pixel(sicher), rot);
    EXPECT_EQ(Pixel(scheibe->Schuesse().Items(2)), rot) << "no re-measurement, no mark";
    // The mark is drawn only: the hit's borderline flag and ring value stay unchanged.
    EXPECT_FALSE(unsicher.Grenzwertig());
    EXPECT_DOUBLE_EQ(unsicher.Ring(), 8.5);

    seite.SchussWaehlen(&unsicher);
    EXPECT_EQ(seite.HinweisFenster()->text(),
        "autom. positioniert\nRing:8.5\nnachgemessen: 8.61 (0.40 mm verschoben, Güte 0.32)\nunsicherer Treffer – bitte prüfen !");
    EXPECT_EQ(seite.BildHinweis(), "");
    seite.SchussWaehlen(&sicher);
    EXPECT_EQ(Pixel(unsicher), gelb) << "back in its marked colour after the selection moved on";

    // At the threshold the fit counts as good enough.
    unsicher.SetNachmessung(Nachmessung(8.61, 0.4, NachmessGueteSchwelle));
    seite.Aktualisieren();
    EXPECT_FALSE(notiz->isVisible());
    EXPECT_EQ(Pixel(unsicher), rot);
}

// ---- scale ----

TEST_F(SeiteTest, ScaleIsRefittedForANewTypeAndKeptOtherwise)
{
    // lp1 and lp2 share type 1, while lg has type 2.
    auto lp1 = Scheibe(1, { { 9.0, 0 } });
    auto lp2 = Scheibe(1, { { 8.0, 0 } });
    auto lg = Scheibe(2, { { 8.0, 0 } });
    seite.ZeigeScheibe(lp1.get());
    const double eingepasst = seite.Anzeigemassstab();
    ASSERT_GT(eingepasst, 0);
    // The picture is as wide as the diameter of Radien()[10] at the current scale, rounded with
    // lround.
    EXPECT_EQ(seite.ScheibenBild()->Bild().width(), std::lround(2 * lp1->Radien()[10] * eingepasst));

    seite.ZoomIn();
    // Each ZoomIn adds 0.1 to the scale.
    EXPECT_DOUBLE_EQ(seite.Anzeigemassstab(), eingepasst + 0.1);
    seite.ZeigeScheibe(lp2.get());
    // A target of the same type keeps the zoomed scale; a new type is fitted again.
    EXPECT_DOUBLE_EQ(seite.Anzeigemassstab(), eingepasst + 0.1);
    seite.ZeigeScheibe(lg.get());
    EXPECT_NE(seite.Anzeigemassstab(), eingepasst + 0.1);
    EXPECT_GT(seite.Anzeigemassstab(), 0);
    // A target that is no longer shown has its Bild reset to null.
    EXPECT_EQ(lp1->Bild(), nullptr) << "a target no longer shown forgets the page's picture";

    // Zooming out never reaches a scale at which nothing can be drawn.
    for (int i = 0; i < 50; ++i)
        seite.ZoomOut();
    EXPECT_GT(seite.Anzeigemassstab(), 0);
    EXPECT_GE(seite.ScheibenBild()->Bild().width(), 1);

    // Resizing the window refits: the target grows with the window.
    seite.resize(1000, 700);
    const double klein = seite.Anzeigemassstab();
    seite.resize(1200, 900);
    // processEvents delivers the resize, so the refit runs before the scale is read.
    QCoreApplication::processEvents();
    EXPECT_GT(seite.Anzeigemassstab(), klein);
}

TEST_F(SeiteTest, ScreenshotOfAnEvaluatedTarget)
{
    // Ten shots, with only the last one borderline; index 2, ring 9.8, is selected below.
    auto scheibe = Scheibe(1,
        { { 10.7, 20 }, { 10.1, 250 }, { 9.8, 130 }, { 9.4, 300 }, { 9.1, 60 }, { 8.9, 200 }, { 8.5, 350 },
            { 8.2, 100 }, { 7.6, 170 }, { 6.3, 230, true } });
    seite.SetUeberschrift("Erfassungsscheibe Nummer: 1", true);
    seite.SetInfoLabels("Luftpistole", "10 Schuss", "zehntel Ringe");
    seite.ZeigeScheibe(scheibe.get());
    seite.SchussWaehlen(&scheibe->Schuesse().Items(2));
    // Screenshots go next to the test executable, and mkpath creates the folder if it is missing.
    const QString ordner = QCoreApplication::applicationDirPath() + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(ordner));
    EXPECT_TRUE(seite.grab().save(ordner + "/seite.png"));

    // The same page for a strip of ten cards, showing the combined card's buttons.
    seite.SetMehrfachPanel(true, 10);
    seite.SetGewaehltesZiel(4);
    seite.SetUeberschrift("Durchschnittsscheibe (Erfassung)", true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(seite.grab().save(ordner + "/seite_mehrfach.png"));
}

} // namespace
} // namespace riq
