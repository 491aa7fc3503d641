// The page "Wett&kampf" in the real main window: a league evening from the line-up through
// generated cards evaluated by the real files.so and booked, the mirrored team grids, a tie
// decided in the shoot-off by manual entry, the start-up question about an unfinished match,
// and the stop with and without saving.

#include "FensterTestHilfe.h"

#include "Befehl.h"

#include "IniFile.h"
#include "TDataModule1.h"
#include "TDbfTable.h"
#include "TDatenquelleSeite.h"
#include "TScheibenSetupFrame.h"
#include "TLigawettkampf.h"
#include "TMainForm.h"
#include "TScheibe.h"
#include "TSchuetzeForm.h"
#include "TTrefferKorrekturForm.h"
#include "TWettkampfBuchung.h"
#include "TWettkampfGitter.h"
#include "TWettkampfSeite.h"
#include "TWettkampladenForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

// Failures name the texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

namespace {

namespace fs = std::filesystem;

// An air-pistol card with five hits from `abstand` millimetres outwards.
void karte(const fs::path& datei, double abstand, uint64_t seed)
{
    std::vector<testgen::HolePosition> loecher;
    for (int i = 0; i < 5; ++i)
        loecher.push_back(testgen::polarHole(abstand + 2.5 * i, 72.0 * i + 10));
    testgen::GeneratorOptions optionen;
    optionen.seed = seed;
    const auto bild = testgen::generateTarget(testgen::airPistolFace(), loecher, optionen);
    ASSERT_TRUE(savePictureFile(bild.picture, datei).error.empty());
}

// The main window in a program folder of its own, set up for LP cards of five shots in
// competition mode with 30 shots, its dialogs answered by the test.
class WettkampfFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        riq::test::writeFile(ordner.pfad() / "RIQsetup.done", "RIQ setup done:\n");
        riq::test::writeFile(ordner.pfad() / "Einstellungen.ini",
            "[ImageInterpreter]\nScheibenTyp=Luftpistole\nSchussproScheibe=5\nRingauswertung=ganze Ringe\n"
            "[Serie]\nModus=30\ndurchgangstyp=0\n");
    }

    void starten(std::function<bool(QDialog&)> antwort = {}, std::deque<bool> antworten = {})
    {
        auto eigene = std::make_unique<TestDienste>();
        dienste = eigene.get();
        dienste->dialogAntwort = std::move(antwort);
        dienste->antworten = std::move(antworten);
        form = std::make_unique<TMainForm>(std::vector<std::string> { "RIQ" }, std::move(eigene));
        form->show();
    }

    TWettkampfSeite& seite() { return form->WettkampfSeite(); }
    TLigawettkampf& wettkampf() { return form->LigaWettkampf(); }

    // A shooter stored in the register.
    void schuetzeAnlegen(const std::string& name, const std::string& vorname, const std::string& verein)
    {
        TSchuetze s;
        s.setOID(-1);
        s.SetName(name);
        s.SetVorname(vorname);
        s.SetVerein(verein);
        s.Save(form->Daten().SchuetzeCBTable);
    }

    // Through the shooter dialog in team mode: the shooter with this surname joins team t.
    void aufstellen(int t, const std::string& name)
    {
        (t == 1 ? seite().BitBtn13 : seite().BitBtn15)->click();
        TSchuetzeForm& dialog = form->SchuetzeForm();
        ASSERT_TRUE(dialog.isVisible());
        ASSERT_EQ(dialog.Modus(), TSchuetzeForm::Mannschaft);
        dialog.ListBox1->clearSelection();
        for (int i = 0; i < dialog.Anzahl(); ++i)
            if (dialog.Schuetze(i)->Name() == name)
                dialog.ListBox1->item(i)->setSelected(true);
        (t == 1 ? dialog.BitBtn1 : dialog.BitBtn2)->click();
    }

    // Line-up of one shooter per team, finished without team files, the match started with
    // unnumbered cards.
    void paarBeginnen()
    {
        if (!m_Angelegt) {
            schuetzeAnlegen("Adler", "Anna", "SV Nord");
            schuetzeAnlegen("Berger", "Bernd", "SG Süd");
            m_Angelegt = true;
        }
        aufstellen(1, "Adler");
        aufstellen(2, "Berger");
        seite().M1FertigBitBtn->click();
        seite().M2FertigBitBtn->click();
        dienste->antworten.push_back(false); // no numbered cards
        seite().StartWettkampfBitBtn->click();
        ASSERT_TRUE(seite().Laeuft());
    }

    // The shooter at position 1 of team t shoots one card from datei, chosen in the grid
    // with Enter as the operator does.
    void schiessen(int t, const fs::path& datei, const QString& nummer = {})
    {
        form->neueScheibeAction(true);
        ASSERT_EQ(form->PageControl1->currentWidget(), &seite());
        EXPECT_TRUE(seite().Blinkt());
        form->SetVorgabedatei(QString::fromStdString(datei.string()));
        if (!nummer.isEmpty())
            dienste->eingaben.push_back(nummer);
        QTableWidget* gitter = seite().Gitter(t);
        gitter->setFocus();
        gitter->setCurrentCell(0, 1);
        QTest::keyClick(gitter, Qt::Key_Return);
        EXPECT_FALSE(seite().Blinkt());
    }

    // The page in front, as the operator sees it, saved among the test's screenshots.
    void bild(const QString& name)
    {
        form->PageControl1->setCurrentWidget(&seite());
        riq::test::screenshot(*form, name);
    }

    static QString zelle(QTableWidget* gitter, int zeile, int spalte) { return gitter->item(zeile, spalte)->text(); }

    Programmordner ordner;
    TestDienste* dienste = nullptr;
    std::unique_ptr<TMainForm> form;
    bool m_Angelegt = false;
};

// Answers the stop's question "Wettkampf speichern" with one of its buttons.
std::function<bool(QDialog&)> speichernAntwort(QMessageBox::StandardButton knopf)
{
    return [knopf](QDialog& dialog) {
        if (auto* frage = qobject_cast<QMessageBox*>(&dialog)) {
            EXPECT_EQ(frage->text(), "Wettkampf speichern");
            frage->button(knopf)->click();
        }
        return false;
    };
}

} // namespace

TEST(WettkampfGitter, TeamTwoMirrorsTeamOneFor30And40Shots)
{
    struct Fall {
        TGitterInhalt inhalt;
        int team1;
        int team2Bei40;
        int team2Bei30;
    };
    for (const Fall& f : std::vector<Fall> {
             { TGitterInhalt::Position, 0, 6, 6 },
             { TGitterInhalt::Name, 1, 5, 5 },
             { TGitterInhalt::Serie1, 2, 4, 3 },
             { TGitterInhalt::Serie2, 3, 3, 2 },
             { TGitterInhalt::Serie3, 4, 2, 1 },
             { TGitterInhalt::Serie4, 5, 1, -1 },
             { TGitterInhalt::Summe, 6, 0, 0 },
         }) {
        EXPECT_EQ(GitterSpalte(1, f.inhalt, 40), f.team1);
        EXPECT_EQ(GitterSpalte(1, f.inhalt, 30), f.team1);
        EXPECT_EQ(GitterSpalte(2, f.inhalt, 40), f.team2Bei40);
        EXPECT_EQ(GitterSpalte(2, f.inhalt, 30), f.team2Bei30);
    }
}

TEST_F(WettkampfFenster, GridsShowTheSeriesMirroredFor30And40Shots)
{
    starten();
    ASSERT_EQ(form->Programmodus(), TMainForm::Wettkampf);
    EXPECT_TRUE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(&seite())));
    // Results booked straight into the teams: 2 cards per series, whole rings.
    for (int t : { 1, 2 }) {
        auto s = std::make_unique<TSchuetze>();
        s->setOID(t);
        s->SetName(t == 1 ? "Adler" : "Berger");
        s->SetVorname("X");
        for (double wert : { 45.0, 46.0, 47.0, 48.0, 49.0, 50.0, 44.0 })
            s->Ergebnisse().AddResult({ 0, wert + t });
        wettkampf().Mannschaft(t).AddSchuetze(std::move(s));
    }
    // Running: the series still to be shot are marked.
    wettkampf().SetZustand(TLigawettkampf::Laeuft);
    for (int schuss : { 30, 40 }) {
        SCOPED_TRACE(schuss);
        form->SchussProDurchgangSetzen(schuss);
        QTableWidget* m1 = seite().Mannschaft1StringGrid;
        QTableWidget* m2 = seite().MannSchaft2StringGrid;
        EXPECT_EQ(zelle(m1, 0, 0), "1");
        EXPECT_EQ(zelle(m1, 0, 1), "Adler X");
        EXPECT_EQ(zelle(m1, 0, 2), "93"); // 46 + 47
        EXPECT_EQ(zelle(m1, 0, 4), "101");
        EXPECT_EQ(zelle(m2, 0, 6), "1");
        EXPECT_EQ(zelle(m2, 0, 5), "Berger X");
        if (schuss == 30) {
            EXPECT_EQ(zelle(m1, 0, 5), "");
            EXPECT_EQ(zelle(m1, 0, 6), " 291");
            EXPECT_EQ(zelle(m2, 0, 3), "95");
            EXPECT_EQ(zelle(m2, 0, 1), "103");
            EXPECT_EQ(zelle(m2, 0, 4), "");
            EXPECT_EQ(zelle(m2, 0, 0), " 297");
            EXPECT_EQ(m2->horizontalHeaderItem(4)->text(), "");
            EXPECT_EQ(m1->horizontalHeaderItem(5)->text(), "");
        } else {
            EXPECT_EQ(zelle(m1, 0, 5), "45"); // the fourth series holds the seventh card so far
            EXPECT_EQ(zelle(m2, 0, 4), "95");
            EXPECT_EQ(zelle(m2, 0, 1), "46");
            EXPECT_EQ(zelle(m2, 0, 0), " 343");
            EXPECT_EQ(m2->horizontalHeaderItem(1)->text(), "Serie 4");
            // The fourth series is not complete: yellow with blue text, the others plain.
            EXPECT_EQ(m1->item(0, 5)->background().color(), QColor(255, 255, 0));
            EXPECT_EQ(m1->item(0, 5)->foreground().color(), QColor(Qt::blue));
            EXPECT_NE(m1->item(0, 4)->background().color(), QColor(255, 255, 0));
        }
        // The substitutes' rows are tinted.
        EXPECT_NE(m1->item(5, 3)->background().color(), m1->item(4, 3)->background().color());
        bild(QString("wettkampf_gitter_%1").arg(schuss));
    }
}

TEST_F(WettkampfFenster, AMatchIsLinedUpShotBookedAndSaved)
{
    starten();
    schuetzeAnlegen("Adler", "Anna", "SV Nord");
    schuetzeAnlegen("Berger", "Bernd", "SG Süd");
    schuetzeAnlegen("Cramer", "Carl", "SV Nord");

    // Line-up: Cramer is added, moved up and removed again; the rows follow.
    aufstellen(1, "Adler");
    aufstellen(1, "Cramer");
    aufstellen(2, "Berger");
    EXPECT_EQ(wettkampf().Zustand(), TLigawettkampf::Aufstellung);
    EXPECT_TRUE(fs::exists(wettkampf().AktuelleDatei()));
    EXPECT_EQ(zelle(seite().Mannschaft1StringGrid, 1, 1), "Cramer Carl");
    seite().Mannschaft1StringGrid->setCurrentCell(1, 1);
    seite().HochM1BitBtn->click();
    EXPECT_EQ(zelle(seite().Mannschaft1StringGrid, 0, 1), "Cramer Carl");
    EXPECT_EQ(seite().Mannschaft1StringGrid->currentRow(), 0);
    seite().DelBitBtn->click();
    ASSERT_EQ(wettkampf().Mannschaft1.Count(), 1);
    EXPECT_EQ(seite().Mannschaft1NameButton->text(), "SV Nord");
    dienste->eingaben.push_back("Gäste");
    seite().Mannschaft2NameButton->click();
    EXPECT_EQ(wettkampf().Mannschaft2.Name, "Gäste");

    // Not finished yet: the match cannot start. Team 1 is kept in a team file.
    EXPECT_FALSE(seite().StartWettkampfBitBtn->isEnabled());
    dienste->dateien.push_back(QString::fromStdString((ordner.pfad() / "nord").string()));
    seite().M1FertigBitBtn->click();
    EXPECT_TRUE(fs::exists(ordner.pfad() / "nord.crew"));
    seite().M2FertigBitBtn->click();
    EXPECT_FALSE(seite().BitBtn13->isEnabled());
    EXPECT_TRUE(seite().SaveM1BitBtn->isEnabled());
    ASSERT_TRUE(seite().StartWettkampfBitBtn->isEnabled());
    bild("wettkampf_aufstellung");

    dienste->antworten.push_back(true); // numbered cards
    seite().StartWettkampfBitBtn->click();
    ASSERT_TRUE(seite().Laeuft());
    EXPECT_EQ(wettkampf().SchuesseProSchuetze(), 30);
    EXPECT_TRUE(wettkampf().NummerierteScheiben);
    EXPECT_EQ(seite().StartWettkampfBitBtn->text(), "Wettkampf\nbeenden");
    EXPECT_TRUE(seite().M1KnopfPanel->isHidden());
    EXPECT_TRUE(seite().Blinkt());
    EXPECT_EQ(seite().BeschreibungLabel->text(), "Serie:10 Schuss auf 2 Scheiben");

    // Six cards each, Adler's nearer the centre than Berger's.
    const fs::path nah = ordner.pfad() / "nah.bmp";
    const fs::path fern = ordner.pfad() / "fern.bmp";
    karte(nah, 3, 11);
    karte(fern, 14, 12);
    for (int i = 1; i <= 6; ++i) {
        schiessen(1, nah, QString("A%1").arg(i));
        schiessen(2, fern, QString("B%1").arg(i));
    }
    ASSERT_TRUE(dienste->von("Fehler").empty()) << dienste->von("Fehler").front().toStdString();
    const TSchuetze& adler = *wettkampf().Mannschaft1.Items(0);
    const TSchuetze& berger = *wettkampf().Mannschaft2.Items(0);
    ASSERT_EQ(adler.Ergebnisse().Count(), 6);
    ASSERT_EQ(berger.Ergebnisse().Count(), 6);
    EXPECT_GT(adler.Ergebnisse().Summe(), berger.Ergebnisse().Summe());
    EXPECT_EQ(form->AktuellerSchuetze().Name(), "Berger");

    // Every card is archived under its number for its shooter, and booked with its total.
    TDbfTable& archiv = form->Daten().ArchivCBTable;
    int karten = 0;
    for (archiv.GoTop(); !archiv.Eof(); archiv.Skip()) {
        const std::string bemerkung = archiv.FieldAsString("BEMERKUNG");
        ++karten;
        EXPECT_TRUE(bemerkung.size() == 2 && (bemerkung[0] == 'A' || bemerkung[0] == 'B')) << bemerkung;
    }
    EXPECT_EQ(karten, 12);
    EXPECT_EQ(adler.Ergebnisse()[0].Wert, adler.Ergebnisse()[5].Wert);
    EXPECT_GT(adler.Ergebnisse()[0].ScheibenOID, 0);

    // The grids: three series and the total; team 1 leads.
    const QString serie = WertText(adler.Ergebnisse()[0].Wert * 2, 1);
    EXPECT_EQ(zelle(seite().Mannschaft1StringGrid, 0, 2), serie);
    EXPECT_EQ(zelle(seite().Mannschaft1StringGrid, 0, 6), " " + WertText(adler.Ergebnisse().Summe(), 1));
    EXPECT_EQ(zelle(seite().ZwischenstandStringGrid, 0, 0), "1");
    EXPECT_EQ(zelle(seite().ZwischenstandStringGrid, 0, 1), "0");
    EXPECT_EQ(zelle(seite().ZwischenstandStringGrid, 7, 0), "1");
    EXPECT_EQ(wettkampf().StechenPaare()[0], 0);
    EXPECT_TRUE(seite().ProtokollMemo->toPlainText().contains("Mannschaft 1 führt"));
    EXPECT_TRUE(seite().ProtokollMemo->toPlainText().contains("Ergebnis :"));
    bild("wettkampf_laeuft_30");

    // Adler is through: another card for him is refused.
    seite().SchuetzeWaehlen(1, 0);
    ASSERT_FALSE(dienste->von("Fehler").empty());
    EXPECT_EQ(dienste->von("Fehler").back(), "Auf diesen Schützen (Anna Adler) sind bereits alle Scheiben gebucht");

    // The right-click menu of a result offers its card.
    QMenu menue;
    ASSERT_TRUE(seite().ErgebnisMenueFuellen(menue, 1, 1));
    ASSERT_EQ(menue.actions().size(), 6);
    EXPECT_TRUE(menue.actions()[0]->text().startsWith("Scheibe &1 Ringe:"));
    std::int32_t gezeigt = 0;
    QObject::connect(&seite(), &TWettkampfSeite::karteAnzeigen, [&](std::int32_t oid) { gezeigt = oid; });
    menue.actions()[0]->menu()->actions()[0]->trigger();
    EXPECT_EQ(gezeigt, adler.Ergebnisse()[0].ScheibenOID);

    // A hit of the first card corrected to 0 in the dialog: card and result follow.
    const std::int32_t erste = adler.Ergebnisse()[0].ScheibenOID;
    const double vorher = adler.Ergebnisse()[0].Wert;
    dienste->dialogAntwort = [](QDialog& dialog) {
        auto* korrektur = dynamic_cast<TTrefferKorrekturForm*>(&dialog);
        if (!korrektur)
            return false;
        korrektur->TrefferListe->item(0, 1)->setText("0");
        korrektur->OKClick();
        return korrektur->result() == QDialog::Accepted;
    };
    seite().Trefferkorrektur(1, 1, 0);
    ASSERT_FALSE(dienste->von("Hinweis").empty());
    EXPECT_EQ(dienste->von("Hinweis").back(), "Wettkampfdaten gespeichert");
    EXPECT_LT(adler.Ergebnisse()[0].Wert, vorher);
    TScheibe korrigiert(1);
    korrigiert.setOID(erste);
    ASSERT_TRUE(korrigiert.Load(form->Daten().ArchivCBTable, true));
    EXPECT_EQ(korrigiert.Summe(1), adler.Ergebnisse()[0].Wert);
    EXPECT_EQ(korrigiert.Schuesse().Count(), 5);

    // The stop saves the evening; the current file goes.
    const fs::path abend = ordner.pfad() / "abend";
    dienste->dialogAntwort = speichernAntwort(QMessageBox::Yes);
    dienste->dateien.push_back(QString::fromStdString(abend.string()));
    seite().StartWettkampfBitBtn->click();
    EXPECT_FALSE(seite().Laeuft());
    EXPECT_TRUE(fs::exists(ordner.pfad() / "abend.lwk"));
    EXPECT_FALSE(fs::exists(wettkampf().AktuelleDatei()));
    EXPECT_EQ(wettkampf().Mannschaft1.Count(), 0);
    EXPECT_EQ(zelle(seite().Mannschaft1StringGrid, 0, 1), "");

    // ... and loads again with its results.
    dienste->dateien.push_back(QString::fromStdString((ordner.pfad() / "abend.lwk").string()));
    seite().WettkampfladenButton->click();
    ASSERT_EQ(wettkampf().Mannschaft1.Count(), 1);
    EXPECT_EQ(wettkampf().Mannschaft1.Items(0)->Name(), "Adler");
    const TTrefferInfoList& geladen = wettkampf().Mannschaft1.Items(0)->Ergebnisse();
    ASSERT_EQ(geladen.Count(), 6);
    EXPECT_EQ(geladen[0].Wert, korrigiert.Summe(1));
    EXPECT_EQ(zelle(seite().Mannschaft1StringGrid, 0, 2), WertText(geladen[0].Wert + geladen[1].Wert, 1));
}

TEST_F(WettkampfFenster, ATieGoesIntoTheShootOffAndAManualEntryDecidesIt)
{
    starten();
    paarBeginnen();
    // 372 against 372: six cards of 62 each, booked as the after-evaluation does.
    for (int t : { 1, 2 }) {
        wettkampf().currentSchuetze = wettkampf().Mannschaft(t).Items(0);
        for (int i = 0; i < 6; ++i)
            wettkampf().ErgebnisBuchen(100 * t + i, false, 62, 5);
    }
    ASSERT_EQ(wettkampf().StechenPaare()[0], 1);
    EXPECT_EQ(zelle(seite().ZwischenstandStringGrid, 0, 0), "1");
    EXPECT_EQ(zelle(seite().ZwischenstandStringGrid, 0, 1), "1");
    EXPECT_TRUE(seite().ZwischenstandStringGrid->item(0, 0)->data(StechenRolle).toBool());
    EXPECT_EQ(zelle(seite().StechenM1StringGrid, 0, 1), "Adler Anna");
    EXPECT_EQ(zelle(seite().StechenM1StringGrid, 0, 2), "0");
    ASSERT_TRUE(seite().StechenButtons[0][0]->isEnabled());
    ASSERT_TRUE(seite().StechenButtons[0][1]->isEnabled());
    EXPECT_FALSE(seite().StechenButtons[1][0]->isEnabled());
    // A shooter in the shoot-off may shoot again.
    dienste->texte.clear();

    // A typing error adds nothing.
    dienste->eingaben.push_back("zehn");
    seite().StechenButtons[0][0]->click();
    EXPECT_EQ(wettkampf().Mannschaft1.Items(0)->Ergebnisse().Count(), 6);
    ASSERT_EQ(dienste->von("Fehler").size(), 1u);

    dienste->eingaben.push_back("10");
    seite().StechenButtons[0][0]->click();
    dienste->eingaben.push_back("9");
    seite().StechenButtons[0][1]->click();
    const QLocale locale;
    EXPECT_EQ(zelle(seite().StechenM1StringGrid, 0, 2), locale.toString(10.0, 'f', 1));
    EXPECT_EQ(zelle(seite().StechenM2StringGrid, 0, 3), locale.toString(9.0, 'f', 1)); // 30 shots: result 1 in column 3
    EXPECT_EQ(zelle(seite().ZwischenstandStringGrid, 0, 0), "1");
    EXPECT_EQ(zelle(seite().ZwischenstandStringGrid, 0, 1), "0");
    EXPECT_EQ(wettkampf().Mannschaft1.Punkte, 1);
    EXPECT_EQ(wettkampf().Mannschaft2.Punkte, 0);
    EXPECT_FALSE(seite().StechenButtons[0][0]->isEnabled());
    bild("wettkampf_stechen");

    // Decided: neither the row nor the shooter takes more.
    seite().StechenDoppelklick(0, 1);
    EXPECT_EQ(dienste->von("Fehler").back(), "Dieser Schütze hat das Stechen bereits beendet !");
    seite().SchuetzeWaehlen(2, 0);
    EXPECT_EQ(dienste->von("Fehler").back(), "Dieser Schütze (Bernd Berger) hat das Stechen bereits beendet !");

    // "Aus&druck" without "Vorschau" and without a printer: the match sheet as PDF.
    seite().VorschauCheckBox->setChecked(false);
    const fs::path pdf = ordner.pfad() / "liga.pdf";
    dienste->dateien.push_back(QString::fromStdString(pdf.string()));
    seite().BitBtn14->click();
    ASSERT_TRUE(fs::exists(pdf));
    const auto text = riq::test::befehlAusfuehren("pdftotext -layout '" + pdf.string() + "' -");
    EXPECT_NE(text.ausgabe.find("Liga-Wettkampf"), std::string::npos) << text.ausgabe;
    EXPECT_NE(text.ausgabe.find("Adler Anna"), std::string::npos);

    // The current file carries the shoot-off: loaded again, the pair is back in its row.
    TLigawettkampf kopie(ordner.pfad());
    kopie.LoadFromFile(wettkampf().AktuelleDatei(), nullptr);
    kopie.SetSerienAnzahl(3);
    kopie.StechenNachLaden();
    EXPECT_EQ(kopie.StechenPaare()[0], 1);
}

TEST_F(WettkampfFenster, TheStopAsksWhetherToSave)
{
    struct Fall {
        QMessageBox::StandardButton antwort;
        QString datei; // the save dialog's answer ("": cancelled)
        bool laeuftNoch;
        QString fehler;
    };
    for (const Fall& f : std::vector<Fall> {
             { QMessageBox::Abort, {}, true, {} },
             { QMessageBox::Yes, {}, true, "Wettkampf wurde nicht gespeichert !" },
             { QMessageBox::No, {}, false, {} },
         }) {
        SCOPED_TRACE(static_cast<int>(f.antwort));
        starten();
        paarBeginnen();
        dienste->texte.clear();
        dienste->dialogAntwort = speichernAntwort(f.antwort);
        if (!f.datei.isEmpty())
            dienste->dateien.push_back(f.datei);
        seite().StartWettkampfBitBtn->click();
        EXPECT_EQ(seite().Laeuft(), f.laeuftNoch);
        EXPECT_EQ(fs::exists(wettkampf().AktuelleDatei()), f.laeuftNoch);
        const auto fehler = dienste->von("Fehler");
        EXPECT_EQ(fehler.empty() ? QString() : fehler.back(), f.fehler);
        if (!f.laeuftNoch) {
            EXPECT_EQ(wettkampf().Zustand(), TLigawettkampf::Keiner);
            EXPECT_EQ(wettkampf().Mannschaft1.Count(), 0);
            EXPECT_FALSE(seite().M1KnopfPanel->isHidden());
        }
        form.reset();
        std::error_code weg;
        fs::remove(ordner.pfad() / "Daten" / "current.lwk", weg);
    }
}

TEST_F(WettkampfFenster, LeavingCompetitionModeWhileTheMatchRunsAsksFirst)
{
    starten();
    paarBeginnen();
    // No: the match goes on and the mode stays.
    dienste->antworten.push_back(false);
    form->ProgrammodusSetzen(TMainForm::FreiesSchiessen);
    EXPECT_EQ(form->Programmodus(), TMainForm::Wettkampf);
    EXPECT_EQ(dienste->von("Fehler").back(), "Während ein Wettkampf läuft ist dies unmöglich !");
    // Yes, and not saved: free shooting, the match is over.
    dienste->antworten.push_back(true);
    dienste->dialogAntwort = speichernAntwort(QMessageBox::No);
    form->ProgrammodusSetzen(TMainForm::FreiesSchiessen);
    EXPECT_EQ(form->Programmodus(), TMainForm::FreiesSchiessen);
    EXPECT_FALSE(seite().Laeuft());
    EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(&seite())));
}

TEST_F(WettkampfFenster, ChangingTheSettingsWhileTheMatchRunsEndsItFirst)
{
    starten();
    paarBeginnen();
    QPushButton* aendern = form->DatenquelleSeite().ScheibenEinstellungButton;
    // No: nothing changes, the frame does not open for editing.
    dienste->antworten.push_back(false);
    aendern->click();
    EXPECT_EQ(dienste->von("Frage").back(),
              "Änderungen der Einstellungen sind während eines Wettkampfs nicht möglich !\n"
              "Möchten Sie den Wettkampf abbrechen und die Einstellungen ändern ?");
    EXPECT_TRUE(seite().Laeuft());
    EXPECT_FALSE(form->DatenquelleSeite().ScheibenSetupFrame->Bearbeiten());
    // Yes, but "Abbrechen" in the stop's own question: the match goes on, nothing opens.
    dienste->antworten.push_back(true);
    dienste->dialogAntwort = speichernAntwort(QMessageBox::Abort);
    aendern->click();
    EXPECT_TRUE(seite().Laeuft());
    EXPECT_FALSE(form->DatenquelleSeite().ScheibenSetupFrame->Bearbeiten());
    // Yes and not saved: the match is over and the settings open.
    dienste->antworten.push_back(true);
    dienste->dialogAntwort = speichernAntwort(QMessageBox::No);
    aendern->click();
    EXPECT_FALSE(seite().Laeuft());
    EXPECT_TRUE(form->DatenquelleSeite().ScheibenSetupFrame->Bearbeiten());
}

TEST_F(WettkampfFenster, AnUnfinishedMatchIsIgnoredDeletedOrLoadedAtStartUp)
{
    struct Fall {
        int antwort;
        bool dateiBleibt;
        bool laeuft;
        int modus;
    };
    for (const Fall& f : std::vector<Fall> {
             { TWettkampladenForm::Ignorieren, true, false, TMainForm::FreiesSchiessen },
             { TWettkampladenForm::Loeschen, false, false, TMainForm::Wettkampf },
             { TWettkampladenForm::Laden, true, true, TMainForm::Wettkampf },
         }) {
        SCOPED_TRACE(f.antwort);
        {
            // A match left running by an earlier run: one shooter a side, one card each.
            TLigawettkampf alt(ordner.pfad());
            for (int t : { 1, 2 }) {
                auto s = std::make_unique<TSchuetze>();
                s->setOID(t);
                s->Ergebnisse().AddResult({ 10 + t, 90.0 + t });
                alt.Mannschaft(t).AddSchuetze(std::move(s));
            }
            alt.SetSchuesseProSchuetze(30);
            alt.SetZustand(TLigawettkampf::Laeuft);
        }
        ASSERT_TRUE(fs::exists(ordner.pfad() / "Daten" / "current.lwk"));
        QString titel;
        starten([&](QDialog& dialog) {
            auto* frage = dynamic_cast<TWettkampladenForm*>(&dialog);
            if (!frage)
                return false;
            titel = dialog.windowTitle();
            frage->SetAuswahl(f.antwort);
            frage->OKClick();
            return false;
        });
        EXPECT_EQ(titel, "Wettkampf nicht beendet");
        EXPECT_EQ(fs::exists(ordner.pfad() / "Daten" / "current.lwk"), f.dateiBleibt);
        EXPECT_EQ(seite().Laeuft(), f.laeuft);
        EXPECT_EQ(form->Programmodus(), f.modus);
        EXPECT_EQ(wettkampf().DateiIgnorieren, f.antwort == TWettkampladenForm::Ignorieren);
        if (f.laeuft) {
            EXPECT_EQ(wettkampf().Mannschaft2.Items(0)->Ergebnisse().Count(), 1);
            EXPECT_EQ(seite().SchussZahl(), 30);
            EXPECT_EQ(zelle(seite().ZwischenstandStringGrid, 0, 1), "1");
        }
        form.reset();
        std::error_code fehler;
        fs::remove(ordner.pfad() / "Daten" / "current.lwk", fehler);
    }
}

TEST_F(WettkampfFenster, CardsFillTheSeriesOfTenShotsByTheShotsPerCard)
{
    starten();
    struct Fall {
        int schussProScheibe;
        int schuss;
    };
    for (const Fall& f : std::vector<Fall> {
             { 1, 30 }, { 1, 40 }, { 2, 30 }, { 2, 40 }, { 5, 30 }, { 5, 40 }, { 10, 30 }, { 10, 40 } }) {
        SCOPED_TRACE(testing::Message() << f.schussProScheibe << " Schuss pro Scheibe, " << f.schuss << " Schuss");
        seite().SetEinstellungen(RingZehntel, f.schussProScheibe);
        form->SchussProDurchgangSetzen(f.schuss);
        paarBeginnen();
        const int proSerie = 10 / f.schussProScheibe;
        const int serien = f.schuss / 10;
        EXPECT_EQ(seite().BeschreibungLabel->text(), QString("Serie:10 Schuss auf %1 Scheiben").arg(proSerie));

        // Card i (from 0) is worth i + 1, so every series' sum names its cards.
        TSchuetze& schuetze = *wettkampf().Mannschaft1.Items(0);
        wettkampf().currentSchuetze = &schuetze;
        QTableWidget* gitter = seite().Mannschaft1StringGrid;
        const auto gelb = [&](int s) { return gitter->item(0, SerienSpalte(1, s, f.schuss))->background().color() == QColor(255, 255, 0); };
        const auto serienText = [&](int s) { return zelle(gitter, 0, SerienSpalte(1, s, f.schuss)); };
        const auto summe = [&](int von, int bis) { return WertText((von + 1 + bis) * (bis - von) / 2.0, RingZehntel); };
        const int karten = f.schuss / f.schussProScheibe;
        for (int i = 0; i < karten; ++i) {
            wettkampf().ErgebnisBuchen(1000 + i, false, i + 1, f.schussProScheibe);
            if (i + 1 == proSerie) {
                // The first series is shot: it alone is plain, the rest still to be shot.
                EXPECT_EQ(serienText(0), summe(0, proSerie));
                EXPECT_FALSE(gelb(0));
                for (int s = 1; s < serien; ++s) {
                    EXPECT_EQ(serienText(s), "") << s;
                    EXPECT_TRUE(gelb(s)) << s;
                }
            }
        }
        for (int s = 0; s < serien; ++s) {
            EXPECT_EQ(serienText(s), summe(s * proSerie, (s + 1) * proSerie)) << s;
            EXPECT_FALSE(gelb(s)) << s;
        }
        EXPECT_EQ(zelle(gitter, 0, 6), " " + summe(0, karten));
        EXPECT_THROW(wettkampf().ErgebnisBuchen(2000, false, 1, f.schussProScheibe), EWettkampf);

        dienste->dialogAntwort = speichernAntwort(QMessageBox::No);
        seite().StartWettkampfBitBtn->click();
        ASSERT_FALSE(seite().Laeuft());
        dienste->dialogAntwort = {};
    }
}

namespace {

// The state as a competition file holds it: after the cards per series, a text, the date and
// another text.
std::int32_t ZustandInDatei(const fs::path& datei)
{
    const std::string inhalt = riq::test::readFile(datei);
    constexpr std::size_t stelle = 4 + 81 + 8 + 81;
    if (inhalt.size() < stelle + 4)
        return -1;
    std::uint32_t wert = 0;
    for (int i = 3; i >= 0; --i)
        wert = (wert << 8) | static_cast<unsigned char>(inhalt[stelle + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(wert);
}

std::string PdfText(const fs::path& pdf)
{
    return riq::test::befehlAusfuehren("pdftotext -layout '" + pdf.string() + "' -").ausgabe;
}

} // namespace

TEST_F(WettkampfFenster, AShootOffSurvivesAKillAndAnEndedMatchIsSavedAndLoadedAsEnded)
{
    // Ten shots a card and 40 shots: four cards each, one a series.
    riq::test::writeFile(ordner.pfad() / "Einstellungen.ini",
        "[ImageInterpreter]\nScheibenTyp=Luftpistole\nSchussproScheibe=10\nRingauswertung=ganze Ringe\n"
        "[Serie]\nModus=30\ndurchgangstyp=1\n");
    starten();
    ASSERT_EQ(seite().SchussZahl(), 40);
    paarBeginnen();
    // 360 against 360, then 10 against 9 in the shoot-off.
    for (int t : { 1, 2 }) {
        wettkampf().currentSchuetze = wettkampf().Mannschaft(t).Items(0);
        for (int i = 0; i < 4; ++i)
            wettkampf().ErgebnisBuchen(100 * t + i, false, 90, 10);
    }
    ASSERT_EQ(wettkampf().StechenPaare()[0], 1);
    dienste->eingaben = { "10", "9" };
    seite().StechenButtons[0][0]->click();
    seite().StechenButtons[0][1]->click();
    ASSERT_TRUE(wettkampf().PaarEntschieden(1, RingGanze));

    // The program is killed: the current file is all that is left of the evening.
    const fs::path aktuell = wettkampf().AktuelleDatei();
    const std::string gerettet = riq::test::readFile(aktuell);
    form.reset();
    riq::test::writeFile(aktuell, gerettet);
    starten([](QDialog& dialog) {
        if (auto* frage = dynamic_cast<TWettkampladenForm*>(&dialog)) {
            frage->SetAuswahl(TWettkampladenForm::Laden);
            frage->OKClick();
        }
        return false;
    });
    ASSERT_TRUE(seite().Laeuft());
    const QLocale locale;
    const auto stechenGezeigt = [&] {
        EXPECT_EQ(wettkampf().StechenPaare()[0], 1);
        EXPECT_TRUE(seite().ZwischenstandStringGrid->item(0, 0)->data(StechenRolle).toBool());
        EXPECT_EQ(zelle(seite().StechenM1StringGrid, 0, 1), "Adler Anna");
        EXPECT_EQ(zelle(seite().StechenM1StringGrid, 0, 2), locale.toString(10.0, 'f', 1));
        EXPECT_EQ(zelle(seite().StechenM2StringGrid, 0, SerienSpalte(2, 0, 40)), locale.toString(9.0, 'f', 1));
    };
    stechenGezeigt();
    EXPECT_EQ(zelle(seite().ZwischenstandStringGrid, 0, 0), "1");
    EXPECT_EQ(zelle(seite().ZwischenstandStringGrid, 0, 1), "0");
    EXPECT_FALSE(seite().StechenButtons[0][0]->isEnabled()); // decided
    bild("wettkampf_stechen_nach_absturz");

    // The printed sheet carries the decided pair's shoot-off row ("Adler Anna": surname first).
    seite().VorschauCheckBox->setChecked(false);
    const fs::path pdf = ordner.pfad() / "nach_absturz.pdf";
    dienste->dateien.push_back(QString::fromStdString(pdf.string()));
    seite().BitBtn14->click();
    EXPECT_NE(PdfText(pdf).find("Adler Anna"), std::string::npos) << PdfText(pdf);

    // "Wettkampf beenden" and "Ja": the file keeps the match as ended.
    dienste->dialogAntwort = speichernAntwort(QMessageBox::Yes);
    dienste->dateien.push_back(QString::fromStdString((ordner.pfad() / "abend").string()));
    seite().StartWettkampfBitBtn->click();
    ASSERT_FALSE(seite().Laeuft());
    EXPECT_EQ(ZustandInDatei(ordner.pfad() / "abend.lwk"), TLigawettkampf::Beendet);

    // Loaded again it is there to be looked at and printed, not carried on.
    dienste->dateien.push_back(QString::fromStdString((ordner.pfad() / "abend.lwk").string()));
    seite().WettkampfladenButton->click();
    EXPECT_FALSE(seite().Laeuft());
    EXPECT_EQ(wettkampf().Zustand(), TLigawettkampf::Keiner);
    ASSERT_EQ(wettkampf().Mannschaft1.Count(), 1);
    EXPECT_EQ(wettkampf().StechenPaare()[0], 1);
    EXPECT_TRUE(seite().ZwischenstandStringGrid->item(0, 0)->data(StechenRolle).toBool());
    const fs::path beendet = ordner.pfad() / "beendet.pdf";
    dienste->dateien.push_back(QString::fromStdString(beendet.string()));
    seite().BitBtn14->click();
    EXPECT_NE(PdfText(beendet).find("Adler Anna"), std::string::npos) << PdfText(beendet);
}

TEST_F(WettkampfFenster, ALoadedMatchChoosesTheProgramModeByItsState)
{
    starten();
    struct Fall {
        int zustand;
        int modus;
    };
    for (const Fall& f : std::vector<Fall> {
             { TLigawettkampf::Keiner, TMainForm::FreiesSchiessen },
             { TLigawettkampf::Beendet, TMainForm::FreiesSchiessen },
             { TLigawettkampf::Laeuft, TMainForm::Wettkampf },
         }) {
        SCOPED_TRACE(f.zustand);
        const fs::path datei = ordner.pfad() / ("zustand" + std::to_string(f.zustand) + ".lwk");
        {
            // Written by another program folder, so this one's current file stays out of it.
            TLigawettkampf anderer(ordner.pfad() / "anderer");
            if (f.zustand != TLigawettkampf::Keiner)
                for (int t : { 1, 2 }) {
                    auto s = std::make_unique<TSchuetze>();
                    s->setOID(t);
                    s->Ergebnisse().AddResult({ 10 + t, 90.0 + t });
                    anderer.Mannschaft(t).AddSchuetze(std::move(s));
                }
            anderer.SetZustand(f.zustand);
            anderer.SaveToFile(datei);
        }
        form->ProgrammodusSetzen(TMainForm::Wettkampf);
        dienste->dateien.push_back(QString::fromStdString(datei.string()));
        seite().WettkampfladenButton->click();
        ASSERT_TRUE(dienste->von("Fehler").empty()) << dienste->von("Fehler").front().toStdString();
        EXPECT_EQ(form->Programmodus(), f.modus);
        EXPECT_EQ(seite().Laeuft(), f.zustand == TLigawettkampf::Laeuft);
        // The loaded match stays in front, to be read and printed.
        EXPECT_TRUE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(&seite())));
        if (f.modus == TMainForm::FreiesSchiessen) {
            // "Scheibe" evaluates a card of free shooting: it asks for the picture.
            dienste->texte.clear();
            dienste->dialogOrdner.clear();
            form->neueScheibeAction();
            for (const QString& hinweis : dienste->von("Hinweis"))
                EXPECT_NE(hinweis, "Bitte erst Wettkampf starten");
            EXPECT_FALSE(dienste->dialogOrdner.empty());
        }
    }
}

TEST_F(WettkampfFenster, TheRequestToChooseAShooterSaysHowAndIsShownWhole)
{
    starten();
    paarBeginnen();
    bild("wettkampf_bitte_auswaehlen");
    QLabel* label = seite().BlinkLabel;
    EXPECT_EQ(label->text(), QString::fromUtf8("Bitte Schütze auswählen\n(Doppelklick auf den Schützen)"));
    // Both lines whole on the walk's screen and in a window squeezed to a small one.
    for (const QSize groesse : { QSize(1280, 800), QSize(1024, 600) }) {
        SCOPED_TRACE(groesse.height());
        form->resize(groesse);
        QCoreApplication::processEvents();
        ASSERT_TRUE(label->isVisible());
        const QRect noetig = label->fontMetrics().boundingRect(
            QRect(0, 0, 4000, 4000), static_cast<int>(label->alignment()), label->text());
        EXPECT_GE(label->contentsRect().height(), noetig.height());
        EXPECT_GE(label->contentsRect().width(), noetig.width());
    }
}

TEST_F(WettkampfFenster, AMatchFileAnotherProgramRunsIsNeitherOfferedForDeletingNorLoaded)
{
    {
        TLigawettkampf alt(ordner.pfad());
        alt.Mannschaft1.AddSchuetze(std::make_unique<TSchuetze>());
        alt.SetZustand(TLigawettkampf::Laeuft);
    }
    const fs::path aktuell = ordner.pfad() / "Daten" / "current.lwk";
    const std::string laufend = riq::test::readFile(aktuell);
    // The other program's hold on its match, and a save of it still being written.
    wettkampfdatei::Sperre anderes;
    ASSERT_EQ(wettkampfdatei::Sperren(aktuell, anderes), wettkampfdatei::SperrStand::Genommen);
    const fs::path halb = ordner.pfad() / "Daten" / ("current.lwk.~" + std::to_string(::getpid() + 1));
    riq::test::writeFile(halb, "halb");
    wettkampfdatei::Sperre schreibt;
    ASSERT_EQ(wettkampfdatei::Sperren(halb, schreibt), wettkampfdatei::SperrStand::Genommen);

    starten([](QDialog&) {
        ADD_FAILURE() << "no dialog at start-up";
        return false;
    });
    EXPECT_TRUE(dienste->dialoge.empty());
    ASSERT_EQ(dienste->von("Fehler").size(), 1u);
    EXPECT_TRUE(dienste->von("Fehler").front().contains("anderen Programms")) << dienste->von("Fehler").front().toStdString();
    EXPECT_FALSE(seite().Laeuft());
    EXPECT_TRUE(wettkampf().DateiIgnorieren);
    // A line-up of this window does not land in the other program's file either.
    schuetzeAnlegen("Adler", "Anna", "SV Nord");
    aufstellen(1, "Adler");
    EXPECT_EQ(riq::test::readFile(aktuell), laufend);
    EXPECT_TRUE(fs::exists(halb));
}

// The probe of the next test, run as a process of its own in that test's program folder
// (RIQ_WETTKAMPF_PROBE): the window books one card, then dies right after the second card went
// into the archive, before it is booked.
TEST_F(WettkampfFenster, ProbeKilledBetweenArchiveAndBooking)
{
    const char* probe = std::getenv("RIQ_WETTKAMPF_PROBE");
    if (!probe)
        GTEST_SKIP();
    setExecutablePathForTesting(fs::path(probe) / "RIQ");
    starten();
    paarBeginnen();
    schiessen(1, fs::path(probe) / "nah.bmp");
    ASSERT_EQ(wettkampf().Mannschaft1.Items(0)->Ergebnisse().Count(), 1);
    form->WettkampfBuchung().SetNachArchivieren([this] {
        // (the fixture's own folder, unused here, would outlive the kill)
        std::error_code egal;
        fs::remove_all(ordner.pfad(), egal);
        std::cout << "PROBE archiviert" << std::endl;
        ::kill(::getpid(), SIGKILL);
    });
    schiessen(2, fs::path(probe) / "nah.bmp");
    FAIL() << "not killed";
}

// A stop between storing a card in the archive and booking it, with a real process killed
// there: the next start loads the match and offers that card for booking.
TEST_F(WettkampfFenster, ACardArchivedButNotBookedWhenKilledIsOfferedForBookingAtTheNextStart)
{
    if (std::getenv("RIQ_WETTKAMPF_PROBE"))
        GTEST_SKIP();
    karte(ordner.pfad() / "nah.bmp", 3, 11);
    char selbst[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", selbst, sizeof selbst - 1), 0);
    // (the probe runs whole, not as a shard of the sharded run this test may be part of)
    const auto lauf = riq::test::befehlAusfuehren(
        "exec env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_SHARD_STATUS_FILE -u GTEST_OUTPUT "
        "RIQ_WETTKAMPF_PROBE='" + ordner.pfad().string()
        + "' QT_QPA_PLATFORM=offscreen '" + selbst
        + "' --gtest_filter=WettkampfFenster.ProbeKilledBetweenArchiveAndBooking 2>&1");
    ASSERT_NE(lauf.ausgabe.find("PROBE archiviert"), std::string::npos) << lauf.ausgabe;
    ASSERT_EQ(lauf.status, -1) << lauf.ausgabe; // killed
    ASSERT_TRUE(fs::exists(ordner.pfad() / "Daten" / "current.lwk.buchung"));

    const auto laden = [](QDialog& dialog) {
        if (auto* frage = dynamic_cast<TWettkampladenForm*>(&dialog)) {
            frage->SetAuswahl(TWettkampladenForm::Laden);
            frage->OKClick();
        }
        return false;
    };
    // "Nein" keeps the card out of the match, and the question is not asked again.
    for (bool buchen : { false, true }) {
        SCOPED_TRACE(buchen);
        const std::string datei = riq::test::readFile(ordner.pfad() / "Daten" / "current.lwk");
        const std::string vermerk = riq::test::readFile(ordner.pfad() / "Daten" / "current.lwk.buchung");
        starten(laden, { buchen });
        ASSERT_TRUE(seite().Laeuft());
        const TSchuetze& berger = *wettkampf().Mannschaft2.Items(0);
        const auto fragen = dienste->von("Frage");
        ASSERT_EQ(fragen.size(), 1u);
        EXPECT_TRUE(fragen.front().contains("Berger Bernd") || fragen.front().contains("Bernd Berger"))
            << fragen.front().toStdString();
        EXPECT_TRUE(fragen.front().contains("archiviert, aber nicht gebucht")) << fragen.front().toStdString();
        EXPECT_FALSE(fs::exists(ordner.pfad() / "Daten" / "current.lwk.buchung"));
        if (!buchen) {
            EXPECT_EQ(berger.Ergebnisse().Count(), 0);
            form.reset();
            // the next start as if "Nein" had not been said, this time answered "Ja"
            riq::test::writeFile(ordner.pfad() / "Daten" / "current.lwk", datei);
            riq::test::writeFile(ordner.pfad() / "Daten" / "current.lwk.buchung", vermerk);
            dienste = nullptr;
            continue;
        }
        ASSERT_EQ(berger.Ergebnisse().Count(), 1);
        // the card stored for Berger, the one the archive holds last
        TScheibe gespeichert(1);
        gespeichert.setOID(berger.Ergebnisse()[0].ScheibenOID);
        ASSERT_TRUE(gespeichert.Load(form->Daten().ArchivCBTable, true));
        EXPECT_EQ(gespeichert.SOID(), berger.OID());
        EXPECT_EQ(berger.Ergebnisse()[0].Wert, wettkampf().Mannschaft1.Items(0)->Ergebnisse()[0].Wert);
        form.reset();
        starten(laden);
        EXPECT_TRUE(dienste->von("Frage").empty());
        EXPECT_EQ(wettkampf().Mannschaft2.Items(0)->Ergebnisse().Count(), 1);
    }
}
