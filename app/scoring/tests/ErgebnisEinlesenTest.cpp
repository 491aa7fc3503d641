/*
 * Checks how ErgebnisEinlesen reads a scanner result, given as comma text, into the targets of a
 * TErgebnisBogen. In the plain form the dpi, Center and Hit pixel items are scaled into the
 * sheet's frame. In the V 2.0 form NC gives the centre unscaled and NHD gives distance and
 * direction. The tests also cover the line log, the tilt taken from the info file, Error texts,
 * bad numbers and the RM III hook. Each ErgebnisTest runs once per locale with the program path
 * pointed at its own temporary folder, where the log and the info file live.
 */
#include "ErgebnisEinlesen.h"
#include "CommaText.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "ResultText.h"
#include "ScheibenFehler.h"
#include "ScheibenInfoFile.h"
#include "TErgebnisBogen.h"

#include "NumericLocale.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace riq {
namespace {

// Every case runs under a point and a German comma locale, in a program folder of its own
// (the target info file and the application log live there).
class ErgebnisTest : public ::testing::TestWithParam<std::string> {
protected:
    // The locale is set before the program path and is restored after it in TearDown, so each case
    // runs wholly under its locale.
    void SetUp() override
    {
        m_locale.emplace(GetParam().c_str());
        setExecutablePathForTesting(m_dir / "RIQ");
    }
    void TearDown() override
    {
        setExecutablePathForTesting({});
        m_locale.reset();
    }

    // Items are joined with joinCommaText, the same form ErgebnisEinlesen receives from the
    // scanner.
    static std::string Text(const std::vector<std::string>& items) { return joinCommaText(items); }
    // The application log lives next to the program path set in SetUp, so each case sees only its
    // own lines.
    std::string AppLog() const { return test::readFile(m_dir / "RIQ.log"); }

    test::TempDir m_dir;
    std::optional<test::NumericLocale> m_locale;
};

TEST_P(ErgebnisTest, PlainFormAt200DpiTakesTheCentreFromTheSecondItem)
{
    TErgebnisBogen bogen(stLP, 1);
    // In these tests the return value is true only when a plain Center item was read.
    EXPECT_TRUE(
        ErgebnisEinlesen(Text({ "dpi:200", "Center:400/300", "Versatz:0/0", "Hit:1=400/200", "OK" }), bogen, 0));
    // Pixels are scaled by 256/dpi and rounded: at 200 dpi, 400×1.28 is 512 and 300×1.28 is 384.
    EXPECT_EQ(bogen.Zentrum(), (TVektor { 512, 384 }));
    const TScheibe& karte = *bogen.Scheiben().Items(0);
    ASSERT_EQ(karte.Schuesse().Count(), 1);
    // (512, 256) - (512, 384) = (0, -128): straight up
    EXPECT_EQ(karte.Schuesse().Items(0).Winkel(), 0);
    EXPECT_DOUBLE_EQ(karte.Schuesse().Items(0).Ring(), karte.RingwertAusVektor(TVektor { 0, -128 }, false));
}

TEST_P(ErgebnisTest, PlainFormHitRelativeToTheScaledCentre)
{
    TErgebnisBogen bogen(stLP, 1);
    EXPECT_TRUE(ErgebnisEinlesen(Text({ "Center:600/500", "Hit:3=640/480C:x", "OK" }), bogen, 0));
    // Without a dpi item 300 is used: 600×256/300 is 512 and 500×256/300 = 426.67 is rounded to
    // 427.
    EXPECT_EQ(bogen.Zentrum(), (TVektor { 512, 427 }));
    const TScheibe& karte = *bogen.Scheiben().Items(0);
    ASSERT_EQ(karte.Schuesse().Count(), 1);
    const TSchuss& s = karte.Schuesse().Items(0);
    // (546 - 512, 410 - 427) = (34, -17)
    EXPECT_DOUBLE_EQ(s.Ring(), karte.RingwertAusVektor(TVektor { 34, -17 }, false));
    EXPECT_DOUBLE_EQ(s.Winkel(), WinkelAusVektor(TVektor { 34, -17 }));
    EXPECT_EQ(s.Kommentar(), "");
    EXPECT_FALSE(s.Grenzwertig());
}

TEST_P(ErgebnisTest, PlainFormWithoutCentreKeepsThePreviousOne)
{
    TErgebnisBogen bogen(stLP, 1);
    bogen.SetZentrum(TVektor { 512, 427 });
    // Without a Center item the result is false and the centre set beforehand is used for the hit.
    EXPECT_FALSE(ErgebnisEinlesen(Text({ "Versatz:0/0", "Hit:1=640/480", "OK" }), bogen, 0));
    EXPECT_EQ(bogen.Zentrum(), (TVektor { 512, 427 }));
    ASSERT_EQ(bogen.Scheiben().Items(0)->Schuesse().Count(), 1);
    EXPECT_DOUBLE_EQ(bogen.Scheiben().Items(0)->Schuesse().Items(0).Winkel(), WinkelAusVektor(TVektor { 34, -17 }));
}

TEST_P(ErgebnisTest, SingleTargetIsLoggedLineByLine)
{
    TErgebnisBogen bogen(stLP, 1);
    ErgebnisEinlesen(Text({ "Center:600/500", "Hit:1=600/560", "OK" }), bogen, 0);
    const std::string log = AppLog();
    EXPECT_NE(log.find("Center:600/500\n"), std::string::npos);
    // 60 pixels at 300 dpi are 5.08 mm
    EXPECT_NE(log.find("treffer:1 abstand in mm:" + FloatToStr(60.0 / 300 * 25.4)), std::string::npos);
    EXPECT_NE(log.find("treffer:1 ring:"), std::string::npos);
    // The 60 pixels at 300 dpi scale to 60×256/300 = 51.2, logged as 51.
    EXPECT_NE(log.find("abstand zum zentrum [pixel]:51\n"), std::string::npos);

    TErgebnisBogen streifen(stLG, 2, true);
    test::TempDir anderer;
    setExecutablePathForTesting(anderer / "RIQ");
    ErgebnisEinlesen(Text({ "Center:600/500", "Hit:1=600/560", "OK" }), streifen, 0);
    // For this three-argument strip sheet nothing is written to the new folder's log.
    EXPECT_EQ(test::readFile(anderer / "RIQ.log"), "");
}

TEST_P(ErgebnisTest, HitsForATargetBeyondTheSheetAreDropped)
{
    TErgebnisBogen bogen(stLG, 3, true);
    const std::string text = Text({ "Center:300/300", "Hit:1=310/300", "OK" });
    // Target indices 3 and 7 lie beyond the three targets, so their hits are dropped without
    // error.
    ErgebnisEinlesen(text, bogen, 3);
    ErgebnisEinlesen(Text({ "V 2.0", ncItem(300, 300), nhdItem({ 1, 90 }), "OK" }), bogen, 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bogen.Scheiben().Items(i)->Schuesse().Count(), 0);
    ErgebnisEinlesen(text, bogen, 2);
    EXPECT_EQ(bogen.Scheiben().Items(2)->Schuesse().Count(), 1);
    EXPECT_EQ(bogen.Scheiben().Items(0)->Schuesse().Count(), 0);
}

TEST_P(ErgebnisTest, V20ReadsDistancesAndDirections)
{
    TErgebnisBogen bogen(stLP, 1);
    bogen.SetZentrum(TVektor { 1, 2 });
    const std::string text = Text({ "V 2.0", "dpi:300", "Center:600/500", "Versatz:0/0", "Hit:1=640/480",
        "Hit:2=600/500", ncItem(612.35, 598.1), nhdItem({ 8.4, 123.456 }), nhdItem({ 0, 0 }), "OK" });
    // In V 2.0 the plain Hit items add no shots and the NC centre does not make the result true.
    EXPECT_FALSE(ErgebnisEinlesen(text, bogen, 0));
    EXPECT_NEAR(bogen.Zentrum().X, 612.35, 1e-12);
    EXPECT_NEAR(bogen.Zentrum().Y, 598.1, 1e-12);
    const TScheibe& karte = *bogen.Scheiben().Items(0);
    ASSERT_EQ(karte.Schuesse().Count(), 2);
    // NHD 8.4 mm gives ring 9.95, and the direction 123.456 is kept to hundredths as 123.46.
    EXPECT_DOUBLE_EQ(karte.Schuesse().Items(0).Ring(), 9.95);
    EXPECT_DOUBLE_EQ(karte.Schuesse().Items(0).Winkel(), 123.46);
    EXPECT_DOUBLE_EQ(karte.Schuesse().Items(1).Ring(), 10.9);
    EXPECT_EQ(karte.Schuesse().Items(1).Winkel(), 0);
}

// zusatz is the number of degrees the reading is expected to add to every direction for this tilt
// and scanner.
struct KippFall {
    double kippwinkel;
    bool symmetrisch;
    double zusatz;
};

std::ostream& operator<<(std::ostream& os, const KippFall& f)
{
    return os << f.kippwinkel << (f.symmetrisch ? " symmetrisch" : " unsymmetrisch");
}

// Each case sets its own locale and folder, because the tilt is read from the info file in the
// program folder.
class KippwinkelTest : public ::testing::TestWithParam<std::tuple<std::string, KippFall>> { };

TEST_P(KippwinkelTest, TiltIsAddedAsTheScannerAllows)
{
    test::NumericLocale locale(std::get<0>(GetParam()).c_str());
    const KippFall f = std::get<1>(GetParam());
    test::TempDir dir;
    setExecutablePathForTesting(dir / "RIQ");
    // FloatToStr writes the tilt with the current locale's separator, so it must read back under
    // both locales.
    TScheibenInfoFile::SetKey("kippwinkel", FloatToStr(f.kippwinkel));
    TErgebnisBogen bogen(stLG, 1, true);
    bogen.SetScannerSymmetrisch(f.symmetrisch);
    ErgebnisEinlesen(
        joinCommaText(std::vector<std::string> { "V 2.0", nhdItem({ 1, 100 }), nhdItem({ 1, 358.5 }), "OK" }), bogen,
        0);
    setExecutablePathForTesting({});
    const auto& schuesse = bogen.Scheiben().Items(0)->Schuesse();
    ASSERT_EQ(schuesse.Count(), 2);
    EXPECT_DOUBLE_EQ(schuesse.Items(0).Winkel(), 100 + f.zusatz);
    // a corrected direction stays within [0, 360)
    EXPECT_DOUBLE_EQ(schuesse.Items(1).Winkel(), std::fmod(358.5 + f.zusatz + 360, 360));
}

// These cases show a symmetric scanner adding 3, 5 and −2.5 degrees but not 7, while an
// unsymmetric one adds 7.
INSTANTIATE_TEST_SUITE_P(Scanner, KippwinkelTest,
    ::testing::Combine(::testing::Values(std::string("C"), std::string(test::germanLocale)),
        ::testing::Values(KippFall { 7, true, 0 }, KippFall { 3, true, 3 }, KippFall { -2.5, true, -2.5 },
            KippFall { 5, true, 5 }, KippFall { 7, false, 7 }, KippFall { 0, false, 0 })));

TEST_P(ErgebnisTest, MissingTiltReadsAsNone)
{
    // A tilt that is not a number adds nothing, so the direction stays at 100.
    TScheibenInfoFile::SetKey("kippwinkel", "schief");
    TErgebnisBogen bogen(stLG, 1, true);
    ErgebnisEinlesen(Text({ "V 2.0", nhdItem({ 1, 100 }), "OK" }), bogen, 0);
    EXPECT_EQ(bogen.Scheiben().Items(0)->Schuesse().Items(0).Winkel(), 100);
}

TEST_P(ErgebnisTest, ErrorRaisesWithTheWholeText)
{
    TErgebnisBogen bogen(stLP, 1);
    for (const std::string text : { "Error: timeout", "Error:,timeout", "V 2.0,NHD:1A:2,Error: kaputt" }) {
        try {
            ErgebnisEinlesen(text, bogen, 0);
            ADD_FAILURE() << text;
        } catch (const EAuswertungsFehler& e) {
            // The exception text is the whole result, including items before the Error item.
            EXPECT_EQ(e.what(), text);
        }
    }
    const std::vector<std::string> zeilen { "Error:", "timeout" };
    try {
        // Lines passed as a span are joined with a space, so "Error:" and "timeout" read as
        // "Error: timeout".
        ErgebnisEinlesen(std::span<const std::string>(zeilen), bogen, 0);
        ADD_FAILURE();
    } catch (const EAuswertungsFehler& e) {
        EXPECT_STREQ(e.what(), "Error: timeout");
    }
    EXPECT_EQ(bogen.Scheiben().Items(0)->Schuesse().Count(), 0);
}

TEST_P(ErgebnisTest, BadIntegersEndTheReadingAndKeepWhatWasRead)
{
    struct Fall {
        std::vector<std::string> items;
        int schuesse;
    };
    // Only hits read before the first bad integer are kept: the first case keeps one, and a bad
    // dpi or centre keeps none.
    for (const Fall& f : { Fall { { "Center:600/500", "Hit:1=640/480", "Hit:2=6x0/480", "Hit:3=640/480" }, 1 },
             Fall { { "dpi:abc", "Center:600/500", "Hit:1=640/480" }, 0 }, Fall { { "dpi:0", "Center:600/500" }, 0 },
             Fall { { "Center:600/5oo", "Hit:1=640/480" }, 0 }, Fall { { "Center:600", "Hit:1=640/480" }, 0 },
             Fall { { "Center:600/500", "Hit:1=640" }, 0 }, Fall { { "Center:600/500", "Hit:1640/480" }, 0 } }) {
        TErgebnisBogen bogen(stLP, 1);
        EXPECT_THROW(ErgebnisEinlesen(Text(f.items), bogen, 0), EConvertError) << f.items[0];
        EXPECT_EQ(bogen.Scheiben().Items(0)->Schuesse().Count(), f.schuesse) << f.items[0];
    }
}

TEST_P(ErgebnisTest, V20BadCentreIsSkippedBadHitRaises)
{
    TErgebnisBogen bogen(stLP, 1);
    bogen.SetZentrum(TVektor { 5, 6 });
    // Unreadable NC items are skipped, so the centre stays at 5/6 and the NHD after them is still
    // read.
    EXPECT_NO_THROW(ErgebnisEinlesen(Text({ "V 2.0", "NC:abc/1", "NC:12", nhdItem({ 8, 90 }), "OK" }), bogen, 0));
    EXPECT_EQ(bogen.Zentrum(), (TVektor { 5, 6 }));
    EXPECT_EQ(bogen.Scheiben().Items(0)->Schuesse().Count(), 1);

    for (const std::string bad : { "NHD:xA:90", "NHD:8A:", "NHD:8" }) {
        TErgebnisBogen b(stLP, 1);
        EXPECT_THROW(
            ErgebnisEinlesen(Text({ "V 2.0", nhdItem({ 8, 90 }), bad, nhdItem({ 8, 90 }) }), b, 0), EConvertError)
            << bad;
        // A bad NHD raises EConvertError, but the NHD read before it stays.
        EXPECT_EQ(b.Scheiben().Items(0)->Schuesse().Count(), 1) << bad;
    }
}

TEST_P(ErgebnisTest, RmIIIResultGoesToItsHook)
{
    struct RmBogen : TErgebnisBogen {
        RmBogen()
            : TErgebnisBogen(stLP, 1)
        {
        }
        void RMIIIErgebnis(std::span<const std::string> zeilen) override
        {
            erhalten.assign(zeilen.begin(), zeilen.end());
        }
        std::vector<std::string> erhalten;
    } bogen;
    // After an "RM III result" item, the remaining items go to the hook unchanged and no shots are
    // added.
    EXPECT_FALSE(ErgebnisEinlesen(Text({ "RM III result", "Center:1/2", "Hit:1=3/4" }), bogen, 0));
    EXPECT_EQ(bogen.erhalten, (std::vector<std::string> { "Center:1/2", "Hit:1=3/4" }));
    EXPECT_EQ(bogen.Scheiben().Items(0)->Schuesse().Count(), 0);
}

TEST_P(ErgebnisTest, EmptyResultReadsNothing)
{
    TErgebnisBogen bogen(stLP, 1);
    EXPECT_FALSE(ErgebnisEinlesen("", bogen, 0));
    EXPECT_FALSE(ErgebnisEinlesen("OK", bogen, 0));
    // A sheet without targets still takes the centre; its hits have nowhere to go.
    TErgebnisBogen leer(stLP, 0);
    // A sheet with no targets still takes the scaled centre and returns true.
    EXPECT_TRUE(ErgebnisEinlesen(Text({ "Center:600/500", "Hit:1=640/480" }), leer, 0));
    EXPECT_EQ(leer.Zentrum(), (TVektor { 512, 427 }));
}

TEST_P(ErgebnisTest, ShotsKeepTheMeasuredDistance)
{
    TErgebnisBogen bogen(stLP, 1);
    ErgebnisEinlesen(
        Text({ "V 2.0", ncItem(612.35, 598.1), nhdItem({ 8.4, 123.456 }), nhdItem({ 0, 0 }), "OK" }), bogen, 0);
    // the pixel distance from the centre at the result's resolution: 100 and 50 pixels at 200 dpi
    TErgebnisBogen pixel(stLP, 1);
    ErgebnisEinlesen(Text({ "dpi:200", "Center:400/300", "Hit:1=400/200", "Hit:2=430/340", "OK" }), pixel, 0);

    const TSchussListe& v20 = bogen.Scheiben().Items(0)->Schuesse();
    const TSchussListe& plain = pixel.Scheiben().Items(0)->Schuesse();
    ASSERT_EQ(v20.Count(), 2);
    ASSERT_EQ(plain.Count(), 2);
    for (const TSchussListe* liste : { &v20, &plain })
        for (const TSchuss& s : liste->Schuesse())
            EXPECT_TRUE(s.AbstandGemessen());
    EXPECT_EQ(v20.Items(0).AbstandMm(), 8.4);
    EXPECT_EQ(v20.Items(1).AbstandMm(), 0.0); // in the centre, and measured there
    // At 200 dpi, 100 pixels are half an inch, 12.7 mm; the second hit is 30/40 away, 50 pixels,
    // 6.35 mm.
    EXPECT_DOUBLE_EQ(plain.Items(0).AbstandMm(), 12.7);
    EXPECT_DOUBLE_EQ(plain.Items(1).AbstandMm(), 6.35);

    // A shot set by hand was never measured.
    const TSchuss& hand = bogen.Scheiben().Items(0)->NeuerSchuss("m", false, 0, 9);
    // Only shots read from a result are marked as measured; a shot added by hand has distance 0.
    EXPECT_FALSE(hand.AbstandGemessen());
    EXPECT_EQ(hand.AbstandMm(), 0.0);
}

// Both locales matter, because numbers in results and logs must not depend on the decimal
// separator.
INSTANTIATE_TEST_SUITE_P(Locales, ErgebnisTest, ::testing::Values(std::string("C"), std::string(test::germanLocale)));

} // namespace
} // namespace riq
