// The evaluation workflow without a window: real files.so and generated cards in a temporary
// program folder, its questions answered and its showing recorded by the test.

#include "ArchivSuche.h"
#include "BmpFormat.h"
#include "JpegFormat.h"
#include "NumericLocale.h"
#include "ProgramFolder.h"
#include "Programmordner.h"
#include "ScheibenInfoFile.h"
#include "TAuswertungsAblauf.h"
#include "TDataModule1.h"
#include "TDurchgang.h"
#include "TModulListe.h"
#include "TNeueScheibe.h"
#include "TZielStreifen.h"
#include "TargetGenerator.h"
#include "Umgebung.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <set>

using namespace riq;
using riq::test::Programmordner;

namespace {

// Questions answered from a list (none left: No), the file dialog from another, every
// question and message recorded.
class Dienste : public test::TestFenster {
public:
    void Meldung(std::string_view text) override { texte.push_back("Meldung:" + std::string(text)); }
    void FehlerMeldung(std::string_view text) override { texte.push_back("Fehler:" + std::string(text)); }
    bool JaNeinFrage(std::string_view text) override
    {
        texte.push_back("Frage:" + std::string(text));
        if (antworten.empty())
            return false;
        const bool ja = antworten.front();
        antworten.pop_front();
        return ja;
    }
    std::string DateiWaehlen(std::string_view, std::string_view ordner, std::string_view) override
    {
        dialogOrdner.emplace_back(ordner);
        return datei;
    }
    bool ArchivEintragErfragen(std::string& bemerkung_, Zeitpunkt& datum) override
    {
        bemerkung_ = bemerkung;
        datum = {};
        return true;
    }
    // The window's question before something unarchived goes; kept apart from the other
    // texts, answered from its own list (none left: go on, as without a window).
    bool VerwerfenBestaetigen(std::string_view text) override
    {
        verwerfenFragen.emplace_back(text);
        if (verwerfen.empty())
            return true;
        const bool ja = verwerfen.front();
        verwerfen.pop_front();
        return ja;
    }

    std::vector<std::string> texte;
    std::deque<bool> antworten;
    std::vector<std::string> dialogOrdner;
    std::string datei;
    std::string bemerkung = "Training";
    std::vector<std::string> verwerfenFragen;
    std::deque<bool> verwerfen;
};

struct Anzeige : IAuswertungsAnzeige {
    void ScheibeGezeigt(TScheibe& scheibe) override { gezeigt.push_back(&scheibe); }
    void ArchivierenMoeglich(bool moeglich) override { archivierbar = moeglich; }
    void BatchLog(std::string_view zeile) override { batch.emplace_back(zeile); }
    void ZielGewaehlt(int tag, const std::filesystem::path&) override { ziele.push_back(tag); }
    void SchussmodusBeginnen() override { ++schussmodus; }
    // The processed-image window reads the file as soon as it is told.
    void BildZeigen(const std::filesystem::path& datei) override { bilder.push_back(readBmpFile(datei).bitmap); }

    std::vector<TScheibe*> gezeigt;
    std::vector<Bitmap32> bilder;
    std::vector<std::string> batch;
    std::vector<int> ziele;
    bool archivierbar = false;
    int schussmodus = 0;
    bool wettkampf = false;
    bool WettkampfLaeuft() override { return wettkampf; }
};

// Counts its calls and remembers the target it saw.
struct Schritt : INachAuswertung {
    void NachAuswertung(TAuswertungsAblauf& ablauf) override
    {
        ++aufrufe;
        scheibe = ablauf.AktuelleScheibe();
    }
    void NeueScheibeAusgewertet(TAuswertungsAblauf&) override { ++neueScheiben; }
    int aufrufe = 0;
    int neueScheiben = 0;
    TScheibe* scheibe = nullptr;
};

// A workflow on a one-card air-pistol sheet expecting `schuss` hits.
class Ablauf : public ::testing::Test {
protected:
    void aufbauen(int schuss)
    {
        streifen.EinstellungenUebernehmen({ std::to_string(schuss), "Luftpistole", 0, 1 }, module);
        ablauf = std::make_unique<TAuswertungsAblauf>(streifen, dienste, anzeige);
        ablauf->NachAuswertungAnmelden(schritt);
    }

    // A generated card with n hits between ring 10 and ring 6, written into the program folder.
    std::string karte(int n, const std::string& name = "karte.bmp")
    {
        std::vector<testgen::HolePosition> loecher;
        for (int i = 0; i < n; ++i)
            loecher.push_back(testgen::polarHole(3 + 5.0 * i, 37.0 * i));
        testgen::GeneratorOptions optionen;
        optionen.seed = 7;
        const auto bild = testgen::generateTarget(testgen::airPistolFace(), loecher, optionen);
        const std::filesystem::path datei = ordner.pfad() / name;
        EXPECT_TRUE(writeBmpFile(bild.picture, datei).error.empty());
        return datei.string();
    }

    Programmordner ordner { "files.so" };
    Dienste dienste;
    Anzeige anzeige;
    Schritt schritt;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen { dienste };
    std::unique_ptr<TAuswertungsAblauf> ablauf;
};

TEST_F(Ablauf, NewTargetEvaluatesShowsTheCardRunsTheAfterStepsAndSetsTheReply)
{
    aufbauen(4);
    dienste.datei = karte(4);
    TScheibenInfoFile::SetKey("kippwinkel", "3");
    std::ofstream(ordner.pfad() / "lgscheibe_0.bmp") << "alt";

    ablauf->NeueScheibeAusfuehren(true);

    EXPECT_TRUE(dienste.texte.empty()) << dienste.texte.front();
    ASSERT_EQ(streifen.Items(0)->Schuesse().Count(), 4);
    EXPECT_EQ(ablauf->AktuelleScheibe(), streifen.Items(0));
    EXPECT_EQ(anzeige.gezeigt.back(), streifen.Items(0));
    EXPECT_EQ(anzeige.ziele, std::vector<int> { 1 });
    EXPECT_TRUE(anzeige.archivierbar);
    EXPECT_EQ(schritt.aufrufe, 1);
    EXPECT_EQ(schritt.neueScheiben, 1);
    EXPECT_EQ(schritt.scheibe, streifen.Items(0));
    // The pictures and facts of the run before are gone; the picture of this one is kept.
    EXPECT_FALSE(std::filesystem::exists(ordner.pfad() / "lgscheibe_0.bmp"));
    EXPECT_EQ(TScheibenInfoFile::GetLine("kippwinkel"), "");
    EXPECT_TRUE(std::filesystem::exists(ordner.pfad() / "work.bmp"));
    EXPECT_EQ(ablauf->Bildpfad(), dienste.datei);
    EXPECT_EQ(ablauf->Batchzeile(), "file=" + dienste.datei + ",comand=interpret,typ=LP,schuss=4");
    EXPECT_EQ(ablauf->AntwortCode(), 100);
    EXPECT_EQ(ablauf->AntwortText(), streifen.Gesamt().TrefferText(streifen.Einstellungen().RingAuswertung));
    EXPECT_FALSE(ablauf->AntwortText().empty());
    // Each shot keeps the distance the module measured.
    for (const TSchuss& s : streifen.Items(0)->Schuesse().Schuesse())
        EXPECT_TRUE(s.AbstandGemessen());
}

// "work.bmp" shows the picture chosen while the module works, whatever its format, and the
// module's own "work.bmp" later never reaches back into the file the operator chose.
TEST_F(Ablauf, WorkPictureShowsTheChosenPictureAndLeavesItsFileAsItWas)
{
    aufbauen(4);
    const Bitmap32 karte32 = readBmpFile(karte(4)).bitmap;
    const std::filesystem::path bmp24 = ordner.pfad() / "karte24.bmp", jpg = ordner.pfad() / "karte.jpg";
    ASSERT_TRUE(writeBmpFile(karte32, bmp24, 24).error.empty());
    ASSERT_TRUE(writeJpegFile(karte32, jpg).error.empty());
    Bitmap32 weiss(600, 600);
    weiss.fill(0xFFFFFFFFu);
    const std::filesystem::path leer = ordner.pfad() / "leer.bmp"; // no target: the module fails
    ASSERT_TRUE(writeBmpFile(weiss, leer).error.empty());

    for (const std::filesystem::path& datei : { ordner.pfad() / "karte.bmp", bmp24, jpg, leer }) {
        SCOPED_TRACE(datei.filename().string());
        std::vector<std::byte> vorher, nachher;
        std::string fehler;
        ASSERT_TRUE(readFileBytes(datei, vorher, fehler));
        const Bitmap32 gelesen = datei.extension() == ".jpg" ? readJpegFile(datei).bitmap : readBmpFile(datei).bitmap;
        dienste.datei = datei.string();
        anzeige.bilder.clear();
        for (int lauf = 0; lauf < 2; ++lauf)
            ablauf->NeueScheibeAusfuehren(true);
        ASSERT_EQ(anzeige.bilder.size(), 2u);
        EXPECT_EQ(anzeige.bilder[0], gelesen);
        EXPECT_EQ(anzeige.bilder[1], gelesen);
        ASSERT_TRUE(readFileBytes(datei, nachher, fehler));
        EXPECT_TRUE(vorher == nachher);
        EXPECT_TRUE(readBmpFile(ordner.pfad() / "work.bmp").ok());
    }
    // Only the blank picture makes the module fail, once a run.
    EXPECT_EQ(dienste.texte.size(), 2u);
}

TEST_F(Ablauf, CancelledFileChoiceEndsQuietlyAndStillSetsTheReply)
{
    aufbauen(4);
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_TRUE(dienste.texte.empty());
    ASSERT_EQ(dienste.dialogOrdner.size(), 1u);
    EXPECT_EQ(dienste.dialogOrdner[0], (programFolder() / "Luftpistole").string());
    EXPECT_EQ(schritt.aufrufe, 0);
    EXPECT_EQ(schritt.neueScheiben, 0);
    EXPECT_EQ(ablauf->AntwortCode(), 100);

    // A result on show stays when the next choice is cancelled.
    dienste.datei = karte(4);
    ablauf->NeueScheibeAusfuehren(true);
    TScheibe* gezeigt = ablauf->AktuelleScheibe();
    ASSERT_EQ(gezeigt->Schuesse().Count(), 4);
    dienste.datei.clear();
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(ablauf->AktuelleScheibe(), gezeigt);
    EXPECT_EQ(gezeigt->Schuesse().Count(), 4);
}

TEST_F(Ablauf, BatchLineLogsItsItemsAndAFailureWithoutRaising)
{
    // The sum is written in the locale's float text.
    const riq::test::NumericLocale deutsch(riq::test::germanLocale);
    aufbauen(2);
    ablauf->BatchzeileAusfuehren("file=" + karte(2) + ",comand=interpret,typ=LP,schuss=2");
    ablauf->BatchzeileAusfuehren("file=" + (ordner.pfad() / "fehlt.bmp").string() + ",typ=LP");
    EXPECT_FALSE(ablauf->Fernmodus());
    EXPECT_TRUE(dienste.texte.empty());
    ASSERT_GE(anzeige.batch.size(), 12u);
    EXPECT_TRUE(anzeige.batch[0].starts_with("line:file="));
    EXPECT_EQ(anzeige.batch[1], "comand:interpret");
    EXPECT_EQ(anzeige.batch[3], "typ:LP");
    EXPECT_TRUE(anzeige.batch[5].starts_with("ergebnis:"));
    ASSERT_TRUE(anzeige.batch[6].starts_with("ergebnis:"));
    EXPECT_EQ(anzeige.batch[6], "ergebnis:20,6"); // tenths: 10.6 and 10.0
    EXPECT_TRUE(anzeige.batch.back().starts_with("Fehler bei Zeile:file="));
    EXPECT_EQ(schritt.aufrufe, 1);
    EXPECT_EQ(schritt.neueScheiben, 0) << "a batch line is no \"neue Scheibe\"";
}

TEST_F(Ablauf, AutomaticArchivingStoresEveryEvaluatedCard)
{
    aufbauen(2);
    TDataModule1 daten;
    ablauf->SetDaten(&daten, false); // opened by the first archiving
    ablauf->SetAutoArchiv(true);
    ablauf->ScheibeAuswerten(karte(2));
    ablauf->ScheibeAuswerten(karte(2, "zwei.bmp"));
    EXPECT_GT(streifen.Items(0)->OID(), 0);
    EXPECT_EQ(streifen.Items(0)->Bemerkung(), "Training");
    EXPECT_EQ(daten.ArchivCBTable.RecordCount(), 2u);
}

TEST_F(Ablauf, ArchivingWithoutTablesFailsWithAMessage)
{
    aufbauen(2);
    ablauf->SetAutoArchiv(true);
    EXPECT_THROW(ablauf->ScheibeAuswerten(karte(2)), std::runtime_error);
}

} // namespace

TEST_F(Ablauf, PassModeTakesEveryCardAndAsksBeforeRestartingACompletePass)
{
    aufbauen(10);
    TDurchgang durchgang; // 30 shots: three series of one card each
    ablauf->SetDurchgang(&durchgang);
    ablauf->SetProgrammodus(TAuswertungsAblauf::Durchgang);
    dienste.datei = karte(10);
    for (int i = 0; i < 3; ++i)
        ablauf->NeueScheibeAusfuehren(true);
    ASSERT_TRUE(durchgang.Vollendet());
    EXPECT_EQ(durchgang.ScheibenIst(), 3);
    TScheibe& karte1 = *streifen.Items(0);
    EXPECT_EQ(durchgang.FindeGleiche(karte1), durchgang.Ziel(2, 0)) << "the last card's copy is in series 3";

    // No: nothing is evaluated and the pass stays as it is.
    const int auswertungen = schritt.aufrufe;
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(dienste.texte.back(), "Frage:Durchgang bereits vollendet !\nNeu starten ?");
    EXPECT_EQ(schritt.aufrufe, auswertungen);
    EXPECT_EQ(durchgang.ScheibenIst(), 3);

    // Yes: a new pass starts with this card.
    dienste.antworten = { true };
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(durchgang.ScheibenIst(), 1);
    EXPECT_FALSE(durchgang.Vollendet());
    EXPECT_EQ(durchgang.Serien(0)->Gesamt().Schuesse().Count(), 10);

    // Outside pass mode nothing is booked.
    ablauf->SetProgrammodus(TAuswertungsAblauf::FreiesSchiessen);
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(durchgang.ScheibenIst(), 1);
}

TEST_F(Ablauf, TooFewHitsAnsweredYesStartsTheShotModeAndThePassStillTakesTheCard)
{
    aufbauen(10);
    TDurchgang durchgang;
    ablauf->SetDurchgang(&durchgang);
    ablauf->SetProgrammodus(TAuswertungsAblauf::Durchgang);
    dienste.datei = karte(8);
    dienste.antworten = { true };
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(anzeige.schussmodus, 1);
    EXPECT_EQ(schritt.aufrufe, 0) << "the after-evaluation waits for the missing hits";
    EXPECT_EQ(durchgang.ScheibenIst(), 1);
}

// A pass of air-rifle cards meets an air-pistol card: the card is refused with a word, the
// pass keeps what it holds.
TEST_F(Ablauf, PassModeRefusesACardOfAnotherTypeAndKeepsThePass)
{
    aufbauen(10);
    TDurchgang durchgang;
    durchgang.SetzeSchussProScheibe(10);
    durchgang.SetzeTyp(stLG);
    TScheibe gewehr(stLG);
    durchgang.Aufnehmen(gewehr);
    ablauf->SetDurchgang(&durchgang);
    ablauf->SetProgrammodus(TAuswertungsAblauf::Durchgang);
    dienste.datei = karte(10);

    ablauf->NeueScheibeAusfuehren(true);

    EXPECT_EQ(durchgang.ScheibenIst(), 1);
    ASSERT_NE(durchgang.Ziel(0, 0), nullptr);
    EXPECT_EQ(durchgang.Ziel(0, 0)->Typ(), stLG);
    EXPECT_EQ(durchgang.FindeGleiche(*streifen.Items(0)), nullptr);
    ASSERT_FALSE(dienste.texte.empty());
    EXPECT_EQ(dienste.texte.back(),
        "Fehler:Die Scheibe (Luftpistole) passt nicht in den Durchgang (Luftgewehr) und wurde nicht aufgenommen.\n"
        "Nur Scheiben eines Typs möglich !");
    // The card itself is evaluated and shown as usual.
    EXPECT_EQ(streifen.Items(0)->Schuesse().Count(), 10);
    EXPECT_EQ(ablauf->AktuelleScheibe(), streifen.Items(0));
}

namespace {

// Books the cards of a running match as the competition page does: the card number (if any)
// as remark, stored, then shown as "Wettkampf".
struct Buchung : INachAuswertung {
    void NachAuswertung(TAuswertungsAblauf& ablauf) override
    {
        TZielStreifen& streifen = ablauf.Streifen();
        for (int i = streifen.Count() - 1; i >= 0; --i) {
            TScheibe& karte = *streifen.Items(i);
            if (!nummer.empty())
                karte.SetBemerkung(streifen.Count() < 2 ? nummer : nummer + "_" + std::to_string(i + 1));
            ablauf.ScheibeSpeichern(karte);
            karte.SetBemerkung("Wettkampf");
        }
    }
    std::string nummer;
};

} // namespace

// Every card of a match is archived under a remark that names its original scan in
// "wettkampfscheiben/": the card number asked at selection, or, without numbered cards, a
// remark of its own.
TEST_F(Ablauf, MatchCardsAreArchivedUnderTheRemarkOfTheirOriginalScan)
{
    aufbauen(4);
    TDataModule1 daten;
    ablauf->SetDaten(&daten, false);
    Buchung buchung;
    ablauf->NachAuswertungAnmelden(buchung);
    ablauf->SetProgrammodus(TAuswertungsAblauf::Wettkampf);
    anzeige.wettkampf = true;
    ablauf->SetVorgabedatei(karte(4));

    std::set<std::string> bemerkungen;
    for (const std::string nummer : { "17", "", "" }) {
        SCOPED_TRACE("Nummer: " + nummer);
        buchung.nummer = nummer;
        ablauf->WettkampfScheibeAuswerten(nummer);
        ASSERT_TRUE(dienste.texte.empty()) << dienste.texte.front();
        TScheibe archiviert(1);
        archiviert.setOID(streifen.Items(0)->OID());
        ASSERT_TRUE(archiviert.Load(daten.ArchivCBTable, true));
        const std::string bemerkung = archiviert.Bemerkung();
        if (!nummer.empty())
            EXPECT_EQ(bemerkung, nummer);
        else
            EXPECT_TRUE(bemerkung.starts_with("Wettkampf_")) << bemerkung;
        EXPECT_TRUE(bemerkungen.insert(bemerkung).second) << "remark used twice: " << bemerkung;
        const auto original = OriginalBildPfad(bemerkung);
        ASSERT_TRUE(original.has_value()) << bemerkung;
        const ImageResult bild = readJpegFile(*original);
        ASSERT_TRUE(bild.ok()) << original->string();
        EXPECT_GT(bild.bitmap.width(), 500);
    }
    EXPECT_EQ(daten.ArchivCBTable.RecordCount(), 3u);
}

// The question before an evaluated card goes, and when it is not asked.
TEST_F(Ablauf, AnUnarchivedCardGoesOnlyWhenTheOperatorSaysSo)
{
    const std::string frage = "Die Scheibe ist nicht archiviert. Trotzdem verwerfen ?";
    aufbauen(4);
    TDataModule1 daten;
    ablauf->SetDaten(&daten, false);
    dienste.datei = karte(4);
    ablauf->NeueScheibeAusfuehren(true);
    ASSERT_EQ(streifen.Items(0)->Schuesse().Count(), 4);
    EXPECT_TRUE(dienste.verwerfenFragen.empty()) << "nothing was there to lose";

    // No: the card stays on show, nothing is evaluated.
    dienste.verwerfen = { false };
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(dienste.verwerfenFragen, std::vector<std::string> { frage });
    EXPECT_EQ(schritt.aufrufe, 1);
    EXPECT_EQ(streifen.Items(0)->Schuesse().Count(), 4);
    EXPECT_EQ(ablauf->AktuelleScheibe(), streifen.Items(0));
    EXPECT_TRUE(dienste.texte.empty());

    // A picture that cannot be read costs nothing: reported, the card stays, nobody is asked.
    const auto kaputt = ordner.pfad() / "kaputt.bmp";
    std::ofstream(kaputt) << "kein Bild";
    dienste.datei = kaputt.string();
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(dienste.verwerfenFragen.size(), 1u);
    ASSERT_EQ(dienste.texte.size(), 1u);
    EXPECT_TRUE(dienste.texte[0].starts_with("Fehler:"));
    EXPECT_EQ(streifen.Items(0)->Schuesse().Count(), 4);
    EXPECT_EQ(ablauf->AktuelleScheibe(), streifen.Items(0));

    // An archived card goes without a question.
    ablauf->Archivieren();
    ASSERT_GT(streifen.Items(0)->OID(), 0);
    dienste.datei = karte(4);
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(dienste.verwerfenFragen.size(), 1u);
    EXPECT_EQ(schritt.aufrufe, 2);

    // Yes: the card goes and the next one is evaluated.
    dienste.verwerfen = { true };
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(dienste.verwerfenFragen.size(), 2u);
    EXPECT_EQ(schritt.aufrufe, 3);
    EXPECT_EQ(streifen.Items(0)->OID(), 0);

    // A batch line never asks.
    ablauf->BatchzeileAusfuehren("file=" + karte(4) + ",comand=interpret,typ=LP,schuss=4");
    EXPECT_EQ(dienste.verwerfenFragen.size(), 2u);
    EXPECT_EQ(schritt.aufrufe, 4);
}

// A finished pass that was never archived is offered to the archive before it starts afresh;
// cards that went into the pass are no loss when the next picture comes.
TEST_F(Ablauf, AFinishedPassIsOfferedToTheArchiveBeforeItIsRestarted)
{
    aufbauen(10);
    TDataModule1 daten;
    ablauf->SetDaten(&daten, false);
    TDurchgang durchgang;
    ablauf->SetDurchgang(&durchgang);
    ablauf->SetProgrammodus(TAuswertungsAblauf::Durchgang);
    dienste.datei = karte(10);
    for (int i = 0; i < 3; ++i)
        ablauf->NeueScheibeAusfuehren(true);
    ASSERT_TRUE(durchgang.Vollendet());
    EXPECT_TRUE(dienste.verwerfenFragen.empty()) << "every card is in the pass";

    // Restart yes, archive no, drop no: the pass stays.
    dienste.antworten = { true, false };
    dienste.verwerfen = { false };
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(dienste.verwerfenFragen, std::vector<std::string> { "Der Durchgang ist nicht archiviert. Trotzdem verwerfen ?" });
    ASSERT_GE(dienste.texte.size(), 2u);
    EXPECT_EQ(dienste.texte[dienste.texte.size() - 2], "Frage:Durchgang bereits vollendet !\nNeu starten ?");
    EXPECT_EQ(dienste.texte.back(), "Frage:Der Durchgang ist nicht archiviert.\nVor dem Neustart archivieren ?");
    EXPECT_EQ(durchgang.ScheibenIst(), 3);
    EXPECT_EQ(schritt.aufrufe, 3);

    // Restart yes, archive yes: the three cards are stored, the new pass begins with this card.
    dienste.antworten = { true, true };
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(daten.ArchivCBTable.RecordCount(), 3u);
    EXPECT_EQ(durchgang.ScheibenIst(), 1);
    EXPECT_EQ(schritt.aufrufe, 4);

    // A pass whose cards were each archived restarts without the offer.
    for (int i = 0; i < 2; ++i) {
        ablauf->Archivieren();
        ablauf->NeueScheibeAusfuehren(true);
    }
    ablauf->Archivieren();
    ASSERT_TRUE(durchgang.Vollendet());
    const size_t fragen = dienste.texte.size();
    dienste.antworten = { true };
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(dienste.texte.size(), fragen + 1) << dienste.texte.back();
    EXPECT_EQ(durchgang.ScheibenIst(), 1);
    EXPECT_EQ(daten.ArchivCBTable.RecordCount(), 6u);
}

namespace {

using riq::test::Umgebung;

// A workflow on an air-rifle sheet of three strips of five, evaluated by the stand-in module
// that answers as many cards as RIQ_TESTMODUL_KARTEN says.
class StreifenAblauf : public ::testing::Test {
protected:
    void SetUp() override
    {
        streifen.EinstellungenUebernehmen({ "1", "Luftgewehr", 3, 1 }, module);
        ablauf = std::make_unique<TAuswertungsAblauf>(streifen, dienste, anzeige);
        ablauf->NachAuswertungAnmelden(schritt);
        Bitmap32 bild(40, 40);
        bild.fill(0xFFFFFFFFu);
        dienste.datei = (ordner.pfad() / "streifen.bmp").string();
        ASSERT_TRUE(writeBmpFile(bild, dienste.datei).error.empty());
    }

    Programmordner ordner { "files.so", "test:riq_testmodul_karten.so=RIQ_LG.so" };
    Dienste dienste;
    Anzeige anzeige;
    Schritt schritt;
    TModulListe module = TModulListe::Registrieren();
    TZielStreifen streifen { dienste };
    std::unique_ptr<TAuswertungsAblauf> ablauf;
};

} // namespace

// Ten cards found where fifteen were expected: the operator learns the layout set and may
// take the ten; the next full sheet has fifteen places again.
TEST_F(StreifenAblauf, TooFewCardsNameTheLayoutAndCountWhenTheOperatorTakesThem)
{
    const std::string frage = "Frage:Auswertung erkennt zuwenig Scheiben ! (10 von 15)\n"
                              "Eingestellt ist \"Scheiben pro scan\": (15) 3 x 5-er Band.\n"
                              "Mit den 10 gefundenen Scheiben auswerten ?";
    {
        const Umgebung karten("RIQ_TESTMODUL_KARTEN", "10");
        ablauf->NeueScheibeAusfuehren(true);
        EXPECT_EQ(dienste.texte, std::vector<std::string> { frage });
        EXPECT_EQ(schritt.aufrufe, 0);

        dienste.antworten = { true };
        ablauf->NeueScheibeAusfuehren(true);
        ASSERT_EQ(dienste.texte.size(), 2u);
        EXPECT_EQ(dienste.texte[1], frage);
        ASSERT_EQ(streifen.Count(), 10);
        for (int t = 0; t < 10; ++t)
            EXPECT_EQ(streifen.Items(t)->Schuesse().Count(), 1) << t;
        EXPECT_EQ(schritt.aufrufe, 1);
        EXPECT_EQ(schritt.neueScheiben, 1);
        EXPECT_TRUE(ablauf->IstStreifenGesamt(ablauf->AktuelleScheibe()));
        EXPECT_EQ(ablauf->AktuelleScheibe()->Schuesse().Count(), 10);

        // A batch line is not asked: its too few cards stay an error of that line.
        ablauf->BatchzeileAusfuehren("file=" + dienste.datei + ",comand=interpret,typ=LG,schuss=1");
        EXPECT_EQ(dienste.texte.size(), 2u);
        EXPECT_TRUE(anzeige.batch.back().starts_with("Fehler bei Zeile:")) << anzeige.batch.back();
    }
    const Umgebung karten("RIQ_TESTMODUL_KARTEN", "15");
    ablauf->NeueScheibeAusfuehren(true);
    EXPECT_EQ(dienste.texte.size(), 2u);
    ASSERT_EQ(streifen.Count(), 15);
    EXPECT_EQ(streifen.Items(14)->Schuesse().Count(), 1);
    EXPECT_EQ(schritt.aufrufe, 2);
}
