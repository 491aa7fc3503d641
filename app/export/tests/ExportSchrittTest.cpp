// The automatic export after "neue Scheibe": real files.so and generated cards in a temporary
// program folder, the tests' plug-in recording what it is handed.

#include "TExportSchritt.h"

#include "BmpFormat.h"
#include "Programmordner.h"
#include "PruefPlugin.h"
#include "TDurchgang.h"
#include "TModulListe.h"
#include "TSchuetze.h"
#include "TZielStreifen.h"
#include "TargetGenerator.h"

#include <gtest/gtest.h>

using namespace riq;
using riq::test::Programmordner;

namespace {

class Export : public ::testing::Test {
protected:
    Export()
    {
        std::filesystem::copy_file(RIQ_PRUEF_PLUGIN, ordner.pfad() / "RIQExPruef.so");
        exporter.Entdecken(ordner.pfad(), {}, {});
        streifen.EinstellungenUebernehmen({ "3", "Luftpistole", 0, 1 }, module);
        ablauf = std::make_unique<TAuswertungsAblauf>(streifen, dienste, anzeige);
        schuetze.setOID(8);
        schuetze.SetName("Tell");
        schritt = std::make_unique<TExportSchritt>(*ablauf, exporter, nullptr, [this] { return &schuetze; });
        ablauf->NachAuswertungAnmelden(*schritt);

        std::vector<testgen::HolePosition> loecher;
        for (int i = 0; i < 3; ++i)
            loecher.push_back(testgen::polarHole(3 + 5.0 * i, 37.0 * i));
        const auto bild = testgen::generateTarget(testgen::airPistolFace(), loecher, {});
        EXPECT_TRUE(writeBmpFile(bild.picture, ordner.pfad() / "karte.bmp").error.empty());
        ablauf->SetVorgabedatei((ordner.pfad() / "karte.bmp").string());
    }

    test::TPruefDaten& daten() { return test::PruefDaten(exporter.Items(0)); }

    Programmordner ordner { "files.so" };
    test::TestFenster dienste;
    IAuswertungsAnzeige anzeige;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen { dienste };
    TRIQExporterList exporter;
    TSchuetze schuetze;
    std::unique_ptr<TAuswertungsAblauf> ablauf;
    std::unique_ptr<TExportSchritt> schritt;
};

} // namespace

TEST_F(Export, EveryEvaluatedCardGoesToThePluginWithTheCurrentShooter)
{
    ASSERT_EQ(exporter.Count(), 1);
    const int vorher = daten().Aufrufe;
    ablauf->NeueScheibeAusfuehren(true);
    ASSERT_EQ(daten().Aufrufe, vorher + 1);
    EXPECT_EQ(daten().Index, -1);
    EXPECT_EQ(+daten().Scheibe.Schussanzahl, 3);
    EXPECT_DOUBLE_EQ(+daten().Scheibe.Ringe[2], streifen.Items(0)->Schuesse().Items(2).Ring());
    EXPECT_EQ(+daten().Scheibe.Serie, 0);
    EXPECT_EQ(+daten().Scheibe.Einstellungen.Typ, stLP);
    EXPECT_EQ(daten().SchuetzenOID, 8);
    EXPECT_EQ(TextAusFeld(daten().Schuetze.Name), "Tell");

    // The sheet's combined card on show stands for its cards.
    ablauf->Zielwahl(0);
    ASSERT_TRUE(ablauf->IstStreifenGesamt(ablauf->AktuelleScheibe()));
    schritt->Exportieren();
    EXPECT_EQ(daten().Aufrufe, vorher + 2);
    EXPECT_EQ(+daten().Scheibe.Schussanzahl, 3);

    // The callback answers the card on show; outside pass mode no series is active.
    TRIQExScheibe geholt {};
    daten().GetScheibe(-1, &geholt);
    EXPECT_EQ(+geholt.Schussanzahl, 3);
    EXPECT_EQ(+geholt.Serie, -1);
}

TEST_F(Export, PassModeGivesTheSeriesNumberAndALeagueMatchExportsNothing)
{
    TDurchgang durchgang;
    durchgang.SetzeSchussProDurchgang(30);
    durchgang.SetzeSchussProScheibe(3);
    ablauf->SetDurchgang(&durchgang);
    ablauf->SetProgrammodus(TAuswertungsAblauf::Durchgang);
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(+daten().Scheibe.Serie, 1);

    ablauf->SetDurchgang(nullptr);
    ablauf->SetProgrammodus(TAuswertungsAblauf::Wettkampf);
    const int vorher = daten().Aufrufe;
    schritt->NeueScheibeAusgewertet(*ablauf);
    EXPECT_EQ(daten().Aufrufe, vorher);
}
