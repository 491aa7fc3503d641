// The register's search as the dialog runs it, and deleting a shooter with its cards.

#include "ArchivTestSupport.h"
#include "EDbfError.h"
#include "RegisterTestHilfen.h"
#include "TArchivScheibe.h"
#include "TSchuetzenRegister.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace riq;

namespace {

class Suchen : public test::Register {
protected:
    void SetUp() override
    {
        test::Register::SetUp();
        neu("Müller", "Anna", "SV Hubertus", "Jugend");
        neu("Münz", "Bernd", "SG Grün-Weiß");
        neu("Amüller", "Carl", "SV Hubertus");
        neu("O'Brien", "Dan", "Schützenverein");
        neu("MÜLLER", "Zoe", "sv hubertus", "", "Kader");
        neu("Mueller", "Emil", "SV Hubertus");
        SchuetzeLoeschen(daten, neu("Müller", "Gelöscht", "SV Hubertus"));
    }

    // "Name Vorname" of every shooter found, in the order found.
    std::vector<std::string> finde(const TSuchKriterien& k)
    {
        std::vector<std::string> namen;
        for (const auto& s : SchuetzenSuchen(daten, k)) {
            EXPECT_GT(s->OID(), 0);
            EXPECT_TRUE(s->Datenbank());
            namen.push_back(s->Name() + " " + s->Vorname());
        }
        return namen;
    }
};

using Namen = std::vector<std::string>;

} // namespace

TEST_F(Suchen, FindsFieldsThatBeginWithTheTextWhateverTheCase)
{
    struct Fall {
        TSuchKriterien k; // first name, surname, remark 1, remark 2, club
        Namen gefunden;
    };
    const Fall faelle[] = {
        // no criteria: every live shooter in the order of surname, then first name, as the
        // Windows-1252 bytes of the key sort ("u" < "Ü" < "ü")
        { {}, { "Amüller Carl", "Mueller Emil", "MÜLLER Zoe", "Müller Anna", "Münz Bernd", "O'Brien Dan" } },
        // umlauts fold with the case: "mü" is "MÜ"; a prefix, so "Amüller" stays out
        { { "", "mü", "", "", "" }, { "MÜLLER Zoe", "Müller Anna", "Münz Bernd" } },
        { { "", "MÜL", "", "", "" }, { "MÜLLER Zoe", "Müller Anna" } },
        { { "", "mue", "", "", "" }, { "Mueller Emil" } },
        { { "", "üller", "", "", "" }, {} },
        // a quote is a character like any other
        { { "", "o'b", "", "", "" }, { "O'Brien Dan" } },
        { { "", "O'Brien') .or. (1=1", "", "", "" }, {} },
        { { "", "'", "", "", "" }, {} },
        // several fields: all must match
        { { "an", "m", "", "", "" }, { "Müller Anna" } },
        { { "", "", "", "", "sv h" }, { "Amüller Carl", "Mueller Emil", "MÜLLER Zoe", "Müller Anna" } },
        { { "", "", "jug", "", "SV" }, { "Müller Anna" } },
        { { "", "", "", "KADER", "" }, { "MÜLLER Zoe" } },
        { { "", "", "", "", "SG Grün-Weiß und mehr" }, {} },
    };
    for (const auto& f : faelle)
        EXPECT_EQ(finde(f.k), f.gefunden) << f.k.Vorname << "|" << f.k.Name << "|" << f.k.Verein;

    // the work handle is given back closed, the register handle untouched
    EXPECT_FALSE(daten.TmpCBTable.IsOpen());
    EXPECT_TRUE(daten.SchuetzeCBTable.IsOpen());
    EXPECT_EQ(daten.SchuetzeCBTable.Tag(), "OID");
}

TEST_F(Suchen, FilterAloneMatchesARecordAsTheSearchDoes)
{
    daten.SchuetzeCBTable.SetTag("NAME");
    daten.SchuetzeCBTable.SetFilter(SuchFilter({ "ZO", "mü", "", "", "" }));
    daten.SchuetzeCBTable.GoTop();
    ASSERT_FALSE(daten.SchuetzeCBTable.Eof());
    EXPECT_EQ(daten.SchuetzeCBTable.FieldAsString("SVorname"), "Zoe");
    daten.SchuetzeCBTable.Skip(1);
    EXPECT_TRUE(daten.SchuetzeCBTable.Eof());
    daten.SchuetzeCBTable.ClearFilter();
}

namespace {

class Loeschen : public test::Register {
protected:
    int karte(std::int32_t soid, const std::string& bemerkung)
    {
        TArchivScheibe k(1);
        k.SetSOID(soid);
        k.SetBemerkung(bemerkung);
        k.Save(daten.ArchivCBTable);
        return k.OID();
    }

    // Remarks of the live cards and of those marked deleted, as an independent reader sees them.
    std::pair<int, int> karten(const std::string& bemerkung)
    {
        const std::string liste = test::dbfreadListing(ordner, ordner / "Scheiben.dbf");
        int live = 0;
        int geloescht = 0;
        for (std::size_t at = liste.find(bemerkung); at != std::string::npos; at = liste.find(bemerkung, at + 1)) {
            const std::size_t zeile = liste.rfind('\n', at) + 1; // npos + 1 is the start
            (liste[zeile] == 'L' ? live : geloescht)++;
        }
        return { live, geloescht };
    }
};

} // namespace

TEST_F(Loeschen, TakesTheShooterAndEveryCardOfHis)
{
    const auto anna = neu("Müller", "Anna");
    const auto bernd = neu("Münz", "Bernd");
    for (int i = 0; i < 3; ++i) {
        karte(anna, "Annas Karte");
        karte(bernd, "Bernds Karte");
    }
    karte(0, "Ohne Schützen");
    karte(99, "Schütze fehlt");

    SchuetzeLoeschen(daten, anna);
    EXPECT_EQ(karten("Annas Karte"), std::make_pair(0, 3));
    EXPECT_EQ(karten("Bernds Karte"), std::make_pair(3, 0));
    EXPECT_EQ(karten("Ohne Schützen"), std::make_pair(1, 0));
    const auto rest = SchuetzenSuchen(daten, {});
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0]->OID(), bernd);
    const std::string liste = test::dbfreadListing(ordner, ordner / "Schuetze.dbf");
    EXPECT_NE(liste.find("D 1|Müller|Anna"), std::string::npos) << liste;

    // a shooter no longer in the register: his cards go all the same
    SchuetzeLoeschen(daten, 99);
    EXPECT_EQ(karten("Schütze fehlt"), std::make_pair(0, 1));
    // no shooter at all: the cards without a shooter stay
    SchuetzeLoeschen(daten, 0);
    SchuetzeLoeschen(daten, -1);
    EXPECT_EQ(karten("Ohne Schützen"), std::make_pair(1, 0));
    EXPECT_EQ(karten("Bernds Karte"), std::make_pair(3, 0));
}

TEST_F(Loeschen, ALockedCardStopsWithTheDatabaseMessage)
{
    const auto anna = neu("Müller", "Anna");
    const auto gesperrt = karte(anna, "Annas Karte");
    TDbfTable andere(daten.CBEngine1);
    daten.OpenAlias(andere, "scheiben");
    andere.SetTag("OID");
    ASSERT_TRUE(andere.Seek(std::to_string(gesperrt)));
    ASSERT_TRUE(andere.RecordLock());

    try {
        SchuetzeLoeschen(daten, anna);
        FAIL() << "no error";
    } catch (const EDbfError& e) {
        EXPECT_STREQ(e.what(), "Datensatz gesperrt !");
    }
    andere.Unlock();
    EXPECT_EQ(SchuetzenName(daten, anna), "Müller Anna"); // the shooter is still there
    SchuetzeLoeschen(daten, anna);
    EXPECT_EQ(SchuetzenName(daten, anna), "? ?");
}
