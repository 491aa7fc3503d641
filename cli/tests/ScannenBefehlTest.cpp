// riqcli scannen: the scan without a window, called as riqcli calls it.

#include "BmpFormat.h"
#include "SaneUmgebung.h"
#include "Scannen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace riq;
using namespace riq::scanner::test;

namespace {

struct Lauf {
    int status = -1;
    std::string fehler; // standard error
    std::string ausgabe; // standard output
};

Lauf scannen(const std::vector<std::string>& args)
{
    Lauf lauf;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    lauf.status = cli::scannenBefehl(args);
    lauf.ausgabe = ::testing::internal::GetCapturedStdout();
    lauf.fehler = ::testing::internal::GetCapturedStderr();
    return lauf;
}

TEST(ScannenBefehl, PnmCardIsWrittenPixelForPixel)
{
    SaneUmgebung umgebung;
    const auto bmp = umgebung.ordner() / "scan.bmp";
    const Lauf lauf = scannen({ "--geraet", "pnm:0", "--option", "filename=" + karteAlsPpm(umgebung.ordner()).string(),
        "--breite", "17", "--hoehe", "17", bmp.string() });
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    const ImageResult gelesen = readBmpFile(bmp);
    ASSERT_TRUE(gelesen.ok()) << gelesen.error;
    EXPECT_TRUE(gelesen.bitmap == testKarte());
    // The device lacks frame and scan mode: reported, confirmed, and the scan went on.
    EXPECT_NE(lauf.fehler.find("Warnung: Der Scanner Noname PNM file reader kann folgende Parameter nicht korrekt "
                               "übernehmen: Festlegung des Scanbereichs\n"),
        std::string::npos)
        << lauf.fehler;
    EXPECT_NE(lauf.fehler.find("Umsetzung auf RGB fehlgeschlagen"), std::string::npos);
    EXPECT_EQ(lauf.ausgabe, bmp.string() + ": 2008 x 2008 Bildpunkte, 300 dpi, Noname PNM file reader (pnm:0)\n");
}

TEST(ScannenBefehl, FrameOfTheTestDeviceWithEitherDecimalSeparator)
{
    SaneUmgebung umgebung;
    const auto bmp = umgebung.ordner() / "scan.BMP";
    for (const char* breite : { "8.5", "8,5" }) {
        const Lauf lauf = scannen({ "--geraet", "none", "--breite", breite, "--hoehe", "17", bmp.string() });
        ASSERT_EQ(lauf.status, 0) << lauf.fehler;
        EXPECT_TRUE(lauf.fehler.empty()) << lauf.fehler;
        const ImageResult gelesen = readBmpFile(bmp);
        EXPECT_EQ(gelesen.bitmap.width(), 1003); // 85 mm at 300 dpi
        EXPECT_EQ(gelesen.bitmap.height(), 2007);
    }
}

TEST(ScannenBefehl, WrongCallsExitWithTwo)
{
    const std::vector<std::vector<std::string>> aufrufe = {
        {},
        { "--breite", "17", "--hoehe", "17", "a.bmp" },
        { "--geraet", "none", "--breite", "17", "a.bmp" },
        { "--geraet", "none", "--breite", "viel", "--hoehe", "17", "a.bmp" },
        { "--geraet", "none", "--breite", "0", "--hoehe", "17", "a.bmp" },
        { "--geraet", "none", "--breite", "17", "--hoehe", "101", "a.bmp" },
        { "--geraet", "none", "--option", "filename", "--breite", "17", "--hoehe", "17", "a.bmp" },
        { "--geraet", "none", "--option", "=x", "--breite", "17", "--hoehe", "17", "a.bmp" },
        { "--geraet", "none", "--farbe", "--breite", "17", "--hoehe", "17", "a.bmp" },
        { "--geraet", "none", "--breite", "17", "--hoehe", "17" },
        { "--geraet", "none", "--breite", "17", "--hoehe", "17", "a.bmp", "b.bmp" },
        { "--geraet", "none", "--breite", "17", "--hoehe", "17", "a.png" },
        { "--geraet", "", "--breite", "17", "--hoehe", "17", "a.bmp" },
        { "--geraet" },
    };
    for (const auto& aufruf : aufrufe) {
        const Lauf lauf = scannen(aufruf);
        EXPECT_EQ(lauf.status, 2) << ::testing::PrintToString(aufruf);
        EXPECT_NE(lauf.fehler.find("Aufruf:"), std::string::npos);
    }
}

TEST(ScannenBefehl, FailuresExitWithOneAndLeaveTheFileAlone)
{
    SaneUmgebung umgebung;
    const auto bmp = umgebung.ordner() / "alt.bmp";
    riq::test::writeFile(bmp, "altes Bild");
    struct Fall {
        std::vector<std::string> args;
        std::string meldung;
    };
    const std::vector<Fall> faelle = {
        { { "--geraet", "Epson Perfection V39" }, "riqcli scannen: Scanner Epson Perfection V39 nicht verfügbar!\n" },
        { { "--geraet", "test:0", "--option", "read-return-value=SANE_STATUS_JAMMED" },
            "riqcli scannen: Fehler beim Scannen: Papierstau im Einzug\n" },
        // 1 mm square: 11 x 11 pixels, a BMP of 538 bytes
        { { "--geraet", "test:0", "--breite", "0.1", "--hoehe", "0.1" },
            "riqcli scannen: Scan fehlgeschlagen: das Bild hat nur 538 Bytes\n" },
    };
    for (const Fall& fall : faelle) {
        std::vector<std::string> args = fall.args;
        if (std::find(args.begin(), args.end(), "--breite") == args.end())
            args.insert(args.end(), { "--breite", "17", "--hoehe", "17" });
        args.push_back(bmp.string());
        const Lauf lauf = scannen(args);
        EXPECT_EQ(lauf.status, 1);
        EXPECT_EQ(lauf.fehler, fall.meldung);
        EXPECT_EQ(riq::test::readFile(bmp), "altes Bild");
    }
}

// The picture never replaces the file the device scans, nor a pipe, a device or a folder at
// its name; it is refused before the scan.
TEST(ScannenBefehl, TheScannedFileOrNoPlainFileIsNeverTheOutput)
{
    SaneUmgebung umgebung;
    const auto ordner = umgebung.ordner();
    const auto ppm = karteAlsPpm(ordner);
    const std::string karte = riq::test::readFile(ppm);
    std::filesystem::create_hard_link(ppm, ordner / "karte.bmp");
    std::filesystem::create_directory(ordner / "ordner.bmp");
    ASSERT_EQ(::mkfifo((ordner / "fifo.bmp").c_str(), 0600), 0);
    const bool geraet = ::mknod((ordner / "full.bmp").c_str(), S_IFCHR | 0600, ::makedev(1, 7)) == 0;
    const std::pair<const char*, std::string> faelle[] = {
        { "karte.bmp", "ist dieselbe Datei wie die Eingabe " + ppm.string() },
        { "ordner.bmp", "ist keine gewöhnliche Datei (ein Ordner)" },
        { "fifo.bmp", "ist keine gewöhnliche Datei (eine benannte Pipe)" },
        { "full.bmp", "ist keine gewöhnliche Datei (ein Gerät)" },
    };
    for (const auto& [name, meldung] : faelle) {
        if (!geraet && std::string(name) == "full.bmp")
            continue;
        const auto art = std::filesystem::symlink_status(ordner / name).type();
        const Lauf lauf = scannen({ "--geraet", "pnm:0", "--option", "filename=" + ppm.string(), "--breite", "17",
            "--hoehe", "17", (ordner / name).string() });
        EXPECT_EQ(lauf.status, 1) << name;
        EXPECT_NE(lauf.fehler.find(meldung), std::string::npos) << lauf.fehler;
        EXPECT_EQ(std::filesystem::symlink_status(ordner / name).type(), art) << name;
    }
    EXPECT_EQ(riq::test::readFile(ppm), karte);
}

} // namespace
