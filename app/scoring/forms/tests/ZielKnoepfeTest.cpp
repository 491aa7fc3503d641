/*
 * Tests of the target-button panel through the evaluation page on a sheet of three air-pistol
 * targets. They cover button colour, hint, cursor and checked state after
 * ZielKnoepfeAktualisieren, the reset for a new run, yellow marking for unsure re-measured hits,
 * the single black border and the tag after a click, and the observer window's lines for the
 * module and the shown target. The fixture points the program folder at a temporary directory
 * before it builds the sheet. It destroys the sheet before clearing that path again.
 */
#include "NumericLocale.h"
#include "ProgramFolder.h"
#include "QtDruck.h"
#include "TAuswertungsSeite.h"
#include "TObserverForm.h"
#include "TOhneFenster.h"
#include "TScheibe.h"
#include "TSchuss.h"
#include "TScheibenTypModul.h"
#include "TZielKnoepfe.h"
#include "TZielStreifen.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace riq {
namespace {

// A sheet of three LP targets in a temporary program folder (the sheet reads its settings
// there): 10 shots expected; the second target has one too few.
class StreifenTest : public ::testing::Test {
protected:
    // The path is set first because the sheet reads its settings from the program folder while it
    // is constructed.
    StreifenTest()
    {
        setExecutablePathForTesting(ordner / "RIQ");
        streifen = std::make_unique<TZielStreifen>(fenster);
        tAuswertungsDaten daten = streifen->Einstellungen();
        daten.Typ = stLP;
        daten.RingAuswertung = raZentelRinge;
        daten.SchussProScheibe = 10;
        streifen->SetEinstellungen(daten);
        for (int t = 0; t < 3; ++t) {
            TScheibe& scheibe = streifen->Add(std::make_unique<TScheibe>(stLP));
            // Target 1 (tag 2) gets nine shots, so its count differs from the ten per target that
            // SchussProScheibe expects.
            const int n = t == 1 ? 9 : 10;
            for (int i = 0; i < n; ++i)
                scheibe.NeuerSchuss("", false, 36.0 * i, 9.05 + 0.2 * i);
        }
    }
    ~StreifenTest() override
    {
        // The sheet is destroyed while the temporary program folder is still set.
        streifen.reset();
        setExecutablePathForTesting({});
    }

    // Returns the last button carrying the tag; for tag 0 that is the "S" button.
    QPushButton& Knopf(int tag) { return *seite.ZielKnoepfe()->Knoepfe(tag).back(); }

    test::TempDir ordner;
    TOhneFenster fenster;
    std::unique_ptr<TZielStreifen> streifen;
    TAuswertungsSeite seite;
};

TEST_F(StreifenTest, ButtonsShowEachTargetsSumAndMarkWrongCountsRed)
{
    test::NumericLocale locale("C");
    seite.SetMehrfachPanel(true, 5);
    // Tag 3 is chosen, which is why only button 3 is expected to be checked.
    seite.SetGewaehltesZiel(3);
    seite.ZielKnoepfeAktualisieren(*streifen);

    struct Fall {
        int tag;
        TColor farbe;
        const char* hinweis;
        Qt::CursorShape cursor;
        bool gedrueckt;
    };
    // Tenths 9.0, 9.2, ..., 10.8; the second target lacks its last shot.
    const Fall faelle[] = {
        { 1, 0x00FF00, "Punkte:99, Schuss: 10", Qt::ArrowCursor, false },
        { 2, 0x0000FF, "Punkte:88.2, Schuss: 9", Qt::WhatsThisCursor, false },
        { 3, 0x00FF00, "Punkte:99, Schuss: 10", Qt::ArrowCursor, true },
    };
    for (const Fall& f : faelle) {
        QPushButton& k = Knopf(f.tag);
        EXPECT_EQ(TZielKnoepfe::Farbe(k), f.farbe) << f.tag;
        EXPECT_EQ(k.toolTip(), f.hinweis) << f.tag;
        EXPECT_EQ(k.cursor().shape(), f.cursor) << f.tag;
        EXPECT_EQ(k.isChecked(), f.gedrueckt) << f.tag;
    }
    // Buttons beyond the sheet keep their start-up state.
    EXPECT_EQ(TZielKnoepfe::Farbe(Knopf(4)), 0x00FF00u);
    EXPECT_EQ(Knopf(4).toolTip(), "");

    // A new run: green again, hints gone, the combined target's hint stays.
    seite.ZielKnoepfeZuruecksetzen();
    EXPECT_EQ(TZielKnoepfe::Farbe(Knopf(2)), 0x00FF00u);
    EXPECT_EQ(Knopf(2).toolTip(), "");
    // The reset clears the card buttons only; the combined button keeps its hint.
    EXPECT_EQ(seite.ZielKnoepfe()->Knoepfe(0).back()->toolTip(), "Überlagerung aller im \nMoment erfasster Scheiben");
}

// A card with an unsure re-measured hit turns yellow and says why; a wrong count stays red.
TEST_F(StreifenTest, ACardWithAnUnsureHitIsYellowUnlessItsCountIsWrong)
{
    test::NumericLocale locale("C");
    // Sets the confidence of the first shot of the card at the given index.
    const auto guete = [this](int karte, double wert) {
        streifen->Items(karte)->Schuesse().Items(0).SetNachmessung(TNachmessung { 9, 0, 5, 0.1, wert });
    };
    guete(0, 0.3);
    guete(1, 0.3);
    guete(2, 0.8);
    seite.SetMehrfachPanel(true, 5);
    seite.ZielKnoepfeAktualisieren(*streifen);

    // Card 1 is unsure (0.3) and turns yellow, 0x00FFFF, with a second hint line. Card 2 is just
    // as unsure but stays red because its count is wrong. Card 3 (0.8) stays green.
    EXPECT_EQ(TZielKnoepfe::Farbe(Knopf(1)), 0x00FFFFu);
    EXPECT_EQ(Knopf(1).toolTip(), "Punkte:99, Schuss: 10\nTreffer unsicher (Güte 0.30) – bitte prüfen");
    EXPECT_EQ(Knopf(1).cursor().shape(), Qt::WhatsThisCursor);
    EXPECT_EQ(TZielKnoepfe::Farbe(Knopf(2)), 0x0000FFu);
    EXPECT_EQ(TZielKnoepfe::Farbe(Knopf(3)), 0x00FF00u);
    EXPECT_EQ(Knopf(3).toolTip(), "Punkte:99, Schuss: 10");
}

TEST_F(StreifenTest, ChoosingAButtonShowsItsTagWithTheOnlyBlackBorder)
{
    TZielKnoepfe& panel = *seite.ZielKnoepfe();
    QSignalSpy gewaehlt(&seite, &TAuswertungsSeite::zielGewaehlt);
    // Collects the object names of all buttons, tags 0 to MaxZiele, whose rahmenSchwarz property
    // is true.
    auto schwarz = [&panel] {
        std::vector<QString> namen;
        for (int tag = 0; tag <= TZielKnoepfe::MaxZiele; ++tag)
            for (QPushButton* k : panel.Knoepfe(tag))
                if (k->property("rahmenSchwarz").toBool())
                    namen.push_back(k->objectName());
        return namen;
    };

    QTest::mouseClick(&Knopf(2), Qt::LeftButton);
    ASSERT_EQ(gewaehlt.size(), 1);
    EXPECT_EQ(gewaehlt.last().at(0).toInt(), 2);
    EXPECT_EQ(seite.GewaehltesZiel(), 2);
    EXPECT_EQ(panel.AktuelleFeld()->text(), "2");
    EXPECT_EQ(schwarz(), std::vector<QString> { "Ziel2" });

    // Both combined buttons carry tag 0; only the one pressed gets the border.
    QPushButton* s = panel.Knoepfe(0).at(1);
    ASSERT_EQ(s->text(), "S");
    QTest::mouseClick(s, Qt::LeftButton);
    EXPECT_EQ(gewaehlt.last().at(0).toInt(), 0);
    EXPECT_EQ(panel.AktuelleFeld()->text(), "0");
    EXPECT_EQ(schwarz(), std::vector<QString> { "ZielS" });
    QTest::mouseClick(panel.Knoepfe(0).at(0), Qt::LeftButton);
    EXPECT_EQ(schwarz(), std::vector<QString> { "ZielAlle" });
}

TEST_F(StreifenTest, ObserverWindowNamesTheModuleAndTheShownTargets)
{
    // The module reports five targets per scan, which shows up as "scheiben:5".
    TScheibenTypModul modul("Luftgewehr", stLG, {});
    modul.SetScheibenProScan(5);
    streifen->SetModul(&modul);
    TObserverForm form(streifen.get());
    // The form's observer is attached before Notify, so the module lines appear.
    streifen->Beobachter().Attach(form.Beobachter());
    streifen->Beobachter().Notify();
    EXPECT_EQ(form.Zeilen(), QStringList({ "current module:TScheibenTypModul", "scheiben:5" }));

    seite.SetObserverFenster(&form);
    TScheibe& zweite = *streifen->Items(1);
    // Once the observer window is set, showing a target appends a line with its type.
    seite.ZeigeScheibe(&zweite);
    EXPECT_EQ(form.Zeilen().last(), "currentscheibe:Luftpistole");
    zweite.Notify();
    // The first three lines are skipped; the target's own Notify adds its shot count and remark
    // lines.
    EXPECT_EQ(form.Zeilen().mid(3),
        QStringList({ "current module:TScheibenTypModul", "scheiben:5", "1  Schusszahl:9 Treffer:9",
            "1  Bemerkung: typ:Luftpistole" }));
    // The module is detached before it goes out of scope, while the fixture's sheet still exists.
    streifen->SetModul(nullptr);
}

} // namespace
} // namespace riq
