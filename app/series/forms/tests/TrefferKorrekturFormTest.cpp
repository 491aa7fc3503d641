// The dialog "Trefferkorrektur" for an archived card: its list of hit values, adding hits,
// the checks on OK, and what the caller takes over into the card.

#include "NumericLocale.h"
#include "SerienFormTestHilfe.h"
#include "TScheibenBild.h"
#include "TTrefferKorrekturForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <set>
#include <string>

namespace riq::test {
namespace {

// Each call of Form replaces the dialog held before, which destroys it. The card's hits are 9.5,
// 10.2 and 8.75.
class TrefferKorrekturFormTest : public ::testing::Test {
protected:
    TTrefferKorrekturForm& Form(int maxTreffer = 10)
    {
        // The shooter and card number 3 appear in the info text; maxTreffer caps the rows.
        m_form = std::make_unique<TTrefferKorrekturForm>(*karte, "Meier, Anna", 3, maxTreffer, dienste);
        return *m_form;
    }
    static QStringList Spalte(const QTableWidget& liste, int spalte)
    {
        QStringList texte;
        for (int z = 0; z < liste.rowCount(); ++z)
            texte << liste.item(z, spalte)->text();
        return texte;
    }

    Programmordner ordner { {} };
    TestDienste dienste;
    std::unique_ptr<TScheibe> karte = Karte({ 9.5, 10.2, 8.75 });

private:
    std::unique_ptr<TTrefferKorrekturForm> m_form;
};

TEST_F(TrefferKorrekturFormTest, ShowsTheCardAndOneRowPerHit)
{
    // Values are shown with one decimal and the locale's separator, so 8.75 reads 8.8.
    for (const char* locale : { "C", germanLocale }) {
        NumericLocale zahlen(locale);
        TTrefferKorrekturForm& form = Form();
        EXPECT_EQ(form.windowTitle(), "Trefferkorrektur");
        EXPECT_EQ(form.InfoText(), "Trefferkorrektur für\nSchütze: Meier, Anna\nScheibe: 3");
        const QTableWidget& liste = *form.TrefferListe;
        EXPECT_EQ(liste.horizontalHeaderItem(0)->text(), "Schuß");
        EXPECT_EQ(liste.horizontalHeaderItem(1)->text(), "Wert");
        EXPECT_EQ(Spalte(liste, 0), QStringList({ "Schuss 1", "Schuss 2", "Schuss 3" }));
        const QStringList werte = std::string(locale) == germanLocale ? QStringList({ "9,5", "10,2", "8,8" })
                                                                      : QStringList({ "9.5", "10.2", "8.8" });
        EXPECT_EQ(Spalte(liste, 1), werte) << locale;
    }
    // Drawn into the dialog's own picture, which the card does not remember.
    const QImage& bild = Form().ScheibenBild->Bild();
    ASSERT_FALSE(bild.isNull());
    // Sampling every fourth pixel of the middle row, more than two colours show that the card was
    // drawn. The card's own Bild stays null.
    std::set<QRgb> farben;
    for (int x = 0; x < bild.width(); x += 4)
        farben.insert(bild.pixel(x, bild.height() / 2));
    EXPECT_GT(farben.size(), 2u);
    EXPECT_EQ(karte->Bild(), nullptr);
}

TEST_F(TrefferKorrekturFormTest, AddingAHitAsksForItsRingAndRefusesWhatNobodyShoots)
{
    struct Fall {
        std::optional<QString> eingabe; // nothing: cancelled
        QString neu; // the value of the row added, empty: none
        QString fehler;
    };
    // Comma and point are both accepted, and blanks are trimmed. 10.91 equals HoechsterRing and
    // passes, while 10.92 is refused; words and empty text are refused too. Cancel adds no row and
    // shows no error.
    const Fall faelle[] = {
        { "9,3", "9,3", "" },
        { " 10.5 ", "10.5", "" },
        { "10,91", "10,91", "" },
        { "10,92", "", "Fehlerhafte Eingabe !" },
        { "zehn", "", "Fehlerhafte Eingabe !" },
        { "", "", "Fehlerhafte Eingabe !" },
        { std::nullopt, "", "" },
    };
    for (const Fall& f : faelle) {
        TTrefferKorrekturForm& form = Form();
        // dienste is shared by all cases, so its record is cleared for each.
        dienste.texte.clear();
        if (f.eingabe)
            dienste.eingaben = { *f.eingabe };
        form.HinzufuegenButton->click();
        // Every case asks exactly once, with the same title and prompt.
        EXPECT_EQ(dienste.von("Eingabe"), std::vector<QString>({ "neuer Treffer|Ring" }));
        EXPECT_EQ(form.TrefferListe->rowCount(), f.neu.isEmpty() ? 3 : 4)
            << f.eingabe.value_or("(cancel)").toStdString();
        if (!f.neu.isEmpty()) {
            EXPECT_EQ(form.TrefferListe->item(3, 0)->text(), "neu");
            EXPECT_EQ(form.TrefferListe->item(3, 1)->text(), f.neu);
        }
        EXPECT_EQ(
            dienste.von("Fehler"), f.fehler.isEmpty() ? std::vector<QString>() : std::vector<QString>({ f.fehler }));
    }
}

TEST_F(TrefferKorrekturFormTest, NoMoreHitsThanTheCallerAllows)
{
    // With 3 hits and a limit of 3 the error comes at once: the record holds no input question.
    TTrefferKorrekturForm& voll = Form(3);
    voll.TrefferHinzufuegen();
    EXPECT_EQ(dienste.texte, std::vector<QString>({ "Fehler:maximale Anzahl von Treffern erreicht" }));
    EXPECT_EQ(voll.TrefferListe->rowCount(), 3);

    dienste.texte.clear();
    TTrefferKorrekturForm& fast = Form(4);
    // The first value fills the fourth row, and the second click is refused before asking again.
    dienste.eingaben = { "9,0", "8,0" };
    fast.TrefferHinzufuegen();
    fast.TrefferHinzufuegen();
    EXPECT_EQ(fast.TrefferListe->rowCount(), 4);
    EXPECT_EQ(dienste.von("Fehler"), std::vector<QString>({ "maximale Anzahl von Treffern erreicht" }));
}

TEST_F(TrefferKorrekturFormTest, OKRefusesValuesThatAreNoRingAndStaysOpen)
{
    // For each bad value, OK shows the error, keeps the dialog open and moves the current row to
    // the bad row. "0" then passes, since values need only be >= 0.
    for (const QString falsch : { "-0,1", "neun", "" }) {
        TTrefferKorrekturForm& form = Form();
        form.show();
        dienste.texte.clear();
        form.TrefferListe->item(1, 1)->setText(falsch);
        form.OKButton->click();
        EXPECT_EQ(dienste.von("Fehler"), std::vector<QString>({ "Fehlerhafte Eingabe !" })) << falsch.toStdString();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.TrefferListe->currentRow(), 1);

        form.TrefferListe->item(1, 1)->setText("0");
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_FALSE(form.isVisible());
    }
    // Cancel rejects without any check.
    TTrefferKorrekturForm& abbruch = Form();
    abbruch.AbbruchButton->click();
    EXPECT_EQ(abbruch.result(), QDialog::Rejected);
}

TEST_F(TrefferKorrekturFormTest, TheCallerTakesOverChangedAndNewHitsOnly)
{
    for (const char* locale : { "C", germanLocale }) {
        NumericLocale zahlen(locale);
        // The card is rebuilt for each locale, because the takeover below changes it.
        karte = Karte({ 9.5, 10.2, 8.75 });
        karte->Schuesse().Items(2).SetKommentar("a");
        TTrefferKorrekturForm& form = Form();
        // A point is read in either locale.
        form.TrefferListe->item(1, 1)->setText("9.9"); // a point in either locale
        dienste.eingaben = { "7,5" };
        form.TrefferHinzufuegen();
        form.OKClick();
        ASSERT_EQ(form.result(), QDialog::Accepted);

        // 8.75 was shown as 8.8 and left alone: it keeps its exact value.
        const double summe = TrefferKorrekturUebernehmen(form, *karte, raZentelRinge);
        EXPECT_NEAR(summe, 9.5 + 9.9 + 8.7 + 7.5, 1e-9) << locale;
        const TSchussListe& schuesse = karte->Schuesse();
        ASSERT_EQ(schuesse.Count(), 4);
        EXPECT_EQ(schuesse.Items(0).Ring(), 9.5);
        EXPECT_FALSE(schuesse.Items(0).Korrigiert());
        EXPECT_EQ(schuesse.Items(0).Kommentar(), "");
        EXPECT_EQ(schuesse.Items(1).Ring(), 9.9);
        EXPECT_TRUE(schuesse.Items(1).Korrigiert());
        EXPECT_EQ(schuesse.Items(1).Kommentar(), "man. korrigiert");
        EXPECT_EQ(schuesse.Items(2).Ring(), 8.75);
        EXPECT_EQ(schuesse.Items(2).Kommentar(), "a");
        EXPECT_EQ(schuesse.Items(3).Ring(), 7.5);
        EXPECT_EQ(schuesse.Items(3).Kommentar(), "manuell");
        EXPECT_EQ(schuesse.Items(3).Winkel(), 0);
    }
}

} // namespace
} // namespace riq::test
