// The league match sheet: pair points with their shoot-off mark, the columns of 30 and 40
// shots, the team points and the shoot-off rows, as PDF read back with poppler.

#include "BerichtPdf.h"
#include "PdfLesen.h"
#include "TLigawettkampf.h"
#include "TWettKampfausdruckForm.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace riq;
using namespace riq::test;

namespace {

class Wettkampfbericht : public ::testing::Test {
protected:
    static constexpr int SchussProScheibe = 5; // 2 cards a series

    // Pairs at positions 1..n; every shooter shoots all cards, position 4 ties at 372.
    void paare(int n, int schuss = 40)
    {
        w.SetSchuesseProSchuetze(schuss);
        w.SetSerienAnzahl(schuss == 30 ? 3 : 4);
        const int karten = schuss / SchussProScheibe;
        for (int i = 0; i < n; ++i) {
            const double summe1 = i == 3 ? 372 : 360 + i;
            const double summe2 = i == 3 ? 372 : 365 - i;
            for (auto [team, oid, name, summe] :
                { std::tuple(1, 11 + i, "Eins", summe1), std::tuple(2, 21 + i, "Zwei", summe2) }) {
                auto s = std::make_unique<TSchuetze>();
                s->setOID(oid);
                s->SetName(name + std::to_string(i + 1));
                s->SetVorname(team == 1 ? "Anna" : "Bernd");
                for (int k = 0; k < karten; ++k)
                    s->Ergebnisse().AddResult({ oid * 100 + k, summe / karten });
                w.Mannschaft(team).AddSchuetze(std::move(s));
            }
        }
    }

    std::vector<std::string> Drucken()
    {
        const auto pdf = ordner / "liga.pdf";
        bericht.Ringauswertung = 0;
        bericht.SchussProScheibe = SchussProScheibe;
        bericht.Druckdatum = "13.12.2026";
        bericht.Versionszeile = "Auswertung erstellt am 13.12.2026 mit RIQ Version:1.0.0.193 - Ergebnisse ohne Gewähr";
        const int seiten = BerichtAlsPdf(
            pdf, QPageLayout::Landscape, "Ligawettkampf", [&](QPagedPaintDevice& g) { return bericht.Drucken(g); });
        EXPECT_EQ(seiten, 1);
        EXPECT_EQ(PdfSeitenzahl(pdf), 1);
        return PdfSeiten(pdf);
    }

    TempDir ordner;
    TLigawettkampf w { ordner.path() };
    TWettKampfausdruckForm bericht { w };
};

} // namespace

TEST_F(Wettkampfbericht, ATieGivesBothAPointAndAShootOffMarksBothLabels)
{
    paare(5);
    w.Mannschaft1.Name = "SV Grün-Weiß";
    w.Mannschaft2.Name = "SG Tell";
    auto zeile = bericht.Paarzeile(4);
    EXPECT_EQ(zeile.Punkte[0], "  1");
    EXPECT_EQ(zeile.Punkte[1], "  1");
    EXPECT_EQ(zeile.Summe[0], "372.0");
    EXPECT_EQ(zeile.Serien[1][3], "93.0");
    EXPECT_EQ(bericht.Paarzeile(1).Punkte[0], "  0");
    EXPECT_EQ(bericht.Paarzeile(1).Punkte[1], "  1");
    EXPECT_EQ(bericht.Paarzeile(6).Punkte[0], ""); // nobody there

    auto texte = Drucken();
    auto zeilen = Zeilen(texte[0]);
    EXPECT_EQ(ZeileMit(zeilen, "Anna Eins4"),
        "4 Anna Eins4 93.0 93.0 93.0 93.0 372.0 1 1 372.0 93.0 93.0 93.0 93.0 Bernd Zwei4 4");
    EXPECT_EQ(ZeileMit(zeilen, "Anna Eins1"),
        "1 Anna Eins1 90.0 90.0 90.0 90.0 360.0 0 1 365.0 91.2 91.2 91.2 91.2 Bernd Zwei1 1");
    for (const char* text : { "Liga-Wettkampf", "13.12.2026", "Mannschaft 1", "Mannschaft 2", "SV Grün-Weiß", "SG Tell",
             "Stechen", "ohne Gewähr" })
        EXPECT_NE(texte[0].find(text), std::string::npos) << text << "\n" << texte[0];
    EXPECT_EQ(ZeileMit(zeilen, "Pos Name"), "Pos Name 1 2 3 4 Ges. Zwischensumme Ges. 4 3 2 1 Namen Pos");
    // team points: positions 1..5 count, the tie for both
    EXPECT_EQ(ZeileMit(zeilen, "Punkte"), "Punkte 2 4 Punkte");

    // in the shoot-off both labels carry the mark and the rows show the pair
    w.StechenErmitteln(SchussProScheibe, RingZehntel);
    w.Mannschaft1.Items(3)->Ergebnisse().AddResult({ 0, 10 });
    zeile = bericht.Paarzeile(4);
    EXPECT_EQ(zeile.Punkte[0], "  1S");
    EXPECT_EQ(zeile.Punkte[1], "  0S");
    const auto stechen = bericht.Stechenzeile(0);
    EXPECT_EQ(stechen.Position[0], "4");
    EXPECT_EQ(stechen.Name[1], " Zwei4 Bernd");
    EXPECT_EQ(stechen.Ergebnisse[0][0], "10.0");
    EXPECT_EQ(stechen.Ergebnisse[1][0], "0");
    EXPECT_EQ(stechen.Summe[0], "10.0");
    EXPECT_EQ(bericht.Stechenzeile(1).Name[0], "");

    texte = Drucken();
    zeilen = Zeilen(texte[0]);
    EXPECT_NE(ZeileMit(zeilen, "Anna Eins4").find("372.0 1S 0S 372.0"), std::string::npos) << texte[0];
    EXPECT_EQ(ZeileMit(zeilen, "4 Eins4 Anna"), "4 Eins4 Anna 10.0 0 0 0 10.0 0.0 0 0 0 0 Zwei4 Bernd 4");
}

TEST_F(Wettkampfbericht, ThirtyShotsCloseUpTheSeriesColumns)
{
    paare(2, 30);
    const auto zeilen = Zeilen(Drucken()[0]);
    EXPECT_NE(ZeileMit(zeilen, "Pos Name"), "");
    EXPECT_EQ(ZeileMit(zeilen, "Pos Name"), "Pos Name 1 2 3 Ges. Zwischensumme Ges. 3 2 1 Namen Pos");
    EXPECT_EQ(ZeileMit(zeilen, "Anna Eins2"),
        "2 Anna Eins2 120.3 120.3 120.3 361.0 0 1 364.0 121.3 121.3 121.3 Bernd Zwei2 2");
}

TEST_F(Wettkampfbericht, WholeRingsAndAnEmptyMatch)
{
    // an empty match prints its frame without a row
    auto texte = Drucken();
    EXPECT_NE(texte[0].find("Liga-Wettkampf"), std::string::npos);
    EXPECT_EQ(texte[0].find("Anna"), std::string::npos);

    paare(1);
    bericht.Ringauswertung = 1;
    EXPECT_EQ(bericht.Paarzeile(1).Summe[0], "360");
    EXPECT_EQ(bericht.Paarzeile(1).Serien[1][0], "91");
}
