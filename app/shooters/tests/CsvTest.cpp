// Member lists as delimited text: the line format, the export and the import, for every
// separator the dialog offers and under a point and a comma locale.

#include "NumericLocale.h"
#include "RegisterTestHilfen.h"
#include "TSchuetzenRegister.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace riq;

namespace {

using Items = std::vector<std::string>;

// The dialog's four separators; the loops below run each check once per separator.
const TTrennzeichen alleTrenner[]
    = { TTrennzeichen::Semikolon, TTrennzeichen::Komma, TTrennzeichen::Tabulator, TTrennzeichen::Punkt };

// Items that each need the quoting of one separator or another.
const Items schwierig
    = { "17", "Anna Maria", "O'Brien \"Bob\"", "Müller; Meier", "Kunz, Karl", "Dr. Weiß", "", "Tab\tHier", "ÄÖÜäöüß€" };

} // namespace

TEST(CsvZeile, SeparatorsAreTheDialogsFourWithTheRealTabulator)
{
    // TrennzeichenZeichen maps each enum value to the single character used in the file; Tabulator
    // is the tab character itself, not a written-out name.
    EXPECT_EQ(TrennzeichenZeichen(TTrennzeichen::Semikolon), ';');
    EXPECT_EQ(TrennzeichenZeichen(TTrennzeichen::Komma), ',');
    EXPECT_EQ(TrennzeichenZeichen(TTrennzeichen::Tabulator), '\t');
    EXPECT_EQ(TrennzeichenZeichen(TTrennzeichen::Punkt), '.');
}

TEST(CsvZeile, QuotesWhatTheSeparatorOrABlankWouldSplit)
{
    // Traced for ';': "17" and "Müller" stay bare, "Anna Maria" is quoted for its blank, the
    // quotes in SV "Tell" are doubled inside an outer pair, and the empty last item writes
    // nothing, so the line ends on the separator.
    EXPECT_EQ(CsvZeile({ "17", "Anna Maria", "Müller", "SV \"Tell\"", "" }, ';'),
        "17;\"Anna Maria\";Müller;\"SV \"\"Tell\"\"\";");
    // Only the separator in use forces quotes: with ',' the semicolon in Müller;Meier stays bare,
    // while with ';' on the next line it must be quoted.
    EXPECT_EQ(CsvZeile({ "Kunz, Karl", "Müller;Meier" }, ','), "\"Kunz, Karl\",Müller;Meier");
    EXPECT_EQ(CsvZeile({ "Kunz, Karl", "Müller;Meier" }, ';'), "\"Kunz, Karl\";\"Müller;Meier\"");
    // With '.' as separator, "Dr.Weiß" is quoted for its point and "a\tb" for its tab, which
    // counts as a blank.
    EXPECT_EQ(CsvZeile({ "Dr.Weiß", "a\tb" }, '.'), "\"Dr.Weiß\".\"a\tb\"");
    // Empty items still take their place, so two leading empty items give two tabs before x.
    EXPECT_EQ(CsvZeile({ "", "", "x" }, '\t'), "\t\tx");
}

TEST(CsvZeile, SplittingFollowsTheImportRules)
{
    // One split case: the raw line, the separator to split it on and the items it must give.
    struct Fall {
        const char* zeile;
        char trenner;
        Items items;
    };
    const Fall faelle[] = {
        // only the separator separates: spreadsheets quote a blank nowhere
        { "5;Eva;Amüller;SV Grünwald;x", ';', { "5", "Eva", "Amüller", "SV Grünwald", "x" } },
        { "5;Anna Maria;Müller;SV", ';', { "5", "Anna Maria", "Müller", "SV" } },
        { "5;\"Anna Maria\";Müller;SV", ';', { "5", "Anna Maria", "Müller", "SV" } },
        // blanks around an item go, blanks inside quotes stay
        { "  5 ;  Anna Maria \t; Müller ;SV  ", ';', { "5", "Anna Maria", "Müller", "SV" } },
        { "  5 ; \"a \"\"b\"\" c\" ;x", ';', { "5", "a \"b\" c", "x" } },
        { "5;\" Anna \";x", ';', { "5", " Anna ", "x" } },
        // a quote inside an unquoted item is a character; text after a closing quote is kept
        { "5;O\"Brien;x", ';', { "5", "O\"Brien", "x" } },
        { "5;\"SV;1\" Tell;x", ';', { "5", "SV;1 Tell", "x" } },
        { "5,Anna Maria,Müller;Meier,SV", ',', { "5", "Anna Maria", "Müller;Meier", "SV" } },
        { "5\tAnna Maria\t\tSV Tell", '\t', { "5", "Anna Maria", "", "SV Tell" } },
        { "5;;Müller;", ';', { "5", "", "Müller", "" } },
        { ";x", ';', { "", "x" } },
        { "5,a;b,c", ',', { "5", "a;b", "c" } },
        // the tabulator separates, so empty items stay in their place
        { "5\t\tMüller\tSV\t", '\t', { "5", "", "Müller", "SV", "" } },
        { "5.Anna.\"Dr. Weiß\"", '.', { "5", "Anna", "Dr. Weiß" } },
        { "\"offen", ';', { "offen" } },
        { "", ';', {} },
        { "   ", ';', {} },
    };
    // The raw line is streamed with each failure so the broken case can be found among the others.
    for (const auto& f : faelle)
        EXPECT_EQ(CsvZerlegen(f.zeile, f.trenner), f.items) << f.zeile;
}

// Round trip: whatever CsvZeile writes, CsvZerlegen must give back item for item, including the
// empty item and the one holding a tab, which only survives because quoted blanks are kept.
TEST(CsvZeile, EveryItemComesBackThroughEverySeparator)
{
    for (const auto art : alleTrenner) {
        const char t = TrennzeichenZeichen(art);
        // The enum value is printed on failure to name the separator whose round trip broke.
        EXPECT_EQ(CsvZerlegen(CsvZeile(schwierig, t), t), schwierig) << int(art);
    }
}

namespace {

// One parametrised run: which separator to write and read, and which locale to run under.
struct Fall {
    TTrennzeichen trenner;
    const char* locale;
};

// Fixture over a fresh register that keeps every protocol line of an import, so tests can check
// what was reported as well as what was added.
class CsvDatei : public test::Register, public ::testing::WithParamInterface<Fall> {
protected:
    std::vector<std::string> protokoll;
    // Returns CsvImportieren's count of new shooters; the lambda appends each protocol line in the
    // order it is reported.
    int importiere(const std::filesystem::path& datei, char t = ';', const std::string& bemerkung = "Import")
    {
        return CsvImportieren(daten, datei, t, bemerkung, [this](const std::string& z) { protokoll.push_back(z); });
    }
    // Counts protocol lines that contain text anywhere, not only at the start.
    std::size_t zeilenMit(const std::string& text) const
    {
        return std::count_if(protokoll.begin(), protokoll.end(),
            [&](const std::string& z) { return z.find(text) != std::string::npos; });
    }
};

} // namespace

TEST_P(CsvDatei, ExportAndImportKeepEveryName)
{
    // Runs the whole export and import under the parameter's numeric locale, so a comma decimal
    // locale must give the same file as "C".
    test::NumericLocale locale(GetParam().locale);
    const char t = TrennzeichenZeichen(GetParam().trenner);
    // neu takes name, first name, club, Bem1, Bem2; between them these texts hold a semicolon, a
    // comma, a point and quotes, so every separator is met, and Bem2 is the text the file must not
    // contain.
    neu("Müller; Meier", "Anna Maria", "SV \"Tell\", Altdorf", "Jugend. Kader", "nicht exportiert");
    // Empty first name and remarks must come back as empty items, not be dropped or shifted.
    neu("O'Brien", "", "Dr. Weiß e.V.", "", "");
    // A tab inside the first name tests the tab separator's quoting.
    neu("Kunz", "Karl\tHeinz", "", "", "");
    // vorher keeps the shooters as they were, so their values can still be compared after the
    // register rows are deleted.
    auto vorher = SchuetzenSuchen(daten, {});
    std::vector<const TSchuetze*> liste;
    for (const auto& s : vorher)
        liste.push_back(s.get());

    // the folder is made; a second export replaces the first
    const auto datei = ordner / "export/liste.csv";
    // Exporting twice into a folder that does not yet exist: the first call must create it, the
    // second must replace the file rather than append, which the header check and the line count
    // below prove.
    CsvExportieren(datei, liste, t);
    CsvExportieren(datei, liste, t);

    // Windows-1252, CR LF, the header once at the top (the old file is replaced)
    const std::string bytes = test::readFile(datei);
    // The file opens with "oid" and the column names, joined by the chosen separator and ended by
    // CR LF.
    EXPECT_TRUE(bytes.starts_with(std::string("oid") + t + "SVorname" + t + "SName" + t + "Verein" + t + "SBem1\r\n"))
        << bytes;
    // The umlaut is written as its single Windows-1252 byte, and no 0xC3 byte may appear, so
    // nothing was written as UTF-8.
    EXPECT_NE(bytes.find("M\xFCller"), std::string::npos);
    EXPECT_EQ(bytes.find("\xC3"), std::string::npos);
    EXPECT_NE(bytes.find("\"Anna Maria\""), std::string::npos);
    EXPECT_EQ(bytes.find("nicht exportiert"), std::string::npos);
    // Four line ends, header plus three shooters; the same count of CRs shows every line ends in
    // CR LF and that the tab in Karl's name added no line.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 4);

    // importing the export into the same register doubles nobody
    EXPECT_EQ(importiere(datei, t, "Liste 2024"), 0);
    EXPECT_EQ(zeilenMit("steht schon im Register."), 3u);
    EXPECT_EQ(SchuetzenSuchen(daten, {}).size(), 3u);

    // with the register emptied it brings every shooter back
    for (const auto& s : vorher)
        SchuetzeLoeschen(daten, s->OID());
    protokoll.clear();
    // After the rows are deleted, all three come back as new shooters, with no error line.
    EXPECT_EQ(importiere(datei, t, "Liste 2024"), 3);
    EXPECT_EQ(zeilenMit("*** Error:"), 0u);
    // The protocol is framed by the start line with the path and the end line.
    EXPECT_EQ(protokoll.front(), "start import:" + datei.string());
    EXPECT_EQ(protokoll.back(), "Import beendet.");
    // Four "Import:" lines: the header row and the three shooters; "start import:" does not match
    // because of its lower-case i.
    EXPECT_EQ(zeilenMit("Import:"), 4u);
    const auto nachher = SchuetzenSuchen(daten, {});
    ASSERT_EQ(nachher.size(), 3u);
    // Compares by position, which relies on both searches returning the shooters in the same
    // order.
    for (std::size_t i = 0; i < vorher.size(); ++i) {
        const TSchuetze& alt = *vorher[i];
        const TSchuetze& kopie = *nachher[i];
        EXPECT_EQ(kopie.Name(), alt.Name());
        EXPECT_EQ(kopie.Vorname(), alt.Vorname());
        EXPECT_EQ(kopie.Verein(), alt.Verein());
        // Bem1 is set from the import's remark argument and Bem2 is left empty on every imported
        // shooter, whatever the file held.
        EXPECT_EQ(kopie.Bem1(), "Liste 2024");
        EXPECT_EQ(kopie.Bem2(), "");
    }
}

// Four separators times two locales gives eight runs of the export test.
INSTANTIATE_TEST_SUITE_P(TrennerUndLocale, CsvDatei,
    ::testing::Values(Fall { TTrennzeichen::Semikolon, "C" }, Fall { TTrennzeichen::Semikolon, test::germanLocale },
        Fall { TTrennzeichen::Komma, "C" }, Fall { TTrennzeichen::Komma, test::germanLocale },
        Fall { TTrennzeichen::Tabulator, "C" }, Fall { TTrennzeichen::Tabulator, test::germanLocale },
        Fall { TTrennzeichen::Punkt, "C" }, Fall { TTrennzeichen::Punkt, test::germanLocale }));

namespace {

using Import = CsvDatei;

} // namespace

// One member saved as UTF-8 with LF, as UTF-8 with a byte-order mark and CR LF, and as
// Windows-1252 must read as the same text each time.
TEST_F(Import, ReadsUtf8WithOrWithoutMarkAndWindows1252)
{
    const std::pair<const char*, std::string> dateien[] = {
        { "utf8.csv", "1;Jürgen;Müller;SV-Grün\n" },
        { "bom.csv",
            "\xEF\xBB\xBF"
            "1;Jürgen;Müller;SV-Grün\r\n" },
        { "cp1252.csv", "1;J\xFCrgen;M\xFCller;SV-Gr\xFCn\r\n" },
    };
    // the same member each time: read alike, he is in the register once
    int neu = 0;
    // Only the first import adds him; the other two find him by first name, name and club and
    // report the duplicate.
    for (const auto& [name, inhalt] : dateien) {
        test::writeFile(ordner / name, inhalt);
        neu += importiere(ordner / name);
    }
    EXPECT_EQ(neu, 1);
    EXPECT_EQ(zeilenMit("übergangen: Jürgen Müller (SV-Grün) steht schon im Register."), 2u);
    const auto alle = SchuetzenSuchen(daten, {});
    ASSERT_EQ(alle.size(), 1u);
    EXPECT_EQ(alle[0]->FullName() + " / " + alle[0]->Verein(), "Jürgen Müller / SV-Grün");
}

// Register already holds Anna Adler; of the file's rows, 5, 6 and 9 are new, 7 matches her, 8
// repeats row 5, and 9 differs from row 5 only in club, so 3 are added.
TEST_F(Import, ASpreadsheetsListKeepsItsBlanksAndSaysWhatItPassesOver)
{
    neu("Adler", "Anna", "SV Grünwald");
    test::writeFile(ordner / "liste.csv",
        "Mitglieder SV Grünwald\r\n"
        "Nr;Vorname;Name;Verein;Bemerkung\r\n"
        "5;Eva;Amüller;SV Grünwald;x\r\n"
        "\r\n"
        "6; Anna Maria ;Müller;SV Grünwald\r\n"
        "7;Anna;Adler;SV Grünwald\r\n"
        "8;Eva;Amüller;SV Grünwald\r\n"
        "9;Eva;Amüller;SG Hubertus\r\n");
    // A trailing fifth item ("x") is accepted, and the blanks around " Anna Maria " are trimmed.
    EXPECT_EQ(importiere(ordner / "liste.csv"), 3);
    const auto alle = SchuetzenSuchen(daten, {});
    std::vector<std::string> register_;
    for (const auto& s : alle)
        register_.push_back(s->Vorname() + "|" + s->Name() + "|" + s->Verein() + "|" + s->Bem1());
    // Existing Anna keeps her empty Bem1; the new ones get the default remark "Import".
    EXPECT_EQ(register_,
        (Items { "Anna|Adler|SV Grünwald|", "Eva|Amüller|SV Grünwald|Import", "Eva|Amüller|SG Hubertus|Import",
            "Anna Maria|Müller|SV Grünwald|Import" }));
    // Row 5 becomes OID 2, the next number after Anna's 1, not 5.
    EXPECT_EQ(alle[1]->OID(), 2); // the number in the file is not used

    // Every line is named, and after each one that adds nobody the protocol says why.
    const Items erwartet = {
        "start import:" + (ordner / "liste.csv").string(),
        "Import:Mitglieder SV Grünwald",
        "übergangen: Die Zeile beginnt nicht mit einer Nummer.",
        "Import:Nr;Vorname;Name;Verein;Bemerkung",
        "übergangen: Die Zeile beginnt nicht mit einer Nummer.",
        "Import:5;Eva;Amüller;SV Grünwald;x",
        "Import:",
        "Import:6; Anna Maria ;Müller;SV Grünwald",
        "Import:7;Anna;Adler;SV Grünwald",
        "übergangen: Anna Adler (SV Grünwald) steht schon im Register.",
        "Import:8;Eva;Amüller;SV Grünwald",
        "übergangen: Eva Amüller (SV Grünwald) steht schon im Register.",
        "Import:9;Eva;Amüller;SG Hubertus",
        "Import beendet.",
    };
    // Each line is echoed with "Import:", the empty line too; title and header rows get a
    // "übergangen" reason, while the empty line gets none.
    EXPECT_EQ(protokoll, erwartet);
}

TEST_F(Import, BadFilesAndLinesAreReportedAndAddNothingBroken)
{
    // A bad file: its name and content, how many shooters it must add and the error messages
    // expected.
    struct Fall {
        const char* name;
        std::string inhalt;
        int neu;
        Items fehler; // the messages of the "*** Error:" lines, in order
    };
    const Fall faelle[] = {
        { "leer.csv", "", 0, { "leer.csv ist leer." } },
        { "kurz.csv", "1;Anna;Müller;SV\r\n2;Bernd;Münz\r\n\r\n3;Carl;Kunz;SV\r\n", 2,
            { "Die Zeile hat 3 Einträge, gebraucht werden Nummer, Vorname, Name und Verein." } },
        { "ohne.csv", "1;;;\r\n-1;Anna;Müller;SV\r\nKopf;a;b;c\r\n", 0, { "Keine Daten !" } },
        // a picture: zero bytes in it, so nothing of it is read
        { "bild.csv", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\r\n1;\x01\x02;\xFF;x\r\n", 28), 0,
            { "bild.csv ist keine Textdatei." } },
        // binary without zero bytes: its lines fail one by one (and the file is no UTF-8, so the
        // good line is read as Windows-1252)
        { "binaer.csv", "1;\x01\x7F\x1B;\xFE\xFF;\x02\r\n2;Anna;Mueller;SV\r\n", 1,
            { "Die Zeile enthält Steuerzeichen und wird übergangen." } },
        { "utf16.csv",
            std::string("\xFF\xFE"
                        "1\0;\0A\0",
                8),
            0, { "utf16.csv ist in UTF-16 gespeichert; bitte als CSV in UTF-8 oder Windows-1252 speichern." } },
    };
    // Sum of the expected new shooters, checked against the register at the end.
    int gesamt = 0;
    // Each case gets a fresh protocol but the same register, so shooters from earlier cases
    // accumulate.
    for (const auto& f : faelle) {
        protokoll.clear();
        const auto datei = ordner / f.name;
        test::writeFile(datei, f.inhalt);
        EXPECT_EQ(importiere(datei), f.neu) << f.name;
        gesamt += f.neu;
        Items fehler;
        for (const auto& z : protokoll)
            if (z.starts_with("*** Error:"))
                fehler.push_back(z.substr(10));
        // Error texts carry the full path; the folder prefix is cut so the cases can list bare
        // file names.
        for (auto& text : fehler) // file names are shown in full
            if (text.starts_with(ordner.path().string() + "/"))
                text.erase(0, ordner.path().string().size() + 1);
        EXPECT_EQ(fehler, f.fehler) << f.name;
        EXPECT_EQ(protokoll.front(), "start import:" + datei.string());
        EXPECT_EQ(protokoll.back(), "Import beendet.");
    }
    // only the good lines are in the register
    const auto alle = SchuetzenSuchen(daten, {});
    // Only kurz.csv (two) and binaer.csv (one) add anyone, so the register must hold exactly
    // three.
    ASSERT_EQ(static_cast<int>(alle.size()), gesamt);
    for (const auto& s : alle)
        EXPECT_TRUE(s->Name() == "Müller" || s->Name() == "Mueller" || s->Name() == "Kunz") << s->Name();
}

// A missing file throws instead of reporting an error line.
TEST_F(Import, AMissingFileEndsTheImportWithItsMessage)
{
    const auto datei = ordner / "fehlt.csv";
    try {
        importiere(datei);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), datei.string() + " existiert nich !");
    }
    // The protocol stops after the start line: no "Import beendet." follows the throw.
    EXPECT_EQ(protokoll, Items { "start import:" + datei.string() });
    EXPECT_TRUE(SchuetzenSuchen(daten, {}).empty());
}

// Two writes that cannot succeed must throw: the parent path is a regular file, and the target is
// an existing folder.
TEST_F(Import, AnExportThatCannotBeWrittenSaysSo)
{
    test::writeFile(ordner / "datei", "");
    EXPECT_THROW(CsvExportieren(ordner / "datei/liste.csv", {}, ';'), std::runtime_error);
    std::filesystem::create_directories(ordner / "ordner.csv");
    test::writeFile(ordner / "ordner.csv/x", "bleibt");
    EXPECT_THROW(CsvExportieren(ordner / "ordner.csv", {}, ';'), std::runtime_error);
    // The failed export into the folder must leave its contents as they were.
    EXPECT_EQ(test::readFile(ordner / "ordner.csv/x"), "bleibt");
}
