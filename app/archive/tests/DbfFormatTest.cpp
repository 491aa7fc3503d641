// The file format: what we write is dBASE III as other readers expect it, what other writers
// wrote is read, and a damaged file is refused without being touched.

#include "ArchivTestSupport.h"
#include "EDbfError.h"
#include "ScheibenTabelle.h"
#include "TDbfTable.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace riq;
using namespace std::chrono;
using riq::test::TempDir;

namespace {

std::uint32_t le32(const std::string& b, std::size_t at)
{
    // The top byte is widened to 32 bits before its shift, since shifting a value of 128 or more
    // by 24 overflows int.
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8
        | static_cast<unsigned char>(b[at + 2]) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

unsigned le16(const std::string& b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// A small table in every field type we write: two live records and one deleted.
std::filesystem::path writeSample(const TempDir& dir)
{
    const auto file = dir / "probe.dbf";
    TDbfTable t;
    t.AddField("OID", DbfFieldType::Numeric, 20);
    t.AddField("Name", DbfFieldType::Character, 12);
    t.AddField("Datum", DbfFieldType::Date, 10);
    t.AddField("Wert", DbfFieldType::Numeric, 8, 2);
    t.AddField("SOID", DbfFieldType::Numeric, 5);
    t.Create(file);
    t.Open(file);
    t.AppendStart();
    t.ReplaceInteger("OID", 1);
    t.ReplaceString("Name", "Müller €");
    t.ReplaceDate("Datum", year(2024) / March / 5);
    t.ReplaceFloat("Wert", 12.5);
    t.ReplaceInteger("SOID", 7);
    t.AppendEnd();
    t.AppendStart();
    t.ReplaceInteger("OID", 2);
    t.ReplaceString("Name", "Zoë");
    t.ReplaceFloat("Wert", -3.25);
    t.ReplaceInteger("SOID", 0);
    t.AppendEnd();
    // Delete marks the record just appended, so record 2 is the deleted one.
    t.Delete();
    t.AppendStart();
    t.ReplaceInteger("OID", 3);
    t.ReplaceString("Name", "Straße");
    t.ReplaceDate("Datum", year(1999) / December / 31);
    // Record 3 sets neither Wert nor SOID, so both stay blank.
    t.AppendEnd();
    t.Close();
    return file;
}

struct ForeignField {
    std::string name;
    char type;
    int width;
    int decimals;
};

// A table as another dBASE writer lays it out, byte by byte: lower-case names, our fields in
// another order and width, fields we do not know, a header with a NUL after the terminator
// and no end-of-file marker.
std::string foreignTable(const std::vector<ForeignField>& fields, const std::vector<std::string>& records)
{
    // One byte for the deletion flag, then the widths of the fields: 1+3+40+10+8+1+5+100+6 = 174
    // for the foreign table below.
    std::size_t recordLength = 1;
    for (const auto& f : fields)
        recordLength += static_cast<std::size_t>(f.width);
    // 32 header bytes, 32 per descriptor, then the 0x0D terminator and a NUL byte; 8 fields give
    // 290.
    const std::size_t headerLength = 32 + 32 * fields.size() + 2;
    std::string b(headerLength, '\0');
    b[0] = 0x03;
    b[1] = 99, b[2] = 7, b[3] = 14; // 14.7.1999
    // Only the low byte of the record count is set, so fewer than 256 records fit.
    b[4] = static_cast<char>(records.size());
    b[8] = static_cast<char>(headerLength & 0xFF), b[9] = static_cast<char>(headerLength >> 8);
    b[10] = static_cast<char>(recordLength & 0xFF), b[11] = static_cast<char>(recordLength >> 8);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t at = 32 + 32 * i;
        // The name goes at the start of its descriptor and the rest stays NUL; the type is at 11,
        // the width at 16 and the decimals at 17.
        b.replace(at, fields[i].name.size(), fields[i].name);
        b[at + 11] = fields[i].type;
        b[at + 16] = static_cast<char>(fields[i].width);
        b[at + 17] = static_cast<char>(fields[i].decimals);
    }
    b[32 + 32 * fields.size()] = 0x0D;
    for (const auto& r : records) {
        // Each record must already include its flag byte and be padded to the full length; no 0x1A
        // end marker is added.
        EXPECT_EQ(r.size(), recordLength) << r;
        b += r;
    }
    return b;
}

} // namespace

TEST(DbfFormat, IndependentReaderReadsOurTable)
{
    TempDir dir;
    const auto file = writeSample(dir);
    // Names are upper case as written, Datum is stored 8 wide though 10 was asked for, blank
    // values come back empty, and the deleted record follows the live ones.
    EXPECT_EQ(riq::test::dbfreadListing(dir, file),
        "F OID N 20 0\n"
        "F NAME C 12 0\n"
        "F DATUM D 8 0\n"
        "F WERT N 8 2\n"
        "F SOID N 5 0\n"
        "L 1|Müller €|2024-03-05|12.5|7\n"
        "L 3|Straße|1999-12-31||\n"
        "D 2|Zoë||-3.25|0\n");
}

TEST(DbfFormat, HeaderAndRecordBytesFollowDbaseIII)
{
    TempDir dir;
    const std::string b = riq::test::readFile(writeSample(dir));
    // Our header ends right at the 0x0D terminator, with no NUL after it: 32 + 5×32 + 1 = 193.
    const unsigned headerLength = 32 + 5 * 32 + 1;
    const unsigned recordLength = 1 + 20 + 12 + 8 + 8 + 5;
    // Three records of 54 bytes follow the header, then one 0x1A byte: 193 + 162 + 1 = 356.
    ASSERT_EQ(b.size(), headerLength + 3 * recordLength + 1);
    EXPECT_EQ(b[0], 0x03);
    const auto today = year_month_day(floor<days>(system_clock::now()));
    // Byte 1 holds the year minus 1900; a margin of one allows for a run across New Year.
    EXPECT_NEAR(static_cast<unsigned char>(b[1]) + 1900, static_cast<int>(today.year()), 1);
    EXPECT_EQ(le32(b, 4), 3u);
    EXPECT_EQ(le16(b, 8), headerLength);
    EXPECT_EQ(le16(b, 10), recordLength);
    EXPECT_EQ(b.substr(12, 20), std::string(20, '\0'));
    // descriptors: name NUL-padded to 11 bytes, type, 4 reserved, width, decimals, 14 reserved
    EXPECT_EQ(b.substr(32, 32), std::string("OID\0\0\0\0\0\0\0\0N\0\0\0\0\x14\0", 18) + std::string(14, '\0'));
    EXPECT_EQ(b.substr(64 + 0, 12), std::string("NAME\0\0\0\0\0\0\0C", 12));
    EXPECT_EQ(b[64 + 16], 12);
    EXPECT_EQ(b[96 + 11], 'D');
    EXPECT_EQ(b[96 + 16], 8);
    EXPECT_EQ(b[128 + 16], 8);
    EXPECT_EQ(b[128 + 17], 2);
    EXPECT_EQ(b[headerLength - 1], 0x0D);
    EXPECT_EQ(b.back(), 0x1A);
    const std::string r1 = b.substr(headerLength, recordLength);
    // A blank deletion flag, OID right-aligned in 20, the name in cp1252 padded with spaces to 12,
    // the date as yyyymmdd, Wert with two decimals in 8, and SOID in 5.
    EXPECT_EQ(r1, " " + std::string(19, ' ') + "1" + "M\xFCller \x80    " + "20240305" + "   12.50" + "    7");
    EXPECT_EQ(b[headerLength + recordLength], '*');
    const std::string r3 = b.substr(headerLength + 2 * recordLength, recordLength);
    // The last 8 + 5 bytes cover Wert and SOID, which were never set.
    EXPECT_EQ(r3.substr(1 + 20 + 12 + 8), std::string(13, ' ')) << "unset numbers stay blank";
}

TEST(DbfFormat, TableOfAnotherWriterIsReadAndWritten)
{
    TempDir dir;
    const auto file = dir / "Scheiben.dbf";
    const std::vector<ForeignField> fields {
        { "typ", 'N', 3, 0 },
        { "bemerkung", 'C', 40, 0 },
        { "oid", 'N', 10, 0 },
        { "datum", 'D', 8, 0 },
        { "geprueft", 'L', 1, 0 },
        { "soid", 'N', 5, 0 },
        { "treffer", 'C', 100, 0 },
        { "schussrad", 'N', 6, 1 },
    };
    auto record = [](std::string typ, std::string bem, std::string oid, std::string datum, std::string soid,
                      std::string treffer, std::string rad) {
        bem.resize(40, ' ');
        treffer.resize(100, ' ');
        // The logical field is always 'T'; the second record has a left-aligned type and key and
        // blank date and numbers.
        return " " + typ + bem + oid + datum + "T" + soid + treffer + rad;
    };
    riq::test::writeFile(file,
        foreignTable(fields,
            {
                record("  1", "links \xE4ndern", "        12", "19990714", "    3", "Hit:0=1000/9000C:", "  11.0"),
                record("2  ", "", "5         ", "        ", "     ", "", "      "),
            }));

    TDbfTable t;
    ScheibenTabelle::AddTags(t);
    t.Open(file);
    // FieldNo counts from 1 and gives 0 for a missing name; "treffer" is the seventh field.
    EXPECT_EQ(t.FieldNo("Treffer1"), 0);
    EXPECT_EQ(t.FieldNo("Treffer"), 7);
    t.SetTag("OID");
    t.GoTop();
    // Under the OID tag, key 5 comes before 12.
    EXPECT_EQ(t.FieldAsInteger("OID"), 5) << "a left-aligned number reads as well";
    EXPECT_EQ(t.FieldAsInteger("TYP"), 2);
    EXPECT_FALSE(t.FieldAsDate("Datum").has_value());
    t.Skip();
    EXPECT_EQ(t.FieldAsInteger("OID"), 12);
    EXPECT_EQ(t.FieldAsString("Bemerkung"), "links ändern");
    EXPECT_EQ(t.FieldAsDate("Datum"), year(1999) / July / 14);
    EXPECT_EQ(t.FieldAsFloat("SchussRad"), 11.0);
    EXPECT_EQ(t.FieldAsString("Treffer"), "Hit:0=1000/9000C:");
    EXPECT_EQ(t.FieldAsString("geprueft"), "T");
    t.SetTag("SOID");
    ASSERT_TRUE(t.Seek("3"));

    // writing keeps the other writer's layout
    ASSERT_TRUE(t.RecordLock());
    t.ReplaceString("Bemerkung", "geändert");
    t.Unlock();
    t.AppendStart();
    t.ReplaceInteger("OID", 13);
    t.AppendEnd();
    t.Close();
    // The file keeps its lower-case names, order and widths; the new record 13 has blank fields,
    // and its logical field reads as empty.
    EXPECT_EQ(riq::test::dbfreadListing(dir, file),
        "F typ N 3 0\nF bemerkung C 40 0\nF oid N 10 0\nF datum D 8 0\nF geprueft L 1 0\nF soid N 5 0\n"
        "F treffer C 100 0\nF schussrad N 6 1\n"
        "L 1|geändert|12|1999-07-14|True|3|Hit:0=1000/9000C:|11.0\n"
        "L 2||5||True|||\n"
        "L ||13|||||\n");
}

struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
    // Names each case by its what text in the test output.
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }
};

class DamagedTable : public ::testing::TestWithParam<Damage> { };

TEST_P(DamagedTable, IsRefusedAndLeftUntouched)
{
    TempDir dir;
    const auto file = writeSample(dir);
    std::string bytes = riq::test::readFile(file);
    GetParam().apply(bytes);
    riq::test::writeFile(file, bytes);
    {
        TDbfTable t;
        t.AddTag(DbfTagDef { .name = "OID", .key = { "OID" }, .unique = true });
        try {
            t.Open(file);
            ADD_FAILURE() << "opened a damaged table";
        } catch (const EDbfError& e) {
            // The message must begin with "Tabelle beschädigt: ", the path and ": ".
            EXPECT_EQ(std::string(e.what()).rfind("Tabelle beschädigt: " + file.string() + ": ", 0), 0u) << e.what();
        }
        EXPECT_FALSE(t.IsOpen());
        // After the refusal the table is closed, so Flush throws rather than writing.
        EXPECT_THROW(t.Flush(), EDbfError);
    }
    // The refused file keeps every byte it had.
    EXPECT_EQ(riq::test::readFile(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedTable,
    ::testing::Values(Damage { "TruncatedInARecord", [](std::string& b) { b.resize(b.size() - 30); } },
        Damage { "TruncatedInTheHeader", [](std::string& b) { b.resize(100); } },
        Damage { "ShorterThanAHeader", [](std::string& b) { b.resize(20); } },
        Damage { "RecordCountTooHigh", [](std::string& b) { b[4] = 4; } },
        Damage { "RecordCountHuge", [](std::string& b) { b[7] = '\x7F'; } },
        Damage { "HeaderLengthPastTheEnd", [](std::string& b) { b[9] = '\x40'; } },
        Damage { "RecordLengthNotTheFields", [](std::string& b) { b[10] = static_cast<char>(b[10] + 1); } },
        Damage { "NoTerminator", [](std::string& b) { b[32 + 5 * 32] = 'X'; } },
        Damage { "NotDbaseIII", [](std::string& b) { b[0] = 0x30; } }),
    [](const auto& info) { return std::string(info.param.what); });

TEST(DbfFormat, SecondOpenFailsInThisAndAnotherProcess)
{
    TempDir dir;
    const auto file = writeSample(dir);
    const auto openInChild = [&file] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int code = 2;
            try {
                TDbfTable t;
                t.Open(file);
                code = 0;
            } catch (const EDbfError&) {
                code = 1;
            }
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, so it cannot pass for either expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    TDbfTable first;
    first.Open(file);
    TDbfTable second;
    try {
        second.Open(file);
        ADD_FAILURE() << "second open succeeded";
    } catch (const EDbfError& e) {
        EXPECT_EQ(std::string(e.what()),
            "Tabelle " + file.string() + " ist schon geöffnet, von diesem oder einem anderen Programm.");
    }
    // While the first handle is open, a separate process cannot open the file either.
    EXPECT_EQ(openInChild(), 1);
    first.Close();
    EXPECT_EQ(openInChild(), 0);
    // After the first handle is closed, the handle whose open failed can open the file.
    second.Open(file);
    EXPECT_TRUE(second.IsOpen());
}

TEST(DbfFormat, CreateRefusesAnExistingFileAndBadFields)
{
    TempDir dir;
    const auto file = writeSample(dir);
    const std::string before = riq::test::readFile(file);
    TDbfTable t;
    t.AddField("OID", DbfFieldType::Numeric, 20);
    try {
        t.Create(file);
        ADD_FAILURE();
    } catch (const EDbfError& e) {
        // Create will not overwrite: an existing file is an error and keeps its bytes.
        EXPECT_EQ(std::string(e.what()), file.string() + " could not be created.");
    }
    EXPECT_EQ(riq::test::readFile(file), before);
    EXPECT_THROW(t.Create(dir / "fehlt" / "x.dbf"), EDbfError);
    // Refused fields: a name over 10 characters, a name already present in another case, character
    // width 256, numeric width 21, and the memo type.
    EXPECT_THROW(t.AddField("ZuLangerName", DbfFieldType::Character, 5), EDbfError);
    EXPECT_THROW(t.AddField("oid", DbfFieldType::Character, 5), EDbfError) << "names are found without case";
    EXPECT_THROW(t.AddField("Text", DbfFieldType::Character, 256), EDbfError);
    EXPECT_THROW(t.AddField("Zahl", DbfFieldType::Numeric, 21), EDbfError);
    EXPECT_THROW(t.AddField("Memo", DbfFieldType::Memo, 10), EDbfError);
}

TEST(DbfFormat, FlushWritesCountAndDateAndReopenKeepsEverything)
{
    TempDir dir;
    const auto file = writeSample(dir);
    TDbfTable t;
    t.Open(file);
    EXPECT_EQ(t.RecordCount(), 3u);
    t.AppendStart();
    t.ReplaceInteger("OID", 4);
    t.AppendEnd();
    // the count is in the file as soon as the record is
    EXPECT_EQ(le32(riq::test::readFile(file), 4), 4u);
    t.Flush(true);
    t.Close();
    t.Open(file);
    EXPECT_EQ(t.RecordCount(), 4u);
    t.GoTop();
    EXPECT_EQ(t.FieldAsString("Name"), "Müller €");
    // A date field read as a string comes back as dd.MM.yyyy.
    EXPECT_EQ(t.FieldAsString("Datum"), "05.03.2024");
    EXPECT_EQ(t.FieldAsFloat("Wert"), 12.5);
}
