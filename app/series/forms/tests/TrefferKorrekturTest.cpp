// Hit corrections on the evaluation page as an operator makes them with the mouse: the context
// menu acts on the hit under the pointer and names it, the hint of a hit gives way to the menu,
// "Bestätigen" settles a hit the re-measurement marked "bitte prüfen", a correction of an
// archived card can be archived, and a corrected card of a running league match is booked anew.
// Generated air-pistol cards of five hits through the real files.so.

#include "FensterTestHilfe.h"

#include "NumericLocale.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TDataModule1.h"
#include "TDbfTable.h"
#include "THinweisFenster.h"
#include "TLigawettkampf.h"
#include "TMainForm.h"
#include "TScheibe.h"
#include "TScheibenBild.h"
#include "TSchuetzeForm.h"
#include "TSchuss.h"
#include "TTrefferKorrektur.h"
#include "TWettkampfGitter.h"
#include "TWettkampfSeite.h"
#include "TZielStreifen.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

namespace {

namespace fs = std::filesystem;

class TrefferKorrektur : public ::testing::Test {
protected:
    // The window for LP cards of five hits in tenths, in free shooting or competition mode.
    void starten(int modus)
    {
        riq::test::writeFile(ordner.pfad() / "RIQsetup.done", "RIQ setup done:\n");
        riq::test::writeFile(ordner.pfad() / "Einstellungen.ini",
            "[ImageInterpreter]\nScheibenTyp=Luftpistole\nSchussproScheibe=5\nRingauswertung=zentel Ringe\n"
            "[Serie]\nModus="
                + std::to_string(modus) + "\ndurchgangstyp=0\n");
        auto eigene = std::make_unique<TestDienste>();
        dienste = eigene.get();
        form = std::make_unique<TMainForm>(std::vector<std::string> { "RIQ" }, std::move(eigene));
        form->show();
    }

    // A card with five hits from 5 mm outwards, none straight above the centre.
    fs::path karte(uint64_t seed = 5)
    {
        const fs::path datei = ordner.pfad() / ("karte" + std::to_string(seed) + ".bmp");
        std::vector<testgen::HolePosition> loecher;
        for (int i = 0; i < 5; ++i)
            loecher.push_back(testgen::polarHole(5 + 3.0 * i, 72.0 * i + 20));
        testgen::GeneratorOptions optionen;
        optionen.seed = seed;
        const auto bild = testgen::generateTarget(testgen::airPistolFace(), loecher, optionen);
        EXPECT_TRUE(savePictureFile(bild.picture, datei).error.empty());
        return datei;
    }

    void auswerten()
    {
        form->SetVorgabedatei(QString::fromStdString(karte().string()));
        QTest::mouseClick(form->AuswertungsTab().ScheibeButton, Qt::LeftButton);
    }

    TAuswertungsSeite& seite() { return *form->AuswertungsTab().Seite; }
    TScheibenBild& bild() { return *seite().ScheibenBild(); }
    riq::TTrefferKorrektur& korrektur() { return form->Trefferkorrektur(); }
    QPushButton& archivKnopf() { return *form->AuswertungsTab().InsArchivBitBtn; }

    // The pixel of the drawn target nearest to a position on it (1/256 inch from the centre).
    QPoint pixel(const TVektor& ziel)
    {
        TScheibe& scheibe = *form->AktuelleScheibe();
        auto abstand = [&](QPoint p) {
            const TVektor v = scheibe.BildpunktZuVektor(TPoint { p.x(), p.y() });
            return std::hypot(v.X - ziel.X, v.Y - ziel.Y);
        };
        QPoint bester(0, 0);
        for (int y = 0; y < bild().height(); y += 4)
            for (int x = 0; x < bild().width(); x += 4)
                if (abstand(QPoint(x, y)) < abstand(bester))
                    bester = QPoint(x, y);
        const QPoint grob = bester;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (abstand(grob + QPoint(dx, dy)) < abstand(bester))
                    bester = grob + QPoint(dx, dy);
        return bester;
    }
    // Where a hit of this ring value and angle would lie.
    QPoint pixel(double winkel, double ring) { return pixel(form->AktuelleScheibe()->VektorAusSchuss(winkel, ring)); }

    // A right click, as the operator opens the context menu over the target.
    void rechtsklick(QPoint p)
    {
        QTest::mouseClick(&bild(), Qt::RightButton, {}, p);
        ASSERT_TRUE(korrektur().Menue()->isVisible());
    }
    void menueSchliessen() { korrektur().Menue()->hide(); }

    // The card stored under this key, as the archive holds it.
    std::unique_ptr<TScheibe> archiviert(std::int32_t oid)
    {
        auto gelesen = std::make_unique<TScheibe>(1);
        gelesen->setOID(oid);
        EXPECT_TRUE(gelesen->Load(form->Daten().ArchivCBTable, true));
        return gelesen;
    }

    Programmordner ordner;
    TestDienste* dienste = nullptr;
    std::unique_ptr<TMainForm> form;
};

} // namespace

// After a hit was set by a click the pointer rests on the new hit while the hit chosen by
// hovering before is still selected: the menu must take the hit under the pointer.
TEST_F(TrefferKorrektur, TheMenuActsOnTheHitUnderThePointerAndNamesItsValue)
{
    test::NumericLocale locale(test::germanLocale);
    starten(TMainForm::FreiesSchiessen);
    auswerten();
    TScheibe& scheibe = *form->AktuelleScheibe();
    ASSERT_EQ(scheibe.Schuesse().Count(), 5);
    TSchuss* zwei = &scheibe.Schuesse().Items(2);

    // Hovering selects hit 2 and shows its hint beside it.
    seite().Modus().MausBewegt(QPoint(zwei->BildPos().x, zwei->BildPos().y));
    ASSERT_EQ(seite().AusgewaehlterSchuss(), zwei);
    ASSERT_TRUE(seite().HinweisFenster()->isVisible());

    // The hint gives way to the menu opened over its hit.
    rechtsklick(QPoint(zwei->BildPos().x, zwei->BildPos().y));
    EXPECT_FALSE(seite().HinweisFenster()->isVisible()) << "the hint would lie under the menu";
    EXPECT_EQ(seite().AusgewaehlterSchuss(), zwei);
    menueSchliessen();

    // A hit set by a click in the ten, opposite hit 0.
    korrektur().GrafischSetzenAct->trigger();
    const QPoint frei = pixel(200, 10.3);
    QTest::mouseClick(&bild(), Qt::LeftButton, {}, frei);
    ASSERT_EQ(scheibe.Schuesse().Count(), 6);
    TSchuss* gesetzt = &scheibe.Schuesse().Items(5);
    ASSERT_EQ(seite().AusgewaehlterSchuss(), zwei) << "the pointer has not moved since";

    rechtsklick(frei);
    EXPECT_EQ(seite().AusgewaehlterSchuss(), gesetzt);
    EXPECT_TRUE(korrektur().LoeschenAct->isEnabled());
    const QString wert = QString::fromStdString(gesetzt->RingText(0));
    ASSERT_TRUE(wert.contains(',')) << wert.toStdString();
    dienste->antworten = { true };
    korrektur().LoeschenAct->trigger();
    menueSchliessen();
    EXPECT_EQ(dienste->von("Frage").back(), "Diesen Schuss (" + wert + ") löschen ?");
    ASSERT_EQ(scheibe.Schuesse().Count(), 5);
    ASSERT_EQ(&scheibe.Schuesse().Items(2), zwei) << "the hit selected before stays";
    EXPECT_EQ(scheibe.Schuesse().IndexOf(*gesetzt), -1);

    // "verschieben" takes the hit under the pointer too; away from every hit there is none.
    seite().Modus().MausBewegt(QPoint(zwei->BildPos().x, zwei->BildPos().y));
    TSchuss& vier = scheibe.Schuesse().Items(4);
    rechtsklick(QPoint(vier.BildPos().x, vier.BildPos().y));
    korrektur().VerschiebenAct->trigger();
    menueSchliessen();
    EXPECT_TRUE(vier.ZumVerschieben());
    EXPECT_FALSE(zwei->ZumVerschieben());
    form->EscapeTaste();

    rechtsklick(pixel(200, 6.5));
    EXPECT_EQ(seite().AusgewaehlterSchuss(), nullptr);
    EXPECT_FALSE(korrektur().LoeschenAct->isEnabled());
    EXPECT_FALSE(korrektur().VerschiebenAct->isEnabled());
    EXPECT_TRUE(korrektur().ManuellSetzenAct->isEnabled());
    menueSchliessen();
}

// A hit the re-measurement could not measure cleanly is marked for a look; the operator who
// has looked confirms it, and every mark of it goes.
TEST_F(TrefferKorrektur, ConfirmingAHitMarkedForALookClearsTheMark)
{
    test::NumericLocale locale("C");
    starten(TMainForm::FreiesSchiessen);
    auswerten();
    TScheibe& scheibe = *form->AktuelleScheibe();
    ASSERT_EQ(scheibe.Schuesse().Count(), 5);
    TSchuss& schuss = scheibe.Schuesse().Items(1);
    ASSERT_TRUE(schuss.Nachmessung().has_value());
    ASSERT_FALSE(schuss.Grenzwertig() || schuss.Unbestaetigt());
    TNachmessung zweifel = *schuss.Nachmessung();
    zweifel.Guete = 0.2;
    schuss.SetNachmessung(zweifel);
    scheibe.Notify();
    auto* unsicherLabel = seite().findChild<QLabel*>("UnsicherLabel");
    ASSERT_TRUE(unsicherLabel->isVisible());

    seite().SchussWaehlen(&schuss);
    ASSERT_TRUE(seite().HinweisFenster()->text().contains("bitte prüfen"));
    korrektur().MenueVorbereiten();
    ASSERT_TRUE(korrektur().BestaetigenAct->isEnabled()) << "the mark asks for a look; the look must be able to end it";

    dienste->antworten = { true };
    korrektur().BestaetigenAct->trigger();
    const double gerundet = std::nearbyint(schuss.Ring() * 10) / 10;
    EXPECT_DOUBLE_EQ(schuss.Ring(), gerundet);
    EXPECT_FALSE(schuss.Unsicher());
    EXPECT_FALSE(unsicherLabel->isVisible());
    EXPECT_FALSE(seite().HinweisFenster()->text().contains("bitte prüfen"));
    ASSERT_TRUE(scheibe.KleinsteGuete().has_value()) << "the other hits were re-measured too";
    EXPECT_GE(*scheibe.KleinsteGuete(), NachmessGueteSchwelle);
    korrektur().MenueVorbereiten();
    EXPECT_FALSE(korrektur().BestaetigenAct->isEnabled()) << "nothing left to confirm";
}

// A correction of an archived card that is not stored at once leaves "&archivieren" open, also
// when the card notifies again; a moved hit is stored at once and needs no archiving.
TEST_F(TrefferKorrektur, AnArchivedCardCorrectedByHandCanBeArchivedAgain)
{
    test::NumericLocale locale("C");
    starten(TMainForm::FreiesSchiessen);
    auswerten();
    TScheibe& scheibe = *form->AktuelleScheibe();
    form->InsArchivBitBtnClick();
    ASSERT_GT(scheibe.OID(), 0);
    ASSERT_FALSE(archivKnopf().isEnabled());

    dienste->eingaben = { "9.5", "45" };
    korrektur().ManuellSetzenAct->trigger();
    ASSERT_EQ(scheibe.Schuesse().Count(), 6);
    EXPECT_TRUE(archivKnopf().isEnabled()) << "manuell setzen";
    scheibe.Notify();
    EXPECT_TRUE(archivKnopf().isEnabled()) << "the correction is still not stored";

    dienste->antworten = { false, false }; // neither overwritten nor stored anew
    form->InsArchivBitBtnClick();
    scheibe.Notify();
    EXPECT_TRUE(archivKnopf().isEnabled()) << "declined: the correction is still not stored";

    dienste->antworten = { true }; // "Überschreiben ?"
    form->InsArchivBitBtnClick();
    EXPECT_EQ(dienste->von("Frage").back(), "Scheibe ist bereits im Archiv gespeichert !\nÜberschreiben ?");
    EXPECT_EQ(archiviert(scheibe.OID())->Schuesse().Count(), 6);

    seite().SchussWaehlen(&scheibe.Schuesse().Items(5));
    korrektur().MenueVorbereiten();
    dienste->antworten = { true };
    korrektur().LoeschenAct->trigger();
    ASSERT_EQ(scheibe.Schuesse().Count(), 5);
    scheibe.Notify();
    EXPECT_TRUE(archivKnopf().isEnabled()) << "löschen";
    EXPECT_EQ(archiviert(scheibe.OID())->Schuesse().Count(), 6) << "stored only when archived";

    // Archived again: a moved hit goes into the archive at once, the button stays shut.
    dienste->antworten = { true };
    form->InsArchivBitBtnClick();
    scheibe.Notify();
    EXPECT_FALSE(archivKnopf().isEnabled());
    seite().SchussWaehlen(&scheibe.Schuesse().Items(0));
    korrektur().MenueVorbereiten();
    korrektur().VerschiebenAct->trigger();
    QTest::mouseClick(&bild(), Qt::LeftButton, {}, pixel(200, 10.3));
    EXPECT_EQ(archiviert(scheibe.OID())->Schuesse().Items(0).Kommentar(), "v");
    EXPECT_FALSE(archivKnopf().isEnabled());
}

// A card of a running league match corrected on the evaluation page: the booked value, the
// team grid, the current file and the archive follow every kind of correction.
TEST_F(TrefferKorrektur, ACorrectedCardOfARunningMatchIsBookedAnew)
{
    test::NumericLocale locale("C");
    starten(TMainForm::Wettkampf);
    TWettkampfSeite& wseite = form->WettkampfSeite();
    TLigawettkampf& wettkampf = form->LigaWettkampf();
    for (const auto& [name, vorname] : { std::pair { "Adler", "Anna" }, std::pair { "Berger", "Bernd" } }) {
        TSchuetze s;
        s.setOID(-1);
        s.SetName(name);
        s.SetVorname(vorname);
        s.SetVerein("SV Nord");
        s.Save(form->Daten().SchuetzeCBTable);
    }
    for (int t : { 1, 2 }) {
        (t == 1 ? wseite.BitBtn13 : wseite.BitBtn15)->click();
        TSchuetzeForm& dialog = form->SchuetzeForm();
        dialog.ListBox1->clearSelection();
        for (int i = 0; i < dialog.Anzahl(); ++i)
            if (dialog.Schuetze(i)->Name() == (t == 1 ? "Adler" : "Berger"))
                dialog.ListBox1->item(i)->setSelected(true);
        (t == 1 ? dialog.BitBtn1 : dialog.BitBtn2)->click();
    }
    wseite.M1FertigBitBtn->click();
    wseite.M2FertigBitBtn->click();
    dienste->antworten.push_back(true); // numbered cards
    wseite.StartWettkampfBitBtn->click();
    ASSERT_TRUE(wseite.Laeuft());

    // Adler shoots card "A1".
    form->neueScheibeAction(true);
    form->SetVorgabedatei(QString::fromStdString(karte().string()));
    dienste->eingaben.push_back("A1");
    QTableWidget* gitter = wseite.Gitter(1);
    gitter->setFocus();
    gitter->setCurrentCell(0, 1);
    QTest::keyClick(gitter, Qt::Key_Return);
    ASSERT_TRUE(dienste->von("Fehler").empty()) << dienste->von("Fehler").front().toStdString();
    const TSchuetze& adler = *wettkampf.Mannschaft1.Items(0);
    ASSERT_EQ(adler.Ergebnisse().Count(), 1);
    const std::int32_t oid = adler.Ergebnisse()[0].ScheibenOID;
    TScheibe& scheibe = *form->Streifen().Items(0);
    ASSERT_EQ(form->AktuelleScheibe(), &scheibe);
    ASSERT_EQ(scheibe.OID(), oid);
    ASSERT_EQ(scheibe.Schuesse().Count(), 5);

    auto gebucht = [&](const char* schritt) {
        SCOPED_TRACE(schritt);
        const double summe = scheibe.Summe(0);
        EXPECT_DOUBLE_EQ(adler.Ergebnisse()[0].Wert, summe);
        EXPECT_EQ(gitter->item(0, 6)->text(), " " + WertText(summe, 0));
        TLigawettkampf datei(ordner.pfad());
        datei.LoadFromFile(wettkampf.AktuelleDatei(), nullptr);
        ASSERT_EQ(datei.Mannschaft1.Items(0)->Ergebnisse().Count(), 1);
        EXPECT_DOUBLE_EQ(datei.Mannschaft1.Items(0)->Ergebnisse()[0].Wert, summe);
        const auto gespeichert = archiviert(oid);
        EXPECT_EQ(gespeichert->Schuesse().Count(), scheibe.Schuesse().Count());
        EXPECT_NEAR(gespeichert->Summe(0), summe, 1e-9);
        EXPECT_EQ(gespeichert->Bemerkung(), "A1") << "the card keeps its number";
        EXPECT_EQ(adler.Ergebnisse().Count(), 1) << "booked anew, not twice";
    };

    seite().SchussWaehlen(&scheibe.Schuesse().Items(0));
    korrektur().MenueVorbereiten();
    dienste->antworten = { true };
    korrektur().LoeschenAct->trigger();
    ASSERT_EQ(scheibe.Schuesse().Count(), 4);
    gebucht("löschen");

    dienste->eingaben = { "9.5", "45" };
    korrektur().ManuellSetzenAct->trigger();
    ASSERT_EQ(scheibe.Schuesse().Count(), 5);
    gebucht("manuell setzen");

    korrektur().GrafischSetzenAct->trigger();
    QTest::mouseClick(&bild(), Qt::LeftButton, {}, pixel(200, 10.3));
    ASSERT_EQ(scheibe.Schuesse().Count(), 6);
    gebucht("grafisch setzen");

    seite().SchussWaehlen(&scheibe.Schuesse().Items(1));
    korrektur().MenueVorbereiten();
    korrektur().VerschiebenAct->trigger();
    QTest::mouseClick(&bild(), Qt::LeftButton, {}, pixel(200, 8.5));
    ASSERT_EQ(scheibe.Schuesse().Items(1).Kommentar(), "v");
    gebucht("verschieben");

    TSchuss& grenzfall = scheibe.Schuesse().Items(2);
    grenzfall.SetGrenzwertig(true);
    grenzfall.SetRing(8.05);
    seite().SchussWaehlen(&grenzfall);
    korrektur().MenueVorbereiten();
    dienste->antworten = { true };
    korrektur().BestaetigenAct->trigger();
    ASSERT_DOUBLE_EQ(grenzfall.Ring(), 8.0);
    gebucht("Bestätigen");

    // A borderline hit given its value runs the after-evaluation of the match.
    const auto ergebnisZeilen = [&] {
        return std::count_if(wettkampf.Protokoll.begin(), wettkampf.Protokoll.end(),
            [](const std::string& zeile) { return zeile.starts_with("Ergebnis :"); });
    };
    const auto vorher = ergebnisZeilen();
    grenzfall.SetGrenzwertig(true);
    seite().SchussWaehlen(&grenzfall);
    korrektur().MenueVorbereiten();
    dienste->eingaben = { "10.2" };
    korrektur().VerschiebenAct->trigger();
    ASSERT_DOUBLE_EQ(grenzfall.Ring(), 10.2);
    EXPECT_EQ(ergebnisZeilen(), vorher + 1);
    gebucht("verschieben, grenzwertig");
    ASSERT_TRUE(dienste->von("Fehler").empty()) << dienste->von("Fehler").front().toStdString();
}
