// The data module: the two tables created on first start, opened and shared by its handles,
// and the maintenance commands.

#include "TDataModule1.h"
#include "ArchivTestSupport.h"
#include "EDbfError.h"
#include "TCBBasis.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace riq;
using riq::test::TempDir;

namespace {

// A card that also carries the shooter's "SName" field, so a test can check that a string survives
// the shooter table. Each direction handles the base fields first and then the name.
class Schuetze : public TCBBasis {
public:
    std::string Name;
    void ReadFields(const TDbfTable& source) override
    {
        TCBBasis::ReadFields(source);
        Name = source.FieldAsString("SName");
    }
    void WriteFields(TDbfTable& target) override
    {
        TCBBasis::WriteFields(target);
        target.ReplaceString("SName", Name);
    }
};

// Each default card is saved as a new archive record. The tests count on the first record of a
// fresh table getting OID 1.
void saveCards(TDataModule1& dm, int count)
{
    for (int i = 0; i < count; ++i) {
        TCBBasis card;
        card.Save(dm.ArchivCBTable);
    }
}

} // namespace

// On an empty folder, open creates the "Programm" folder with both tables, each open on its "OID"
// tag, and every other tag can be selected. The inner scope destroys the module, so the files are
// closed before the folder is listed.
TEST(TDataModule1, AnEmptyFolderGetsBothTablesWithTheirLayouts)
{
    TempDir dir;
    const auto data = dir / "Programm";
    {
        TDataModule1 dm;
        dm.open(data);
        EXPECT_TRUE(dm.ArchivCBTable.IsOpen());
        EXPECT_TRUE(dm.SchuetzeCBTable.IsOpen());
        EXPECT_EQ(dm.ArchivCBTable.Tag(), "OID");
        EXPECT_EQ(dm.SchuetzeCBTable.Tag(), "OID");
        for (const char* tag : { "OID", "SOID" })
            EXPECT_NO_THROW(dm.ArchivCBTable.SetTag(tag));
        for (const char* tag : { "OID", "NAME", "VEREIN" })
            EXPECT_NO_THROW(dm.SchuetzeCBTable.SetTag(tag));
    }
    // Only the two .dbf files are on disk. The tags do not leave index files of their own beside
    // them.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(data))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string> { "Scheiben.dbf", "Schuetze.dbf" })) << "no index files";
    // The listing gives one "F" line per field: name, type, length and decimals, in the order the
    // table stores them.
    EXPECT_EQ(riq::test::dbfreadListing(dir, data / "Scheiben.dbf"),
        "F OID N 20 0\nF SCHUSSRAD N 20 0\nF TREFFER C 255 0\nF TREFFER1 C 255 0\nF BEMERKUNG C 255 0\n"
        "F DATUM D 8 0\nF SOID N 10 0\nF TYP N 10 0\n");
    EXPECT_EQ(riq::test::dbfreadListing(dir, data / "Schuetze.dbf"),
        "F OID N 20 0\nF SNAME C 80 0\nF SVORNAME C 80 0\nF SBEM1 C 80 0\nF SBEM2 C 80 0\nF VEREIN C 80 0\n");
}

TEST(TDataModule1, ReopeningKeepsTheRecordsAndASecondProgramIsLockedOut)
{
    TempDir dir;
    {
        TDataModule1 dm;
        dm.open(dir.path());
        saveCards(dm, 3);
        Schuetze s;
        s.Name = "Müller";
        s.Save(dm.SchuetzeCBTable);
        // A second module on the folder that the first one still holds is refused with EDbfError,
        // not opened beside it.
        TDataModule1 second;
        EXPECT_THROW(second.open(dir.path()), EDbfError);
    }
    // The first module is gone here, so the folder opens again and the three cards and the shooter
    // are read back from disk.
    TDataModule1 dm;
    dm.open(dir.path());
    EXPECT_EQ(dm.ArchivCBTable.RecordCount(), 3u);
    Schuetze s;
    s.setOID(1);
    ASSERT_TRUE(s.Load(dm.SchuetzeCBTable, true));
    EXPECT_EQ(s.Name, "Müller");
}

// CBTable1 and TmpCBTable are further cursors over the same files. OpenAlias matches the table
// name in any case. After the calls, three handles are open on "Scheiben.dbf": the archive table,
// CBTable1 and TmpCBTable. A name that matches neither table throws.
TEST(TDataModule1, HandlesAreCursorsOverTheSameFiles)
{
    TempDir dir;
    TDataModule1 dm;
    dm.open(dir.path());
    saveCards(dm, 2);
    dm.CBTable1.Open();
    dm.CBTable1.SetTag("SOID");
    dm.CBTable1.GoTop();
    EXPECT_EQ(dm.CBTable1.FieldAsInteger("OID"), 1);
    dm.OpenAlias(dm.TmpCBTable, "SCHUETZE");
    dm.TmpCBTable.SetTag("NAME");
    // The shooter table is empty, so the cursor under the "NAME" tag starts at Eof.
    EXPECT_TRUE(dm.TmpCBTable.Eof());
    dm.OpenAlias(dm.TmpCBTable, "scheiben");
    EXPECT_EQ(dm.TmpCBTable.RecordCount(), 2u);
    EXPECT_EQ(dm.CBEngine1.HandlesOn(dir / "Scheiben.dbf"), 3);
    EXPECT_THROW(dm.OpenAlias(dm.TmpCBTable, "andere"), EDbfError);
}

// Card 2 of four is deleted, so packing leaves three records. ScheibenReparieren closes CBTable1
// and leaves the archive on its "OID" tag, where card 4 can still be found.
TEST(TDataModule1, MaintenanceEmptiesOrPacksOneTable)
{
    TempDir dir;
    TDataModule1 dm;
    dm.open(dir.path());
    saveCards(dm, 4);
    Schuetze s;
    s.Name = "Bleibt";
    s.Save(dm.SchuetzeCBTable);

    TCBBasis card;
    card.setOID(2);
    card.Delete(dm.ArchivCBTable);
    dm.CBTable1.Open();
    dm.OpenAlias(dm.TmpCBTable, "scheiben");
    dm.ScheibenReparieren();
    EXPECT_EQ(dm.ArchivCBTable.RecordCount(), 3u);
    EXPECT_FALSE(dm.CBTable1.IsOpen());
    EXPECT_EQ(dm.ArchivCBTable.Tag(), "OID");
    EXPECT_TRUE(dm.ArchivCBTable.Seek("4"));

    s.Delete(dm.SchuetzeCBTable);
    dm.SchuetzenReparieren();
    EXPECT_EQ(dm.SchuetzeCBTable.RecordCount(), 0u);

    // With OID 0 the shooter is saved as a new record, so emptying the archive afterwards can be
    // shown to leave the shooter table alone.
    s.setOID(0);
    s.Save(dm.SchuetzeCBTable);
    dm.AlleScheibenLoeschen();
    EXPECT_TRUE(dm.ArchivCBTable.IsOpen());
    EXPECT_EQ(dm.ArchivCBTable.RecordCount(), 0u);
    EXPECT_EQ(dm.SchuetzeCBTable.RecordCount(), 1u);
    dm.AlleSchuetzenLoeschen();
    EXPECT_EQ(dm.SchuetzeCBTable.RecordCount(), 0u);
    // After AlleScheibenLoeschen the archive table stays open and takes new cards.
    saveCards(dm, 1);
    EXPECT_EQ(dm.ArchivCBTable.RecordCount(), 1u);
}
