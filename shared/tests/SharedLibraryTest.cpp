#include "SharedLibrary.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace riq {
namespace {

// The absolute path of libm as this test program has it mapped: a real library that is
// always there, found without the loader's search path.
std::filesystem::path libm()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.ends_with("/libm.so.6"))
            return line.substr(slash);
    }
    return {};
}

std::string messageOf(const auto& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

using Cosine = double (*)(double);

TEST(SharedLibrary, FileThatIsNoLibraryIsReportedNotThrown)
{
    test::TempDir dir;
    test::writeFile(dir / "text.so", "keine Bibliothek");
    const struct {
        std::filesystem::path file;
        std::string reason; // empty: the loader's own words
    } cases[] = {
        { dir / "missing.so", (dir / "missing.so").string() + " nicht gefunden" },
        { dir.path(), dir.path().string() + " nicht gefunden" },
        { dir / "text.so", "" },
    };
    for (const auto& c : cases) {
        const SharedLibrary library = SharedLibrary::load(c.file);
        EXPECT_FALSE(library) << c.file;
        EXPECT_EQ(library.file(), c.file);
        EXPECT_FALSE(library.error().empty()) << c.file;
        if (!c.reason.empty()) {
            EXPECT_EQ(library.error(), c.reason);
        }
        EXPECT_EQ(library.symbol("cos"), nullptr);
        EXPECT_EQ(messageOf([&] { library.require<Cosine>("cos"); }),
            c.file.filename().string() + " hat keinen Einsprungpunkt \"cos\"");
        EXPECT_EQ(messageOf([&] { SharedLibrary::open(c.file); }),
            "kann " + c.file.filename().string() + " nicht laden/finden (" + library.error() + ")");
    }
}

TEST(SharedLibrary, BindsTheExportsOfARealLibrary)
{
    const auto file = libm();
    ASSERT_FALSE(file.empty()) << "libm.so.6 is not mapped";
    for (auto unload : { SharedLibrary::Unload::OnRelease, SharedLibrary::Unload::Never }) {
        const SharedLibrary library = SharedLibrary::open(file, unload);
        ASSERT_TRUE(library.valid());
        EXPECT_TRUE(library.error().empty());
        EXPECT_EQ(library.require<Cosine>("cos")(0.0), 1.0);
        EXPECT_EQ(library.bind<Cosine>("keinCosinus"), nullptr);
        EXPECT_EQ(messageOf([&] { library.require<Cosine>("keinCosinus"); }),
            "libm.so.6 hat keinen Einsprungpunkt \"keinCosinus\"");
    }
}

TEST(SharedLibrary, SystemLibraryIsFoundByItsNameAlone)
{
    const SharedLibrary library = SharedLibrary::loadSystem("libm.so.6", SharedLibrary::Unload::Never);
    ASSERT_TRUE(library.valid()) << library.error();
    EXPECT_TRUE(library.error().empty());
    EXPECT_EQ(library.require<Cosine>("cos")(0.0), 1.0);

    // Missing: the loader's own words, which name the library; nothing thrown.
    const SharedLibrary missing = SharedLibrary::loadSystem("libriqgibtesnicht.so.1");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("libriqgibtesnicht.so.1"), std::string::npos) << missing.error();
    EXPECT_EQ(missing.symbol("cos"), nullptr);
}

TEST(SharedLibrary, MovingHandsTheHandleOn)
{
    const auto file = libm();
    ASSERT_FALSE(file.empty());
    SharedLibrary first = SharedLibrary::load(file);
    SharedLibrary second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(first.symbol("cos"), nullptr);
    ASSERT_TRUE(second);
    EXPECT_NE(second.symbol("cos"), nullptr);

    SharedLibrary third = SharedLibrary::load(file);
    third = std::move(second); // releases its own handle, takes the other
    EXPECT_FALSE(second);
    ASSERT_TRUE(third);
    EXPECT_EQ(third.file(), file);
    third = SharedLibrary();
    EXPECT_FALSE(third);

    SharedLibrary fourth = SharedLibrary::load(file);
    fourth.release();
    EXPECT_FALSE(fourth);
    EXPECT_EQ(fourth.symbol("cos"), nullptr);
    fourth.release(); // twice is harmless
}

} // namespace
} // namespace riq
