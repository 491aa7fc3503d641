// The card report written as PDF and read back with poppler: the rows of the list layout,
// its series rows and page breaks, the ring table of a single card, the shooter of the title
// block, and what printing leaves of the cards.

#include "BerichtPdf.h"
#include "PdfLesen.h"
#include "ScheibenZeichnung.h"
#include "TDruckForm.h"
#include "TScheibenListe.h"
#include "TSchuetze.h"
#include "TempDir.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <memory>

using namespace riq;
using namespace riq::test;

namespace {

// Fonts need a QGuiApplication; one lives for the whole test program.
class QtUmgebung : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 3;
        static char name[] = "reports_tests";
        static char platform[] = "-platform";
        static char offscreen[] = "offscreen";
        static char* argv[] = { name, platform, offscreen, nullptr };
        m_app = std::make_unique<QGuiApplication>(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};
const auto* const umgebung = ::testing::AddGlobalTestEnvironment(new QtUmgebung);

// A list of n LP cards of `schuss` shots each, ring values 10.0 down by tenths (a little above
// each tenth, so no binary fraction falls below it), of shooter soid.
std::unique_ptr<TScheibenListe> Karten(int n, int schuss, int soid = 0)
{
    auto liste = std::make_unique<TScheibenListe>();
    for (int i = 0; i < n; ++i) {
        auto karte = std::make_unique<TScheibe>(stLP);
        for (int j = 0; j < schuss; ++j)
            karte->NeuerSchuss("", false, 40.0 * j, (100 - (i + j) % 10) / 10.0 + 0.04);
        karte->SetSOID(soid);
        liste->Add(std::move(karte));
    }
    liste->Gesamt().SetAutoZoom(false);
    return liste;
}

class Kartenbericht : public ::testing::Test {
protected:
    // Writes the report and returns its pages' texts.
    std::vector<std::string> Drucken()
    {
        const auto pdf = ordner / "bericht.pdf";
        seiten = BerichtAlsPdf(
            pdf, QPageLayout::Portrait, "Ausdruck", [&](QPagedPaintDevice& g) { return bericht.Drucken(g); });
        EXPECT_EQ(PdfSeitenzahl(pdf), seiten);
        return PdfSeiten(pdf);
    }

    TempDir ordner;
    TDruckForm bericht;
    TSchuetze aktueller;
    int seiten = 0;
};

} // namespace

TEST(Zeilenplan, RowsNeverMixTwoSeriesAndEverySeriesEndsWithItsRow)
{
    using Z = TDruckForm::TZeile;
    struct Fall {
        int anzahl, proSerie;
        std::vector<Z> zeilen;
    };
    const Fall faelle[] = {
        // 5 cards per series: the fifth stands alone before its series row; no page breaks
        { 10, 5,
            { { 0, 1, 0, false }, { 2, 3, 0, false }, { 4, -1, 1, false }, { 5, 6, 0, false }, { 7, 8, 0, false },
                { 9, -1, 2, false } } },
        // three cards of a sheet: two rows, the right half of the second blank, no series
        { 3, 10, { { 0, 1, 0, false }, { 2, -1, 0, false } } },
        // one card per series: every card alone with its series row
        { 3, 1, { { 0, -1, 1, false }, { 1, -1, 2, false }, { 2, -1, 3, false } } },
        // two cards per series
        { 4, 2, { { 0, 1, 1, false }, { 2, 3, 2, false } } },
        // no cards per series (a card holding more shots than a series): no series rows
        { 3, 0, { { 0, 1, 0, false }, { 2, -1, 0, false } } },
        { 0, 10, {} },
    };
    for (const Fall& f : faelle) {
        const auto plan = TDruckForm::Zeilenplan(f.anzahl, f.proSerie);
        ASSERT_EQ(plan.size(), f.zeilen.size()) << f.anzahl << "/" << f.proSerie;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].Links, f.zeilen[i].Links) << f.anzahl << "/" << f.proSerie << " row " << i;
            EXPECT_EQ(plan[i].Rechts, f.zeilen[i].Rechts) << f.anzahl << "/" << f.proSerie << " row " << i;
            EXPECT_EQ(plan[i].Serie, f.zeilen[i].Serie) << f.anzahl << "/" << f.proSerie << " row " << i;
            EXPECT_EQ(plan[i].NeueSeite, f.zeilen[i].NeueSeite) << f.anzahl << "/" << f.proSerie << " row " << i;
        }
    }

    // 30 one-shot cards: five rows a series, a page break after series 1, 2 and 3 (40 shots)
    const auto pass = TDruckForm::Zeilenplan(40, 10);
    ASSERT_EQ(pass.size(), 20u);
    for (std::size_t i = 0; i < pass.size(); ++i) {
        const int serie = (i + 1) % 5 == 0 ? static_cast<int>(i + 1) / 5 : 0;
        EXPECT_EQ(pass[i].Serie, serie) << i;
        EXPECT_EQ(pass[i].NeueSeite, serie > 0 && serie < 4) << i;
    }
}

TEST_F(Kartenbericht, APassOfOneShotCardsPrintsASeriesToAPage)
{
    bericht.SetEigeneListe(Karten(30, 1));
    bericht.AktuellerSchuetze = &aktueller;
    bericht.Versionszeile = "Auswertung erstellt am 13.12.2026 mit RIQ Version:1.0.0.193";
    const auto texte = Drucken();
    // no page is left blank after the last series
    ASSERT_EQ(seiten, 3);
    ASSERT_EQ(texte.size(), 3u);
    for (int s = 1; s <= 3; ++s) {
        const auto zeilen = Zeilen(texte[static_cast<std::size_t>(s - 1)]);
        const std::string& seite = texte[static_cast<std::size_t>(s - 1)];
        EXPECT_EQ(Anzahl(seite, "Ergebnis Serie ("), 1) << "page " << s;
        EXPECT_EQ(Anzahl(seite, "Seite " + std::to_string(s)), 1);
        EXPECT_EQ(Anzahl(seite, "Auswertung erstellt am 13.12.2026 mit RIQ Version:1.0.0.193"), 1);
        // five rows of two cards: each pair side by side, each card once
        for (int r = 0; r < 5; ++r) {
            const int links = (s - 1) * 10 + 2 * r + 1;
            const std::string zeile = ZeileMit(zeilen, "Scheibe " + std::to_string(links) + ":");
            EXPECT_NE(zeile.find("Scheibe " + std::to_string(links + 1) + ":"), std::string::npos) << zeile;
        }
        // the series row holds the series' ten hits, after its last card
        const std::string serie = ZeileMit(zeilen, "Ergebnis Serie (" + std::to_string(s) + "):");
        EXPECT_EQ(serie, "Ergebnis Serie (" + std::to_string(s) + "): 10.0 9.9 9.8 9.7 9.6 9.5 9.4 9.3 9.2 9.1");
        EXPECT_LT(seite.find("Scheibe " + std::to_string(s * 10) + ":"), seite.find("Ergebnis Serie"));
    }
    // the title block only once
    EXPECT_EQ(Anzahl(texte[0], "Verein"), 1);
    EXPECT_EQ(Anzahl(texte[1], "Verein"), 0);
    EXPECT_NE(texte[0].find("Gesamt:"), std::string::npos);
}

TEST_F(Kartenbericht, WithFiveCardsASeriesTheFifthStandsAloneBeforeItsSeriesRow)
{
    bericht.SetEigeneListe(Karten(10, 2));
    bericht.ScheibenProSerie = 5;
    const auto texte = Drucken();
    // six rows below the title block: the second series goes on over the page
    ASSERT_EQ(texte.size(), 2u);
    const auto zeilen = Zeilen(texte[0] + texte[1]);
    for (int alleine : { 5, 10 }) {
        const std::string zeile = ZeileMit(zeilen, "Scheibe " + std::to_string(alleine) + ":");
        EXPECT_EQ(Anzahl(zeile, "Scheibe "), 1) << zeile;
    }
    const std::string t = texte[0] + texte[1];
    EXPECT_LT(t.find("Scheibe 5:"), t.find("Ergebnis Serie (1):"));
    EXPECT_LT(t.find("Ergebnis Serie (1):"), t.find("Scheibe 6:"));
    EXPECT_LT(t.find("Scheibe 10:"), t.find("Ergebnis Serie (2):"));
}

TEST_F(Kartenbericht, ThreeCardsGiveTwoRowsAndNoSeriesRow)
{
    bericht.SetEigeneListe(Karten(3, 5));
    const auto texte = Drucken();
    ASSERT_EQ(texte.size(), 1u);
    const auto zeilen = Zeilen(texte[0]);
    EXPECT_NE(ZeileMit(zeilen, "Scheibe 1:").find("Scheibe 2:"), std::string::npos);
    EXPECT_EQ(Anzahl(ZeileMit(zeilen, "Scheibe 3:"), "Scheibe "), 1);
    EXPECT_EQ(Anzahl(texte[0], "Ergebnis Serie"), 0);
    // each card's rings and sum
    EXPECT_NE(ZeileMit(zeilen, "Ringe: 10.0 9.9 9.8 9.7 9.6").find("Ringe: 9.9 9.8 9.7 9.6 9.5"), std::string::npos);
    EXPECT_NE(ZeileMit(zeilen, "Summe: 49.0").find("Summe: 48.5"), std::string::npos);
}

TEST_F(Kartenbericht, ASingleCardListsElevenRingRowsAndTheirSum)
{
    auto liste = std::make_unique<TScheibenListe>();
    auto karte = std::make_unique<TScheibe>(stLP);
    for (double ring : { 10.25, 9.55, 9.15, 7.35, 0.45 })
        karte->NeuerSchuss("", false, 90, ring);
    liste->Add(std::move(karte));
    bericht.SetEigeneListe(std::move(liste));
    bericht.Layout = TDruckForm::TLayout::Einzelscheibe;

    for (int modus : { 0, 1 }) {
        bericht.Ringauswertung = modus;
        const auto texte = Drucken();
        ASSERT_EQ(texte.size(), 1u);
        const auto zeilen = Zeilen(texte[0]);
        std::vector<std::string> ringe;
        bool inTabelle = false;
        for (const auto& z : zeilen) {
            if (z == "Ring Treffer Wert")
                inTabelle = true;
            else if (inTabelle && z.starts_with("Summe"))
                break;
            else if (inTabelle)
                ringe.push_back(z);
        }
        ASSERT_EQ(ringe.size(), 11u) << texte[0];
        const std::vector<std::string> zehntel = { "0 1 0.4", "1 0 0.0", "2 0 0.0", "3 0 0.0", "4 0 0.0", "5 0 0.0",
            "6 0 0.0", "7 1 7.3", "8 0 0.0", "9 2 18.6", "10 1 10.2" };
        const std::vector<std::string> ganze
            = { "0 1 0", "1 0 0", "2 0 0", "3 0 0", "4 0 0", "5 0 0", "6 0 0", "7 1 7", "8 0 0", "9 2 18", "10 1 10" };
        EXPECT_EQ(ringe, modus == 0 ? zehntel : ganze);
        EXPECT_EQ(ZeileMit(zeilen, "Summe 5"), modus == 0 ? "Summe 5 36.5" : "Summe 5 35");
        EXPECT_EQ(Anzahl(texte[0], "Scheibe "), 0); // no card rows
    }
}

TEST_F(Kartenbericht, AnEmptyListPrintsTheTitleBlockOnly)
{
    for (auto layout : { TDruckForm::TLayout::Liste, TDruckForm::TLayout::Einzelscheibe }) {
        bericht.SetEigeneListe(std::make_unique<TScheibenListe>());
        bericht.Layout = layout;
        const auto texte = Drucken();
        ASSERT_EQ(texte.size(), 1u);
        for (const char* text : { "Verein", "Ergebnis", "Gesamt:0.0", "Schütze", "Seite 1" })
            EXPECT_NE(texte[0].find(text), std::string::npos) << text;
        EXPECT_EQ(Anzahl(texte[0], "Scheibe"), 0);
        EXPECT_EQ(Anzahl(texte[0], "Ring Treffer"), 0);
    }
}

TEST_F(Kartenbericht, OneShootersCardsMakeHimTheCurrentShooterAndOthersCardsAreNamed)
{
    // all cards of shooter 7: the current shooter is loaded with that key and printed
    bericht.SetEigeneListe(Karten(3, 2, 7));
    bericht.AktuellerSchuetze = &aktueller;
    int geladen = 0;
    bericht.SchuetzeLaden = [&](std::int32_t soid, TSchuetze& s) {
        ++geladen;
        s.setOID(soid);
        s.SetName("Müller");
        s.SetVorname("Anna");
        s.SetVerein("SV Grün-Weiß");
        s.SetBem1("Jugend");
        return true;
    };
    bericht.SchuetzenName = [](std::int32_t soid) { return soid == 8 ? std::string("Münz Bernd") : std::string("?"); };
    auto texte = Drucken();
    EXPECT_GE(geladen, 1);
    EXPECT_EQ(aktueller.OID(), 7);
    for (const char* text : { "SV Grün-Weiß", "Anna Müller", "Jugend" })
        EXPECT_NE(texte[0].find(text), std::string::npos) << text;
    EXPECT_NE(texte[0].find("Scheibe 1:"), std::string::npos);
    EXPECT_EQ(texte[0].find("Müller Anna Scheibe"), std::string::npos);

    // cards of two shooters: the current one stays, the other's cards carry his name
    auto gemischt = Karten(2, 2, 7);
    gemischt->Items(1)->SetSOID(8);
    bericht.SetEigeneListe(std::move(gemischt));
    geladen = 0;
    texte = Drucken();
    EXPECT_EQ(geladen, 0);
    const auto zeilen = Zeilen(texte[0]);
    EXPECT_NE(ZeileMit(zeilen, "Scheibe 1:").find("Münz Bernd Scheibe 2:"), std::string::npos);

    // a shooter the caller names wins over the cards' one
    TSchuetze genannt;
    genannt.SetVorname("Carla");
    genannt.SetName("Vogt");
    bericht.Schuetze = &genannt;
    texte = Drucken();
    EXPECT_NE(texte[0].find("Carla Vogt"), std::string::npos);
}

TEST_F(Kartenbericht, PrintingLeavesTheShownDrawingOfACardAsItWas)
{
    auto liste = Karten(2, 3);
    TScheibe& karte = *liste->Items(0);
    QImage bildschirm(300, 300, QImage::Format_RGB32);
    ZeichnenEinpassen(karte, bildschirm);
    const double massstab = karte.Massstab();
    std::vector<TPoint> pixel;
    for (const TSchuss& s : karte.Schuesse().Schuesse())
        pixel.push_back(s.BildPos());

    bericht.SetEigeneListe(std::move(liste));
    bericht.Mittelpunkt = true;
    Drucken();

    EXPECT_EQ(karte.Bild(), &bildschirm);
    EXPECT_EQ(karte.Massstab(), massstab);
    std::size_t i = 0;
    for (const TSchuss& s : karte.Schuesse().Schuesse()) {
        EXPECT_EQ(s.BildPos().x, pixel[i].x);
        EXPECT_EQ(s.BildPos().y, pixel[i].y);
        ++i;
    }
}

TEST_F(Kartenbericht, AnUnwritableFileIsReportedAndAnExistingOneKept)
{
    bericht.SetEigeneListe(Karten(1, 1));
    const auto alt = ordner / "alt.pdf";
    {
        std::ofstream(alt) << "bisher";
    }
    EXPECT_THROW(BerichtAlsPdf(ordner / "fehlt" / "x.pdf", QPageLayout::Portrait, "Ausdruck",
                     [&](QPagedPaintDevice& g) { return bericht.Drucken(g); }),
        std::runtime_error);
    EXPECT_THROW(BerichtAlsPdf(alt, QPageLayout::Portrait, "Ausdruck",
                     [&](QPagedPaintDevice&) -> int { throw std::runtime_error("abgebrochen"); }),
        std::runtime_error);
    std::ifstream lesen(alt);
    std::string inhalt;
    lesen >> inhalt;
    EXPECT_EQ(inhalt, "bisher");
}

TEST_F(Kartenbericht, TheHitsOfALargeSetStopShortOfThePageEnd)
{
    // a thousand hits would fill more than a page above the first card
    bericht.SetEigeneListe(Karten(100, 10));
    const auto texte = Drucken();
    ASSERT_GE(texte.size(), 2u);
    const auto zeilen = Zeilen(texte[0]);
    const auto ende = std::find_if(zeilen.begin(), zeilen.end(), [](const std::string& z) { return z.ends_with("…"); });
    ASSERT_NE(ende, zeilen.end()) << texte[0];
    EXPECT_TRUE(std::next(ende)->starts_with("Trefferlage .")) << *std::next(ende);
    // the title block leaves room for the first cards and the page number
    EXPECT_NE(texte[0].find("Scheibe 1:"), std::string::npos);
    EXPECT_EQ(Zeilen(texte[0]).back(), "Seite 1");
}
