// The archive page's search, deleting and the place of a card's original scan, on a real
// "Scheiben.dbf" in a temporary folder, searched through a handle of its own as the page has.

#include "ArchivSuche.h"
#include "EDbfError.h"
#include "ProgramFolder.h"
#include "TDataModule1.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace riq;
using namespace std::chrono;
using riq::test::TempDir;

namespace {

// One row written straight into the archive table; no date leaves the field blank, and the type is
// 1 unless given.
struct Karte {
    std::int32_t oid;
    std::int32_t soid;
    std::optional<year_month_day> datum;
    std::string bemerkung;
    int typ = 1;
};

constexpr year_month_day tag1 { year(2014), February, day(1) };
constexpr year_month_day tag2 { year(2014), February, day(2) };

class ArchivSuche : public testing::Test {
protected:
    void SetUp() override
    {
        daten.open(dir.path());
        // A second handle on the archive table, like the archive page's, apart from the module's
        // ArchivCBTable.
        daten.OpenAlias(seite, "scheiben");
    }

    // Written straight into the table, so the keys can come in any order.
    void anlegen(const std::vector<Karte>& karten)
    {
        auto& t = daten.ArchivCBTable;
        for (const auto& k : karten) {
            t.AppendStart();
            t.ReplaceInteger("OID", k.oid);
            t.ReplaceInteger("SOID", k.soid);
            t.ReplaceInteger("TYP", k.typ);
            t.ReplaceDate("Datum", k.datum);
            t.ReplaceString("Bemerkung", k.bemerkung);
            t.AppendEnd();
        }
    }

    // Deletes through the module's handle, so the page's handle meets a deletion made elsewhere;
    // the key is sought as a number under the OID tag.
    void loeschenAufAnderemHandle(std::int32_t oid)
    {
        auto& t = daten.ArchivCBTable;
        t.SetTag("OID");
        ASSERT_TRUE(t.Seek(static_cast<double>(oid)));
        t.Delete();
    }

    std::vector<std::int32_t> suchen(const TArchivKriterien& kriterien)
    {
        std::vector<std::int32_t> oids;
        for (const auto& zeile : ArchivSuchen(seite, kriterien))
            oids.push_back(zeile.OID);
        return oids;
    }

    // Every live card the handle walks, in its current order.
    std::vector<std::int32_t> sichtbar()
    {
        std::vector<std::int32_t> oids;
        for (seite.GoTop(); !seite.Eof(); seite.Skip(1))
            oids.push_back(static_cast<std::int32_t>(seite.FieldAsInteger("OID")));
        return oids;
    }

    TempDir dir;
    TDataModule1 daten;
    // Declared after daten, so it is built on an engine that already exists and is destroyed
    // before that engine.
    TDbfTable seite { daten.CBEngine1 };
};

using Oids = std::vector<std::int32_t>;

// Shooter, date and remark in that order; shooter 0 sets no shooter limit, as the cases below
// show.
TArchivKriterien kriterien(std::int32_t soid, std::optional<year_month_day> datum = {}, std::string bemerkung = {})
{
    return { soid, datum, std::move(bemerkung) };
}

TEST_F(ArchivSuche, EmptyCriteriaListEveryLiveCardNewestFirst)
{
    // keys out of record order, as an archive that was packed and filled again may hold them
    anlegen({ { 3, 7, tag1, "Liga" }, { 1, 7, tag2, "Übung \"A\"", 2 }, { 5, 8, std::nullopt, "" }, { 2, 0, tag1, "x" },
        { 4, 9, tag1, "weg" } });
    loeschenAufAnderemHandle(4);

    const auto zeilen = ArchivSuchen(seite, {});
    Oids oids;
    for (const auto& z : zeilen)
        oids.push_back(z.OID);
    EXPECT_EQ(oids, (Oids { 5, 3, 2, 1 }));

    // The last row is key 1, whose type 2 and quoted remark come back unchanged.
    const TArchivZeile& eins = zeilen.back();
    EXPECT_EQ(eins.Datum, tag2);
    EXPECT_EQ(eins.Typ, 2);
    EXPECT_EQ(eins.SOID, 7);
    EXPECT_EQ(eins.Bemerkung, "Übung \"A\"");
    EXPECT_EQ(zeilen.front().Datum, std::nullopt);
    EXPECT_EQ(DatumText(eins.Datum), "02.02.2014");
    EXPECT_EQ(DatumText(zeilen.front().Datum), "");
}

TEST_F(ArchivSuche, CriteriaFilterByShooterDateAndWholeRemark)
{
    anlegen({
        { 1, 7, tag1, "Training" },
        { 2, 8, tag1, "Training 2" },
        { 3, 7, tag2, "training" },
        { 4, 7, tag1, "Sage \"Hallo\"" },
        { 5, 9, tag1, "O'Neill" },
        { 6, 7, std::nullopt, "Übung" },
        { 7, 7, tag1, "Training" }, // deleted below
        { 8, 7, tag1, "\" .OR. .T. .OR. \"" },
    });
    // Card 7 matches "alle drei" as well, so it checks that deleted cards never match.
    loeschenAufAnderemHandle(7);

    struct Fall {
        const char* name;
        TArchivKriterien kriterien;
        Oids erwartet;
    };
    const std::vector<Fall> faelle = {
        { "Schütze", kriterien(7), { 8, 6, 4, 3, 1 } },
        { "unbekannter Schütze", kriterien(99), {} },
        { "Schütze 0 schränkt nicht ein", kriterien(0, {}, "training 2"), { 2 } },
        { "Datum", kriterien(0, DatumLesen("1.2.2014")), { 8, 5, 4, 2, 1 } },
        { "Bemerkung ohne Rücksicht auf Groß/klein", kriterien(0, {}, "training"), { 3, 1 } },
        { "Bemerkung als Ganzes, kein Anfang", kriterien(0, {}, "Train"), {} },
        { "Leerzeichen am Ende zählen nicht", kriterien(0, {}, "TRAINING "), { 3, 1 } },
        { "Umlaut in Großschreibung", kriterien(0, {}, "ÜBUNG"), { 6 } },
        { "doppeltes Anführungszeichen ist Text", kriterien(0, {}, "sage \"hallo\""), { 4 } },
        { "Hochkomma ist Text", kriterien(0, {}, "o'neill"), { 5 } },
        { "ein Ausdruck ist Text", kriterien(0, {}, "\" .OR. .T. .OR. \""), { 8 } },
        { "alle drei", kriterien(7, tag1, "TRAINING"), { 1 } },
        { "Schütze und Datum", kriterien(7, tag2), { 3 } },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(suchen(fall.kriterien), fall.erwartet);
        // the page seeks and deletes on the same handle afterwards: nothing may stay hidden
        EXPECT_EQ(seite.Tag(), "OID");
        // Every live card in key order, so neither the filter nor the order of the search stays
        // behind.
        EXPECT_EQ(sichtbar(), (Oids { 1, 2, 3, 4, 5, 6, 8 }));
    }
}

TEST_F(ArchivSuche, AFailedSearchLeavesTheHandleUnfiltered)
{
    // the shooter register has no remark: the filter fails on the first record
    auto& schuetzen = daten.SchuetzeCBTable;
    schuetzen.AppendStart();
    schuetzen.ReplaceInteger("OID", 1);
    schuetzen.AppendEnd();
    TDbfTable falsch { daten.CBEngine1 };
    daten.OpenAlias(falsch, "schuetze");
    // The schuetze table has no remark field, so the remark filter raises on the first record it
    // checks.
    EXPECT_THROW(ArchivSuchen(falsch, kriterien(0, {}, "a")), EDbfError);
    EXPECT_EQ(falsch.Tag(), "OID");
    falsch.GoTop();
    // The handle still reaches its one record afterwards, so the failed filter was taken off
    // again.
    EXPECT_FALSE(falsch.Eof()) << "the remark filter stayed on";
}

TEST(DatumLesen, ReadsTheOperatorsDateAndRefusesWhatIsNone)
{
    const std::pair<const char*, year_month_day> gut[] = {
        { "1.2.2014", tag1 },
        { "01.02.2014", tag1 },
        { " 1.2.2014 ", tag1 },
        { "1.2.14", tag1 },
        { "29.2.2016", { year(2016), February, day(29) } },
        { "31.12.9999", { year(9999), December, day(31) } },
    };
    for (const auto& [text, datum] : gut)
        EXPECT_EQ(DatumLesen(text), datum) << text;

    // Refused: impossible days such as 31 February or 29 February 2015, zero day or month, years
    // of other than two or four digits, year 0, signs, other separators, extra text and spaces
    // inside.
    for (const char* text : { "", " ", "31.2.2014", "29.2.2015", "0.1.2014", "1.0.2014", "1.13.2014", "32.1.2014",
             "1.2", "1.2.", "1..2014", "a.b.cdef", "Training", "1.2.2014x", "1.2.-2014", "-1.2.2014", "+1.2.2014",
             "1.2.0000", "1.2.123", "1.2.20145", "1,2,2014", "1.2.2014.", "1 .2.2014", "001.2.2014" })
        EXPECT_EQ(DatumLesen(text), std::nullopt) << '"' << text << '"';

    // Reading and writing again pads day and month to two digits.
    EXPECT_EQ(DatumText(DatumLesen("1.2.2014")), "01.02.2014");
}

TEST_F(ArchivSuche, DeletingByKeySkipsMissingKeysAndLasts)
{
    anlegen({ { 1, 7, tag1, "a" }, { 2, 7, tag1, "b" }, { 3, 8, tag2, "c" }, { 4, 8, tag2, "d" } });
    // a filter that hides card 3, as a search on another handle of the page might leave
    seite.SetFilter([](const TDbfRecord& r) { return r.AsInteger("OID") != 3; });
    // Of 3, 42, 1, 3 only cards 3 and 1 are deleted: 42 does not exist and the second 3 is already
    // gone, so the count is 2.
    EXPECT_EQ(ArchivKartenLoeschen(seite, { 3, 42, 1, 3 }), 2);
    EXPECT_EQ(suchen({}), (Oids { 4, 2 }));
    EXPECT_EQ(seite.Tag(), "OID");

    // the marks are in the file: a fresh start sees the same archive
    seite.Close();
    daten.ArchivCBTable.Close();
    daten.SchuetzeCBTable.Close();
    TDataModule1 neu;
    neu.open(dir.path());
    EXPECT_EQ(ArchivSuchen(neu.ArchivCBTable, {}).size(), 2u);
}

TEST_F(ArchivSuche, DeletingStopsAtALockedCardAndKeepsWhatWasDone)
{
    anlegen({ { 1, 7, tag1, "a" }, { 2, 7, tag1, "b" }, { 3, 7, tag1, "c" } });
    auto& anderer = daten.ArchivCBTable;
    anderer.SetTag("OID");
    ASSERT_TRUE(anderer.Seek(2.0));
    // Card 2 is locked on the other handle, so the deletion of 1, 2, 3 removes 1 and stops at 2.
    ASSERT_TRUE(anderer.RecordLock());
    try {
        ArchivKartenLoeschen(seite, { 1, 2, 3 });
        FAIL() << "no error for a locked card";
    } catch (const EDbfError& e) {
        EXPECT_STREQ(e.what(), "Datensatz gesperrt !");
    }
    anderer.Unlock();
    // Card 1 stays deleted and card 3 is never reached.
    EXPECT_EQ(suchen({}), (Oids { 3, 2 }));
}

TEST(OriginalBildPfad, StaysInTheFolderOfCompetitionCards)
{
    TempDir dir;
    // The picture folder is looked up beside this executable path, inside the temporary folder.
    setExecutablePathForTesting(dir / "RIQ");
    const auto ordner = dir.path() / "wettkampfscheiben";
    EXPECT_EQ(OriginalBildPfad("Liga Runde 3"), ordner / "Liga Runde 3.jpg");
    EXPECT_EQ(OriginalBildPfad("Müller 1.2.2014"), ordner / "Müller 1.2.2014.jpg");
    for (const char* bemerkung :
        { "../x", "..", "x/../../y", "a/b", "/etc/passwd", "a\\b", "..\\x", "", "a\nb", "a\tb", "\x7f", "a\xc2\x81" })
        EXPECT_EQ(OriginalBildPfad(bemerkung), std::nullopt) << '"' << bemerkung << '"';
    // Resets the executable path so that later tests do not look in this folder.
    setExecutablePathForTesting({});
}

} // namespace
