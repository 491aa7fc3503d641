// The tab "Aus&wertung" around the evaluation page: the caption above the target, the shots
// label and whether "&archivieren" is offered, for each kind of target the workflow shows.

#include "IAuswertungsAnzeige.h"
#include "ProgramFolder.h"
#include "TAuswertungsAblauf.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TDurchschnittsScheibe.h"
#include "TNeueScheibe.h"
#include "TOhneFenster.h"
#include "TZielStreifen.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>

namespace riq {
namespace {

// A sheet of one card and the workflow on it, in a program folder of its own (no settings:
// ten air-pistol shots a card).
class AuswertungsTabTest : public ::testing::Test {
protected:
    // First of the members, so that the sheet reads its settings from here.
    struct Ordner {
        Ordner() { setExecutablePathForTesting(pfad.path() / "RIQ"); }
        ~Ordner() { setExecutablePathForTesting({}); }
        test::TempDir pfad;
    } ordner;
    TOhneFenster dienste;
    IAuswertungsAnzeige anzeige;
    std::unique_ptr<TZielStreifen> streifen = std::make_unique<TZielStreifen>(dienste);
    std::unique_ptr<TAuswertungsAblauf> ablauf = std::make_unique<TAuswertungsAblauf>(*streifen, dienste, anzeige);
    TAuswertungsTab tab { false };
};

std::unique_ptr<TDurchschnittsScheibe> Gesamt(std::uint8_t art, const char* bemerkung = "")
{
    auto scheibe = std::make_unique<TDurchschnittsScheibe>(1);
    scheibe->SetArt(art);
    scheibe->SetBemerkung(bemerkung);
    return scheibe;
}

TEST_F(AuswertungsTabTest, CaptionAndArchiveButtonFollowTheShownTarget)
{
    TScheibe& karte = streifen->ScheibeAnfuegen(std::make_unique<TScheibe>(1));
    karte.SetBemerkung("Zielstreifen");
    karte.SetSchussProScheibe(5);
    TScheibe training(1);
    training.SetBemerkung("Training");
    training.SetSchussProScheibe(10);
    TScheibe archiviert(1);
    archiviert.setOID(7);
    archiviert.SetAusArchiv(true);
    archiviert.SetSchussProScheibe(10);
    archiviert.SetDatum(std::chrono::system_clock::time_point(
        std::chrono::seconds(QDateTime(QDate(2024, 3, 9), QTime(12, 0)).toSecsSinceEpoch())));
    const auto serie = Gesamt(TDurchschnittsScheibe::Serie);
    const auto serie3 = Gesamt(TDurchschnittsScheibe::Serie, "3");
    const auto einzel = Gesamt(TDurchschnittsScheibe::EinzelScheibe);
    const auto durchgang = Gesamt(TDurchschnittsScheibe::Durchgang);
    const auto ohneArt = Gesamt(0);

    struct Fall {
        const char* was;
        TScheibe& scheibe;
        bool bearbeiten;
        QString ueberschrift;
        bool ueberschriftSichtbar;
        QString schuss;
        bool archivieren;
    };
    const Fall faelle[] = {
        { "new target", ablauf->NeueScheibe(), false, "", false, "10 Schuss", false },
        { "remark", training, false, "Training", true, "10 Schuss", true },
        { "remark while editing", training, true, "Training", true, "10 Schuss", false },
        { "archived", archiviert, false, "Archivscheibe vom 09.03.2024", true, "10 Schuss", false },
        { "sheet card", karte, false, "Erfassungsscheibe Nummer: 1", true, "5 Schuss", true },
        // Combined cards show the sheet's shots; only the sheet's own one may be archived.
        { "series", *serie, false, "Durchschnittsscheibe (Serie)", true, "10 Schuss", false },
        { "series 3", *serie3, false, "Durchschnittsscheibe (Serie 3)", true, "10 Schuss", false },
        { "single", *einzel, false, "Durchschnittsscheibe (Scheibe)", true, "10 Schuss", false },
        { "pass", *durchgang, false, "Durchschnittsscheibe (Durchgang)", true, "10 Schuss", false },
        { "no kind", *ohneArt, false, "Durchschnittsscheibe", true, "10 Schuss", false },
    };
    const auto* panel = tab.findChild<QFrame*>("UeberschriftPanel");
    const auto* neuPanel = tab.findChild<QFrame*>("NeueScheibePanel");
    const auto* schuss = tab.findChild<QLabel*>("SchussLabel");
    ASSERT_TRUE(panel && neuPanel && schuss);
    for (const Fall& fall : faelle) {
        tab.ScheibeGeaendert(fall.scheibe, *ablauf, fall.bearbeiten);
        EXPECT_EQ(tab.Seite->Ueberschrift(), fall.ueberschrift) << fall.was;
        EXPECT_EQ(!panel->isHidden(), fall.ueberschriftSichtbar) << fall.was;
        EXPECT_EQ(!neuPanel->isHidden(), &fall.scheibe == &ablauf->NeueScheibe()) << fall.was;
        EXPECT_EQ(schuss->text(), fall.schuss) << fall.was;
        EXPECT_EQ(tab.InsArchivBitBtn->isEnabled(), fall.archivieren) << fall.was;
    }

    // The sheet's combined card, as target button 0 shows it: archivable until its first card is.
    ablauf->Zielwahl(0);
    TScheibe& gesamt = *ablauf->AktuelleScheibe();
    tab.ScheibeGeaendert(gesamt, *ablauf, false);
    EXPECT_EQ(tab.Seite->Ueberschrift(), "Durchschnittsscheibe (Erfassung)");
    EXPECT_TRUE(tab.InsArchivBitBtn->isEnabled());
    tab.ScheibeGeaendert(gesamt, *ablauf, true);
    EXPECT_FALSE(tab.InsArchivBitBtn->isEnabled());
    karte.setOID(3);
    tab.ScheibeGeaendert(gesamt, *ablauf, false);
    EXPECT_FALSE(tab.InsArchivBitBtn->isEnabled());
}

TEST_F(AuswertungsTabTest, EditingLocksNewTargetArchiveAndTheWayBack)
{
    auto* intro = tab.findChild<QPushButton*>("AuswertungIntroButton");
    ASSERT_NE(intro, nullptr);
    tab.InsArchivBitBtn->setEnabled(true);
    tab.BearbeitenZustandSetzen(true);
    EXPECT_FALSE(tab.ScheibeButton->isEnabled());
    EXPECT_FALSE(tab.InsArchivBitBtn->isEnabled());
    EXPECT_FALSE(intro->isEnabled());
    // Ending the edit gives back what it took, but archiving only comes with a result.
    tab.BearbeitenZustandSetzen(false);
    EXPECT_TRUE(tab.ScheibeButton->isEnabled());
    EXPECT_FALSE(tab.InsArchivBitBtn->isEnabled());
    EXPECT_TRUE(intro->isEnabled());
}

} // namespace
} // namespace riq
