/*
 * Checks the riqgen command in target mode by rebuilding the expected output through the library
 * with the same choices. The command output is compared with the rebuilt output: BMP and PPM
 * pixels, JPEG bytes, and the JSON truth written beside the picture. Bad arguments must end with
 * status 2 and the usage, without writing any file. Help must succeed on standard output, and an
 * unwritable folder must give status 1 without the usage.
 */
#include "RiqgenCommand.h"
#include "BmpFormat.h"
#include "HoleSets.h"
#include "PictureFiles.h"
#include "TargetGenerator.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace riq::testgen {
namespace {

struct CommandRun {
    int status;
    std::string out, err;
};

// Runs the command in-process and collects its status and both streams as strings.
CommandRun riqgen(const std::vector<std::string>& args)
{
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = runRiqgen(views, out, err);
    return { status, out.str(), err.str() };
}

// What the command must have rendered: the library called with the same choices.
GeneratedTarget expected(
    const GeneratorOptions& o, std::vector<HolePosition> holes, int shots, bool overlap, const std::string& name)
{
    // The drawn holes must keep clear of the given ones, and they take the seed from the options,
    // just as the command does.
    const auto random = overlap ? holesWithOverlappingPair(airPistolFace(), shots, o.seed, holes)
                                : separateHoles(airPistolFace(), shots, o.seed, holes);
    // Given holes come first, then the drawn ones; the truth lists holes in this order.
    holes.insert(holes.end(), random.begin(), random.end());
    GeneratedTarget t = generateTarget(airPistolFace(), holes, o);
    t.truth.picture = name;
    return t;
}

TEST(Riqgen, WritesBmpAndGroundTruthBesideIt)
{
    test::TempDir dir;
    const CommandRun r = riqgen({ "--seed", "4", "--schuss", "6", "--ueberlappung", "--rauschen", "1.5",
        "--verschiebung", "-2", "--schraeg", "0.5", "--ausgabe", (dir / "karte.bmp").string() });
    ASSERT_EQ(r.status, 0) << r.err;
    GeneratorOptions o;
    o.seed = 4;
    o.noiseSigma = 1.5;
    // A single --verschiebung value shifts both x and y.
    o.shiftXMm = o.shiftYMm = -2;
    o.skewDegrees = 0.5;
    const GeneratedTarget t = expected(o, {}, 6, true, "karte.bmp");
    const ImageResult bmp = readBmpFile(dir / "karte.bmp");
    ASSERT_TRUE(bmp.ok()) << bmp.error;
    EXPECT_TRUE(bmp.bitmap == t.picture);
    EXPECT_EQ(test::readFile(dir / "karte.json"), toJson(t.truth) + "\n");
}

TEST(Riqgen, WritesPpmWithGivenHolesTurned)
{
    test::TempDir dir;
    const CommandRun r = riqgen({ "--loch", "10,-5", "--loch", "+0.5,30", "--drehung", "1", "--verschiebung",
        "1.5,-0.5", "--ausgabe", (dir / "scan.ppm").string() });
    ASSERT_EQ(r.status, 0) << r.err;
    GeneratorOptions o;
    o.quarterTurns = 1;
    o.shiftXMm = 1.5;
    o.shiftYMm = -0.5;
    // When only --loch holes are given, no random shots are drawn.
    const GeneratedTarget t = expected(o, { { 10, -5 }, { 0.5, 30 } }, 0, false, "scan.ppm");
    const ImageResult ppm = readPpmFile(dir / "scan.ppm");
    ASSERT_TRUE(ppm.ok()) << ppm.error;
    EXPECT_TRUE(ppm.bitmap == t.picture);
    EXPECT_EQ(test::readFile(dir / "scan.json"), toJson(t.truth) + "\n");
}

TEST(Riqgen, WritesTheJpegFileItDecoded)
{
    test::TempDir dir;
    const CommandRun r = riqgen({ "--jpeg", "80", "--seed", "9", "--ausgabe", (dir / "karte.jpg").string() });
    ASSERT_EQ(r.status, 0) << r.err;
    GeneratorOptions o;
    o.seed = 9;
    o.jpegQuality = 80;
    // Without --schuss or --loch, the command draws 5 separate shots.
    const GeneratedTarget t = expected(o, {}, 5, false, "karte.jpg");
    const std::string file = test::readFile(dir / "karte.jpg");
    // The file holds exactly the bytes the generator encoded, not a re-encoding of the decoded
    // picture.
    ASSERT_EQ(file.size(), t.jpegBytes.size());
    EXPECT_TRUE(std::equal(
        file.begin(), file.end(), t.jpegBytes.begin(), [](char c, std::byte b) { return std::byte(c) == b; }));
    EXPECT_EQ(test::readFile(dir / "karte.json"), toJson(t.truth) + "\n");
}

TEST(Riqgen, BadArgumentsGiveTheUsageAndWriteNothing)
{
    test::TempDir dir;
    const std::string out = (dir / "karte.bmp").string();
    // Refused cases include a missing output and a missing value. A turn of 4 is refused, as are a
    // word for a number and a decimal comma. A 12 mm shift, a hole without its y, a hole at 90 mm
    // and an overlap with one shot are refused. So are 5000 shots, JPEG quality 0, an unknown
    // option and a PNG output.
    const std::vector<std::vector<std::string>> cases = {
        {},
        { "--schuss", "3" },
        { "--ausgabe" },
        { "--drehung", "4", "--ausgabe", out },
        { "--schuss", "drei", "--ausgabe", out },
        { "--rauschen", "1,5", "--ausgabe", out },
        { "--verschiebung", "12", "--ausgabe", out },
        { "--loch", "3", "--ausgabe", out },
        { "--loch", "90,0", "--ausgabe", out },
        { "--ueberlappung", "--schuss", "1", "--ausgabe", out },
        { "--schuss", "5000", "--ausgabe", out },
        { "--jpeg", "0", "--ausgabe", out },
        { "--unbekannt", "--ausgabe", out },
        { "--ausgabe", (dir / "karte.png").string() },
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        const CommandRun r = riqgen(args);
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.err.find("Aufruf: riqgen"), std::string::npos) << line;
        // Every error message starts with "riqgen: ", before the usage.
        EXPECT_EQ(r.err.rfind("riqgen: ", 0), 0u) << line;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Asking for help is answered with the usage alone, as a success.
TEST(Riqgen, HelpPrintsTheUsageOnly)
{
    // Both spellings print the usage at the start of standard output and leave standard error
    // empty.
    for (const char* hilfe : { "--help", "-h" }) {
        const CommandRun r = riqgen({ hilfe });
        EXPECT_EQ(r.status, 0) << hilfe;
        EXPECT_EQ(r.out.rfind("Aufruf: riqgen", 0), 0u) << hilfe;
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

TEST(Riqgen, UnwritableFolderIsAFailure)
{
    test::TempDir dir;
    // The arguments are valid, so the failure comes from writing, with status 1 and a message but
    // no usage.
    const CommandRun r = riqgen({ "--schuss", "1", "--ausgabe", (dir / "fehlt" / "karte.bmp").string() });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("riqgen: "), std::string::npos);
    EXPECT_EQ(r.err.find("Aufruf"), std::string::npos);
}

} // namespace
} // namespace riq::testgen
