#include "Kippwinkel.h"

#include "AppLog.h"
#include "IniFile.h"
#include "NumberText.h"
#include "NumericLocale.h"
#include "Programmordner.h"
#include "ScheibenInfoFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace riq::lg {
namespace {

// Card centres of strips side by side in reading order (rows from the top, within a row from
// the left), the sheet turned counterclockwise by a degrees about its first card.
std::vector<TPoint> bogen(int streifen, int karten, double a, std::vector<int> ohne = {})
{
    const double r = a * std::numbers::pi / 180;
    std::vector<TPoint> m;
    for (int i = 0; i < streifen * karten; ++i) {
        if (std::find(ohne.begin(), ohne.end(), i) != ohne.end())
            continue;
        const double x = (i % streifen) * 632.0, y = (i / streifen) * 650.0;
        // Counterclockwise on the picture: down turns towards the right, right towards up.
        m.push_back({ int(std::lround(500 + x * std::cos(r) + y * std::sin(r))),
            int(std::lround(500 - x * std::sin(r) + y * std::cos(r))) });
    }
    return m;
}

struct Linie {
    const char* name;
    int streifen, karten;
    double a;
    std::vector<int> ohne;
    int letzte; // index into the centres of the last card of the line, −1: no line
    bool senkrecht;
};

class Bezugslinien : public ::testing::TestWithParam<Linie> { };

// The first strip runs from card 0 down through its own cards, also across a torn-off card,
// never into the strip beside it; cards side by side give the row.
TEST_P(Bezugslinien, FirstStripFromCardZero)
{
    const Linie& l = GetParam();
    const std::vector<TPoint> m = bogen(l.streifen, l.karten, l.a, l.ohne);
    const std::optional<Bezugslinie> linie = ErsterStreifen(m);
    if (l.letzte < 0) {
        EXPECT_FALSE(linie.has_value());
        return;
    }
    ASSERT_TRUE(linie.has_value());
    EXPECT_EQ(linie->erste, m[0]);
    EXPECT_EQ(linie->letzte, m[std::size_t(l.letzte)]);
    EXPECT_EQ(linie->senkrecht, l.senkrecht);
    EXPECT_NEAR(Zentrenwinkel(*linie), l.a, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Boegen, Bezugslinien,
    ::testing::Values(Linie { "aufrecht", 1, 5, 0, {}, 4, true }, Linie { "links_2", 1, 5, 2, {}, 4, true },
        Linie { "rechts_2", 1, 5, -2, {}, 4, true }, Linie { "links_9", 1, 5, 9, {}, 4, true },
        Linie { "zwei_streifen", 2, 5, 2, {}, 8, true }, Linie { "vier_streifen", 4, 5, -1, {}, 16, true },
        Linie { "drei_karten", 1, 3, 1, {}, 2, true }, // fewer than five cards: first and last
        Linie { "karte_abgerissen", 2, 5, 0, { 4 }, 7, true }, // card 4 torn off: 0, 2, 6, 8 bridge it
        Linie { "eine_reihe", 4, 1, 3, {}, 3, false }, // one row of cards side by side
        Linie { "eine_karte", 1, 1, 0, {}, -1, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Zentrenwinkel, PositiveWhenTurnedCounterclockwise)
{
    EXPECT_GT(Zentrenwinkel({ { 0, 0 }, { 100, 2000 }, true }), 2.8); // lower end to the right
    EXPECT_LT(Zentrenwinkel({ { 0, 0 }, { -100, 2000 }, true }), -2.8);
    EXPECT_GT(Zentrenwinkel({ { 0, 0 }, { 2000, -100 }, false }), 2.8); // right end higher
    EXPECT_EQ(Zentrenwinkel({ { 300, 300 }, { 300, 2900 }, true }), 0);
}

TEST(Kippwinkel, RoundedTowardsZeroAfterAddingAHalf)
{
    EXPECT_DOUBLE_EQ(kippwinkelRunden(-1.234), -1.22);
    EXPECT_DOUBLE_EQ(kippwinkelRunden(1.234), 1.23);
    EXPECT_DOUBLE_EQ(kippwinkelRunden(2.3456), 2.35);
    EXPECT_FALSE(std::signbit(kippwinkelRunden(-0.004)));
    EXPECT_FALSE(std::signbit(kippwinkelRunden(-0.006)));
    EXPECT_EQ(FloatToStr(kippwinkelRunden(-0.006)), "0");
}

void scanner(const std::filesystem::path& ordner, bool symmetrisch)
{
    TIniFile ini(ordner / "Scanner.ini");
    ini.WriteString("Scanner", "Name", "Testscanner");
    ini.WriteBool("Testscanner", "symetrisch", symmetrisch);
}

TEST(Kippwinkel, WrittenWithTheLocalesSeparator)
{
    const test::TempProgramFolder ordner;
    const riq::test::NumericLocale komma(riq::test::germanLocale);
    const std::optional<double> t = KippwinkelSchreiben(bogen(1, 5, 2.5));
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(*t, 2.5, 0.05);
    EXPECT_EQ(TScheibenInfoFile::GetLine("kippwinkel"), FloatToStr(*t));
    EXPECT_NE(TScheibenInfoFile::GetLine("kippwinkel").find(','), std::string::npos);

    KippwinkelSchreiben(bogen(1, 5, 0));
    EXPECT_EQ(TScheibenInfoFile::GetLine("kippwinkel"), "0");
}

TEST(Kippwinkel, NothingForASingleCard)
{
    const test::TempProgramFolder ordner;
    EXPECT_FALSE(KippwinkelSchreiben(bogen(1, 1, 0)).has_value());
    EXPECT_FALSE(std::filesystem::exists(TScheibenInfoFile::fname()));
}

// On a symmetric scanner more than 5 degrees are reported instead of written; on any other the
// tilt is always written.
TEST(Kippwinkel, SymmetricScannerRefusesSteepTilts)
{
    const test::TempProgramFolder ordner;
    scanner(ordner.path(), true);
    EXPECT_TRUE(scannerSymmetrisch());
    EXPECT_FALSE(KippwinkelSchreiben(bogen(1, 5, 7)).has_value());
    EXPECT_EQ(TScheibenInfoFile::GetLine("kippwinkel"), "");
    EXPECT_NE(riq::test::readFile(LogFname()).find("Scheibe(n) zu schräg eingelegt !"), std::string::npos);
    EXPECT_TRUE(KippwinkelSchreiben(bogen(1, 5, -4)).has_value());
    EXPECT_NEAR(StrToFloat(TScheibenInfoFile::GetLine("kippwinkel")).value_or(0), -4, 0.05);

    scanner(ordner.path(), false);
    EXPECT_FALSE(scannerSymmetrisch());
    EXPECT_TRUE(KippwinkelSchreiben(bogen(1, 5, 7)).has_value());
    EXPECT_NEAR(StrToFloat(TScheibenInfoFile::GetLine("kippwinkel")).value_or(0), 7, 0.05);
}

// A target info file that cannot be written ends the run on a symmetric scanner and is
// passed over on any other.
TEST(Kippwinkel, FailedWriteOnlyMattersOnASymmetricScanner)
{
    const test::TempProgramFolder ordner;
    std::filesystem::create_directory(TScheibenInfoFile::fname());
    EXPECT_TRUE(KippwinkelSchreiben(bogen(1, 5, 1)).has_value());
    scanner(ordner.path(), true);
    EXPECT_THROW(KippwinkelSchreiben(bogen(1, 5, 1)), std::runtime_error);
}

} // namespace
} // namespace riq::lg
