// A member list is outside input: whatever the operator picks is refused unless it is a file of
// sensible size, the list is read in the encoding the whole file shows, and an import that is
// killed half-way leaves the register as it was.

#include "RegisterTestHilfen.h"
#include "TSchuetzenRegister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace riq;

namespace {

using Items = std::vector<std::string>;

class ImportGrenzen : public test::Register {
protected:
    Items protokoll;
    int importiere(const std::filesystem::path& datei)
    {
        protokoll.clear();
        return CsvImportieren(daten, datei, ';', "Import", [this](const std::string& z) { protokoll.push_back(z); });
    }
    Items fehler() const
    {
        Items liste;
        for (const auto& z : protokoll)
            if (z.starts_with("*** Error:"))
                liste.push_back(z.substr(10));
        return liste;
    }
};

// Names of the register as "Vorname Name", in name order.
Items namen(TDataModule1& daten)
{
    Items liste;
    for (const auto& s : SchuetzenSuchen(daten, {}))
        liste.push_back(s->Vorname() + " " + s->Name());
    return liste;
}

} // namespace

TEST_F(ImportGrenzen, OnlyARegularFileOfAtMost64MiBIsRead)
{
    // A reader that waited for a writer on the pipe would stand here for ever; the alarm turns
    // that into a failure.
    ASSERT_EQ(::mkfifo((ordner / "pipe.csv").c_str(), 0600), 0);
    std::filesystem::create_directory(ordner / "ordner.csv");
    const auto gross = ordner / "gross.csv";
    {
        const int fd = ::open(gross.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 64 * 1024 * 1024 + 1), 0); // sparse: nothing is written
        ::close(fd);
    }
    struct Fall {
        std::filesystem::path datei;
        std::string meldung;
    };
    const Fall faelle[] = {
        { ordner / "pipe.csv", " ist keine gewöhnliche Datei und wird nicht eingelesen." },
        { "/dev/zero", " ist keine gewöhnliche Datei und wird nicht eingelesen." },
        { ordner / "ordner.csv", " ist keine gewöhnliche Datei und wird nicht eingelesen." },
        { gross, " ist größer als 64 MiB und damit keine Mitgliederliste." },
    };
    ::alarm(60);
    for (const auto& f : faelle) {
        EXPECT_EQ(importiere(f.datei), 0) << f.datei;
        EXPECT_EQ(fehler(), Items { f.datei.string() + f.meldung }) << f.datei;
        EXPECT_EQ(protokoll.back(), "Import beendet.");
    }
    ::alarm(0);
    EXPECT_TRUE(namen(daten).empty());
}

TEST_F(ImportGrenzen, TheWholeFileDecidesTheEncodingAndBadLinesAreReported)
{
    struct Fall {
        const char* name;
        std::string inhalt;
        Items register_;
        Items fehler;
    };
    const std::string nichtUtf8 = "Die Zeile ist kein gültiges UTF-8 wie der Rest der Datei und wird übergangen.";
    const Fall faelle[] = {
        // one Windows-1252 byte in a UTF-8 list: that line fails, the others keep their umlauts
        { "utf8.csv",
            "Nr;Vorname;Name;Verein\r\n1;Jürgen;Müller;SV Grün\r\n2;Eva;M\xFCnz;SV Grün\r\n3;Anna;Weiß;SV Grün\r\n",
            { "Jürgen Müller", "Anna Weiß" }, { nichtUtf8 } },
        // a cut sequence at the very end is a bad line too
        { "ende.csv", "1;Jürgen;Müller;SV\r\n2;Eva;Kunz;SV\xC3", { "Jürgen Müller" }, { nichtUtf8 } },
        // no UTF-8 sequence anywhere: Windows-1252
        { "cp1252.csv", "1;J\xFCrgen;M\xFCller;SV\r\n2;Eva;Wei\xDF;SV\r\n", { "Jürgen Müller", "Eva Weiß" }, {} },
        { "ascii.csv", "1;Eva;Kunz;SV\r\n", { "Eva Kunz" }, {} },
    };
    for (const auto& f : faelle) {
        test::TempDir leer;
        TDataModule1 register_;
        register_.open(leer.path());
        test::writeFile(ordner / f.name, f.inhalt);
        protokoll.clear();
        CsvImportieren(register_, ordner / f.name, ';', "", [this](const std::string& z) { protokoll.push_back(z); });
        Items erwartet = f.register_;
        std::sort(erwartet.begin(), erwartet.end(), [](const std::string& a, const std::string& b) {
            return a.substr(a.find(' ')) < b.substr(b.find(' '));
        });
        EXPECT_EQ(namen(register_), erwartet) << f.name;
        EXPECT_EQ(fehler(), f.fehler) << f.name;
    }
    // the protocol shows the bad byte as a question mark, not as a broken character
    test::writeFile(ordner / "zeige.csv", "1;Jürgen;Müller;SV\r\n2;Eva;M\xFCnz;SV\r\n");
    importiere(ordner / "zeige.csv");
    EXPECT_NE(std::find(protokoll.begin(), protokoll.end(), "Import:2;Eva;M?nz;SV"), protokoll.end());
}

TEST(ImportAbbruch, AKilledImportLeavesTheOldRegisterAndARerunDoublesNobody)
{
    test::TempDir ordner;
    const auto liste = ordner / "liste.csv";
    test::writeFile(liste,
        "Nr;Vorname;Name;Verein\r\n"
        "1;Anna;Adler;SV\r\n"
        "2;Bernd;Berg;SV\r\n"
        "3;Carl;Christ;SV\r\n"
        "4;Dora;Dach;SV\r\n"
        "5;Emil;Eck;SV\r\n"
        "6;Fritz;Fink;SV\r\n");
    const Items alt = { "Anna Adler", "Zora Zett" };
    {
        TDataModule1 daten;
        daten.open(ordner.path());
        for (const auto& [vorname, name] : { std::pair { "Zora", "Zett" }, std::pair { "Anna", "Adler" } }) {
            TSchuetze s;
            s.SetVorname(vorname);
            s.SetName(name);
            s.SetVerein("SV");
            s.Save(daten.SchuetzeCBTable);
        }
    }

    // The child is killed while it reads the fifth line: four lines (three new shooters) are done.
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        TDataModule1 daten;
        daten.open(ordner.path());
        int zeile = 0;
        CsvImportieren(daten, liste, ';', "", [&](const std::string& z) {
            if (z.starts_with("Import:") && ++zeile == 5)
                ::raise(SIGKILL);
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    const auto importiere = [&] {
        TDataModule1 daten;
        daten.open(ordner.path());
        return CsvImportieren(daten, liste, ';', "", {});
    };
    {
        TDataModule1 daten;
        daten.open(ordner.path());
        EXPECT_EQ(namen(daten), alt);
    }
    EXPECT_EQ(importiere(), 5);
    EXPECT_EQ(importiere(), 0);
    TDataModule1 daten;
    daten.open(ordner.path());
    EXPECT_EQ(namen(daten),
        (Items { "Anna Adler", "Bernd Berg", "Carl Christ", "Dora Dach", "Emil Eck", "Fritz Fink", "Zora Zett" }));
    // nothing of the killed import is left lying in the data folder
    Items dateien;
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner.path()))
        dateien.push_back(eintrag.path().filename().string());
    std::sort(dateien.begin(), dateien.end());
    EXPECT_EQ(dateien, (Items { "Scheiben.dbf", "Schuetze.dbf", "liste.csv" }));
}

TEST_F(ImportGrenzen, TheOpenRegisterSeesTheImportedShootersAtOnce)
{
    neu("Adler", "Anna", "SV");
    // a second handle on the register, as the window's other pages hold one
    TDbfTable zweiter(daten.CBEngine1);
    daten.OpenAlias(zweiter, "schuetze");
    zweiter.SetTag("OID");
    test::writeFile(ordner / "liste.csv", "1;Bernd;Berg;SV\r\n2;Carl;Christ;SV\r\n");
    EXPECT_EQ(importiere(ordner / "liste.csv"), 2);
    EXPECT_TRUE(zweiter.Seek(3.0));
    EXPECT_EQ(zweiter.FieldAsString("SName"), "Christ");
    // and it is still the register's file that changes afterwards
    neu("Dach", "Dora", "SV");
    EXPECT_EQ(namen(daten), (Items { "Anna Adler", "Bernd Berg", "Carl Christ", "Dora Dach" }));
    EXPECT_EQ(test::readFile(ordner / "Schuetze.dbf").find("Dach") != std::string::npos, true);
}
