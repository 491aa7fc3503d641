// Saving, loading and deleting persisted objects, with the keys given exactly as the archive
// always gave them.

#include "TCBBasis.h"
#include "EDbfError.h"
#include "TDataModule1.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace riq;
using riq::test::TempDir;

namespace {

// A target card reduced to two fields; it can fail half-way through writing.
class Karte : public TCBBasis {
public:
    // The test card has two fields. failAfterSOID makes WriteFields throw after SOID is written
    // but before Bemerkung, which leaves a half-written record unless Save undoes it.
    std::string Bemerkung;
    std::int64_t SOID = 0;
    bool failAfterSOID = false;

    void ReadFields(const TDbfTable& source) override
    {
        // The base class reads and writes its own fields first; the card adds its two fields after
        // that.
        TCBBasis::ReadFields(source);
        Bemerkung = source.FieldAsString("Bemerkung");
        SOID = source.FieldAsInteger("SOID");
    }
    void WriteFields(TDbfTable& target) override
    {
        TCBBasis::WriteFields(target);
        target.ReplaceInteger("SOID", SOID);
        if (failAfterSOID)
            throw std::runtime_error("halb geschrieben");
        target.ReplaceString("Bemerkung", Bemerkung);
    }
};

class Archiv : public ::testing::Test {
protected:
    // The data module opens its tables inside the temporary directory.
    void SetUp() override { dm.open(dir.path()); }

    // An oid of 0 lets Save give the key; the key that was given comes back as the result.
    int save(const std::string& bemerkung, std::int32_t oid = 0)
    {
        Karte k;
        k.setOID(oid);
        k.Bemerkung = bemerkung;
        k.Save(dm.ArchivCBTable);
        return k.OID();
    }
    std::optional<Karte> load(std::int32_t oid)
    {
        Karte k;
        k.setOID(oid);
        // Passing true makes Load seek by OID first; false is turned into an empty optional.
        if (!k.Load(dm.ArchivCBTable, true))
            return std::nullopt;
        return k;
    }
    void remove(std::int32_t oid)
    {
        Karte k;
        k.setOID(oid);
        k.Delete(dm.ArchivCBTable);
    }

    TempDir dir;
    TDataModule1 dm;
};

} // namespace

// A new key is one more than the highest OID the tag still holds. Removing 3 leaves 2 as the
// highest, so 3 is given again. Removing 2 then leaves 3, so the next key is 4. After 99 the next
// is 100. Seven saves made seven records, and deleted ones still count.
TEST_F(Archiv, KeysAreGivenAndReusedAsTheTagSays)
{
    EXPECT_EQ(save("erste"), 1);
    EXPECT_EQ(save("zweite"), 2);
    EXPECT_EQ(save("dritte"), 3);
    // the deleted card with the highest key is not in the tag: its key is given again
    remove(3);
    EXPECT_EQ(save("neue dritte"), 3);
    remove(2);
    EXPECT_EQ(save("vierte"), 4);
    // a card whose key the table does not know keeps it
    EXPECT_EQ(save("mitgebracht", 99), 99);
    EXPECT_EQ(save("danach"), 100);

    EXPECT_EQ(load(3)->Bemerkung, "neue dritte");
    EXPECT_FALSE(load(2).has_value());
    EXPECT_EQ(dm.ArchivCBTable.RecordCount(), 7u) << "deleted records stay until the table is packed";
    EXPECT_FALSE(dm.ArchivCBTable.ShowDeleted()) << "the append walk puts the switch back";
}

// Save finds the record through the OID tag, leaves that tag selected and overwrites the record
// instead of appending, so the count stays 1. It releases its lock afterwards, and it reopens the
// table if the table is closed.
TEST_F(Archiv, SavingAStoredObjectOverwritesItsRecord)
{
    const int oid = save("vorher");
    Karte k = *load(oid);
    k.Bemerkung = "nachher";
    k.SOID = 12;
    dm.ArchivCBTable.SetTag("SOID");
    k.Save(dm.ArchivCBTable);
    EXPECT_EQ(dm.ArchivCBTable.Tag(), "OID");
    EXPECT_EQ(dm.ArchivCBTable.RecordCount(), 1u);
    EXPECT_EQ(load(oid)->Bemerkung, "nachher");
    EXPECT_EQ(load(oid)->SOID, 12);
    EXPECT_FALSE(dm.ArchivCBTable.Locked());

    // a closed table is opened again
    dm.ArchivCBTable.Close();
    k.Bemerkung = "wieder offen";
    k.Save(dm.ArchivCBTable);
    EXPECT_EQ(load(oid)->Bemerkung, "wieder offen");
}

// A successful seek reads the fields and then calls the OnLoaded callback once. A failed load
// changes nothing and does not notify. Without the seek, Load reads whatever record the walk
// stands on and fails at Eof.
TEST_F(Archiv, LoadSeeksReadsAndNotifies)
{
    save("a");
    save("b");
    int notified = 0;
    Karte k;
    k.setOnLoaded([&notified](TCBBasis& loaded) {
        ++notified;
        EXPECT_EQ(loaded.OID(), 2);
    });
    k.setOID(2);
    EXPECT_TRUE(k.Load(dm.ArchivCBTable, true));
    EXPECT_EQ(k.Bemerkung, "b");
    EXPECT_EQ(notified, 1);

    k.setOID(5);
    k.Bemerkung = "unverändert";
    EXPECT_FALSE(k.Load(dm.ArchivCBTable, true));
    EXPECT_EQ(k.OID(), 5);
    EXPECT_EQ(k.Bemerkung, "unverändert");
    EXPECT_EQ(notified, 1);

    // without the seek: whatever the walk stands on
    std::vector<std::string> seen;
    Karte w;
    for (dm.ArchivCBTable.GoTop(); !dm.ArchivCBTable.Eof(); dm.ArchivCBTable.Skip()) {
        ASSERT_TRUE(w.Load(dm.ArchivCBTable, false));
        seen.push_back(w.Bemerkung);
    }
    EXPECT_EQ(seen, (std::vector<std::string> { "a", "b" }));
    EXPECT_FALSE(w.Load(dm.ArchivCBTable, false)) << "nothing to read at end-of-file";
}

// Removing an OID that no record holds, including 0, does nothing and throws nothing.
TEST_F(Archiv, DeletingAMissingRecordIsNoError)
{
    save("a");
    EXPECT_NO_THROW(remove(42));
    EXPECT_NO_THROW(remove(0));
    EXPECT_TRUE(load(1).has_value());
}

// While another table of the data module holds the lock on the record, both Save and Delete throw
// "Datensatz gesperrt !" and leave it as it was.
TEST_F(Archiv, ALockedRecordIsNeitherSavedNorDeleted)
{
    const int oid = save("vorher");
    dm.CBTable1.Open();
    dm.CBTable1.SetTag("OID");
    ASSERT_TRUE(dm.CBTable1.Seek(std::to_string(oid)));
    ASSERT_TRUE(dm.CBTable1.RecordLock());

    Karte k = *load(oid);
    k.Bemerkung = "nachher";
    try {
        k.Save(dm.ArchivCBTable);
        ADD_FAILURE();
    } catch (const EDbfError& e) {
        EXPECT_STREQ(e.what(), "Datensatz gesperrt !");
    }
    try {
        k.Delete(dm.ArchivCBTable);
        ADD_FAILURE();
    } catch (const EDbfError& e) {
        EXPECT_STREQ(e.what(), "Datensatz gesperrt !");
    }
    dm.CBTable1.Unlock();
    EXPECT_EQ(load(oid)->Bemerkung, "vorher");
}

// When WriteFields throws, the stored record keeps its old SOID and Bemerkung, and no lock is
// left. For a new card, no record is added, the OID stays 0 and the append is closed, so the next
// key given is still 2.
TEST_F(Archiv, AFailingWriteLeavesNoHalfChangedRecord)
{
    const int oid = save("vorher");
    Karte k = *load(oid);
    k.SOID = 77;
    k.Bemerkung = "nachher";
    k.failAfterSOID = true;
    EXPECT_THROW(k.Save(dm.ArchivCBTable), std::runtime_error);
    EXPECT_EQ(load(oid)->SOID, 0);
    EXPECT_EQ(load(oid)->Bemerkung, "vorher");
    EXPECT_FALSE(dm.ArchivCBTable.Locked());

    Karte neu;
    neu.failAfterSOID = true;
    EXPECT_THROW(neu.Save(dm.ArchivCBTable), std::runtime_error);
    EXPECT_EQ(neu.OID(), 0);
    EXPECT_EQ(dm.ArchivCBTable.RecordCount(), 1u);
    EXPECT_FALSE(dm.ArchivCBTable.Appending());
    EXPECT_EQ(save("weiter"), 2);
}
