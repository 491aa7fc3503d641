#include "VersionInfo.h"
#include "ProgramFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace riq;

TEST(VersionInfo, ReadsTheStringsCompiledIntoAFile)
{
    const auto self = executablePath();
    EXPECT_EQ(LeseVersionsString(self, viInternalName), "shared_tests");
    EXPECT_EQ(LeseVersionsString(self, viProductName), "RIQ");
    EXPECT_EQ(LeseVersionsString(self, viFileVersion)->substr(0, 2), "1.");
    EXPECT_EQ(LeseVersionsString(self, viLegalTradeMarks), ""); // present but empty
    EXPECT_FALSE(LeseVersionsString(self, viEmail)); // absent
    EXPECT_FALSE(LeseVersionsString(self, 12));

    const auto lines = VersionStrings(self);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().substr(0, 2), "0=");
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "7=RIQ") != lines.end());
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("5="); }));
}

TEST(VersionInfo, FilesWithoutVersionGiveNothing)
{
    test::TempDir dir;
    test::writeFile(dir / "text.bin",
        "\x7f"
        "ELF\x02\x01 short");
    for (const auto& file : { dir / "missing", dir / "text.bin", std::filesystem::path("/bin/sh") })
        EXPECT_TRUE(VersionStrings(file).empty()) << file;
    EXPECT_EQ(buildNumber(), "193");
    EXPECT_EQ(buildDate(), "2014/10/01 21:40:14");
}
