// The shooter dialog as an operator uses it: searching, the edit states, deleting a shooter
// with his cards, the team buttons, choosing with Enter, and a member list exported and
// imported again, on a register in a temporary folder.

#include "FensterTestHilfe.h"

#include "TDataModule1.h"
#include "TScheibe.h"
#include "TSchuetze.h"
#include "TSchuetzeForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace riq;
using riq::test::TempDir;
using riq::test::TestDienste;

namespace {

class SchuetzeFormTest : public ::testing::Test {
protected:
    void SetUp() override { daten.open(ordner.path()); }

    std::int32_t neu(const std::string& name, const std::string& vorname, const std::string& verein = {},
        const std::string& bem1 = {})
    {
        TSchuetze s;
        s.SetName(name);
        s.SetVorname(vorname);
        s.SetVerein(verein);
        s.SetBem1(bem1);
        s.Save(daten.SchuetzeCBTable);
        return s.OID();
    }

    void karte(std::int32_t soid)
    {
        TScheibe scheibe(1);
        scheibe.SetSOID(soid);
        scheibe.NeuerSchuss("", false, 0, 9.5);
        scheibe.Save(daten.ArchivCBTable);
    }

    std::vector<std::string> namen() const
    {
        std::vector<std::string> liste;
        for (int i = 0; i < form.Anzahl(); ++i)
            liste.push_back(form.Schuetze(i)->Name());
        return liste;
    }

    // The live cards of the archive with their shooter keys.
    std::vector<std::int32_t> kartenSchuetzen()
    {
        std::vector<std::int32_t> soids;
        TDbfTable& tabelle = daten.ArchivCBTable;
        for (tabelle.GoTop(); !tabelle.Eof(); tabelle.Skip())
            soids.push_back(static_cast<std::int32_t>(tabelle.FieldAsInteger("SOID")));
        return soids;
    }

    TempDir ordner;
    TDataModule1 daten;
    TestDienste dienste;
    TSchuetzeForm form { daten, dienste };
};

} // namespace

TEST_F(SchuetzeFormTest, SearchMatchesPrefixesUmlautsAndQuotes)
{
    neu("Müller", "Anna", "SV Tell");
    neu("Münz", "Bernd", "SG Hubertus");
    neu("Amüller", "Carl", "SV Tell");
    neu("O'Brien", "Dana", "SG Hubertus");
    form.show();
    EXPECT_EQ(form.Anzahl(), 4) << "showing lists every shooter";
    EXPECT_EQ(form.SVereinEdit->count(), 2) << "each club once";
    EXPECT_EQ(form.ListBox1->sizeHintForRow(0), 40);

    struct Fall {
        QString feld;
        QString text;
        std::vector<std::string> gefunden;
    };
    const Fall faelle[] = {
        { "name", "mü", { "Müller", "Münz" } },
        { "name", "MÜL", { "Müller" } },
        { "name", "o'b", { "O'Brien" } },
        { "vorname", "c", { "Amüller" } },
        { "verein", "sg", { "Münz", "O'Brien" } },
    };
    for (const Fall& f : faelle) {
        form.SNNamEdit->setText(f.feld == "name" ? f.text : QString());
        form.SVNamEdit->setText(f.feld == "vorname" ? f.text : QString());
        form.SVereinEdit->setEditText(f.feld == "verein" ? f.text : QString());
        QTest::keyClick(form.SNNamEdit, Qt::Key_Return);
        EXPECT_EQ(namen(), f.gefunden) << f.feld.toStdString() << "=" << f.text.toStdString();
        EXPECT_EQ(form.SVereinEdit->currentText(), f.feld == "verein" ? f.text : QString());
    }
    test::screenshot(form, "schuetzen_suchen");
}

TEST_F(SchuetzeFormTest, EditStatesCreateChangeAndRefuseAnEmptyShooter)
{
    const std::int32_t anna = neu("Müller", "Anna", "SV Tell");
    form.show();
    EXPECT_EQ(form.Zustand(), TSchuetzeForm::Blaettern);
    EXPECT_TRUE(form.NewButton->isEnabled());
    EXPECT_FALSE(form.SaveButton->isEnabled());
    EXPECT_FALSE(form.DelButton->isEnabled());

    // A new shooter keeps the club of the one shown before.
    form.ZeileGewaehlt(0);
    EXPECT_EQ(form.Zustand(), TSchuetzeForm::Aendern);
    EXPECT_EQ(form.SchuetzeVornameEdit->text(), "Anna");
    form.NewButtonClick();
    EXPECT_EQ(form.Zustand(), TSchuetzeForm::NeuAnlegen);
    EXPECT_FALSE(form.NewButton->isEnabled());
    EXPECT_TRUE(form.SchuetzeNameEdit->text().isEmpty());
    EXPECT_EQ(form.VereinEdit->text(), "SV Tell");

    form.VereinEdit->clear();
    form.SaveButtonClick();
    EXPECT_EQ(dienste.von("Fehler"), std::vector<QString> { "Keine Daten !" });
    EXPECT_EQ(form.Anzahl(), 1);

    form.SchuetzeNameEdit->setText("Zander");
    form.SchuetzeVornameEdit->setText("Zoe");
    form.SaveButtonClick();
    ASSERT_EQ(namen(), (std::vector<std::string> { "Müller", "Zander" }));
    EXPECT_EQ(form.AktuellerSchuetze()->Name(), "Zander") << "the stored shooter stays chosen";
    EXPECT_EQ(form.Zustand(), TSchuetzeForm::Aendern);

    // Changing keeps the key, and the changed shooter stays chosen where the name sorts it.
    form.ListBox1->setCurrentRow(0);
    form.ZeileGewaehlt(0);
    form.SchuetzeNameEdit->setText("Wagner");
    form.SaveButtonClick();
    ASSERT_EQ(namen(), (std::vector<std::string> { "Wagner", "Zander" }));
    EXPECT_EQ(form.AktuellerSchuetze()->OID(), anna);
    test::screenshot(form, "schuetzen_bearbeiten");
}

TEST_F(SchuetzeFormTest, DeletingAShooterDeletesHisCardsOnlyAfterYes)
{
    const std::int32_t anna = neu("Müller", "Anna");
    const std::int32_t bernd = neu("Münz", "Bernd");
    karte(anna);
    karte(bernd);
    karte(anna);
    form.show();
    form.ListBox1->setCurrentRow(0);
    form.ZeileGewaehlt(0);
    ASSERT_TRUE(form.DelButton->isEnabled());

    form.DelButtonClick();
    EXPECT_EQ(dienste.von("Frage").back(), "Diesen Schützen (inklusive seiner Scheiben) löschen ?");
    EXPECT_EQ(form.Anzahl(), 2) << "No deletes nothing";

    dienste.antworten = { true };
    form.DelButtonClick();
    EXPECT_EQ(namen(), std::vector<std::string> { "Münz" });
    EXPECT_EQ(kartenSchuetzen(), std::vector<std::int32_t> { bernd });
    EXPECT_FALSE(form.DelButton->isEnabled());
}

TEST_F(SchuetzeFormTest, AfterADeleteTheFormShowsTheHighlightedShooterNeverTheDeletedOne)
{
    const std::int32_t anna = neu("Adler", "Anna", "SV Tell", "Jugend");
    neu("Berger", "Bernd", "SG Hubertus");
    neu("Claus", "Carl", "SV Tell");
    form.show();
    form.ListBox1->setCurrentRow(1);
    form.ZeileGewaehlt(1);
    ASSERT_EQ(form.SchuetzeNameEdit->text(), "Berger");

    dienste.antworten = { true };
    form.DelButtonClick();
    ASSERT_EQ(namen(), (std::vector<std::string> { "Adler", "Claus" }));
    ASSERT_EQ(form.AktuellerSchuetze()->OID(), anna) << "the row above the deleted one";
    EXPECT_EQ(form.SchuetzeNameEdit->text(), "Adler");
    EXPECT_EQ(form.SchuetzeVornameEdit->text(), "Anna");
    EXPECT_EQ(form.SchuetzeBem1Edit->text(), "Jugend");
    EXPECT_EQ(form.VereinEdit->text(), "SV Tell");
    EXPECT_FALSE(form.DelButton->isEnabled()) << "a second delete takes a deliberate click";

    // "S&peichern" now stores what the form shows: the highlighted shooter stays himself.
    form.SaveButtonClick();
    ASSERT_EQ(namen(), (std::vector<std::string> { "Adler", "Claus" }));
    EXPECT_EQ(form.Schuetze(0)->OID(), anna);
    EXPECT_EQ(form.Schuetze(0)->Vorname(), "Anna");

    // The last shooter gone: an empty form, and nothing to store.
    for (int i = 0; i < 2; ++i) {
        form.ListBox1->setCurrentRow(0);
        form.ZeileGewaehlt(0);
        dienste.antworten = { true };
        form.DelButtonClick();
    }
    ASSERT_EQ(form.Anzahl(), 0);
    for (QLineEdit* feld : { form.SchuetzeNameEdit, form.SchuetzeVornameEdit, form.SchuetzeBem1Edit,
             form.SchuetzeBem2Edit, form.VereinEdit })
        EXPECT_TRUE(feld->text().isEmpty()) << feld->text().toStdString();
    EXPECT_EQ(form.Zustand(), TSchuetzeForm::Blaettern);
    EXPECT_FALSE(form.SaveButton->isEnabled());
}

TEST_F(SchuetzeFormTest, TeamModeHandsEverySelectedShooterToTheTeamAndEnterChooses)
{
    neu("Adler", "Anna");
    neu("Berger", "Bernd");
    neu("Claus", "Carl");
    form.SetModus(TSchuetzeForm::Mannschaft);
    form.show();
    EXPECT_FALSE(form.Panel2->isHidden());
    EXPECT_TRUE(form.OKButton->isHidden());
    std::vector<std::pair<int, std::string>> teams;
    form.OnAddToTeam = [&](int team, TSchuetze& s) { teams.emplace_back(team, s.Name()); };
    form.ListBox1->item(0)->setSelected(true);
    form.ListBox1->item(2)->setSelected(true);
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(teams, (std::vector<std::pair<int, std::string>> { { 2, "Adler" }, { 2, "Claus" } }));

    // Enter on the list chooses its current row; closing leaves team mode behind.
    TSchuetze* gewaehlt = nullptr;
    form.OnSelect = [&](TSchuetze* s) { gewaehlt = s; };
    form.ListBox1->setCurrentRow(1);
    form.ListBox1->setFocus();
    QTest::keyClick(form.ListBox1, Qt::Key_Return);
    ASSERT_NE(gewaehlt, nullptr);
    EXPECT_EQ(gewaehlt->Name(), "Berger");
    form.close();
    EXPECT_TRUE(form.Panel2->isHidden());
}

TEST_F(SchuetzeFormTest, EscapeLeavesTheListForThePagesFieldAndClosesFromAnywhereElse)
{
    neu("Adler", "Anna");
    struct Fall {
        int seite;
        QWidget* ziel; // where Escape in the list sends the focus
    };
    const Fall faelle[] = { { 0, form.SVNamEdit }, { 1, form.SchuetzeNameEdit }, { 2, nullptr } };
    for (const Fall& f : faelle) {
        form.show();
        form.Seiten->setCurrentIndex(f.seite);
        form.ListBox1->setFocus();
        QTest::keyClick(form.ListBox1, Qt::Key_Escape);
        if (f.ziel) {
            ASSERT_TRUE(form.isVisible()) << f.seite;
            EXPECT_EQ(form.focusWidget(), f.ziel) << f.seite;
            // Escape where Escape in the list leads: the dialog closes like "Schließen".
            QTest::keyClick(f.ziel, Qt::Key_Escape);
        }
        EXPECT_FALSE(form.isVisible()) << f.seite;
    }

    // The first start's dialog: a new shooter begun, the focus in the first name.
    form.NeuerSchuetzeBeimZeigen();
    form.show();
    QTest::keyClick(form.SchuetzeVornameEdit, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Zustand(), TSchuetzeForm::Blaettern) << "as after \"Schließen\"";
}

TEST_F(SchuetzeFormTest, AMemberListGoesOutAndComesBackThroughTheCsvPage)
{
    neu("Müller", "Anna Maria", "SV \"Tell\"; 1920", "Jugend");
    neu("O'Brien", "Dana", "SG, Hubertus");
    const QString datei = QString::fromStdString((ordner.path() / "mitglieder.csv").string());
    form.SetCSVAktiv(true);
    form.CSVSeiteZeigen();
    form.show();
    EXPECT_EQ(form.Seiten->currentIndex(), 2);
    // The buttons say what they write and read.
    EXPECT_EQ(form.SchuetzenExportBitBtn->text(), "CSV-Export");
    EXPECT_EQ(form.SchuetzeImportBitBtn->text(), "CSV-Import");
    form.ImportExportLabeledEdit->setText(datei);
    form.RadioGroup1->button(1)->setChecked(true); // ", Komma"

    // Nothing selected: the operator is asked before everybody goes out.
    form.SchuetzenExportBitBtnClick();
    EXPECT_EQ(dienste.von("Frage").back(),
        "Sie haben keinen Schuetzen aus der Liste  markiert !\nMöchten Sie alle Schuetzen der Liste exportieren ?");
    EXPECT_TRUE(form.CSVProtokollMemo->toPlainText().endsWith("Abbruch"));
    dienste.antworten = { true };
    form.SchuetzenExportBitBtnClick();
    EXPECT_EQ(dienste.von("Hinweis").back(), "Export beendet.");
    EXPECT_TRUE(form.SchuetzenExportBitBtn->isEnabled());

    // Read back into the same register, the list doubles nobody and the protocol says so.
    form.ImportBemerkungLabeledEdit->setText("Import 2026");
    form.SchuetzeImportBitBtnClick();
    EXPECT_TRUE(form.CSVProtokollMemo->toPlainText().contains(
        "übergangen: Anna Maria Müller (SV \"Tell\"; 1920) steht schon im Register."));
    ASSERT_EQ(form.Anzahl(), 2);

    // Into an emptied register every name comes back whole.
    for (int i = 0; i < 2; ++i)
        SchuetzeLoeschen(daten, form.Schuetze(i)->OID());
    form.SchuetzeImportBitBtnClick();
    EXPECT_TRUE(form.CSVProtokollMemo->toPlainText().contains("Import beendet."));
    ASSERT_EQ(form.Anzahl(), 2);
    int wieder = 0;
    for (int i = 0; i < form.Anzahl(); ++i) {
        const TSchuetze& s = *form.Schuetze(i);
        if (s.Bem1() != "Import 2026")
            continue;
        ++wieder;
        if (s.Name() == "Müller") {
            EXPECT_EQ(s.Vorname(), "Anna Maria");
            EXPECT_EQ(s.Verein(), "SV \"Tell\"; 1920");
        } else {
            EXPECT_EQ(s.Verein(), "SG, Hubertus");
        }
    }
    EXPECT_EQ(wieder, 2);
    test::screenshot(form, "schuetzen_csv");

    // A file that does not exist is said so, and the operator may pick another or stop.
    form.ImportExportLabeledEdit->setText(datei + ".fehlt");
    form.SchuetzeImportBitBtnClick();
    EXPECT_EQ(dienste.von("Hinweis").back(), "Importdatei:" + datei + ".fehlt existiert nicht !");
    EXPECT_EQ(form.Anzahl(), 2);
}

TEST_F(SchuetzeFormTest, AHugeListsProtocolIsShownShortened)
{
    // Every line of the list is a line of the protocol: shown one by one, a list of the size
    // the import accepts would keep the window busy for hours.
    std::string inhalt = "1;Anna;" + std::string(5000, 'A') + ";SV\r\n";
    for (int i = 0; i < 30000; ++i)
        inhalt += "\r\n";
    inhalt += "2;Bernd;Berg;SV\r\n";
    const auto datei = ordner.path() / "gross.csv";
    std::ofstream(datei, std::ios::binary) << inhalt;
    form.SetCSVAktiv(true);
    form.CSVSeiteZeigen();
    form.show();
    form.ImportExportLabeledEdit->setText(QString::fromStdString(datei.string()));
    form.SchuetzeImportBitBtnClick();

    EXPECT_EQ(form.Anzahl(), 2);
    const QStringList zeilen = form.CSVProtokollMemo->toPlainText().split('\n');
    ASSERT_EQ(zeilen.size(), 1 + 10000 + 2);
    EXPECT_EQ(zeilen[2], "Import:1;Anna;" + QString(1000 - 14, 'A') + " …");
    EXPECT_EQ(zeilen[zeilen.size() - 2], "… 20003 weitere Zeilen des Protokolls sind nicht gezeigt.");
    EXPECT_EQ(zeilen.back(), "Import beendet.");
}

TEST_F(SchuetzeFormTest, AnEmptyRegisterOpensForANewShooterAndTypingBeginsOne)
{
    form.show();
    EXPECT_EQ(form.Seiten->currentIndex(), 1);
    EXPECT_EQ(form.Zustand(), TSchuetzeForm::NeuAnlegen);
    form.close();

    neu("Müller", "Anna");
    form.show();
    ASSERT_EQ(form.Zustand(), TSchuetzeForm::Blaettern);
    form.Seiten->setCurrentIndex(1);
    QTest::keyClicks(form.SchuetzeNameEdit, "Zander");
    EXPECT_EQ(form.Zustand(), TSchuetzeForm::NeuAnlegen);
    EXPECT_TRUE(form.SaveButton->isEnabled());
    QTest::keyClick(form.SchuetzeNameEdit, Qt::Key_Return);
    EXPECT_EQ(namen(), (std::vector<std::string> { "Müller", "Zander" }));
}
