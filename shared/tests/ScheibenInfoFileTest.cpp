#include "ScheibenInfoFile.h"
#include "ProgramFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace riq;

class ScheibenInfoFileTest : public testing::Test {
protected:
    void SetUp() override { setExecutablePathForTesting(m_dir / "RIQ"); }
    void TearDown() override { setExecutablePathForTesting({}); }
    test::TempDir m_dir;
};

TEST_F(ScheibenInfoFileTest, LivesInTheProgramFolder)
{
    EXPECT_EQ(TScheibenInfoFile::fname(), m_dir.path() / "CurrAimInfo.dat");
}

TEST_F(ScheibenInfoFileTest, MissingFileReadsEmpty)
{
    EXPECT_EQ(TScheibenInfoFile::GetLine("kippwinkel"), "");
    TScheibenInfoFile::Delete(); // no error either
}

TEST_F(ScheibenInfoFileTest, SetKeyReplacesAppendsAndRemoves)
{
    test::writeFile(TScheibenInfoFile::fname(), "a=1\nKIPPWINKEL=9\rb=2\r\n");
    EXPECT_EQ(TScheibenInfoFile::GetLine("kippwinkel"), "9");
    TScheibenInfoFile::SetKey("kippwinkel", "1,5");
    TScheibenInfoFile::SetKey("kippwinkel", "-0,25");
    EXPECT_EQ(test::readFile(TScheibenInfoFile::fname()), "a=1\r\nkippwinkel=-0,25\r\nb=2\r\n");
    TScheibenInfoFile::SetKey("neu", "x");
    TScheibenInfoFile::SetKey("A", "");
    EXPECT_EQ(test::readFile(TScheibenInfoFile::fname()), "kippwinkel=-0,25\r\nb=2\r\nneu=x\r\n");
    TScheibenInfoFile::Delete();
    EXPECT_FALSE(std::filesystem::exists(TScheibenInfoFile::fname()));
}

TEST_F(ScheibenInfoFileTest, RemovingFromNoFileStillWritesAnEmptyFile)
{
    TScheibenInfoFile::SetKey("kippwinkel", "");
    EXPECT_TRUE(std::filesystem::exists(TScheibenInfoFile::fname()));
    EXPECT_EQ(test::readFile(TScheibenInfoFile::fname()), "");
}

TEST_F(ScheibenInfoFileTest, UnwritableFolderThrows)
{
    setExecutablePathForTesting(m_dir / "no" / "such" / "RIQ");
    EXPECT_THROW(TScheibenInfoFile::SetKey("kippwinkel", "1"), std::runtime_error);
}
