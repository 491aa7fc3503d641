// The shooter, its record in the register and the name a card's shooter is shown by.

#include "ArchivTestSupport.h"
#include "RegisterTestHilfen.h"
#include "TSchuetzenRegister.h"

#include <gtest/gtest.h>

using namespace riq;

namespace {

using Schuetze = test::Register;

// Field order as fuellen sets them: name, first name, Bem1, Bem2, club, which differs from the
// order neu takes.
struct Texte {
    std::string name, vorname, bem1, bem2, verein;
};

void fuellen(TSchuetze& s, const Texte& t)
{
    s.SetName(t.name);
    s.SetVorname(t.vorname);
    s.SetBem1(t.bem1);
    s.SetBem2(t.bem2);
    s.SetVerein(t.verein);
}

} // namespace

// FullName is first name, a blank, then name, with leading blanks of the first name trimmed: only
// a name gives "Müller", only a first name gives "Anna " with its trailing blank.
TEST(TSchuetzeTest, FullNameAndIsEmptyTrimBlanksAndControlCharacters)
{
    struct Fall {
        Texte texte;
        const char* fullName;
        bool leer;
    };
    // The all-blank case is empty, but a shooter with only a club or only Bem2 is not, although
    // its FullName is "".
    const Fall faelle[] = {
        { { "Müller", "Anna", "", "", "" }, "Anna Müller", false },
        { { "Müller", "", "", "", "" }, "Müller", false },
        { { "Müller", "  Anna", "", "", "" }, "Anna Müller", false },
        { { "", "Anna", "", "", "" }, "Anna ", false },
        { { " ", "\t", " ", "", "  " }, "", true },
        { { "", "", "", "", "SV Hubertus" }, "", false },
        { { "", "", "", "Jugend", "" }, "", false },
    };
    for (const auto& f : faelle) {
        TSchuetze s;
        fuellen(s, f.texte);
        EXPECT_EQ(s.FullName(), f.fullName);
        EXPECT_EQ(s.IsEmpty(), f.leer) << f.fullName;
    }
    // A fresh shooter has OID -1, counts as empty and is tied to the database unless built with
    // false.
    TSchuetze neu;
    EXPECT_EQ(neu.OID(), -1);
    EXPECT_TRUE(neu.IsEmpty());
    EXPECT_TRUE(neu.Datenbank());
    EXPECT_FALSE(TSchuetze(false).Datenbank());
}

// Assign notifies the observer on every call: copy, assignment to itself and clearing, so the
// count goes 1, 2, 3.
TEST(TSchuetzeTest, AssignCopiesOrClearsAndNotifiesEitherWay)
{
    TSchuetze aktuell;
    int meldungen = 0;
    // The observer checks that it is handed this very shooter as its subject.
    auto beobachter = std::make_shared<TRueckrufBeobachter>([&](ISubject& s) {
        EXPECT_EQ(&s, static_cast<ISubject*>(&aktuell));
        ++meldungen;
    });
    aktuell.Attach(beobachter);

    TSchuetze quelle;
    fuellen(quelle, { "Müller", "Anna", "Jugend", "Kader", "SV Hubertus" });
    quelle.setOID(12);
    aktuell.Assign(&quelle);
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(aktuell.OID(), 12);
    EXPECT_EQ(aktuell.FullName(), "Anna Müller");
    EXPECT_EQ(aktuell.Bem1(), "Jugend");
    EXPECT_EQ(aktuell.Bem2(), "Kader");
    EXPECT_EQ(aktuell.Verein(), "SV Hubertus");

    // Assigning itself keeps the fields intact.
    aktuell.Assign(&aktuell);
    EXPECT_EQ(aktuell.Name(), "Müller");

    // Clearing resets OID to -1, sets name to "?" and empties every other text.
    aktuell.Assign(nullptr);
    EXPECT_EQ(meldungen, 3);
    EXPECT_EQ(aktuell.OID(), -1);
    EXPECT_EQ(aktuell.Name(), "?");
    EXPECT_EQ(aktuell.Vorname() + aktuell.Bem1() + aktuell.Bem2() + aktuell.Verein(), "");
}

// Texts are stored as Windows-1252 and read back as UTF-8; OIDs in a fresh register start at 1.
TEST_F(Schuetze, IsStoredInWindows1252AndReadBackAsUtf8)
{
    const auto oid = neu("Müller-Lüdenscheidt", "Jürgen", "SV Grün-Weiß", "Zielfernrohr ½", "Kader");
    EXPECT_EQ(oid, 1);
    // A character with no Windows-1252 form is stored as '?', so the first name reads back as
    // "Ça?".
    EXPECT_EQ(neu("Özdemir", "Ça\xC4\x9F" /* ğ: not in Windows-1252 */), 2);
    // a field holds 80 characters, cut in characters, not in bytes
    const std::string lang(79, 'x');
    // 79 x plus "äö" is 81 characters; the 80-character field keeps 79 x plus "ä", cut at a
    // character, not a byte.
    EXPECT_EQ(neu(lang + "äö", "Lang"), 3);
    // Flush writes the record to disk before the file is listed directly.
    daten.SchuetzeCBTable.Flush();

    const std::string liste = test::dbfreadListing(ordner, ordner / "Schuetze.dbf");
    EXPECT_NE(liste.find("F SNAME C 80 0"), std::string::npos) << liste;
    // The listed record shows the column order in the file: name, first name, Bem1, Bem2, club.
    EXPECT_NE(liste.find("L 1|Müller-Lüdenscheidt|Jürgen|Zielfernrohr ½|Kader|SV Grün-Weiß"), std::string::npos)
        << liste;

    TSchuetze gelesen;
    gelesen.setOID(oid);
    ASSERT_TRUE(gelesen.Load(daten.SchuetzeCBTable, true));
    EXPECT_EQ(gelesen.Name(), "Müller-Lüdenscheidt");
    EXPECT_EQ(gelesen.Vorname(), "Jürgen");
    EXPECT_EQ(gelesen.Verein(), "SV Grün-Weiß");
    EXPECT_EQ(gelesen.Bem1(), "Zielfernrohr ½");
    EXPECT_EQ(gelesen.Bem2(), "Kader");
    gelesen.setOID(2);
    ASSERT_TRUE(gelesen.Load(daten.SchuetzeCBTable, true));
    EXPECT_EQ(gelesen.Vorname(), "Ça?");
    gelesen.setOID(3);
    ASSERT_TRUE(gelesen.Load(daten.SchuetzeCBTable, true));
    EXPECT_EQ(gelesen.Name(), lang + "ä");
}

// SchuetzenName gives "Name Vorname" with outer blanks trimmed, "?" for OID 0 or -1, and "? ?" for
// an unknown or deleted shooter or a register never opened.
TEST_F(Schuetze, SchuetzenNameNamesTheCardsShooter)
{
    const auto anna = neu("  Müller", "Anna  ");
    const auto ohneVorname = neu("Münz", "");
    const auto geloescht = neu("Weg", "Ganz");
    SchuetzeLoeschen(daten, geloescht);

    const std::pair<std::int32_t, const char*> faelle[] = {
        { anna, "Müller Anna" },
        { ohneVorname, "Münz" },
        { 0, "?" },
        { -1, "?" },
        { 999, "? ?" },
        { geloescht, "? ?" },
    };
    for (const auto& [oid, name] : faelle)
        EXPECT_EQ(SchuetzenName(daten, oid), name) << oid;

    // the register handle keeps the place a caller walks it at
    daten.SchuetzeCBTable.SetTag("NAME");
    daten.SchuetzeCBTable.GoBottom();
    const auto stand = daten.SchuetzeCBTable.RecNo();
    EXPECT_EQ(SchuetzenName(daten, anna), "Müller Anna");
    EXPECT_EQ(daten.SchuetzeCBTable.RecNo(), stand);

    TDataModule1 nieGeoeffnet;
    EXPECT_EQ(SchuetzenName(nieGeoeffnet, anna), "? ?");
}
