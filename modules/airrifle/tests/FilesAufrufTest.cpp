/*
 * Tests the parsing of the centre out of files.so replies and the fixed-size text buffer. The
 * centre search reads a missing or bad coordinate as -1. A card's reply raises std::runtime_error
 * instead.
 */
#include "FilesAufruf.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace riq::lg {
namespace {

TEST(FilesAufruf, CentreOfTheCentreSearch)
{
    EXPECT_EQ(zentrumAusSuche("dpi:300,Center:290/291,Versatz:0/0,OK"), (TPoint { 290, 291 }));
    EXPECT_EQ(zentrumAusSuche("Center:1/2,Center:300/301,OK"), (TPoint { 300, 301 })); // the last one
    // Each coordinate is read on its own, so an unreadable x gives -1 while y is still read.
    EXPECT_EQ(zentrumAusSuche("dpi:300,Center:abc/12,OK"), (TPoint { -1, 12 }));
    // Without a slash the single number is read as y and x stays -1.
    EXPECT_EQ(zentrumAusSuche("dpi:300,Center:12,OK"), (TPoint { -1, 12 }));
    EXPECT_EQ(zentrumAusSuche("dpi:300,OK"), (TPoint { -1, -1 }));
    EXPECT_EQ(zentrumAusSuche(""), (TPoint { -1, -1 }));
}

TEST(FilesAufruf, CentreOfACardsReply)
{
    EXPECT_EQ(
        zentrumAusAntwort("\"V 2.0\",dpi:300,Center:287/290,Versatz:0/0,NC:287.4/288.8,OK"), (TPoint { 287, 290 }));
    // Yields the exception's message, or "kein Fehler" when nothing was thrown.
    const auto meldung = [](const char* antwort) {
        try {
            zentrumAusAntwort(antwort);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("kein Fehler");
    };
    EXPECT_EQ(meldung("dpi:300,Center:287/x,OK"), "'x' ist kein gültiger Integerwert");
    // A missing y is reported as an empty value, not read as -1 as the search does.
    EXPECT_EQ(meldung("dpi:300,Center:287,OK"), "'' ist kein gültiger Integerwert");
    // files.so's own message stays visible.
    EXPECT_EQ(
        meldung("Error:Keine Scheibe erkannt !"), "'Error:Keine Scheibe erkannt !' ist kein gültiger Integerwert");
}

TEST(FilesAufruf, BufferKeepsItsTerminatorInside)
{
    TFilesPuffer p;
    EXPECT_EQ(TFilesPuffer::Laenge, 2047);
    // 3000 characters are cut to Laenge (2047), which leaves room for the terminator inside the
    // buffer.
    p.setText(std::string(3000, 'a'));
    EXPECT_EQ(p.text().size(), 2047u);
    // A shorter text later replaces the long one completely, with no leftover characters.
    p.setText("cmd:only center");
    EXPECT_EQ(p.text(), "cmd:only center");
}

} // namespace
} // namespace riq::lg
