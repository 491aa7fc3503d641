// The evaluation driver with real modules (and stand-ins) in a temporary program folder.

#include "IniFile.h"
#include "Programmordner.h"
#include "ScheibenFehler.h"
#include "TModulListe.h"
#include "TMultiScheibenModul.h"
#include "TZielStreifen.h"
#include "TargetGenerator.h"
#include "Umgebung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>

using namespace riq;
using riq::test::Programmordner;
using riq::test::TestFenster;

namespace {

using riq::test::Umgebung;

// The shot count stays text so the tests can pass values that cannot be parsed, such as "zehn";
// the last value is fixed at 1.
TZielStreifen::TEingaben eingaben(const std::string& typ, int layout, const std::string& schuss = "1")
{
    return { schuss, typ, layout, 1 };
}

// What the window's progress window would be told.
struct StatusProtokoll : IAuswertungsStatus {
    void AuswertungBeginnt() override { zeilen.push_back("Beginn"); }
    // Steps with a negative position carry text only and add no entry to the progress bar.
    void Schritt(std::string_view text, int position, int anzahl) override
    {
        zeilen.emplace_back(text);
        if (position >= 0)
            balken.push_back({ position, anzahl });
    }
    void AuswertungEndet() override { zeilen.push_back("Ende"); }
    std::vector<std::string> zeilen;
    std::vector<std::pair<int, int>> balken;
};

// Turns any std::exception into its text and returns "(kein Fehler)" when nothing is thrown, so a
// missing error shows up in the comparison.
std::string fehlerText(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(kein Fehler)";
}

} // namespace

TEST(ModulListe, OffersTheModulesWhoseFilesArePresent)
{
    struct Fall {
        std::vector<std::string> dateien;
        std::vector<std::string> namen;
    };
    const Fall faelle[] = {
        { { "files.so" }, { "Luftpistole" } },
        { { "files.so", "test:riq_testmodul_karten.so=RIQ_LG.so.bak" }, { "Luftpistole" } },
        { { "files.so", "RIQ_LG.so" }, { "Luftpistole", "Luftgewehr" } },
        { { "files.so", "test:riq_testmodul_karten.so=RIQ_KK.so", "RIQ_LG.so" },
            { "Luftpistole", "Luftgewehr", "Kleinkaliber" } },
    };
    // Each case gets a fresh folder, so no files are left over from the case before.
    for (const auto& fall : faelle) {
        Programmordner ordner({});
        for (const auto& datei : fall.dateien)
            ordner.kopieren(datei);
        const TModulListe module = TModulListe::Registrieren();
        // Case two shows that RIQ_LG.so.bak does not count: a file offers a module only under its
        // exact name.
        EXPECT_EQ(module.Namen(), fall.namen) << fall.dateien.back();
        EXPECT_EQ(module.TypcodeVon("Luftpistole"), 1);
        // A name that is not offered gets type code 0.
        EXPECT_EQ(module.TypcodeVon("Luftgewehr"), fall.namen.size() > 1 ? 2 : 0);
    }
}

TEST(ModulListe, ReadsTheSheetSettingsOfEachModule)
{
    Programmordner ordner({ "files.so", "RIQ_LG.so" });
    // The x extent is not a number, and the test expects both x and y at 8.89 although y reads 29.
    riq::test::writeFile(ordner.pfad() / "Scheibe.ini",
        "[Luftgewehr]\nspc=10\nscannbereich_x=kaputt\nscannbereich_y=29\n[Luftpistole]\nspc=1\n");
    TModulListe module = TModulListe::Registrieren();
    const TModule& lg = *module.NachName("Luftgewehr");
    EXPECT_EQ(lg.ScheibenProScan(), 10);
    EXPECT_EQ(lg.ScanbereichX(), 8.89);
    EXPECT_EQ(lg.ScanbereichY(), 8.89);
    // The air pistol section sets only spc, so its scan width stays at 17.
    EXPECT_EQ(module.NachName("Luftpistole")->ScanbereichX(), 17);
    // Ten cards per scan select layout index 2, the "(10) 2 x 5-er Band" layout used in a later
    // test.
    EXPECT_EQ(TZielStreifen::LayoutIndexVon(lg), 2);

    module.NachName("Luftgewehr")->SetScanbereich(21, 29);
    module.NachName("Luftgewehr")->SetScheibenProScan(5);
    // Saving and then registering again shows that the scan area and card count were written out
    // and read back, giving layout 5.
    module.AlleSpeichern();
    TModulListe wieder = TModulListe::Registrieren();
    EXPECT_EQ(TZielStreifen::LayoutIndexVon(*wieder.NachName("Luftgewehr")), 5);
}

TEST(Zielstreifen, AirPistolCardGivesItsShotsOnTargetZero)
{
    Programmordner ordner({ "files.so" });
    TestFenster fenster;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen(fenster);
    // Layout 0 with three shots gives a sheet of one card.
    streifen.EinstellungenUebernehmen(eingaben("Luftpistole", 0, "3"), module);
    ASSERT_EQ(streifen.Count(), 1);

    const testgen::HolePosition loecher[]
        = { testgen::polarHole(3, 40), testgen::polarHole(11, 200), testgen::polarHole(30, 300) };
    testgen::GeneratorOptions optionen;
    // A fixed seed generates the same card on every run.
    optionen.seed = 11;
    auto karte = testgen::generateTarget(testgen::airPistolFace(), loecher, optionen);

    StatusProtokoll status;
    streifen.SetStatusAnzeige(&status);
    streifen.Auswerten(karte.picture);
    const TScheibe& scheibe = *streifen.Items(0);
    // The length of the answer is printed only to help when the count fails.
    ASSERT_EQ(scheibe.Schuesse().Count(), 3) << streifen.Antwort().size();

    // files.so tells its steps, the bar in seconds of its 20-second limit.
    const auto& z = status.zeilen;
    ASSERT_GE(z.size(), 2u);
    EXPECT_EQ(z.front(), "Beginn");
    EXPECT_EQ(z.back(), "Ende");
    for (const char* schritt : { "OCR-Erkennung", "Zentrumssuche läuft", "3 Treffer gefunden.", "Treffersuche beendet" })
        EXPECT_NE(std::find(z.begin(), z.end(), schritt), z.end()) << schritt;
    ASSERT_FALSE(status.balken.empty());
    // Each progress report counts against 20, and every position lies between 0 and 20.
    for (const auto& [position, anzahl] : status.balken) {
        EXPECT_EQ(anzahl, 20);
        EXPECT_GE(position, 0);
        EXPECT_LE(position, 20);
    }
    EXPECT_TRUE(streifen.Meldungen().empty());
    // A run without anyone to tell is the same run.
    streifen.SetStatusAnzeige(nullptr);
    // The second run, with no status receiver, must find the same three shots.
    streifen.Auswerten(karte.picture);
    EXPECT_EQ(streifen.Items(0)->Schuesse().Count(), 3);
    std::vector<double> ringe;
    for (const TSchuss& s : scheibe.Schuesse().Schuesse())
        ringe.push_back(s.Ring());
    std::sort(ringe.rbegin(), ringe.rend());
    // 10.999 - d / 8 for the three distances.
    EXPECT_NEAR(ringe[0], 10.62, 0.15);
    EXPECT_NEAR(ringe[1], 9.62, 0.15);
    EXPECT_NEAR(ringe[2], 7.25, 0.15);
    EXPECT_EQ(streifen.Gesamt().Schuesse().Count(), 3);
    EXPECT_EQ(streifen.Antwort().front(), "V 2.0");
    EXPECT_EQ(streifen.Antwort().back(), "OK");
}

TEST(Zielstreifen, WrongCardCountsFailWithTheirTexts)
{
    Programmordner ordner({ "files.so", "test:riq_testmodul_karten.so=RIQ_LG.so" });
    TestFenster fenster;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen(fenster);
    streifen.EinstellungenUebernehmen(eingaben("Luftgewehr", 2), module); // "(10) 2 x 5-er Band"
    // Layout 2 gives ten cards.
    ASSERT_EQ(streifen.Count(), 10);
    Bitmap32 bild(10, 10);

    struct Fall {
        int karten;
        std::string fehler;
    };
    // Too few cards gives the found and expected counts; too many does not. Zero cards counts as
    // too few.
    for (const Fall& fall : { Fall { 9, "Auswertung erkennt zuwenig Scheiben ! (9 von 10)" },
             Fall { 11, "Auswertung erkennt zuviele Scheiben !" },
             Fall { 0, "Auswertung erkennt zuwenig Scheiben ! (0 von 10)" } }) {
        // The variable is scoped to one loop pass and is unset before the next case.
        const Umgebung karten("RIQ_TESTMODUL_KARTEN", std::to_string(fall.karten));
        EXPECT_EQ(fehlerText([&] { streifen.Auswerten(bild); }), fall.fehler);
    }

    // Ten cards matches the sheet, so the evaluation succeeds.
    const Umgebung karten("RIQ_TESTMODUL_KARTEN", "10");
    streifen.Auswerten(bild);
    for (int t = 0; t < 10; ++t) {
        ASSERT_EQ(streifen.Items(t)->Schuesse().Count(), 1) << t;
        EXPECT_DOUBLE_EQ(streifen.Items(t)->Schuesse().Items(0).Ring(), 10.0); // 2.65 mm on LG
    }
    EXPECT_TRUE(streifen.MehrfachPanelSichtbar());
    EXPECT_EQ(streifen.Gesamt().Schuesse().Count(), 10);
    const TDurchschnittsScheibe& gesamt = streifen.Durchschnittsscheibe();
    ASSERT_EQ(gesamt.Schuesse().Count(), 10);
    // Shot index 9 belongs to card 10, which the comment counts from 1.
    EXPECT_EQ(gesamt.Schuesse().Items(9).Kommentar(), "Schuss: 1 auf Scheibe:10");
    EXPECT_EQ(gesamt.Art(), TDurchschnittsScheibe::Erfassung);
}

TEST(Zielstreifen, ErrorAnswersRaiseWithTheWholeText)
{
    Programmordner ordner({ "files.so", "test:riq_testmodul_karten.so=RIQ_LG.so" });
    TestFenster fenster;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen(fenster);
    streifen.EinstellungenUebernehmen(eingaben("Luftgewehr", 1), module); // five cards
    Bitmap32 bild(10, 10);
    {
        const Umgebung puffer("RIQ_TESTMODUL_PUFFER", "Error: Streifen nicht gefunden");
        // The first call checks the error's type; the second checks that its text is the module's
        // whole answer.
        EXPECT_THROW(streifen.Auswerten(bild), EAuswertungsFehler);
        EXPECT_EQ(fehlerText([&] { streifen.Auswerten(bild); }), "Error: Streifen nicht gefunden");
    }
    {
        const Umgebung karten("RIQ_TESTMODUL_KARTEN", "5");
        // An error answer aborts the run even when the card count is right.
        const Umgebung antwort("RIQ_TESTMODUL_ANTWORT", "Error: timeout");
        EXPECT_EQ(fehlerText([&] { streifen.Auswerten(bild); }), "Error: timeout");
    }
    // A buffer longer than its capacity is cut by the module, never overrun.
    const Umgebung puffer("RIQ_TESTMODUL_PUFFER", std::string(3000, 'x'));
    const Umgebung karten("RIQ_TESTMODUL_KARTEN", "5");
    EXPECT_NO_THROW(streifen.Auswerten(bild));
}

TEST(Zielstreifen, ModuleWithoutItsEvaluationExportIsReportedNotCalled)
{
    Programmordner ordner({ "files.so", "test:riq_testmodul_ohne.so=RIQ_LG.so" });
    TestFenster fenster;
    TModulListe module = TModulListe::Registrieren();
    // The module without the export is still offered next to Luftpistole; only its evaluation
    // fails.
    ASSERT_EQ(module.Namen().size(), 2u);
    TZielStreifen streifen(fenster);
    streifen.EinstellungenUebernehmen(eingaben("Luftgewehr", 0), module);
    Bitmap32 bild(10, 10);
    const std::string fehler = fehlerText([&] { streifen.Auswerten(bild); });
    // The error names the missing export.
    EXPECT_NE(fehler.find("auswertfctMitCB"), std::string::npos) << fehler;
}

TEST(Zielstreifen, SettingsAreCheckedBeforeAnythingChanges)
{
    Programmordner ordner({ "files.so" });
    TestFenster fenster;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen(fenster);
    // Only one sheet may exist at a time: building a second while the first lives throws.
    EXPECT_THROW(TZielStreifen zweiter(fenster), std::logic_error);
    streifen.EinstellungenUebernehmen(eingaben("Luftpistole", 0, "10"), module);
    // Zero, negative and unparsable counts all give the same text, and the earlier count of 10 is
    // kept.
    for (const char* schuss : { "0", "-1", "zehn" })
        EXPECT_EQ(fehlerText([&] { streifen.EinstellungenUebernehmen(eingaben("Luftpistole", 0, schuss), module); }),
            "Schusszahl pro Scheibe kann nicht 0 sein !");
    EXPECT_EQ(streifen.Einstellungen().SchussProScheibe, 10);
    // Only files.so is present, so Luftgewehr is unknown and the type stays air pistol.
    EXPECT_EQ(fehlerText([&] { streifen.EinstellungenUebernehmen(eingaben("Luftgewehr", 2), module); }),
        "interner Fehler: Modultyp unbekannt !");
    EXPECT_EQ(streifen.Einstellungen().Typ, stLP);

    streifen.EinstellungenSpeichern();
    // Settings are saved to Einstellungen.ini in the program folder.
    const TIniFile ini(ordner.pfad() / "Einstellungen.ini");
    EXPECT_EQ(ini.ReadString("ImageInterpreter", "ScheibenTyp", ""), "Luftpistole");
    EXPECT_EQ(ini.ReadString("ImageInterpreter", "Ringauswertung", ""), "zehntel Ringe"); // choice 1
    EXPECT_EQ(ini.ReadInteger("ImageInterpreter", "SchussproScheibe", 0), 10);
}

TEST(Scheibenauswertung, ChoosesTheInputSourceLibrary)
{
    Programmordner ordner({ "files.so" });
    TestFenster fenster;
    TScheibenauswertung treiber(nullptr, fenster);
    // 7 is not an input kind and is rejected.
    EXPECT_EQ(fehlerText([&] { treiber.AnsteuerungWaehlen(7); }), "unbekannter Typ");
    EXPECT_EQ(
        fehlerText([&] { treiber.AnsteuerungWaehlen(TScheibenauswertung::Scanner); }), "can't load library:Scanner");
    // With only files.so present, the picture-file source loads and gives a valid handle.
    treiber.AnsteuerungWaehlen(TScheibenauswertung::Bilddatei);
    EXPECT_TRUE(treiber.Handle().valid());

    // RM III after another source: the hint first, then the (absent) library.
    fenster.rmIIIOk = false;
    // The hint is declined, so no load is tried and the remote-mode text is raised.
    EXPECT_EQ(fehlerText([&] { treiber.AnsteuerungWaehlen(TScheibenauswertung::RMIII); }),
        "RM III muß im Windowsfernsteuermodus sein !");
    fenster.rmIIIOk = true;
    EXPECT_EQ(fehlerText([&] { treiber.AnsteuerungWaehlen(TScheibenauswertung::RMIII); }), "can't load library:RMIII");
    // The hint was shown once for each of the two attempts.
    EXPECT_EQ(fenster.rmIIIHilfen, 2);
    TIniFile(ordner.pfad() / "Einstellungen.ini").WriteBool("Ansteuerungen", "RM-III Hilfe", true);
    // With the setting stored as true, the hint is skipped: the load still fails, but the counter
    // stays at 2.
    EXPECT_THROW(treiber.AnsteuerungWaehlen(TScheibenauswertung::RMIII), std::runtime_error);
    EXPECT_EQ(fenster.rmIIIHilfen, 2);
}

TEST(Scheibenauswertung, PictureFileSetupShowsThe300DpiMessageAndStillCallsSetup)
{
    Programmordner ordner({ "files.so" });
    TestFenster fenster;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen(fenster);
    streifen.EinstellungenUebernehmen(eingaben("Luftpistole", 0, "5"), module);
    // Setup shows exactly one message, the 300 dpi note.
    streifen.ModulEinrichten();
    EXPECT_EQ(fenster.meldungen,
        std::vector<std::string> { "keine Einstellung nötig, jedes Bild muss in 300 dpi Auflösung vorliegen!" });
    EXPECT_EQ(streifen.Einstellungen().SchussProScheibe, 5); // files.so's setup answers false
}
