// A pass shot card by card and hits corrected on the evaluation page, as an operator does it:
// generated air-pistol cards through the real files.so, the pass mode, the context menu
// "Schuss", the shot mode and its clicks, and a moved hit of an archived card read back from
// Scheiben.dbf.

#include "FensterTestHilfe.h"

#include "IniFile.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TDataModule1.h"
#include "TDatenquelleSeite.h"
#include "TDurchgang.h"
#include "TMainForm.h"
#include "TNeueScheibe.h"
#include "TScheibe.h"
#include "TScheibenBild.h"
#include "TScheibenSetupFrame.h"
#include "TSchuss.h"
#include "TSerienPanel.h"
#include "TSerienSeite.h"
#include "TSerieneinstellungForm.h"
#include "TTrefferKorrektur.h"
#include "TZielStreifen.h"

#include <QAction>
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

namespace {

// Each test builds its own program folder and a shown main window in SetUp. dienste points at the
// test services the window was given, so tests can queue answers and inputs and read back every
// message. Tests that check what survives a restart drop the window and call SetUp again; ordner
// is a member, so the new window reads the same folder.
class SerieKorrektur : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto eigene = std::make_unique<TestDienste>();
        // The raw pointer is taken before the move, because eigene is empty once it has been
        // handed to the window.
        dienste = eigene.get();
        form = std::make_unique<TMainForm>(std::vector<std::string> { "RIQ" }, std::move(eigene));
        form->show();
    }

    // The sheet expects `schuss` hits per card; with durchgang the program is in pass mode.
    void einstellen(int schuss, bool durchgang)
    {
        // The settings button toggles editing. The first click opens the settings, and the second
        // one closes them again with the shot count and the mode set in between.
        TDatenquelleSeite& quelle = form->DatenquelleSeite();
        quelle.ScheibenEinstellungButtonClick();
        quelle.ScheibenSetupFrame->SSCEdit->setValue(schuss);
        if (durchgang)
            QTest::mouseClick(quelle.DurchgangButton, Qt::LeftButton);
        quelle.ScheibenEinstellungButtonClick();
    }

    // "Scheibe" on a generated card with n hits. None lies straight above the centre: there
    // the air-pistol module takes a hole at 20 mm twice while the card has fewer hits than
    // expected.
    void auswerten(int treffer, uint64_t seed = 5)
    {
        // The hit count and the seed are both in the name, so each distinct card is generated once
        // per folder and then reused by later calls.
        const auto karte = ordner.pfad() / ("karte" + std::to_string(treffer) + "_" + std::to_string(seed) + ".bmp");
        if (!std::filesystem::exists(karte)) {
            std::vector<testgen::HolePosition> loecher;
            for (int i = 0; i < treffer; ++i)
                loecher.push_back(testgen::polarHole(5 + 3.0 * i, 72.0 * i + 20));
            testgen::GeneratorOptions optionen;
            optionen.seed = seed;
            const auto bild = testgen::generateTarget(testgen::airPistolFace(), loecher, optionen);
            // An ASSERT in a void helper returns from the helper only, so the evaluation click
            // below is skipped if the card could not be saved.
            ASSERT_TRUE(savePictureFile(bild.picture, karte).error.empty());
        }
        // The preset file is the image the "Scheibe" click evaluates here.
        form->SetVorgabedatei(QString::fromStdString(karte.string()));
        QTest::mouseClick(form->AuswertungsTab().ScheibeButton, Qt::LeftButton);
    }

    TAuswertungsSeite& seite() { return *form->AuswertungsTab().Seite; }
    TScheibenBild& bild() { return *seite().ScheibenBild(); }
    TTrefferKorrektur& korrektur() { return form->Trefferkorrektur(); }

    // The pixel of the drawn target nearest to its centre.
    QPoint zentrum()
    {
        // The pixel-to-target mapping comes from the window's current card, so this must run after
        // a card has been evaluated.
        TScheibe& scheibe = *form->AktuelleScheibe();
        const QPoint mitte(bild().width() / 2, bild().height() / 2);
        QPoint bester = mitte;
        double kleinster = 1e18;
        // This scans a 61×61 pixel square around the picture's middle and keeps the pixel whose
        // target vector is shortest; on ties the first one found stays. The centre is assumed to
        // lie within 30 pixels of the middle.
        for (int dy = -30; dy <= 30; ++dy)
            for (int dx = -30; dx <= 30; ++dx) {
                const TVektor v = scheibe.BildpunktZuVektor(TPoint { mitte.x() + dx, mitte.y() + dy });
                const double abstand = std::hypot(v.X, v.Y);
                if (abstand < kleinster) {
                    kleinster = abstand;
                    bester = QPoint(mitte.x() + dx, mitte.y() + dy);
                }
            }
        return bester;
    }

    Programmordner ordner;
    TestDienste* dienste = nullptr;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(SerieKorrektur, APassOfFortyShotsAtFivePerCardTakesEightCardsAndThenAsksBeforeANinth)
{
    einstellen(5, true);
    // einstellen left editing closed, so this click reopens it to choose 40 shots. The method call
    // after it closes editing again.
    QTest::mouseClick(form->DatenquelleSeite().ScheibenEinstellungButton, Qt::LeftButton);
    QTest::mouseClick(form->DatenquelleSeite().Schuss40Button, Qt::LeftButton);
    form->DatenquelleSeite().ScheibenEinstellungButtonClick();
    // 40 shots give pass type 1; 30 shots give type 0 in the last test.
    EXPECT_EQ(form->Durchgangstyp(), 1);
    TDurchgang& durchgang = form->AktuellerDurchgang();
    // 40 shots at 5 per card make 8 cards, spread over 4 series, so each series holds 2 cards.
    ASSERT_EQ(durchgang.AnzahlSerien(), 4);
    EXPECT_TRUE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->SerieTabSheet)));

    for (int karte = 1; karte <= 8; ++karte) {
        // The card number doubles as the seed, so each of the eight cards is a different file.
        auswerten(5, karte);
        // The streamed text is only evaluated when the assertion fails, so front() is never
        // reached on an empty list.
        ASSERT_TRUE(dienste->texte.empty()) << dienste->texte.front().toStdString();
        EXPECT_EQ(durchgang.ScheibenIst(), karte);
        EXPECT_EQ(durchgang.Vollendet(), karte == 8);
    }
    // 8 cards over 4 series gives 2 per series, and the last series (index 3) holds 2 of them.
    EXPECT_EQ(durchgang.ScheibenProSerie(), 2);
    EXPECT_EQ(durchgang.Serien(3)->Count(), 2);
    EXPECT_FALSE(seite().findChild<QPushButton*>("SerieAddBitBtn")->isEnabled())
        << "the shown card is in the pass already";

    // A ninth card: the operator keeps the complete pass.
    auswerten(5, 9);
    // The ninth card raises exactly one question. With no "yes" queued the pass stays complete at
    // 8 cards.
    EXPECT_EQ(dienste->von("Frage"), std::vector<QString> { "Durchgang bereits vollendet !\nNeu starten ?" });
    EXPECT_EQ(durchgang.ScheibenIst(), 8);

    // The pass length and the pass type survive a restart.
    form->close();
    form.reset();
    // The pass length and type come back from the folder's settings, not from the dropped window.
    SetUp();
    EXPECT_EQ(form->Programmodus(), TMainForm::Durchgang);
    EXPECT_EQ(form->AktuellerDurchgang().SchussProDurchgang(), 40);
}

TEST_F(SerieKorrektur, TooFewHitsSetByClickingUntilTheCardIsCompleteAndTheSeriesCopyFollows)
{
    // A card expects 10 hits but only 8 are found, so the window asks first whether to set hits.
    // After the first click it announces the one still missing. Both answers are queued as yes.
    einstellen(10, true);
    dienste->antworten = { true, true }; // "Treffer setzen ?", then "Noch 1 Treffer setzen !"
    auswerten(8);
    TScheibe& karte = *form->Streifen().Items(0);
    ASSERT_EQ(karte.Schuesse().Count(), 8);
    ASSERT_TRUE(korrektur().SchussmodusAktiv());
    EXPECT_TRUE(korrektur().SchussModus().BisVollstaendig);
    // While the shot mode is active, the system pointer is blank and the shot cursor drawn by the
    // picture takes its place.
    EXPECT_EQ(bild().cursor().shape(), Qt::BlankCursor);
    // The evaluated card has a copy in the pass; every hit set on the card must reach that copy
    // too.
    TScheibe* kopie = form->AktuellerDurchgang().FindeGleiche(karte);
    ASSERT_NE(kopie, nullptr);

    // The shot cursor follows the pointer over the picture, the picture itself stays as drawn.
    const QImage vorher = bild().Bild();
    const QPoint mitte = zentrum();
    korrektur().SchussModus().MausBewegt(mitte);
    EXPECT_TRUE(bild().SchussCursorSichtbar());
    // The cursor diameter is SchussRad × 4 × the display scale, rounded. For example, a radius of
    // 2.25 at scale 2 gives lround(18.0) = 18 pixels.
    EXPECT_EQ(bild().SchussCursorDurchmesser(), std::lround(karte.SchussRad() * 4 * seite().Anzeigemassstab()));
    // The cursor is drawn over the picture, not into it, so the stored image is unchanged.
    EXPECT_EQ(bild().Bild(), vorher);
    EXPECT_TRUE(seite().RingText().startsWith("Ring: 10"));
    test::screenshot(*form, "schussmodus");

    QTest::mouseClick(&bild(), Qt::LeftButton, {}, mitte);
    ASSERT_EQ(karte.Schuesse().Count(), 9);
    const TSchuss& gesetzt = karte.Schuesse().Items(8);
    // A hit set by hand at the centre scores 10.99 and is marked "m", as set manually and as
    // corrected.
    EXPECT_DOUBLE_EQ(gesetzt.Ring(), 10.99);
    EXPECT_EQ(gesetzt.Kommentar(), "m");
    EXPECT_TRUE(gesetzt.ManuellGesetzt() && gesetzt.Korrigiert());
    EXPECT_EQ(dienste->von("Frage").back(), "Noch 1 Treffer setzen !");
    EXPECT_TRUE(korrektur().SchussmodusAktiv());
    EXPECT_EQ(kopie->Schuesse().Count(), 9) << "the copy in the series takes the set hit";

    // The second click, 15 pixels right of the centre, fills the card to 10. This ends the shot
    // mode with a single notice.
    QTest::mouseClick(&bild(), Qt::LeftButton, {}, mitte + QPoint(15, 0));
    EXPECT_EQ(karte.Schuesse().Count(), 10);
    EXPECT_EQ(dienste->von("Hinweis"), std::vector<QString> { "Korrektur beendet " });
    EXPECT_FALSE(korrektur().SchussmodusAktiv());
    EXPECT_FALSE(bild().SchussCursorSichtbar());
    EXPECT_EQ(bild().cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(kopie->Schuesse().Count(), 10);
    // With only this card in the pass, the pass total equals the card's sum.
    EXPECT_DOUBLE_EQ(form->AktuellerDurchgang().Gesamtsumme(1), karte.Summe(1));
    EXPECT_TRUE(form->AuswertungsTab().InsArchivBitBtn->isEnabled());
}

TEST_F(SerieKorrektur, TheMenuWorksOnTheSeriesCopyAndDeletingOrSettingByValueChangesTheTotals)
{
    einstellen(10, true);
    auswerten(10);
    TScheibe& karte = *form->Streifen().Items(0);
    TDurchgang& durchgang = form->AktuellerDurchgang();
    TScheibe* kopie = durchgang.FindeGleiche(karte);
    ASSERT_NE(kopie, nullptr);
    const double summe = durchgang.Gesamtsumme(0);

    // The menu, opened over a hit of the sheet card, shows the copy with that hit chosen.
    seite().SchussWaehlen(&karte.Schuesse().Items(3));
    korrektur().MenueVorbereiten();
    EXPECT_TRUE(korrektur().SchussMenue->isEnabled());
    ASSERT_EQ(form->AktuelleScheibe(), kopie);
    ASSERT_EQ(seite().AusgewaehlterSchuss(), &kopie->Schuesse().Items(3));
    EXPECT_TRUE(korrektur().LoeschenAct->isEnabled());
    const double ring = kopie->Schuesse().Items(3).Ring();

    // The answers are consumed in order; a single "no" leaves the hit in place.
    dienste->antworten = { false };
    korrektur().LoeschenAct->trigger();
    EXPECT_EQ(kopie->Schuesse().Count(), 10) << "No keeps the hit";

    dienste->antworten = { true };
    // The ring text is read before deleting, because afterwards index 3 holds a different hit.
    const QString wert = QString::fromStdString(kopie->Schuesse().Items(3).RingText(0));
    korrektur().LoeschenAct->trigger();
    EXPECT_EQ(dienste->von("Frage").back(), "Diesen Schuss (" + wert + ") löschen ?");
    EXPECT_EQ(kopie->Schuesse().Count(), 9);
    // The total drops by the ring cut to tenths. For example, a ring of 10.37 gives trunc(103.7) /
    // 10 = 10.3.
    EXPECT_NEAR(durchgang.Gesamtsumme(0), summe - std::trunc(ring * 10) / 10, 1e-9);
    // The series' combined card follows the copy, and the deleted hit's selection is cleared.
    EXPECT_EQ(durchgang.Serien(0)->Gesamt().Schuesse().Count(), 9);
    EXPECT_EQ(seite().AusgewaehlterSchuss(), nullptr);

    // By value: exactly what was typed, a comma as good as a point; text that is no number
    // changes nothing and says why.
    dienste->eingaben = { "9,5", "120" };
    korrektur().ManuellSetzenAct->trigger();
    ASSERT_EQ(kopie->Schuesse().Count(), 10);
    const TSchuss& neu = kopie->Schuesse().Items(9);
    EXPECT_DOUBLE_EQ(neu.Ring(), 9.5);
    EXPECT_DOUBLE_EQ(neu.Winkel(), 120);
    EXPECT_EQ(neu.Kommentar(), "m");
    EXPECT_NEAR(durchgang.Gesamtsumme(0), summe - std::trunc(ring * 10) / 10 + 9.5, 1e-9);

    dienste->eingaben = { "neun" };
    korrektur().ManuellSetzenAct->trigger();
    EXPECT_EQ(kopie->Schuesse().Count(), 10);
    EXPECT_TRUE(dienste->von("Fehler").back().startsWith("„neun“ ist keine gültige Zahl."));

    // A borderline hit: "verschieben" asks for its value, "Bestätigen" rounds half to even.
    TSchuss& grenzfall = kopie->Schuesse().Items(0);
    // A ring of 9.85 is set on the first hit and marked borderline. Confirming it rounds half to
    // even, so 9.85 becomes 9.8, because 8 is even.
    grenzfall.SetGrenzwertig(true);
    grenzfall.SetRing(9.85);
    seite().SchussWaehlen(&grenzfall);
    korrektur().MenueVorbereiten();
    EXPECT_TRUE(korrektur().BestaetigenAct->isEnabled());
    dienste->antworten = { true };
    korrektur().BestaetigenAct->trigger();
    EXPECT_EQ(dienste->von("Frage").back(), "Diesen Schuss bestätigen\nWertung als:9.8");
    EXPECT_DOUBLE_EQ(grenzfall.Ring(), 9.8);
    EXPECT_FALSE(grenzfall.Grenzwertig());

    grenzfall.SetGrenzwertig(true);
    seite().SchussWaehlen(&grenzfall);
    // An input that is no number leaves both the ring and the borderline mark as they were.
    dienste->eingaben = { "x" };
    korrektur().VerschiebenAct->trigger();
    EXPECT_DOUBLE_EQ(grenzfall.Ring(), 9.8) << "no number, no change";
    EXPECT_TRUE(grenzfall.Grenzwertig());
    dienste->eingaben = { "10.4" };
    korrektur().VerschiebenAct->trigger();
    EXPECT_DOUBLE_EQ(grenzfall.Ring(), 10.4);
    EXPECT_FALSE(grenzfall.Grenzwertig());
    EXPECT_FALSE(korrektur().SchussmodusAktiv()) << "a borderline hit gets a value, not a new place";
    EXPECT_DOUBLE_EQ(durchgang.Serien(0)->Gesamt().Summe(0), kopie->Summe(0));

    // On a combined card there is no "Schuss".
    form->Zielwahl(0);
    korrektur().MenueVorbereiten();
    EXPECT_FALSE(korrektur().SchussMenue->isEnabled());
}

TEST_F(SerieKorrektur, AMovedHitIsStoredAtOnceOnlyForAnArchivedCard)
{
    // The window holds the tables: read the record through them, from the file.
    auto gespeicherteKommentare = [this] {
        // Only one card is archived in this folder, so the table's first record is that card. It
        // is read fresh from the table on every call.
        TDbfTable& tabelle = form->Daten().ArchivCBTable;
        tabelle.GoTop();
        TScheibe gelesen;
        gelesen.ReadFields(tabelle);
        std::vector<std::string> kommentare;
        for (int i = 0; i < gelesen.Schuesse().Count(); ++i)
            kommentare.push_back(gelesen.Schuesse().Items(i).Kommentar());
        return kommentare;
    };
    // The helper selects hit i, starts moving it from the menu, and clicks the centre. The hit
    // must come back marked "v", at 10.99, corrected and no longer waiting to be moved.
    auto verschieben = [this](TScheibe& karte, int i) {
        seite().SchussWaehlen(&karte.Schuesse().Items(i));
        korrektur().MenueVorbereiten();
        korrektur().VerschiebenAct->trigger();
        EXPECT_TRUE(karte.Schuesse().Items(i).ZumVerschieben());
        EXPECT_TRUE(korrektur().SchussmodusAktiv());
        QTest::mouseClick(&bild(), Qt::LeftButton, {}, zentrum());
        EXPECT_FALSE(korrektur().SchussmodusAktiv());
        const TSchuss& verschoben = karte.Schuesse().Items(i);
        EXPECT_EQ(verschoben.Kommentar(), "v");
        EXPECT_DOUBLE_EQ(verschoben.Ring(), 10.99);
        EXPECT_TRUE(verschoben.Korrigiert());
        EXPECT_FALSE(verschoben.ZumVerschieben());
    };

    auswerten(10);
    TScheibe& karte = *form->AktuelleScheibe();
    verschieben(karte, 0);
    // An OID of 0 means the card has no archive record yet, so the move changed memory only.
    EXPECT_EQ(karte.OID(), 0) << "a fresh card changes in memory only";

    form->InsArchivBitBtnClick();
    ASSERT_GT(karte.OID(), 0);
    ASSERT_EQ(gespeicherteKommentare().size(), 10u);
    // Before the second move, the stored hit 1 is not marked "v" yet. This proves that the next
    // move writes through by itself.
    EXPECT_NE(gespeicherteKommentare()[1], "v");
    verschieben(karte, 1);
    EXPECT_EQ(gespeicherteKommentare()[1], "v") << "stored without archiving again";

    // Escape while moving leaves the hit where it was.
    seite().SchussWaehlen(&karte.Schuesse().Items(2));
    // The menu is triggered without being prepared again; the selection set just before is enough
    // to start moving.
    korrektur().VerschiebenAct->trigger();
    ASSERT_TRUE(korrektur().SchussmodusAktiv());
    form->EscapeTaste();
    EXPECT_FALSE(korrektur().SchussmodusAktiv());
    EXPECT_FALSE(karte.Schuesse().Items(2).ZumVerschieben());
    EXPECT_NE(karte.Schuesse().Items(2).Kommentar(), "v");
}

// Every hit the window evaluates carries its re-measurement beside its own values; "nachmessen"
// takes it for one hit as a correction (stored at once on an archived card), and with "Treffer
// nachmessen" set the evaluation takes it for every hit, also after a restart.
TEST_F(SerieKorrektur, ReMeasuredValuesTakenForOneHitOrForEveryEvaluation)
{
    auswerten(10);
    TScheibe& karte = *form->AktuelleScheibe();
    ASSERT_EQ(karte.Schuesse().Count(), 10);
    form->InsArchivBitBtnClick();
    ASSERT_GT(karte.OID(), 0);
    // -1 means no hit whose re-measured ring differs from its own has been found yet. The loop
    // remembers the first such hit and checks that its menu item is enabled.
    int genommen = -1;
    for (int i = 0; i < karte.Schuesse().Count(); ++i) {
        const TSchuss& s = karte.Schuesse().Items(i);
        ASSERT_TRUE(s.Nachmessung().has_value()) << i;
        EXPECT_GT(s.Nachmessung()->Guete, NachmessGueteSchwelle) << i;
        EXPECT_FALSE(s.Korrigiert()) << i;
        seite().SchussWaehlen(&karte.Schuesse().Items(i));
        korrektur().MenueVorbereiten();
        if (genommen < 0 && s.Nachmessung()->Ring != s.Ring()) {
            ASSERT_TRUE(korrektur().NachmessenAct->isEnabled());
            genommen = i;
        }
    }
    ASSERT_GE(genommen, 0) << "no hit moved by its re-measurement";

    TSchuss& schuss = karte.Schuesse().Items(genommen);
    // The re-measurement is copied, so the expected values stay fixed whatever taking it does to
    // the hit.
    const TNachmessung n = *schuss.Nachmessung();
    seite().SchussWaehlen(&schuss);
    korrektur().MenueVorbereiten();
    korrektur().NachmessenAct->trigger();
    EXPECT_DOUBLE_EQ(schuss.Ring(), n.Ring);
    EXPECT_DOUBLE_EQ(schuss.Winkel(), n.Winkel);
    EXPECT_TRUE(schuss.Korrigiert());
    korrektur().MenueVorbereiten();
    EXPECT_FALSE(korrektur().NachmessenAct->isEnabled()) << "nothing left to take";
    TDbfTable& tabelle = form->Daten().ArchivCBTable;
    tabelle.GoTop();
    TScheibe gelesen;
    gelesen.ReadFields(tabelle);
    // The tolerance of 0.005 accepts a stored ring kept to two decimals.
    EXPECT_NEAR(gelesen.Schuesse().Items(genommen).Ring(), n.Ring, 0.005) << "stored without archiving again";

    TDatenquelleSeite& quelle = form->DatenquelleSeite();
    quelle.ScheibenEinstellungButtonClick();
    quelle.ScheibenSetupFrame->NachmessenCheckBox->setChecked(true);
    quelle.ScheibenEinstellungButtonClick();
    // The setting is in Einstellungen.ini as soon as editing closes, before any shutdown.
    EXPECT_TRUE(TIniFile(ordner.pfad() / "Einstellungen.ini").ReadBool("ImageInterpreter", "TrefferNachmessen", false));
    auswerten(10);
    TScheibe& neu = *form->AktuelleScheibe();
    ASSERT_EQ(neu.Schuesse().Count(), 10);
    for (int i = 0; i < neu.Schuesse().Count(); ++i) {
        const TSchuss& s = neu.Schuesse().Items(i);
        ASSERT_TRUE(s.Nachmessung().has_value()) << i;
        // With the setting on, each hit's ring is its re-measured ring, and no hit is marked as a
        // correction.
        EXPECT_DOUBLE_EQ(s.Ring(), s.Nachmessung()->Ring) << i;
        EXPECT_FALSE(s.Korrigiert()) << "the evaluation's own value, no hand correction";
    }

    // The window is dropped here without close(); the check after SetUp relies on the setting
    // stored when editing closed.
    form.reset();
    SetUp();
    EXPECT_TRUE(form->DatenquelleSeite().ScheibenSetupFrame->NachmessenCheckBox->isChecked());
}

TEST_F(SerieKorrektur, ThePassShowsOnTheSeriesPageAndPanelAndItsSettingsComeFromTheMenu)
{
    EXPECT_TRUE(form->SerienPanel().isHidden()) << "free mode shows no series";
    einstellen(5, true);
    EXPECT_FALSE(form->SerienPanel().isHidden());
    for (int karte = 1; karte <= 3; ++karte)
        auswerten(5, karte);
    TDurchgang& durchgang = form->AktuellerDurchgang();
    ASSERT_EQ(durchgang.ScheibenIst(), 3);

    TSerienSeite& seite = form->SerienSeite();
    // A series with cards shows extra text in parentheses in its tab, while an empty one shows
    // only its name. With three cards, the third series is still empty.
    EXPECT_TRUE(seite.SerienTabs->tabText(0).startsWith("Serie 1 (")) << seite.SerienTabs->tabText(0).toStdString();
    EXPECT_TRUE(seite.SerienTabs->tabText(1).startsWith("Serie 2 ("));
    EXPECT_EQ(seite.SerienTabs->tabText(2), "Serie 3");
    EXPECT_EQ(seite.DurchgangsFortschritt->value(), 3);
    form->PageControl1->setCurrentWidget(&seite);
    test::screenshot(*form, "serienerfassung");

    // A card of series 2 from the panel; the pass's combined card from "Gesamt-Summe:".
    TSerienPanel& panel = form->SerienPanel();
    panel.ZelleDoppelklick(1, 2);
    // The third card is the first card of series 2, so two cards fill a series in this pass.
    EXPECT_EQ(form->AktuelleScheibe(), durchgang.Ziel(1, 0));
    panel.GesamtSummeKlick();
    EXPECT_EQ(form->AktuelleScheibe(), &durchgang.Gesamt());
    // The pass's combined card collects every hit: 3 cards × 5 hits = 15.
    EXPECT_EQ(durchgang.Gesamt().Schuesse().Count(), 15);
    form->PageControl1->setCurrentWidget(&form->AuswertungsTab());
    test::screenshot(*form, "serienauswertung");

    // "Serieneinstellung": 30 shots; the series cards on show give way before they are freed.
    panel.ZelleDoppelklick(1, 1);
    // The callback fills in the modal dialog in place of the operator. It picks 30 shots, presses
    // OK, and reports whether the dialog was accepted.
    dienste->dialogAntwort = [](QDialog& dialog) {
        auto& einstellung = static_cast<TSerieneinstellungForm&>(dialog);
        einstellung.Schuss30RadioButton->setChecked(true);
        einstellung.OKClick();
        return einstellung.result() == QDialog::Accepted;
    };
    form->Einstellungen1->trigger();
    EXPECT_EQ(dienste->dialoge.back(), "Serieneinstellung");
    // 30 shots give type 0 and 3 series. The pass restarts with no cards, the current card becomes
    // the new-card object, and the series page shows three tabs.
    EXPECT_EQ(form->Durchgangstyp(), 0);
    EXPECT_EQ(durchgang.AnzahlSerien(), 3);
    EXPECT_EQ(durchgang.ScheibenIst(), 0);
    EXPECT_EQ(form->AktuelleScheibe(), static_cast<TScheibe*>(&form->NeueScheibe()));
    EXPECT_EQ(seite.SerienTabs->count(), 3);
}
