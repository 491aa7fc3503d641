/*
 * Tests drive TIniFile against files in a temporary folder. Reads match sections and keys
 * regardless of case, take the first of any duplicates, and fall back to the default for missing
 * or invalid values. Writes edit the file in place and keep comments and blank lines. Floats
 * follow the current numeric locale. A failed write throws and leaves the file as it was.
 */
#include "IniFile.h"
#include "NumericLocale.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace riq;

TEST(IniFile, ReadsWithWindowsSemantics)
{
    test::TempDir dir;
    // The later "level" key and the later "[ logging ]" section are duplicates that differ only in
    // case or blanks, so reads ignore them.
    test::writeFile(dir / "a.ini",
        "; comment\r\n"
        "[Logging]\r\n"
        "  Level = 3  \r\n"
        "level=9\r\n"
        "Name=\"  quoted  \"\r\n"
        "Half=\"open\r\n"
        "Hex=$1F\r\n"
        "Bad=12abc\r\n"
        "Empty=\r\n"
        "[ logging ]\r\n"
        "Extra=1\r\n"
        "[Other]\r\n"
        "Level=5\r\n");
    TIniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadInteger("LOGGING", "level", 0), 3); // first of duplicates, any case
    EXPECT_EQ(ini.ReadString("Logging", "Name", ""), "  quoted  ");
    // A value that opens a quote without closing it keeps the quote character.
    EXPECT_EQ(ini.ReadString("Logging", "Half", ""), "\"open");
    // A leading $ reads the rest as hexadecimal, so $1F gives 31.
    EXPECT_EQ(ini.ReadInteger("Logging", "Hex", 0), 31);
    // Trailing non-digits make the whole value invalid, so the default is returned instead of 12.
    EXPECT_EQ(ini.ReadInteger("Logging", "Bad", -4), -4);
    EXPECT_EQ(ini.ReadString("Logging", "Empty", "x"), "");
    EXPECT_EQ(ini.ReadString("Logging", "Extra", "none"), "none"); // only the first section counts
    EXPECT_EQ(ini.ReadInteger("Other", "Level", 0), 5);
    EXPECT_EQ(ini.ReadString("Missing", "Level", "def"), "def");
    EXPECT_TRUE(ini.ValueExists("logging", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("Logging", "Nope"));
    // Each section is listed once, in file order, with the spelling of its first occurrence.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string> { "Logging", "Other" }));
    EXPECT_EQ(ini.ReadSection("Other"), (std::vector<std::string> { "Level" }));
}

TEST(IniFile, MissingFileGivesDefaults)
{
    test::TempDir dir;
    TIniFile ini(dir / "none.ini");
    EXPECT_EQ(ini.ReadInteger("Logging", "Level", 7), 7);
    EXPECT_TRUE(ini.ReadBool("A", "B", true));
    EXPECT_FALSE(ini.SectionExists("Logging"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

TEST(IniFile, WritesInPlaceAndKeepsTheRest)
{
    test::TempDir dir;
    test::writeFile(dir / "b.ini", "[A]\r\n; keep me\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    TIniFile ini(dir / "b.ini");
    // The section and key are found regardless of case, and the line is rewritten with the key
    // spelled as passed, "Y".
    ini.WriteInteger("a", "Y", 20); // replaces the line in place
    ini.WriteString("A", "new", "v"); // after the last entry, before the blank line
    ini.WriteBool("C", "flag", true); // new section at the end
    ini.DeleteKey("B", "z");
    // The comment and the blank line survive, B remains as a bare header after z is deleted, true
    // is written as 1, and the new section uses CR LF like the rest of the file.
    EXPECT_EQ(
        test::readFile(dir / "b.ini"), "[A]\r\n; keep me\r\nx=1\r\nY=20\r\nnew=v\r\n\r\n[B]\r\n[C]\r\nflag=1\r\n");
    ini.EraseSection("b");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string> { "A", "C" }));
}

TEST(IniFile, CreatesFileAndRoundTripsFloatsInTheLocale)
{
    test::TempDir dir;
    TIniFile ini(dir / "new.ini");
    // For this scope the decimal separator becomes a comma, which both the write and the read
    // follow.
    test::NumericLocale locale(test::germanLocale);
    ini.WriteFloat("Korrektur", "Faktor", 1.25);
    EXPECT_EQ(ini.ReadString("Korrektur", "Faktor", ""), "1,25");
    EXPECT_EQ(ini.ReadFloat("Korrektur", "Faktor", 0), 1.25);
    // A newly created file gets plain LF line ends.
    EXPECT_EQ(test::readFile(dir / "new.ini"), "[Korrektur]\nFaktor=1,25\n");
}

TEST(IniFile, FailedWriteThrowsAndLeavesTheFile)
{
    test::TempDir dir;
    test::writeFile(dir / "plain", "not a folder");
    // The parent path is a regular file, so the ini file cannot be created there.
    EXPECT_THROW(TIniFile(dir / "plain" / "c.ini").WriteString("A", "x", "2"), std::runtime_error);

    if (::geteuid() == 0)
        return; // root writes into read-only folders
    std::filesystem::create_directory(dir / "ro");
    test::writeFile(dir / "ro" / "c.ini", "[A]\nx=1\n");
    // Only the folder loses write permission, and that is enough to make the write fail.
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    TIniFile ini(dir / "ro" / "c.ini");
    EXPECT_THROW(ini.WriteString("A", "x", "2"), std::runtime_error);
    // The old value is still read back after the failed write.
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
}
