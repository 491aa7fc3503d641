// The hits text of the fields "Treffer" and "Treffer1".

#include "TrefferText.h"
#include "Cp1252.h"
#include "EDbfError.h"
#include "ScheibenTabelle.h"
#include "TDbfTable.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace riq;
using riq::test::TempDir;

namespace {

// The message for a card whose stored text would exceed both fields together.
const std::string kZuViel
    = "Die Scheibe hat zu viele Treffer oder zu lange Kommentare zum Archivieren (höchstens 510 Zeichen).";

// Positions are stored in hundredths, so each written value is first rounded to two places with
// nearbyint under the default round-half-to-even mode. Example: 123.456 becomes 12345.6, then
// 12346, then 123.46.
void expectSameHits(const std::vector<TrefferEintrag>& read, const std::vector<TrefferEintrag>& written)
{
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_DOUBLE_EQ(read[i].Ring, std::nearbyint(written[i].Ring * 100) / 100) << i;
        EXPECT_DOUBLE_EQ(read[i].Winkel, std::nearbyint(written[i].Winkel * 100) / 100) << i;
        EXPECT_EQ(read[i].Kommentar, written[i].Kommentar) << i;
    }
}

// A fresh archive table; with fields = 1 an old one without "Treffer1".
class TrefferTabelle {
public:
    // With two fields the real archive layout is used. Any other value builds an old table holding
    // only "OID" and a 255-character "Treffer".
    explicit TrefferTabelle(int fields = 2)
    {
        if (fields == 2) {
            ScheibenTabelle::AddFields(table);
        } else {
            table.AddField("OID", DbfFieldType::Numeric, 20);
            table.AddField("Treffer", DbfFieldType::Character, 255);
        }
        table.Create(file);
        table.Open(file);
    }
    void write(const std::vector<TrefferEintrag>& hits)
    {
        table.AppendStart();
        writeTrefferFields(table, hits);
        table.AppendEnd();
    }
    // Closing and reopening the table makes the hits come from the file rather than from the
    // record buffer. The last record is the one read back.
    std::vector<TrefferEintrag> readBack()
    {
        table.Close();
        table.Open(file);
        table.GoBottom();
        return readTrefferFields(table);
    }

    // The members are declared in this order so that file can be built from dir, and so the table
    // is destroyed (and closed) before the folder is removed.
    TempDir dir;
    std::filesystem::path file = dir / "Scheiben.dbf";
    TDbfTable table;
};

} // namespace

// Each hit becomes "Hit:i=" followed by ring and angle in hundredths, "C:" and the comment, and
// the hits are joined with commas. Example: 9.87 and 123.456 give 987 and 12346. When a comment
// holds blanks, commas or quotes, the whole text is quoted and inner quotes are doubled. An empty
// list gives an empty text.
TEST(TrefferText, EncodesEachHitAsTheArchiveStoresIt)
{
    struct Case {
        std::vector<TrefferEintrag> hits;
        std::string text;
    };
    const Case cases[] = {
        { { { 9.87, 123.456, "" } }, "Hit:0=987/12346C:" },
        { { { 10.9, 0, "" }, { 5, 90, "m" } }, "Hit:0=1090/0C:,Hit:1=500/9000C:m" },
        // halves go to the even neighbour
        { { { 10, 0.125, "" }, { 10, 0.375, "" } }, "Hit:0=1000/12C:,Hit:1=1000/38C:" },
        { { { -1.5, 359.99, "Schuss: 3 auf Scheibe:2" } }, "\"Hit:0=-150/35999C:Schuss: 3 auf Scheibe:2\"" },
        { { { 9, 45, "a,b" } }, "\"Hit:0=900/4500C:a,b\"" },
        { { { 9, 45, "sagt \"ja\"" } }, "\"Hit:0=900/4500C:sagt \"\"ja\"\"\"" },
        { {}, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeTrefferText(c.hits), c.text);
    // A ring that is not a number cannot be encoded, so EDbfError is thrown.
    const TrefferEintrag bad[] = { { std::nan(""), 0, "" } };
    EXPECT_THROW(encodeTrefferText(bad), EDbfError);
}

// Text before the first "Hit:" and after the last item is ignored, and "C:" may be missing. An
// item without "/" is skipped, so only the second hit is returned. A quoted text is unwrapped
// whole, so "/C:" inside a comment stays part of the comment.
TEST(TrefferText, DecodesAsTheArchiveReadsIt)
{
    struct Case {
        std::string text;
        std::vector<TrefferEintrag> hits;
    };
    const Case cases[] = {
        { "Hit:0=987/12346C:", { { 9.87, 123.46, "" } } },
        { "Hit:0=987/12346", { { 9.87, 123.46, "" } } },
        { "V 2.0,Hit:0=1000/0C:x,OK", { { 10, 0, "x" } } },
        { "Hit:0=1000,Hit:1=900/100C:", { { 9, 1, "" } } }, // no "/": skipped
        { "\"Hit:0=900/4500C:a,b/C: c\"", { { 9, 45, "a,b/C: c" } } },
        { "\"Hit:0=-150/35999C:Schuss: 3 auf Scheibe:2\"", { { -1.5, 359.99, "Schuss: 3 auf Scheibe:2" } } },
        { "", {} },
    };
    for (const auto& c : cases)
        expectSameHits(decodeTrefferText(c.text), c.hits);

    const std::pair<const char*, const char*> broken[] = {
        { "Hit:0=9x0/100C:", "'9x0' ist kein gültiger Integerwert" },
        { "Hit:0=900/C:", "'' ist kein gültiger Integerwert" },
        { "Hit:0=900/1.5", "'1.5' ist kein gültiger Integerwert" },
    };
    // Each broken text must throw, and the message must match exactly. A call that returns is
    // recorded as a failure.
    for (const auto& [text, message] : broken) {
        try {
            decodeTrefferText(text);
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

// Commas, quotes and characters outside ASCII must all survive being written to the table and read
// back.
TEST(TrefferText, CommentsWithCommasBlanksAndQuotesSurviveTheTable)
{
    TrefferTabelle t;
    const std::vector<TrefferEintrag> hits {
        { 9.87, 123.456, "" },
        { 10.9, 0, "a, b" },
        { 3, 270, "sagt \"ja\"" },
        { 0, 0, "Zähler ß €" },
    };
    t.write(hits);
    expectSameHits(t.readBack(), hits);
}

// Padding the first comment by pad % 50 characters and adding 3 + pad / 50 further hits varies the
// layout. The first layout is taken whose stored text spans both fields (256 to 510 characters)
// and whose 255th character is a blank.
TEST(TrefferText, LongListsSpanBothFieldsEvenWithABlankAtTheSeam)
{
    // comments with blanks are quoted; choose the first comment's length so that the 255th
    // character, the last of "Treffer", is a blank inside a quoted comment
    for (int pad = 0; pad < 400; ++pad) {
        std::vector<TrefferEintrag> hits { { 10.5, 12.5, std::string(static_cast<std::size_t>(pad % 50), 'x') } };
        for (int i = 1; i < 4 + pad / 50; ++i)
            hits.push_back({ 9.0 + i / 10.0, i * 30.0, "Schuss: " + std::to_string(i) + " auf Scheibe:1" });
        const std::string text = utf8ToCp1252(encodeTrefferText(hits));
        if (text.size() <= 255 || text.size() > 510 || text[254] != ' ')
            continue;
        TrefferTabelle t;
        t.write(hits);
        // The blank stays the last character of "Treffer". Reading back must keep it instead of
        // treating it as field padding.
        EXPECT_EQ(t.table.FieldAsPaddedString("Treffer").back(), ' ');
        expectSameHits(t.readBack(), hits);
        return;
    }
    FAIL() << "no layout put a blank at the seam";
}

// 14 + 496 = 510 characters is the most that both fields hold together. 497 characters make 511,
// one too many.
TEST(TrefferText, At510CharactersAsStoredTheListEnds)
{
    // "Hit:0=1000/0C:" is 14 characters; the comment fills the rest
    const std::vector<TrefferEintrag> full { { 10, 0, std::string(496, 'x') } };
    // the seam falls among umlauts: two bytes each in UTF-8, one as stored
    std::string umlautComment;
    for (int i = 0; i < 248; ++i)
        umlautComment += "ä";
    const std::vector<TrefferEintrag> umlauts { { 10, 0, umlautComment + std::string(248, 'a') } };
    const std::vector<TrefferEintrag> over { { 10, 0, std::string(497, 'x') } };

    // The text is split by characters as stored in code page 1252, not by UTF-8 bytes. The first
    // part must be exactly 255 stored characters, must not split an umlaut, and the two parts must
    // join back into the whole text.
    const auto parts = splitTrefferText(encodeTrefferText(umlauts));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(utf8ToCp1252(parts[0]).size(), 255u) << "counted as stored, not in UTF-8 bytes";
    EXPECT_EQ(cp1252ToUtf8(utf8ToCp1252(parts[0])), parts[0]) << "no character is split";
    EXPECT_EQ(parts[0] + parts[1], encodeTrefferText(umlauts));

    TrefferTabelle t;
    t.write(full);
    expectSameHits(t.readBack(), full);
    t.write(umlauts);
    expectSameHits(t.readBack(), umlauts);

    // one more and the card is refused before anything is written
    ASSERT_TRUE(t.table.RecordLock());
    try {
        writeTrefferFields(t.table, over);
        ADD_FAILURE();
    } catch (const EDbfError& e) {
        EXPECT_EQ(e.what(), kZuViel);
    }
    t.table.Unlock();
    EXPECT_THROW(splitTrefferText(encodeTrefferText(over)), EDbfError);
    expectSameHits(t.readBack(), umlauts);
}

// A table without "Treffer1" reports field number 0 for it, and everything has to fit into
// "Treffer" alone.
TEST(TrefferText, AnOldTableWithoutTreffer1WorksWithTrefferAlone)
{
    TrefferTabelle t(1);
    EXPECT_EQ(t.table.FieldNo("Treffer1"), 0);
    const std::vector<TrefferEintrag> hits { { 9.5, 10, "a b" }, { 8.25, 20, "" } };
    t.write(hits);
    expectSameHits(t.readBack(), hits);
    // 14 + 242 = 256 characters, one more than the single field holds.
    const std::vector<TrefferEintrag> zuLang { { 10, 0, std::string(242, 'x') } };
    try {
        t.write(zuLang);
        ADD_FAILURE();
    } catch (const EDbfError& e) {
        EXPECT_STREQ(e.what(),
            "Die Scheibe hat zu viele Treffer oder zu lange Kommentare zum Archivieren (höchstens 255 Zeichen).");
    }
    // The refused write happened between AppendStart and AppendEnd, so the pending append is
    // cancelled and only the first record remains.
    t.table.AppendCancel();
    EXPECT_EQ(t.table.RecordCount(), 1u);
}
