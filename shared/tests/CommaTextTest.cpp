/*
 * Tests pin down the comma text format that joinCommaText writes and splitCommaText reads. Join
 * quotes an item only when it needs quoting and doubles any quotes inside it. Split separates
 * items at unquoted commas, blanks and line breaks, and a join followed by a split must give back
 * the same items.
 */
#include "CommaText.h"

#include <gtest/gtest.h>

using riq::joinCommaText;
using riq::splitCommaText;
using Items = std::vector<std::string>;

TEST(CommaText, JoinQuotesOnlyWhatNeedsIt)
{
    // The first and third items are quoted because of the blank and the commas, while "dpi:300"
    // and "OK" have neither and stay bare.
    EXPECT_EQ(joinCommaText(Items { "V 2.0", "dpi:300", "NC:612,35/598,1", "OK" }),
        R"("V 2.0",dpi:300,"NC:612,35/598,1",OK)");
    // Embedded quotes are doubled and a tab also forces quoting, while an empty last item leaves
    // only the trailing comma.
    EXPECT_EQ(joinCommaText(Items { "say \"hi\"", "tab\there", "" }), R"("say ""hi""","tab	here",)");
    // A single empty item is written as "" so that it differs from an empty list, which joins to
    // an empty string.
    EXPECT_EQ(joinCommaText(Items { "" }), R"("")");
    EXPECT_EQ(joinCommaText(Items {}), "");
    // Non-ASCII letters and semicolons do not force quoting.
    EXPECT_EQ(joinCommaText(Items { "Schütze", "ä;b" }), "Schütze,ä;b");
}

struct SplitCase {
    const char* text;
    Items items;
};

class CommaTextSplit : public testing::TestWithParam<SplitCase> { };

TEST_P(CommaTextSplit, ReadsAsTheModulesWriteIt)
{
    EXPECT_EQ(splitCommaText(GetParam().text), GetParam().items) << GetParam().text;
}

// Blank-only text gives no items, and "a," ends in an empty item while "a, " does not. An unclosed
// quote runs to the end, text right after a closing quote starts a new item, and CR LF separates
// like a blank.
INSTANTIATE_TEST_SUITE_P(Cases, CommaTextSplit,
    testing::Values(SplitCase { "", {} }, SplitCase { "   ", {} }, SplitCase { "OK", { "OK" } },
        SplitCase { R"("V 2.0",dpi:300,Center:10/20,OK)", { "V 2.0", "dpi:300", "Center:10/20", "OK" } },
        // Unquoted blanks separate items: an error text falls apart into words.
        SplitCase { "Error: timeout", { "Error:", "timeout" } }, SplitCase { "a,,b", { "a", "", "b" } },
        SplitCase { "a,", { "a", "" } }, SplitCase { "a, ", { "a" } }, SplitCase { " a , b ", { "a", "b" } },
        SplitCase { R"("x""y",z)", { "x\"y", "z" } }, SplitCase { R"("open)", { "open" } },
        SplitCase { R"("ab"cd,e)", { "ab", "cd", "e" } }, SplitCase { R"("")", { "" } },
        SplitCase { "a\r\nb", { "a", "b" } }, SplitCase { "file=/tmp/a b.bmp", { "file=/tmp/a", "b.bmp" } }));

TEST(CommaText, JoinThenSplitGivesTheItemsBack)
{
    const Items items { "V 2.0", "NC:1,5/2", "say \"x\"", "", "Kommentar mit, Komma", "ÄÖÜß", "last" };
    EXPECT_EQ(splitCommaText(joinCommaText(items)), items);
}

TEST(CommaText, ZeroCharacterEndsTheText)
{
    // The view is 7 characters long, but splitting stops at the embedded zero, so "c" and "d" are
    // never read.
    EXPECT_EQ(splitCommaText(std::string_view("a,b\0c,d", 7)), (Items { "a", "b" }));
}
