// What an operator must not lose at one key press: a card of another type offered to the pass,
// an evaluated card or a finished pass dropped by the next picture, and the original scan of a
// competition card. Generated air-pistol cards through the real files.so, dialogs answered by
// the test.

#include "FensterTestHilfe.h"

#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TDataModule1.h"
#include "TDatenquelleSeite.h"
#include "TDbfTable.h"
#include "TDurchgang.h"
#include "TFernsteuerung.h"
#include "TLigawettkampf.h"
#include "TMainForm.h"
#include "TScheibe.h"
#include "TScheibenSetupFrame.h"
#include "TSchuetze.h"
#include "TSchuetzeForm.h"
#include "TWettkampfSeite.h"
#include "TZielKnoepfe.h"
#include "TArchivForm.h"
#include "TZielStreifen.h"

#include <QApplication>
#include <QMessageBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestDienste;

namespace {

namespace fs = std::filesystem;

class Datenverlust : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto eigene = std::make_unique<TestDienste>();
        dienste = eigene.get();
        form = std::make_unique<TMainForm>(std::vector<std::string> { "RIQ" }, std::move(eigene));
        form->show();
    }

    // The sheet expects `schuss` hits per card; with durchgang the program is in pass mode.
    void einstellen(int schuss, bool durchgang)
    {
        TDatenquelleSeite& quelle = form->DatenquelleSeite();
        quelle.ScheibenEinstellungButtonClick();
        quelle.ScheibenSetupFrame->SSCEdit->setValue(schuss);
        if (durchgang)
            QTest::mouseClick(quelle.DurchgangButton, Qt::LeftButton);
        quelle.ScheibenEinstellungButtonClick();
    }

    // A generated card with n hits, written once into the program folder.
    fs::path karte(int treffer, uint64_t seed = 5)
    {
        const auto datei = ordner.pfad() / ("karte" + std::to_string(treffer) + "_" + std::to_string(seed) + ".bmp");
        if (!fs::exists(datei)) {
            std::vector<testgen::HolePosition> loecher;
            for (int i = 0; i < treffer; ++i)
                loecher.push_back(testgen::polarHole(5 + 3.0 * i, 72.0 * i + 20));
            testgen::GeneratorOptions optionen;
            optionen.seed = seed;
            const auto bild = testgen::generateTarget(testgen::airPistolFace(), loecher, optionen);
            EXPECT_TRUE(savePictureFile(bild.picture, datei).error.empty());
        }
        return datei;
    }

    // "Scheibe" on a generated card with n hits.
    void auswerten(int treffer, uint64_t seed = 5)
    {
        form->SetVorgabedatei(QString::fromStdString(karte(treffer, seed).string()));
        QTest::mouseClick(form->AuswertungsTab().ScheibeButton, Qt::LeftButton);
    }

    TAuswertungsSeite& seite() { return *form->AuswertungsTab().Seite; }
    QPushButton* serieAufnehmen() { return seite().findChild<QPushButton*>("SerieAddBitBtn"); }

    Programmordner ordner;
    TestDienste* dienste = nullptr;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(Datenverlust, AnotherTypeOfCardIsRefusedByTheSeriesButtonAndThePassStays)
{
    einstellen(5, true);
    auswerten(5);
    TDurchgang& durchgang = form->AktuellerDurchgang();
    ASSERT_EQ(durchgang.ScheibenIst(), 1);
    ASSERT_TRUE(dienste->von("Fehler").empty()) << dienste->von("Fehler").front().toStdString();

    // An air-rifle card on show (one opened from the archive, say) offered to the pass.
    TScheibe gewehr(stLG);
    form->ZeigeScheibe(&gewehr);
    ASSERT_NE(serieAufnehmen(), nullptr);
    serieAufnehmen()->setEnabled(true);
    QTest::mouseClick(serieAufnehmen(), Qt::LeftButton);
    form->ZeigeScheibe(nullptr);

    EXPECT_EQ(durchgang.ScheibenIst(), 1);
    ASSERT_NE(durchgang.Ziel(0, 0), nullptr);
    EXPECT_EQ(durchgang.Ziel(0, 0)->Typ(), stLP);
    ASSERT_EQ(dienste->von("Fehler").size(), 1u);
    EXPECT_EQ(dienste->von("Fehler").back(),
        "Die Scheibe (Luftgewehr) passt nicht in den Durchgang (Luftpistole) und wurde nicht aufgenommen.\n"
        "Nur Scheiben eines Typs möglich !");
}

TEST_F(Datenverlust, TheNextPictureAsksBeforeAnUnarchivedCardGoesAndARemoteCommandDoesNot)
{
    const QString frage = "Die Scheibe ist nicht archiviert. Trotzdem verwerfen ?";
    einstellen(5, false);
    auswerten(5);
    TZielStreifen& streifen = form->Streifen();
    ASSERT_EQ(streifen.Items(0)->Schuesse().Count(), 5);
    ASSERT_TRUE(dienste->von("Frage").empty());

    // No, the default: the card stays on show.
    auswerten(5, 6);
    ASSERT_EQ(dienste->von("Frage"), std::vector<QString> { frage });
    EXPECT_EQ(form->AktuelleScheibe(), streifen.Items(0));
    EXPECT_EQ(streifen.Items(0)->Schuesse().Count(), 5);

    // Yes: the next card is evaluated.
    dienste->antworten = { true };
    auswerten(5, 6);
    EXPECT_EQ(dienste->von("Frage").size(), 2u);
    EXPECT_EQ(streifen.Items(0)->Schuesse().Count(), 5);

    // A remote command asks nothing: nobody at its client could answer.
    form->SetVorgabedatei(QString::fromStdString(karte(5).string()));
    form->Fernsteuerung().NeueScheibe();
    EXPECT_EQ(dienste->von("Frage").size(), 2u);
    EXPECT_EQ(form->AntwortCode(), 100);
    EXPECT_TRUE(dienste->von("Fehler").empty()) << dienste->von("Fehler").front().toStdString();
}

// The question before a loss has No as its default answer: Enter keeps the card.
TEST(DatenverlustFrage, EnterAnswersNo)
{
    TQtFensterDienste dienste;
    bool vorgabeNein = false;
    QTimer zeit;
    zeit.setSingleShot(true);
    QObject::connect(&zeit, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        vorgabeNein = box->defaultButton() == box->button(QMessageBox::No);
        QTest::keyClick(box, Qt::Key_Return);
    });
    zeit.start(0);
    EXPECT_FALSE(dienste.VerwerfenBestaetigen("Die Scheibe ist nicht archiviert. Trotzdem verwerfen ?"));
    EXPECT_TRUE(vorgabeNein);
}

namespace {

// A league match of one shooter per team in the window, set up for LP cards of five shots.
class WettkampfOriginal : public ::testing::Test {
protected:
    void SetUp() override
    {
        riq::test::writeFile(ordner.pfad() / "RIQsetup.done", "RIQ setup done:\n");
        riq::test::writeFile(ordner.pfad() / "Einstellungen.ini",
            "[ImageInterpreter]\nScheibenTyp=Luftpistole\nSchussproScheibe=5\nRingauswertung=ganze Ringe\n"
            "[Serie]\nModus=30\ndurchgangstyp=0\n");
        auto eigene = std::make_unique<TestDienste>();
        dienste = eigene.get();
        form = std::make_unique<TMainForm>(std::vector<std::string> { "RIQ" }, std::move(eigene));
        form->show();
        for (const char* name : { "Adler", "Berger" }) {
            TSchuetze s;
            s.setOID(-1);
            s.SetName(name);
            s.SetVorname("A");
            s.SetVerein(name);
            s.Save(form->Daten().SchuetzeCBTable);
        }
    }

    TWettkampfSeite& seite() { return form->WettkampfSeite(); }

    void beginnen(bool nummeriert)
    {
        for (int t = 1; t <= 2; ++t) {
            (t == 1 ? seite().BitBtn13 : seite().BitBtn15)->click();
            TSchuetzeForm& dialog = form->SchuetzeForm();
            dialog.ListBox1->clearSelection();
            dialog.ListBox1->item(t - 1)->setSelected(true);
            (t == 1 ? dialog.BitBtn1 : dialog.BitBtn2)->click();
        }
        seite().M1FertigBitBtn->click();
        seite().M2FertigBitBtn->click();
        dienste->antworten.push_back(nummeriert);
        seite().StartWettkampfBitBtn->click();
        ASSERT_TRUE(seite().Laeuft());
    }

    // The shooter of team 1 shoots a card, chosen in the grid with Enter.
    void schiessen(const QString& nummer)
    {
        std::vector<testgen::HolePosition> loecher;
        for (int i = 0; i < 5; ++i)
            loecher.push_back(testgen::polarHole(4 + 2.5 * i, 72.0 * i + 10));
        testgen::GeneratorOptions optionen;
        optionen.seed = 11;
        const auto bild = testgen::generateTarget(testgen::airPistolFace(), loecher, optionen);
        const fs::path datei = ordner.pfad() / "karte.bmp";
        ASSERT_TRUE(savePictureFile(bild.picture, datei).error.empty());
        form->neueScheibeAction(true);
        form->SetVorgabedatei(QString::fromStdString(datei.string()));
        if (!nummer.isEmpty())
            dienste->eingaben.push_back(nummer);
        QTableWidget* gitter = seite().Gitter(1);
        gitter->setFocus();
        gitter->setCurrentCell(0, 1);
        QTest::keyClick(gitter, Qt::Key_Return);
    }

    Programmordner ordner;
    TestDienste* dienste = nullptr;
    std::unique_ptr<TMainForm> form;
};

} // namespace

// With and without numbered cards, the archived card's remark names its original scan, and
// the archive window offers it.
TEST_F(WettkampfOriginal, AMatchCardIsArchivedWithItsOriginalScan)
{
    for (const bool nummeriert : { true, false }) {
        SCOPED_TRACE(nummeriert ? "nummeriert" : "ohne Nummern");
        if (!nummeriert) {
            dienste->dialogAntwort = [](QDialog& dialog) {
                if (auto* frage = qobject_cast<QMessageBox*>(&dialog))
                    frage->button(QMessageBox::No)->click();
                return false;
            };
            seite().StartWettkampfBitBtn->click(); // ends the first match unsaved
            ASSERT_FALSE(seite().Laeuft());
        }
        beginnen(nummeriert);
        schiessen(nummeriert ? "7" : "");
        ASSERT_TRUE(dienste->von("Fehler").empty()) << dienste->von("Fehler").front().toStdString();
        const TTrefferInfoList& ergebnisse = form->LigaWettkampf().Mannschaft1.Items(0)->Ergebnisse();
        ASSERT_EQ(ergebnisse.Count(), 1);
        TScheibe archiviert(1);
        archiviert.setOID(ergebnisse[0].ScheibenOID);
        ASSERT_TRUE(archiviert.Load(form->Daten().ArchivCBTable, true));
        if (nummeriert)
            EXPECT_EQ(archiviert.Bemerkung(), "7");
        else
            EXPECT_TRUE(archiviert.Bemerkung().starts_with("Wettkampf_")) << archiviert.Bemerkung();
        EXPECT_TRUE(fs::exists(ordner.pfad() / "wettkampfscheiben" / (archiviert.Bemerkung() + ".jpg")));

        form->ArchivKarteOeffnen(ergebnisse[0].ScheibenOID);
        EXPECT_TRUE(form->ArchivForm().OriginalBild().has_value());
        EXPECT_TRUE(form->ArchivForm().Button2->isVisibleTo(&form->ArchivForm()));
        riq::test::screenshot(form->ArchivForm(), nummeriert ? "wettkampf_original_nummer" : "wettkampf_original_eigen");
        form->ArchivForm().hide();
    }
}

// A sheet set to three strips of five where the stand-in module finds ten cards: the operator
// reads which layout was set and takes the ten.
TEST(DatenverlustStreifen, TenCardsOfFifteenAreTakenWhenTheOperatorSaysSo)
{
    Programmordner ordner({ "files.so", "scanner.so" });
    ordner.kopieren(fs::path(RIQ_TEST_DIR) / "riq_testmodul_karten.so", "RIQ_LG.so");
    riq::test::writeFile(ordner.pfad() / "Einstellungen.ini",
        "[ImageInterpreter]\nScheibenTyp=Luftgewehr\nScheibenProScan=3\nSchussproScheibe=1\n");
    const auto bild = ordner.pfad() / "streifen.bmp";
    ASSERT_TRUE(savePictureFile(Bitmap32(200, 200, 0xFFFFFFFFu), bild).ok());
    ::setenv("RIQ_TESTMODUL_KARTEN", "10", 1);
    auto eigene = std::make_unique<TestDienste>();
    TestDienste& dienste = *eigene;
    TMainForm form(std::vector<std::string> { "RIQ" }, std::move(eigene));
    form.show();
    ASSERT_EQ(form.Streifen().Count(), 15);
    dienste.antworten = { true };
    form.SetVorgabedatei(QString::fromStdString(bild.string()));
    form.neueScheibeAction();
    ::unsetenv("RIQ_TESTMODUL_KARTEN");

    EXPECT_EQ(dienste.von("Frage"),
        std::vector<QString> { "Auswertung erkennt zuwenig Scheiben ! (10 von 15)\n"
                               "Eingestellt ist \"Scheiben pro scan\": (15) 3 x 5-er Band.\n"
                               "Mit den 10 gefundenen Scheiben auswerten ?" });
    EXPECT_TRUE(dienste.von("Fehler").empty()) << dienste.von("Fehler").front().toStdString();
    ASSERT_EQ(form.Streifen().Count(), 10);
    EXPECT_EQ(form.AktuelleScheibe()->Schuesse().Count(), 10);
    auto* knoepfe = form.findChild<TZielKnoepfe*>();
    ASSERT_NE(knoepfe, nullptr);
    // Buttons for the ten cards held, none for the five places the layout has besides.
    ASSERT_FALSE(knoepfe->Knoepfe(10).empty());
    EXPECT_TRUE(knoepfe->Knoepfe(10).back()->isVisibleTo(knoepfe));
    ASSERT_FALSE(knoepfe->Knoepfe(11).empty());
    EXPECT_FALSE(knoepfe->Knoepfe(11).back()->isVisibleTo(knoepfe));
    EXPECT_TRUE(form.AuswertungsTab().InsArchivBitBtn->isEnabled());
    riq::test::screenshot(form, "zuwenig_scheiben_genommen");
}
