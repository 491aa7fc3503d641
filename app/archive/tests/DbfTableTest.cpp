// The engine's behaviour over a real file: tags and their order, seeks, scopes, filters,
// locks, field types, deletion marks and packing.

#include "ArchivTestSupport.h"
#include "Cp1252.h"
#include "DbfFilter.h"
#include "EDbfError.h"
#include "ScheibenTabelle.h"
#include "SchuetzeTabelle.h"
#include "TDbfEngine.h"
#include "TDbfTable.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace riq;
using namespace std::chrono;
using riq::test::TempDir;

namespace {

// One register row as the tests write it; fields left out of a row stay blank.
struct Person {
    int oid;
    const char* name;
    const char* vorname;
    const char* verein;
};

// Six unique OIDs whose name order differs from their OID order. The list holds two "Müller" rows
// that differ only by first name, a lower-case "müller", and "Amüller", which begins with "A" but
// contains "mü".
const std::vector<Person> kPersonen {
    { 1, "Müller", "Anna", "SV B" },
    { 2, "Meier", "Zoe", "SV A" },
    { 3, "Münz", "Karl", "SV A" },
    { 4, "Amüller", "Xaver", "SV C" },
    { 5, "müller", "yvonne", "SV B" },
    { 6, "Müller", "Adam", "SV B" },
};

// The record is written only between AppendStart and AppendEnd. If any step throws, the append
// stays open, which is why the unique-key test calls AppendCancel afterwards.
void appendPerson(TDbfTable& t, const Person& p)
{
    t.AppendStart();
    t.ReplaceInteger("OID", p.oid);
    t.ReplaceString("SName", p.name);
    t.ReplaceString("SVorname", p.vorname);
    t.ReplaceString("VEREIN", p.verein);
    t.AppendEnd();
}

// The shooter register with its tags, filled with kPersonen.
class Schuetzen : public ::testing::Test {
protected:
    // Order matters here: fields are declared before Create writes the header, and tags are added
    // before Open, so the opened handle keeps them up to date while the six rows go in.
    void SetUp() override
    {
        SchuetzeTabelle::AddFields(table);
        table.Create(file);
        SchuetzeTabelle::AddTags(table);
        table.Open(file);
        for (const auto& p : kPersonen)
            appendPerson(table, p);
    }

    // The walk from the top in the current order, as "OID" numbers.
    std::vector<int> walk()
    {
        std::vector<int> oids;
        // Skip past the last visible record sets Eof, which ends the loop.
        for (table.GoTop(); !table.Eof(); table.Skip())
            oids.push_back(static_cast<int>(table.FieldAsInteger("OID")));
        return oids;
    }
    std::vector<int> walkBack()
    {
        std::vector<int> oids;
        // The Bof check is needed because Skip(-1) on the first record sets Bof but stays on that
        // record. Without it the loop would keep reading the first OID forever.
        for (table.GoBottom(); !table.Eof() && !table.Bof(); table.Skip(-1))
            oids.push_back(static_cast<int>(table.FieldAsInteger("OID")));
        return oids;
    }

    // Members are built in declaration order, so dir must come before file, which is made from it.
    // They are destroyed in reverse, so table closes before the directory is removed.
    TempDir dir;
    std::filesystem::path file = dir / "Schuetze.dbf";
    TDbfTable table;
};

} // namespace

// The NAME tag orders by surname and then first name, so "Müller Adam" (6) comes before "Müller
// Anna" (1), and "Münz" follows both because "l" sorts before "n". The VEREIN tag breaks ties
// within a club the same way. Tag names match in any case ("verein" works). The empty tag walks in
// record order, which here is append order.
TEST_F(Schuetzen, TagsWalkInKeyOrderBothWays)
{
    // keys compare bytewise in Windows-1252: upper case first, umlauts after z
    table.SetTag("NAME");
    EXPECT_EQ(walk(), (std::vector<int> { 4, 2, 6, 1, 3, 5 }));
    EXPECT_EQ(walkBack(), (std::vector<int> { 5, 3, 1, 6, 2, 4 }));
    table.SetTag("verein");
    EXPECT_EQ(walk(), (std::vector<int> { 2, 3, 6, 1, 5, 4 }));
    table.SetTag("OID");
    EXPECT_EQ(walk(), (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
    table.SetTag("");
    EXPECT_EQ(walk(), (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
    EXPECT_THROW(table.SetTag("GIBTSNICHT"), EDbfError);
}

// Going past either end behaves differently: before the top the handle stays on a record, while
// past the bottom it leaves every record. At Eof, RecNo is 0, text reads blank and numbers read 0,
// and a step back from there lands on the last record in the order.
TEST_F(Schuetzen, SkipStopsAtBothEnds)
{
    table.SetTag("OID");
    table.GoTop();
    table.Skip(-1);
    EXPECT_TRUE(table.Bof());
    EXPECT_FALSE(table.Eof());
    EXPECT_EQ(table.FieldAsInteger("OID"), 1) << "before the first record stands on the first";
    table.Skip(3);
    EXPECT_EQ(table.FieldAsInteger("OID"), 4);
    table.Skip(10);
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), 0u);
    EXPECT_EQ(table.FieldAsString("SName"), "") << "end-of-file reads blank";
    EXPECT_EQ(table.FieldAsInteger("OID"), 0);
    table.Skip(-1);
    EXPECT_EQ(table.FieldAsInteger("OID"), 6);
}

// Numeric keys are trimmed and must equal a whole number, so " 5 " finds 5 but "3x" finds nothing.
// Text keys match the beginning of the key and land on the first match in tag order: "Mü" gives 6
// (Adam before Anna). The surname padded to its field width plus "Anna" reaches 1. Case counts, so
// "mü" gives 5. A key longer than every name, such as "Müllerin", fails. Trailing blanks still
// match because club keys are padded.
TEST_F(Schuetzen, SeekMatchesNumbersExactlyAndTextByItsBeginning)
{
    struct Case {
        const char* tag;
        std::string key;
        int found; // 0 = not found
    };
    const Case cases[] = {
        { "OID", "3", 3 },
        { "OID", " 5 ", 5 },
        { "OID", "7", 0 },
        { "OID", "3x", 0 },
        { "NAME", "Mü", 6 },
        { "NAME", "Müller", 6 },
        { "NAME", std::string("Müller") + std::string(74, ' ') + "Anna", 1 },
        { "NAME", "Münz", 3 },
        { "NAME", "mü", 5 },
        { "NAME", "Mx", 0 },
        { "NAME", "Müllerin", 0 },
        { "VEREIN", "SV A", 2 },
        { "VEREIN", "SV C      ", 4 },
    };
    for (const auto& c : cases) {
        table.SetTag(c.tag);
        const bool found = table.Seek(c.key);
        EXPECT_EQ(found, c.found != 0) << c.tag << " '" << c.key << "'";
        if (c.found) {
            EXPECT_EQ(table.FieldAsInteger("OID"), c.found) << c.tag << " '" << c.key << "'";
        } else {
            EXPECT_TRUE(table.Eof()) << "a failed seek stands at end-of-file";
        }
    }
    table.SetTag("OID");
    // Seek also takes a number, which matches the OID key directly.
    EXPECT_TRUE(table.Seek(4.0));
    EXPECT_EQ(table.FieldAsString("SName"), "Amüller");
    table.SetTag("");
    EXPECT_THROW(table.Seek("1"), EDbfError);
}

// A scope keeps keys from the low bound to the high bound, each compared by its beginning. ("Mü",
// "Mü") keeps 6, 1 and 3. ("N", "Z") keeps nothing, because "müller" begins lower-case and so
// sorts after "Z". On the OID tag the bounds may be given as numbers or as text.
TEST_F(Schuetzen, ScopeLimitsTheWalk)
{
    table.SetTag("NAME");
    table.SetScope("Mü", "Mü");
    EXPECT_EQ(walk(), (std::vector<int> { 6, 1, 3 }));
    EXPECT_EQ(walkBack(), (std::vector<int> { 3, 1, 6 }));
    EXPECT_FALSE(table.Seek("Meier")) << "seeks stay in the scope";
    table.SetScope("N", "Z");
    EXPECT_EQ(walk(), std::vector<int> {});
    table.ClearScope();
    EXPECT_EQ(walk().size(), 6u);
    table.SetTag("OID");
    table.SetScope(2, 4);
    EXPECT_EQ(walk(), (std::vector<int> { 2, 3, 4 }));
    table.SetScope("5", "5");
    EXPECT_EQ(walk(), (std::vector<int> { 5 }));
    table.SetTag("NAME");
    EXPECT_EQ(walk().size(), 6u) << "selecting a tag clears the scope";
}

// Filters are checked record by record during the walk, so the visiting order stays that of the
// NAME tag. fieldBeginsWithUpper compares only the beginning of the field, after upper-casing both
// sides. That is why "Amüller" never matches "mü".
TEST_F(Schuetzen, TypedFiltersDecideWhatIsVisited)
{
    table.SetTag("NAME");
    // "mü" finds Müller and Münz (and müller), never Amüller
    table.SetFilter(fieldBeginsWithUpper("SName", "mü"));
    EXPECT_EQ(walk(), (std::vector<int> { 6, 1, 3, 5 }));
    table.SetFilter(allOf({ fieldBeginsWithUpper("SName", "MÜLLER"), fieldBeginsWithUpper("VEREIN", "sv b") }));
    EXPECT_EQ(walk(), (std::vector<int> { 6, 1, 5 }));
    // text that would have been an expression is only ever compared with
    table.SetFilter(fieldBeginsWithUpper("SName", "x') .OR. .T. .OR. ('"));
    EXPECT_EQ(walk(), std::vector<int> {});
    table.SetFilter(fieldEquals("OID", 3));
    EXPECT_EQ(walk(), (std::vector<int> { 3 }));
    table.ClearFilter();
    EXPECT_EQ(walk().size(), 6u);
}

// Delete only marks the record; the handle stays on it, and Skip still moves on in tag order. A
// marked record is dropped from every tag walk and from record order. SetShowDeleted brings it
// back in record order only; tags still leave it out.
TEST_F(Schuetzen, DeletedRecordsDropOutOfTagsAndRecordOrder)
{
    table.SetTag("OID");
    ASSERT_TRUE(table.Seek("3"));
    table.Delete();
    EXPECT_TRUE(table.Deleted());
    table.Skip();
    EXPECT_EQ(table.FieldAsInteger("OID"), 4) << "the walk goes on from a record that dropped out";
    EXPECT_EQ(walk(), (std::vector<int> { 1, 2, 4, 5, 6 }));
    EXPECT_FALSE(table.Seek("3"));
    table.SetTag("NAME");
    EXPECT_EQ(walk(), (std::vector<int> { 4, 2, 6, 1, 5 }));
    table.SetTag("");
    EXPECT_EQ(walk(), (std::vector<int> { 1, 2, 4, 5, 6 }));
    table.SetShowDeleted(true);
    EXPECT_EQ(walk(), (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
    table.SetTag("OID");
    EXPECT_EQ(walk(), (std::vector<int> { 1, 2, 4, 5, 6 })) << "the tag's filter holds whatever is shown";

    // a deleted record's key is free again, and taking the mark away needs it back
    appendPerson(table, { 3, "Neu", "Nora", "SV D" });
    table.SetTag("");
    table.SetShowDeleted(true);
    table.GoTop();
    // Skipping two from the top in record order lands on the third record appended, the deleted
    // OID 3. Recall would bring back a key that is now taken, so it throws and the mark stays.
    table.Skip(2);
    ASSERT_TRUE(table.Deleted());
    EXPECT_THROW(table.Recall(), EDbfError);
    EXPECT_TRUE(table.Deleted());
}

TEST_F(Schuetzen, UniqueTagRefusesADuplicateAndChangesNothing)
{
    // The unique OID tag refuses both a duplicate append and a change of an existing key to a
    // taken one. The error names the field, and the record keeps its old value.
    const std::string before = riq::test::readFile(file);
    EXPECT_THROW(appendPerson(table, { 2, "Doppelt", "D", "X" }), EDbfError);
    table.AppendCancel();
    EXPECT_EQ(table.RecordCount(), 6u);
    table.SetTag("OID");
    ASSERT_TRUE(table.Seek("5"));
    ASSERT_TRUE(table.RecordLock());
    try {
        table.ReplaceInteger("OID", 1);
        ADD_FAILURE();
    } catch (const EDbfError& e) {
        EXPECT_NE(std::string(e.what()).find("OID"), std::string::npos) << e.what();
    }
    EXPECT_EQ(table.FieldAsInteger("OID"), 5);
    table.Unlock();
    // The first 32 bytes are the file header, so the comparison covers the field descriptors and
    // all records.
    EXPECT_EQ(riq::test::readFile(file).substr(32), before.substr(32));
    EXPECT_EQ(walk().size(), 6u);
}

// Renaming "Amüller" to "Zimmer" moves record 4 from first place to between "Münz" and "müller",
// since "Z" sorts before "m". The next Skip therefore reaches 5.
TEST_F(Schuetzen, ChangingAKeyMovesTheRecordInTheTag)
{
    table.SetTag("NAME");
    ASSERT_TRUE(table.Seek("Amüller"));
    ASSERT_TRUE(table.RecordLock());
    table.ReplaceString("SName", "Zimmer");
    table.Unlock();
    EXPECT_EQ(table.FieldAsInteger("OID"), 4) << "the handle stays on its record";
    table.Skip();
    EXPECT_EQ(table.FieldAsInteger("OID"), 5);
    EXPECT_EQ(walk(), (std::vector<int> { 2, 6, 1, 3, 4, 5 }));
}

// Every Replace needs the record lock first; otherwise it throws "Lock Required." At Eof there is
// no record to lock, so RecordLock returns false and Delete throws.
TEST_F(Schuetzen, WritingNeedsTheRecordLock)
{
    table.SetTag("OID");
    ASSERT_TRUE(table.Seek("2"));
    try {
        table.ReplaceString("SName", "Ohne");
        ADD_FAILURE();
    } catch (const EDbfError& e) {
        EXPECT_STREQ(e.what(), "Lock Required.");
    }
    EXPECT_TRUE(table.RecordLock());
    EXPECT_TRUE(table.Locked());
    table.ReplaceString("SName", "Mit");
    table.Unlock();
    EXPECT_FALSE(table.Locked());
    EXPECT_EQ(table.FieldAsString("SName"), "Mit");
    table.Skip(10);
    EXPECT_FALSE(table.RecordLock()) << "no lock at end-of-file";
    EXPECT_THROW(table.Delete(), EDbfError);
}

// Both handles use one engine, so they share the open file, its tags and its record locks. a's
// lock blocks b. a's write is seen at once through b, which stands on the same record. Pack is
// refused while a second handle is open. Once the count drops to zero, a table on another engine
// can open the file.
TEST(DbfTable, HandlesOfOneEngineShareTheFileAndItsLocks)
{
    TempDir dir;
    const auto file = dir / "Schuetze.dbf";
    TDbfEngine engine;
    TDbfTable a(engine);
    TDbfTable b(engine);
    SchuetzeTabelle::AddFields(a);
    a.Create(file);
    SchuetzeTabelle::AddTags(a);
    a.Open(file);
    appendPerson(a, kPersonen[0]);
    b.Open(file); // its tags come with the shared file
    EXPECT_EQ(engine.HandlesOn(file), 2);
    b.SetTag("NAME");
    ASSERT_TRUE(b.Seek("Müller"));
    a.SetTag("OID");
    ASSERT_TRUE(a.Seek("1"));
    ASSERT_TRUE(a.RecordLock());
    EXPECT_FALSE(b.RecordLock());
    EXPECT_THROW(b.Delete(), EDbfError);
    a.ReplaceString("SVorname", "Berta");
    EXPECT_EQ(b.FieldAsString("SVorname"), "Berta");
    a.Unlock();
    EXPECT_TRUE(b.RecordLock());
    b.Unlock();
    EXPECT_THROW(a.Pack(), EDbfError) << "packing needs the only handle";
    b.Close();
    EXPECT_EQ(engine.HandlesOn(file), 1);
    a.Close();
    EXPECT_EQ(engine.HandlesOn(file), 0);
    TDbfTable other;
    other.Open(file); // closed for good: another engine may open it now
}

// Reading and writing are checked against the field type, with a fixed message that names the
// field. FieldNo is 1-based and ignores case, and it returns 0 for an unknown name, while Replace
// on an unknown name throws.
TEST(DbfTable, FieldTypesAndValues)
{
    TempDir dir;
    const auto file = dir / "t.dbf";
    TDbfTable t;
    ScheibenTabelle::AddFields(t);
    t.AddField("Wert", DbfFieldType::Numeric, 6, 2);
    t.AddField("Kurz", DbfFieldType::Character, 5);
    t.Create(file);
    t.Open(file);
    t.AppendStart();

    struct Mismatch {
        std::function<void()> write;
        const char* message;
    };
    const Mismatch mismatches[] = {
        { [&] { t.ReplaceString("OID", "1"); }, "Type Mismatch: OID is not a string field." },
        { [&] { t.ReplaceString("Datum", "1"); }, "Type Mismatch: Datum is not a string field." },
        { [&] { t.ReplaceInteger("Treffer", 1); }, "Type Mismatch: Treffer is not a numeric field." },
        { [&] { t.ReplaceFloat("Datum", 1); }, "Type Mismatch: Datum is not a numeric field." },
        { [&] { t.ReplaceDate("TYP", year(2020) / 1 / 1); }, "Type Mismatch: TYP is not a date field." },
        { [&] { (void)t.FieldAsInteger("Bemerkung"); }, "Type Mismatch: Bemerkung is not a numeric field." },
        { [&] { (void)t.FieldAsDate("SOID"); }, "Type Mismatch: SOID is not a date field." },
    };
    for (const auto& m : mismatches) {
        try {
            m.write();
            ADD_FAILURE() << m.message;
        } catch (const EDbfError& e) {
            EXPECT_STREQ(e.what(), m.message);
        }
    }
    EXPECT_THROW(t.ReplaceString("Fehlt", "x"), EDbfError);
    EXPECT_EQ(t.FieldNo("Fehlt"), 0);
    EXPECT_EQ(t.FieldNo("treffer1"), 4);

    // numbers: rounded to the decimals, right-aligned, refused when too wide
    t.ReplaceFloat("Wert", 2.346);
    EXPECT_EQ(t.FieldAsString("Wert"), "2.35");
    t.ReplaceFloat("Wert", -0.001);
    EXPECT_EQ(t.FieldAsString("Wert"), "0.00");
    t.ReplaceInteger("Wert", 12);
    EXPECT_EQ(t.FieldAsFloat("Wert"), 12.0);
    EXPECT_THROW(t.ReplaceFloat("Wert", 1000.0), EDbfError);
    EXPECT_THROW(t.ReplaceFloat("Wert", std::nan("")), EDbfError);
    EXPECT_EQ(t.FieldAsFloat("Wert"), 12.0) << "a refused value leaves the field";
    t.ReplaceFloat("SchussRad", 11.4);
    EXPECT_EQ(t.FieldAsInteger("SchussRad"), 11);
    t.ReplaceInteger("OID", -7);
    EXPECT_EQ(t.FieldAsInteger("OID"), -7);

    // text: Windows-1252 on disk, cut at the field's width in characters
    t.ReplaceString("Kurz", "äöüßÄÖÜ");
    EXPECT_EQ(t.FieldAsString("Kurz"), "äöüßÄ");
    t.ReplaceString("Kurz", "日本€");
    EXPECT_EQ(t.FieldAsString("Kurz"), "??€");
    t.ReplaceString("Bemerkung", "  innen  ");
    EXPECT_EQ(t.FieldAsString("Bemerkung"), "  innen") << "only trailing blanks go";

    // dates
    EXPECT_FALSE(t.FieldAsDate("Datum").has_value());
    EXPECT_EQ(t.FieldAsString("Datum"), "");
    t.ReplaceDate("Datum", year(2014) / October / 1);
    EXPECT_EQ(t.FieldAsDate("Datum"), year(2014) / October / 1);
    EXPECT_EQ(t.FieldAsString("Datum"), "01.10.2014");
    EXPECT_THROW(t.ReplaceDate("Datum", year(2014) / February / 30), EDbfError);
    t.AppendEnd();
    t.Close();
    // The offset is the 32-byte header, plus ten 32-byte field descriptors, plus the terminating
    // byte: 32 + 320 + 1 = 353. After that come the record's deletion byte (blank means live) and
    // the first field, OID, 20 wide and right-aligned.
    EXPECT_EQ(riq::test::readFile(file).substr(33 + 32 * 10, 1 + 20), " " + std::string(18, ' ') + "-7");
}

// Pack removes records 2 and 5 and keeps the tags usable. The NAME seek still works, and a later
// append still works. The listing is cut at its first line starting with "L", leaving one line per
// live record.
TEST(DbfTable, PackKeepsLiveRecordsAndRemovesDeletedOnes)
{
    TempDir dir;
    const auto file = dir / "Schuetze.dbf";
    {
        TDbfTable t;
        SchuetzeTabelle::AddFields(t);
        t.Create(file);
        SchuetzeTabelle::AddTags(t);
        t.Open(file);
        for (const auto& p : kPersonen)
            appendPerson(t, p);
        t.SetTag("OID");
        for (const char* oid : { "2", "5" }) {
            ASSERT_TRUE(t.Seek(oid));
            t.Delete();
        }
        t.ReIndex();
        t.Pack();
        EXPECT_EQ(t.RecordCount(), 4u);
        t.SetTag("NAME");
        ASSERT_TRUE(t.Seek("Münz"));
        EXPECT_EQ(t.FieldAsInteger("OID"), 3);
        appendPerson(t, { 7, "Nach", "Pack", "SV" });
    }
    EXPECT_EQ(riq::test::dbfreadListing(dir, file).substr(riq::test::dbfreadListing(dir, file).find("\nL") + 1),
        "L 1|Müller|Anna|||SV B\nL 3|Münz|Karl|||SV A\nL 4|Amüller|Xaver|||SV C\nL 6|Müller|Adam|||SV B\n"
        "L 7|Nach|Pack|||SV\n");
    // Only the table and the reader's script remain in the directory, so Pack leaves no working
    // copy behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2u) << "the table and the reader's script, no temporary file left";
}

// The file is written without tags, so it may hold OID 1 twice. Opening it with the unique tag
// throws, leaves the handle closed and does not change a byte of the file.
TEST(DbfTable, DuplicateUniqueKeyInAFileIsRefusedOnOpen)
{
    TempDir dir;
    const auto file = dir / "Schuetze.dbf";
    {
        TDbfTable t;
        SchuetzeTabelle::AddFields(t);
        t.Create(file);
        t.Open(file); // no tags: nothing stops the duplicate
        appendPerson(t, kPersonen[0]);
        appendPerson(t, kPersonen[0]);
    }
    const std::string before = riq::test::readFile(file);
    TDbfTable t;
    SchuetzeTabelle::AddTags(t);
    EXPECT_THROW(t.Open(file), EDbfError);
    EXPECT_FALSE(t.IsOpen());
    EXPECT_EQ(riq::test::readFile(file), before);
}

TEST(Cp1252, ConvertsBothWaysAndReplacesTheRest)
{
    // Every byte from 1 to 255 must survive the round trip. The loop starts at 1, so the zero byte
    // is not included.
    const std::string all = [] {
        std::string s;
        for (int c = 1; c < 256; ++c)
            s += static_cast<char>(c);
        return s;
    }();
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
    EXPECT_EQ(cp1252ToUtf8("\x80\x8A\xE4\xDF"), "€Šäß");
    // Each code point that Windows-1252 lacks turns into a single "?", whatever its UTF-8 length.
    EXPECT_EQ(utf8ToCp1252("a日b\xF0\x9F\x98\x80"
                           "c"),
        "a?b?c");
    EXPECT_EQ(utf8ToCp1252("x\xC3y\xFFz\xC0\xAF"), "x?y?z??") << "broken UTF-8 turns into '?' per byte";
    EXPECT_EQ(cp1252Upper('\xE4'), '\xC4');
    // A letter that has no upper-case form in the code page comes back unchanged.
    EXPECT_EQ(cp1252Upper('\xDF'), '\xDF');
    EXPECT_EQ(cp1252Upper('\xFF'), '\x9F');
}
