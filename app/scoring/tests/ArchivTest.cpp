/*
 * Checks that a target card saved to the archive table reads back with its type, shot radius,
 * remark, owner id, date, shots and shot comments. It also checks that a card refused for too many
 * hits leaves the table empty, and that archiving the scanned picture writes a JPEG named after
 * the card's OID. The fixture opens a fresh data module in a temporary folder before each test.
 * The picture test instead points the program path into its own folder and resets it at the end.
 */
#include "BmpFormat.h"
#include "JpegFormat.h"
#include "ProgramFolder.h"
#include "TArchivScheibe.h"
#include "TDataModule1.h"
#include "TScheibe.h"

#include "NumericLocale.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace riq {
namespace {

class ScheibenArchiv : public ::testing::Test {
protected:
    // dir is declared before dm, so the folder exists when dm opens it and is destroyed only after
    // dm.
    void SetUp() override { dm.open(dir.path()); }

    test::TempDir dir;
    TDataModule1 dm;
};

// The local calendar day of a moment.
std::tm Tag(TScheibe::Zeitpunkt moment)
{
    // Converting to local broken-down time lets the tests compare calendar days rather than exact
    // moments, which differ after a save and load.
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm lokal {};
    localtime_r(&t, &lokal);
    return lokal;
}

TEST_F(ScheibenArchiv, ACardReadsBackWithItsShotsAndComments)
{
    test::NumericLocale de(test::germanLocale);
    TScheibe karte(stLP);
    karte.NeuerSchuss("", false, 123.456, 9.87);
    // Comments with colons, commas, quotes and surrounding spaces must survive the comma-separated
    // record unchanged.
    karte.NeuerSchuss("Schuss: 1 auf Scheibe:2", false, 0, 10.9);
    karte.NeuerSchuss("a,b c", false, 270, 5.5);
    karte.NeuerSchuss("\"zitiert\", mit Komma", false, 45.5, 7.0);
    karte.NeuerSchuss(" m ", false, 359.99, 0);
    karte.SetBemerkung("Training, Halle 2");
    karte.SetSOID(42);
    std::tm datum {};
    datum.tm_year = 2014 - 1900;
    datum.tm_mon = 9;
    datum.tm_mday = 1;
    datum.tm_hour = 21;
    // tm_isdst -1 lets mktime decide whether daylight saving applies.
    datum.tm_isdst = -1;
    karte.SetDatum(std::chrono::system_clock::from_time_t(std::mktime(&datum)));
    karte.Save(dm.ArchivCBTable);
    // The first record saved into the empty table gets OID 1.
    EXPECT_EQ(karte.OID(), 1);
    EXPECT_EQ(dm.ArchivCBTable.FieldAsString("Treffer").substr(0, 18), "Hit:0=987/12346C:,");

    TArchivScheibe gelesen(0);
    gelesen.setOID(1);
    ASSERT_TRUE(gelesen.Load(dm.ArchivCBTable, true));
    EXPECT_TRUE(gelesen.AusArchiv());
    EXPECT_EQ(gelesen.Typ(), stLP);
    EXPECT_EQ(gelesen.RingBreite(), 81);
    EXPECT_EQ(gelesen.SchussRad(), 11);
    EXPECT_EQ(gelesen.SOID(), 42);
    EXPECT_EQ(gelesen.Bemerkung(), "Training, Halle 2");
    ASSERT_TRUE(gelesen.Datum());
    const std::tm tag = Tag(*gelesen.Datum());
    EXPECT_EQ(tag.tm_year, 114);
    EXPECT_EQ(tag.tm_mon, 9);
    EXPECT_EQ(tag.tm_mday, 1);

    const auto& schuesse = gelesen.Schuesse();
    ASSERT_EQ(schuesse.Count(), 5);
    EXPECT_DOUBLE_EQ(schuesse.Items(0).Ring(), 9.87);
    // The angle comes back as 123.46 because it was stored in hundredths.
    EXPECT_DOUBLE_EQ(schuesse.Items(0).Winkel(), 123.46);
    for (int i = 0; i < schuesse.Count(); ++i) {
        EXPECT_EQ(schuesse.Items(i).Kommentar(), karte.Schuesse().Items(i).Kommentar()) << i;
        // A tolerance of 0.005 allows for the rounding to hundredths in the stored record.
        EXPECT_NEAR(schuesse.Items(i).Ring(), karte.Schuesse().Items(i).Ring(), 0.005) << i;
        EXPECT_NEAR(schuesse.Items(i).Winkel(), karte.Schuesse().Items(i).Winkel(), 0.005) << i;
        EXPECT_FALSE(schuesse.Items(i).Grenzwertig());
    }
    EXPECT_NEAR(gelesen.Summe(0), karte.Summe(0), 1e-9);
}

TEST_F(ScheibenArchiv, StoredShotRadiusOverridesAndAMissingDateBecomesToday)
{
    TScheibe karte(stKK);
    karte.SetSchussRad(13);
    karte.Save(dm.ArchivCBTable);
    // Save fills in a date when the card had none, which is why the loaded date is today.
    ASSERT_TRUE(karte.Datum());

    // Starting from another type with one shot shows that Load replaces the type and clears the
    // shots already present.
    TScheibe gelesen(stLG);
    gelesen.NeuerSchuss("weg", false, 0, 1);
    gelesen.setOID(karte.OID());
    ASSERT_TRUE(gelesen.Load(dm.ArchivCBTable, true));
    EXPECT_EQ(gelesen.Typ(), stKK);
    EXPECT_EQ(gelesen.SchussRad(), 13);
    EXPECT_EQ(gelesen.RingBreite(), 81);
    EXPECT_TRUE(gelesen.Schuesse().Leer());
    const std::tm heute = Tag(std::chrono::system_clock::now());
    const std::tm tag = Tag(*gelesen.Datum());
    EXPECT_EQ(tag.tm_yday, heute.tm_yday);
}

TEST_F(ScheibenArchiv, TooManyHitsAreRefusedAndNothingIsStored)
{
    TScheibe karte(stLP);
    for (int i = 0; i < 30; ++i)
        karte.NeuerSchuss("Kommentar " + std::to_string(i), false, 123.45, 9.87);
    // 30 hits are refused with runtime_error before anything is written, so the table stays empty.
    EXPECT_THROW(karte.Save(dm.ArchivCBTable), std::runtime_error);
    EXPECT_EQ(dm.ArchivCBTable.RecordCount(), 0u);

    // The card stays as it was and stores once it fits.
    while (karte.Schuesse().Count() > 10)
        karte.Schuesse().Remove(karte.Schuesse().Items(karte.Schuesse().Count() - 1));
    karte.Save(dm.ArchivCBTable);
    TScheibe gelesen(stLP);
    gelesen.setOID(karte.OID());
    ASSERT_TRUE(gelesen.Load(dm.ArchivCBTable, true));
    EXPECT_EQ(gelesen.Schuesse().Count(), 10);
    EXPECT_EQ(gelesen.Schuesse().Items(9).Kommentar(), "Kommentar 9");
}

TEST(BildArchivieren, WritesTheScannedPictureAsJpeg)
{
    test::TempDir dir;
    setExecutablePathForTesting(dir / "RIQ");
    std::filesystem::create_directories(dir / "scanned.image");

    TScheibe ohneOid(stLP);
    test::writeFile(dir / "scanned.image" / "0.jpg", "alt");
    // A card without an OID archives nothing, returns no error and leaves 0.jpg untouched.
    EXPECT_EQ(ohneOid.BildArchivieren(), "");
    EXPECT_EQ(test::readFile(dir / "scanned.image" / "0.jpg"), "alt");

    TScheibe karte(stLP);
    karte.setOID(5);
    EXPECT_EQ(karte.ArchivBildDatei(), dir / "scanned.image" / "5.jpg");
    test::writeFile(karte.ArchivBildDatei(), "alt");
    // With no scanned picture yet written, archiving returns no error and removes the stale 5.jpg.
    EXPECT_EQ(karte.BildArchivieren(), "");
    EXPECT_FALSE(std::filesystem::exists(karte.ArchivBildDatei()));

    // A 40×30 bitmap written as the scanned picture must come back as a JPEG of the same width.
    ASSERT_TRUE(writeBmpFile(Bitmap32(40, 30, 0xFF336699), TScheibe::BildDatei()).ok());
    EXPECT_EQ(karte.BildArchivieren(), "");
    const auto jpeg = readJpegFile(karte.ArchivBildDatei());
    ASSERT_TRUE(jpeg.ok()) << jpeg.error;
    EXPECT_EQ(jpeg.bitmap.width(), 40);

    test::writeFile(TScheibe::BildDatei(), "kein Bild");
    // A scanned-picture file that is not a bitmap makes BildArchivieren return a non-empty error
    // text.
    EXPECT_NE(karte.BildArchivieren(), "");
    // Clearing the path keeps later tests from writing into this deleted folder.
    setExecutablePathForTesting({});
}

} // namespace
} // namespace riq
