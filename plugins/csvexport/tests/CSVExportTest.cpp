#include "CSVDialoge.h"
#include "TCSVExport.h"
#include "TCSVSetupForm.h"

#include "Befehl.h"
#include "Cp1252.h"
#include "IniFile.h"
#include "NumericLocale.h"
#include "SharedLibrary.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace riq;

namespace {

// Answers the export's questions as a test says and remembers what it was told.
class Antworten : public ICSVDialoge {
public:
    // Without a preset, this behaves as if the operator cancelled; with one, it replaces the whole
    // settings.
    bool Setup(TCSVEinstellungen& einstellungen) override
    {
        if (!setup)
            return false;
        einstellungen = *setup;
        return true;
    }
    // Each call records the text and uses up the front name, so N names allow N retries; after
    // that, "abbruch".
    std::optional<std::string> Problem(const std::string& text, const std::string&) override
    {
        probleme.push_back(text);
        if (neueNamen.empty())
            return std::nullopt;
        std::string name = neueNamen.front();
        neueNamen.erase(neueNamen.begin());
        return name;
    }
    // Every question gets the same answer, which a test can switch between calls.
    bool Frage(const std::string& text) override
    {
        fragen.push_back(text);
        return ja;
    }
    void Meldung(const std::string& text) override { meldungen.push_back(text); }

    std::optional<TCSVEinstellungen> setup;
    std::vector<std::string> neueNamen;
    bool ja = true;
    std::vector<std::string> probleme, fragen, meldungen;
};

// The length is kept in a single byte and the bytes are copied with no terminator.
void Text(TRIQExText& feld, const std::string& cp1252)
{
    feld.Laenge = static_cast<uint8_t>(cp1252.size());
    std::memcpy(feld.Zeichen, cp1252.data(), cp1252.size());
}

// Schussanzahl is the number of values given, and OID 17 matches the scheibenOID the tests pass
// in.
TRIQExScheibe Karte(std::initializer_list<double> ringe, uint8_t ringAuswertung = raZentelRinge)
{
    TRIQExScheibe k {};
    int i = 0;
    for (double r : ringe)
        k.Ringe[i++] = r;
    k.Schussanzahl = i;
    k.Einstellungen = { stLP, ringAuswertung, ka22, rbBeruehrung, 10 };
    k.OID = 17;
    return k;
}

TRIQExSchuetze Schuetze(const std::string& verein)
{
    TRIQExSchuetze s {};
    s.OID = 4;
    Text(s.Vorname, "J\xFCrgen"); // Jürgen in Windows-1252
    Text(s.Name, "Gro\xDF");
    Text(s.Verein, verein);
    return s;
}

std::string Inhalt(const fs::path& datei)
{
    // Binary mode keeps the CR LF line ends that the tests split on.
    std::ifstream in(datei, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at CR LF with no empty entry after a final CR LF: "a\r\nb\r\n" gives {"a","b"}. A rest
// without CR LF becomes the last entry.
std::vector<std::string> Zeilen(const std::string& text)
{
    std::vector<std::string> zeilen;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t ende = text.find("\r\n", pos);
        zeilen.push_back(text.substr(pos, ende - pos));
        pos = ende == std::string::npos ? text.size() : ende + 2;
    }
    return zeilen;
}

} // namespace

TEST(CSVExport, HeaderOnceThenOneLinePerCardInWindows1252)
{
    test::TempDir ordner;
    Antworten antworten;
    TCSVExport ex(ordner.path(), antworten);
    ex.Laden();
    EXPECT_EQ(ex.ExportPfad(), ordner.path() / "tmp"); // the default, beside the program

    // Twelve shots, but there are only ten shot columns: the values 10.9 through 1 appear, and
    // Schussanzahl is 12.
    TRIQExScheibe karte = Karte({ 10.9, 9.4, 8, 7.1, 6, 5, 4, 3, 2, 1, 0.5, 9.9 });
    TRIQExSchuetze schuetze = Schuetze("SV Tell");
    // Index -1 writes because the default ExportOn is 1; together with index 2, this gives the
    // header plus two lines.
    ASSERT_EQ(ex.Ausfuehren(-1, 17, 4, &karte, &schuetze), 1);
    ASSERT_EQ(ex.Ausfuehren(2, 17, 4, &karte, &schuetze), 1);

    const std::vector<std::string> zeilen = Zeilen(Inhalt(ordner / "tmp"));
    ASSERT_EQ(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[0],
              "Datum,Zeit,Sch\xFCtze.ID,Name1,Name2,Verein,Scheibe,Scheibe.ID,Serie,Schussanzahl,Schuss 1,Schuss 2,"
              "Schuss 3,Schuss 4,Schuss 5,Schuss 6,Schuss 7,Schuss 8,Schuss 9,Schuss 10");
    // Twelve shots: ten values and the full count.
    const std::string rest = zeilen[1].substr(zeilen[1].find(",4,"));
    EXPECT_EQ(rest, ",4,J\xFCrgen,Gro\xDF,SV Tell,1,17,0,12,10.9,9.4,8,7.1,6,5,4,3,2,1");
    // Date and time have a fixed width, so two lines for the same card are the same length.
    EXPECT_EQ(zeilen[1].size(), zeilen[2].size());
    EXPECT_EQ(zeilen[1][2], '.');
    EXPECT_EQ(zeilen[1].substr(10, 1), ",");
    EXPECT_EQ(zeilen[1][16], ' '); // "hh:nn ss"

    // On request only: the automatic call writes nothing.
    ex.Einstellungen().ExportOn = 2;
    // With ExportOn 2, index -1 returns 0 and the file keeps its three lines.
    EXPECT_EQ(ex.Ausfuehren(-1, 17, 4, &karte, &schuetze), 0);
    EXPECT_EQ(Zeilen(Inhalt(ordner / "tmp")).size(), 3u);
}

TEST(CSVExport, QuotingKeepsEveryLineReadable)
{
    test::TempDir ordner;
    Antworten antworten;
    TCSVExport ex(ordner.path(), antworten);
    // A German numeric locale makes SchussWert use a decimal comma.
    test::NumericLocale komma("de_DE.UTF-8");

    struct Fall {
        std::string trenn, verein, erwartet;
    };
    // Quoting depends only on the current separator: a comma forces quotes under ",", not under
    // ";"; a quote or a line feed always does.
    const Fall faelle[] = {
        { ",", "SV Tell", "SV Tell" },
        { ",", "SV Tell, 1880", "\"SV Tell, 1880\"" },
        { ",", "SV \"Tell\"", "\"SV \"\"Tell\"\"\"" },
        { ";", "SV Tell, 1880", "SV Tell, 1880" },
        { ";", "Zeile\neins", "\"Zeile\neins\"" },
    };
    for (const Fall& f : faelle) {
        ex.Einstellungen().Trennzeichen = f.trenn;
        EXPECT_EQ(ex.Feld(f.verein), f.erwartet) << f.trenn << " " << f.verein;
    }
    // The German decimal comma under a comma separator is quoted, whole values are not.
    ex.Einstellungen().Trennzeichen = ",";
    // "9,4" contains the separator and gets quoted, while the whole-ring value "9" has no comma.
    EXPECT_EQ(ex.Feld(TCSVExport::SchussWert(9.4, raZentelRinge)), "\"9,4\"");
    EXPECT_EQ(ex.Feld(TCSVExport::SchussWert(9.4, raGanzeRinge)), "9");
    EXPECT_EQ(TCSVExport::SchussWert(10.3, raZentelRinge), "10,3");
    // Truncated, not rounded: 10.39 gives "10,3".
    EXPECT_EQ(TCSVExport::SchussWert(10.39, raZentelRinge), "10,3");
    EXPECT_EQ(TCSVExport::SchussWert(10.3, raNone), "0");
}

TEST(CSVExport, PythonsCsvReaderGetsTheValues)
{
    test::TempDir ordner;
    Antworten antworten;
    TCSVExport ex(ordner.path(), antworten);
    test::NumericLocale komma("de_DE.UTF-8");
    TRIQExScheibe karte = Karte({ 9.4, 10 });
    TRIQExSchuetze schuetze = Schuetze("SV \"Tell\", 1880");
    ASSERT_EQ(ex.Ausfuehren(2, 17, 4, &karte, &schuetze), 1);

    // Uses the system's Python csv module as an independent reader; row 1 is the first card line,
    // and columns 3 to 11 run from Name1 to Schuss 2.
    const test::BefehlsLauf lauf = test::befehlAusfuehren(
        "/usr/bin/python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1], encoding='cp1252', newline='')));"
        " print('|'.join(r[1][3:12]))\" "
        + (ordner / "tmp").string());
    EXPECT_EQ(lauf.ausgabe, "J\xC3\xBCrgen|Gro\xC3\x9F|SV \"Tell\", 1880|1|17|0|2|9,4|10\n");
}

TEST(CSVExport, ATextCellThatASpreadsheetWouldRunAsAFormulaGetsAnApostrophe)
{
    test::TempDir ordner;
    Antworten antworten;
    TCSVExport ex(ordner.path(), antworten);
    ex.Einstellungen().Trennzeichen = ";";
    struct Fall {
        std::string text, zelle;
    };
    // Each text goes into all three name columns, and each cell is expected with a ";" after it.
    const Fall faelle[] = {
        { "=1+2", "'=1+2" },
        { "+49 89 1234", "'+49 89 1234" },
        { "-SV Tell", "'-SV Tell" },
        { "@SUMME(A1)", "'@SUMME(A1)" },
        { "=HYPERLINK(\"x\";\"y\")", "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\"" },
        { "Müller-Lüdenscheidt", "Müller-Lüdenscheidt" },
        { "'=schon", "'=schon" },
        { "", "" },
    };
    for (const Fall& f : faelle) {
        TRIQExScheibe karte = Karte({ 9.4 });
        TRIQExSchuetze schuetze {};
        schuetze.OID = -1; // numbers never get the apostrophe
        for (TRIQExText* feld : { &schuetze.Vorname, &schuetze.Name, &schuetze.Verein })
            Text(*feld, utf8ToCp1252(f.text));
        ASSERT_EQ(ex.Ausfuehren(2, 17, -1, &karte, &schuetze), 1);
        // Converted back to UTF-8 so that it matches the UTF-8 literals in the cases.
        const std::string zeile = cp1252ToUtf8(Zeilen(Inhalt(ordner / "tmp")).back());
        const std::string zelle = f.zelle + ";";
        // The Schütze.ID -1 before the names, and the 1 and 17 after them, show that numbers are
        // written without the apostrophe.
        EXPECT_NE(zeile.find(";-1;" + zelle + zelle + zelle + "1;17;"), std::string::npos) << zeile;
    }
}

TEST(CSVExport, TabulatorSurvivesARestartAsAnEmptyValue)
{
    test::TempDir ordner;
    Antworten antworten;
    // Preset answers for the setup dialog that index 0 opens.
    antworten.setup = TCSVEinstellungen { 2, "\t", "liste.txt" };
    {
        TCSVExport ex(ordner.path(), antworten);
        ex.Laden();
        ex.Ausfuehren(0, -1, -1, nullptr, nullptr);
    }
    TIniFile ini(ordner / "RIQExCSV.ini");
    // A tab is stored as an existing but empty value; reading the file again turns it back into
    // "\t".
    EXPECT_TRUE(ini.ValueExists("Separated", "by"));
    EXPECT_EQ(ini.ReadString("Separated", "by", "x"), "");
    EXPECT_EQ(ini.ReadInteger("ExportOn", "Value", 0), 2);

    TCSVExport neu(ordner.path(), antworten);
    neu.Laden();
    EXPECT_EQ(neu.Einstellungen().Trennzeichen, "\t");
    // The relative name "liste.txt" is resolved below the program folder.
    EXPECT_EQ(neu.ExportPfad(), ordner.path() / "liste.txt");
}

TEST(CSVExport, AFileThatCannotBeWrittenLeadsToTheProblemDialog)
{
    // A folder where the file should be, and a file where its folder should be: both refuse
    // writing also to root, which write permissions would not stop.
    test::TempDir ordner;
    fs::create_directory(ordner / "ordner.csv");
    std::ofstream(ordner / "keinOrdner") << "x";
    Antworten antworten;
    TCSVExport ex(ordner.path(), antworten);
    ex.Einstellungen().Exportdatei = (ordner / "keinOrdner" / "x.csv").string();
    antworten.neueNamen = { "ordner.csv" };
    TRIQExScheibe karte = Karte({ 9 });
    TRIQExSchuetze schuetze = Schuetze("");

    // "abbruch": nothing written, result 0.
    EXPECT_EQ(ex.Ausfuehren(2, 17, 4, &karte, &schuetze), 0);
    ASSERT_EQ(antworten.probleme.size(), 2u);
    EXPECT_NE(antworten.probleme[0].find("kam es zu Problemen:Ein Teil des Pfades ist kein Verzeichnis.Bitte"),
              std::string::npos)
        << antworten.probleme[0];
    EXPECT_NE(antworten.probleme[1].find("Problemen:Ist ein Verzeichnis."), std::string::npos) << antworten.probleme[1];

    // "erneut versuchen" with a good name: stored and written.
    antworten.neueNamen = { "gut.csv" };
    // The next failing attempt is answered with "gut.csv", which gets the header and one line and
    // is saved to the ini file as typed.
    EXPECT_EQ(ex.Ausfuehren(2, 17, 4, &karte, &schuetze), 1);
    EXPECT_EQ(Zeilen(Inhalt(ordner / "gut.csv")).size(), 2u);
    EXPECT_EQ(TIniFile(ordner / "RIQExCSV.ini").ReadString("Exportfile", "Name", ""), "gut.csv");
}

TEST(CSVExport, DeletingTheExportFile)
{
    test::TempDir ordner;
    Antworten antworten;
    TCSVExport ex(ordner.path(), antworten);
    // Deleting a missing file only reports that it does not exist.
    ex.Ausfuehren(4, -1, -1, nullptr, nullptr);
    EXPECT_EQ(antworten.meldungen.back(), (ordner / "tmp").string() + " existiert nicht !");

    std::ofstream(ordner / "tmp") << "x";
    antworten.ja = false;
    // Answering "no" keeps the file.
    ex.Ausfuehren(4, -1, -1, nullptr, nullptr);
    EXPECT_TRUE(fs::exists(ordner / "tmp"));
    antworten.ja = true;
    ex.Ausfuehren(4, -1, -1, nullptr, nullptr);
    EXPECT_EQ(antworten.fragen.back(), (ordner / "tmp").string() + " wirklich löschen ?");
    EXPECT_FALSE(fs::exists(ordner / "tmp"));
    EXPECT_EQ(antworten.meldungen.back(), "CSV-Exportdatei gelöscht ...!");
}

TEST(CSVExportDialoge, ProblemDialogRetriesWithTheNewName)
{
    TCSVDialoge dialoge;
    // A zero-delay timer runs once exec() has started its event loop, so it finds the form as the
    // active modal widget.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TTExportProblemForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->sMemo1->toPlainText().startsWith("Beim"));
        form->sFilenameEdit1->setText("neu.csv");
        // "erneut versuchen" returns the edited name, not the one passed in.
        form->sButton1->click();
    });
    EXPECT_EQ(dialoge.Problem("Beim Dateizugriff ...", "alt.csv"), std::optional<std::string>("neu.csv"));

    // "abbruch" returns nothing.
    QTimer::singleShot(0, [] { qobject_cast<TTExportProblemForm*>(QApplication::activeModalWidget())->sButton2->click(); });
    EXPECT_EQ(dialoge.Problem("Beim Dateizugriff ...", "alt.csv"), std::nullopt);
}

TEST(CSVExportDialoge, SetupPresetsAndStores)
{
    TCSVSetupForm form;
    form.Zeigen(TCSVEinstellungen { 1, ";", "a.csv" });
    EXPECT_EQ(form.sRadioGroup1->checkedId(), 0);
    EXPECT_EQ(form.sRadioGroup2->checkedId(), 2);
    // Shows that Zeigen clears the previous checks: values it does not offer leave both groups
    // empty.
    form.Zeigen(TCSVEinstellungen { 7, "|", "b.csv" });
    EXPECT_EQ(form.sRadioGroup1->checkedId(), -1);
    EXPECT_EQ(form.sRadioGroup2->checkedId(), -1);

    TCSVEinstellungen e { 7, "|", "b.csv" };
    form.Uebernehmen(e);
    EXPECT_EQ(e.ExportOn, 7); // nothing chosen: kept
    EXPECT_EQ(e.Trennzeichen, "|");
    // Ids 1 and 3 become ExportOn 2 and the tab separator.
    form.sRadioGroup1->button(1)->setChecked(true);
    form.sRadioGroup2->button(3)->setChecked(true);
    form.Uebernehmen(e);
    EXPECT_EQ(e.ExportOn, 2);
    EXPECT_EQ(e.Trennzeichen, "\t");
}

TEST(CSVExportPlugin, ExportsOfTheLibrary)
{
    test::TempDir ordner;
    // The library is copied into a temporary folder, so its settings and default "tmp" file land
    // beside the copy, not beside the built plug-in.
    fs::copy_file(RIQ_CSV_PLUGIN, ordner / "RIQExCSV.so");
    SharedLibrary lib = SharedLibrary::open(ordner / "RIQExCSV.so");
    EXPECT_STREQ(lib.require<const char* (*)()>("ExportFctsName")(), "CSV-Exports");
    EXPECT_STREQ(lib.require<const char* (*)()>("GetSubItems")(),
                 "\"Setup\",\"-\",\"CSV-Export\",\"-\",\"Exportdatei löschen\"");
    auto call = lib.require<TRIQExCallExportFct>("callExportFct");
    TRIQExScheibe karte = Karte({ 9 });
    TRIQExSchuetze schuetze = Schuetze("");
    EXPECT_EQ(call(2, 17, 4, &karte, &schuetze), 1);
    // Its settings and its default file live beside it.
    EXPECT_TRUE(fs::exists(ordner / "tmp"));
    // Index 1 has no action and returns 0.
    EXPECT_EQ(call(1, -1, -1, nullptr, nullptr), 0);
}
