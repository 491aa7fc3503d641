// The scan against SANE's own virtual devices: "pnm" scans a PPM file, "test" makes pictures
// of any frame and can be told to fail or to be slow.

#include "SaneScan.h"
#include "BildUebergabe.h"
#include "BmpFormat.h"
#include "ImageHandle.h"
#include "IniFile.h"
#include "NumberText.h"
#include "SaneSitzung.h"
#include "SaneUmgebung.h"
#include "ScanFehler.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace riq;
using namespace riq::scanner;
using namespace riq::scanner::test;
using namespace std::chrono_literals;

namespace {

ScanAuftrag pnmAuftrag(const std::filesystem::path& ppm)
{
    ScanAuftrag auftrag;
    auftrag.scannerName = "pnm:0";
    auftrag.zusatzOptionen = { { "filename", ppm.string() } };
    return auftrag;
}

ScanAuftrag flaeche(double breiteCm, double hoeheCm)
{
    ScanAuftrag auftrag;
    auftrag.breiteCm = breiteCm;
    auftrag.hoeheCm = hoeheCm;
    return auftrag;
}

void iniSchreiben(const SaneUmgebung& umgebung, const std::string& inhalt)
{
    riq::test::writeFile(umgebung.scannerIni(), inhalt);
}

std::string fehlerVon(const ScanAuftrag& auftrag, Protokoll& protokoll)
{
    try {
        SaneScan(auftrag, protokoll);
    } catch (const ScanFehler& e) {
        return e.what();
    }
    return "kein Fehler";
}

TEST(SaneScan, PnmCardReachesTheHostPixelForPixel)
{
    SaneUmgebung umgebung;
    Protokoll protokoll;
    const ScanErgebnis ergebnis = SaneScan(pnmAuftrag(karteAlsPpm(umgebung.ordner())), protokoll);

    // pnm hands over the file as it is: no frame, and its resolution option only labels it.
    ASSERT_EQ(ergebnis.bild.width(), testKarte().width());
    EXPECT_TRUE(ergebnis.bild == testKarte());
    EXPECT_EQ(ergebnis.produktName, pnmName);

    Bitmap32 host(1, 1);
    RiqImage handle = makeRiqImage(host);
    ASSERT_TRUE(bildUebergeben(ergebnis.bild, &handle));
    EXPECT_TRUE(host == testKarte());

    // pnm has no frame and no scan mode: both go down the warning path, and the scan goes on.
    EXPECT_EQ(protokoll.warnungsSchluessel(), (std::vector<std::string> { "Scannbereich", "Pixel_RGB" }));
    EXPECT_EQ(std::get<0>(protokoll.warnungen.front()), pnmName);
    EXPECT_EQ(std::get<2>(protokoll.warnungen.front()), "Festlegung des Scanbereichs");
    EXPECT_EQ(std::get<2>(protokoll.warnungen.back()), "Umsetzung auf RGB fehlgeschlagen");
    EXPECT_TRUE(protokoll.hatStatus("Scannerauswahl:" + pnmName));
    EXPECT_TRUE(protokoll.hatStatus("Auflösung (x):300 dpi"));
    EXPECT_TRUE(protokoll.hatStatus("Auflösung (y):300 dpi"));
    EXPECT_EQ(protokoll.status.back(), "Scan beendet");

    EXPECT_EQ(TIniFile(umgebung.scannerIni()).ReadInteger("Scanner", "dpi", 0), 300);
    EXPECT_EQ(TIniFile(umgebung.filesIni()).ReadInteger("Image", "dpi", 0), 300);
}

struct RahmenFall {
    double x, y;
    bool symmetrisch;
    int breitePx, hoehePx;
    bool rahmenWarnung; // the test device reaches only 200 mm
};

class TestGeraetRahmen : public ::testing::TestWithParam<RahmenFall> { };

TEST_P(TestGeraetRahmen, FrameInMillimetresGivesThePixels)
{
    const RahmenFall fall = GetParam();
    SaneUmgebung umgebung;
    iniSchreiben(
        umgebung, std::string("[Scanner]\nName=none\n[none]\nsymetrisch=") + (fall.symmetrisch ? "1" : "0") + "\n");
    Protokoll protokoll;
    ScanAuftrag auftrag;
    auftrag.breiteCm = fall.x;
    auftrag.hoeheCm = fall.y;
    const ScanErgebnis ergebnis = SaneScan(auftrag, protokoll);
    EXPECT_EQ(ergebnis.saneName, "test:0"); // "none": the first device SANE lists
    EXPECT_EQ(ergebnis.bild.width(), fall.breitePx);
    EXPECT_EQ(ergebnis.bild.height(), fall.hoehePx);
    EXPECT_EQ(!protokoll.warnungen.empty(), fall.rahmenWarnung);
}

INSTANTIATE_TEST_SUITE_P(SaneScan, TestGeraetRahmen,
    ::testing::Values(RahmenFall { 17, 17, false, 2007, 2007, false }, // 170 mm at 300 dpi
        RahmenFall { 7, 7, false, 826, 826, false }, RahmenFall { 3, 5, false, 354, 590, false },
        // centred sheet feeder: 2.0029 … 19.0029 cm wide, 59 cm long, which this device refuses
        // (it stops at 200 mm) and so scans 20 cm after the warning
        RahmenFall { 17, 17, true, 2007, 2362, true },
        // at least 15 cm to the right edge: 9.0029 … 15 cm; the device's 1 mm steps give 60 mm
        RahmenFall { 3, 17, true, 708, 2362, true }),
    [](const auto& info) {
        return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y))
            + (info.param.symmetrisch ? "Symmetrisch" : "");
    });

TEST(SaneScan, TestDeviceGetsColourAndFrameStatus)
{
    SaneUmgebung umgebung;
    Protokoll protokoll;
    ScanAuftrag auftrag;
    auftrag.scannerName = "test:0";
    auftrag.zusatzOptionen = { { "test-picture", "Color pattern" } };
    const ScanErgebnis ergebnis = SaneScan(auftrag, protokoll);
    EXPECT_TRUE(protokoll.warnungen.empty());
    EXPECT_TRUE(protokoll.hatStatus("Einheit:Inches"));
    EXPECT_TRUE(protokoll.hatStatus("Scanbereich: 0/0 17/17"));
    EXPECT_TRUE(protokoll.hatStatus("Pixel: RGB"));
    EXPECT_TRUE(protokoll.hatStatus("Bit: 8"));
    // A colour pattern, not the grey the device defaults to.
    bool farbig = false;
    for (uint32_t p : ergebnis.bild.pixels())
        farbig = farbig || ((p >> 16) & 0xFF) != (p & 0xFF);
    EXPECT_TRUE(farbig);
}

// The setup dialog's fallback test scan speaks its older lines: centimetres, the fixed frame
// written as a list, a gamma it names but never sends.
TEST(SaneScan, FallbackTestScanHasItsOwnStatusLines)
{
    SaneUmgebung umgebung;
    iniSchreiben(umgebung, "[Scanner]\nName=test:0\n[test:0]\ngamma=2\n");
    Protokoll protokoll;
    ScanAuftrag auftrag = flaeche(7, 7);
    auftrag.testScan = true;
    const ScanErgebnis ergebnis = SaneScan(auftrag, protokoll);
    EXPECT_EQ(ergebnis.bild.width(), 2007); // 17 cm whatever was asked
    for (const std::string& zeile : std::vector<std::string> { "Einheit:cm", "Scanbereich: 0,0,17,17", "Gamma :" + FloatToStr(0.9), "Scan beendet.", "Starte Treffererkennung." })
        EXPECT_TRUE(protokoll.hatStatus(zeile)) << zeile;
    EXPECT_FALSE(protokoll.hatStatus("Einheit:Inches"));
    EXPECT_FALSE(protokoll.hatStatus("Gamma: 2"));
}

TEST(SaneScan, NameOfTwoDevicesTakesTheLaterOne)
{
    SaneUmgebung umgebung;
    iniSchreiben(umgebung, "[Scanner]\nName=" + testName + "\n");
    Protokoll protokoll;
    EXPECT_EQ(SaneScan(ScanAuftrag {}, protokoll).saneName, "test:1");
}

TEST(SaneScan, ContrastGammaBrightnessAreSentOnlyWhenNotZero)
{
    SaneUmgebung umgebung;
    {
        // All 0: nothing is sent, and the values are written back so the keys exist.
        iniSchreiben(umgebung, "[Scanner]\nName=test:0\n");
        Protokoll protokoll;
        SaneScan(flaeche(2, 2), protokoll);
        EXPECT_TRUE(protokoll.warnungen.empty());
        EXPECT_FALSE(protokoll.hatStatus("Gamma: 0"));
        const TIniFile ini(umgebung.scannerIni());
        EXPECT_EQ(ini.ReadString(testName, "kontrast", "-"), "0");
        EXPECT_EQ(ini.ReadString(testName, "Helligkeit", "-"), "0");
    }
    {
        // The test device has none of the three: three warnings, in this order, and the
        // brightness warning uses the contrast key.
        iniSchreiben(umgebung, "[Scanner]\nName=test:0\n[" + testName + "]\nkontrast=20\ngamma=2\nHelligkeit=-10\n");
        Protokoll protokoll;
        SaneScan(flaeche(2, 2), protokoll);
        EXPECT_EQ(protokoll.warnungsSchluessel(), (std::vector<std::string> { "Gamma", "Kontrast", "Kontrast" }));
        EXPECT_EQ(std::get<2>(protokoll.warnungen[0]), "Gamma wert kann nicht gesetzt werden !");
        EXPECT_EQ(std::get<2>(protokoll.warnungen[1]), "Kontrast wert kann nicht gesetzt werden !");
        EXPECT_EQ(std::get<2>(protokoll.warnungen[2]), "Helligkeit wert kann nicht gesetzt werden !");
        EXPECT_TRUE(protokoll.hatStatus("Kontrast: 20"));
    }
    {
        // pnm has contrast and brightness (and applies them), but no single gamma value.
        Protokoll protokoll;
        auto auftrag = pnmAuftrag(karteAlsPpm(umgebung.ordner()));
        auftrag.testWerte = Bildwerte { .kontrast = 20, .gamma = 0, .helligkeit = 10 };
        const ScanErgebnis ergebnis = SaneScan(auftrag, protokoll);
        EXPECT_EQ(protokoll.warnungsSchluessel(), (std::vector<std::string> { "Scannbereich", "Pixel_RGB" }));
        EXPECT_TRUE(protokoll.hatStatus("Helligkeit: 10"));
        EXPECT_FALSE(ergebnis.bild == testKarte());
    }
}

TEST(SaneScan, CancelledWarningStopsTheScan)
{
    SaneUmgebung umgebung;
    Protokoll protokoll;
    protokoll.weiterNachWarnung = false;
    EXPECT_EQ(fehlerVon(pnmAuftrag(karteAlsPpm(umgebung.ordner())), protokoll),
        "\"Festlegung des Scanbereichs\" fehlgeschlagen !");
    EXPECT_EQ(protokoll.warnungen.size(), 1u);
}

TEST(SaneScan, MissingScannerIsNamed)
{
    SaneUmgebung umgebung;
    iniSchreiben(umgebung, "[Scanner]\nName=Epson Perfection V39\n");
    Protokoll protokoll;
    EXPECT_EQ(fehlerVon(ScanAuftrag {}, protokoll), "Scanner Epson Perfection V39 nicht verfügbar!");
}

TEST(SaneScan, NoDeviceAtAll)
{
    SaneUmgebung umgebung("");
    for (const char* name : { "none", "test:0" }) {
        Protokoll protokoll;
        ScanAuftrag auftrag;
        auftrag.scannerName = name;
        EXPECT_EQ(fehlerVon(auftrag, protokoll), "kein Scanner verfügbar!") << name;
    }
}

TEST(SaneScan, UnknownCommandLineOptionIsAWarningAndTheScanGoesOn)
{
    SaneUmgebung umgebung;
    Protokoll protokoll;
    ScanAuftrag auftrag = flaeche(2, 2);
    auftrag.scannerName = "test:0";
    auftrag.zusatzOptionen = { { "gibt-es-nicht", "1" }, { "depth", "viel" } };
    EXPECT_EQ(SaneScan(auftrag, protokoll).bild.width(), 236);
    EXPECT_EQ(protokoll.warnungsSchluessel(), (std::vector<std::string> { "gibt-es-nicht", "depth" }));
}

struct GeraeteFehler {
    std::string geraet;
    std::string option;
    std::string wert;
    std::string meldung;
};

class FehlerndesGeraet : public ::testing::TestWithParam<GeraeteFehler> { };

// Errors the devices report while the picture is read: a clear message and no picture.
TEST_P(FehlerndesGeraet, GivesAClearMessage)
{
    const GeraeteFehler fall = GetParam();
    SaneUmgebung umgebung;
    Protokoll protokoll;
    ScanAuftrag auftrag = fall.geraet == "pnm:0" ? pnmAuftrag(karteAlsPpm(umgebung.ordner())) : ScanAuftrag {};
    auftrag.scannerName = fall.geraet;
    auftrag.zusatzOptionen.emplace_back(fall.option, fall.wert);
    EXPECT_EQ(fehlerVon(auftrag, protokoll), fall.meldung);
    EXPECT_EQ(TIniFile(umgebung.scannerIni()).ReadInteger("Scanner", "dpi", 0), 300);
}

INSTANTIATE_TEST_SUITE_P(SaneScan, FehlerndesGeraet,
    ::testing::Values(GeraeteFehler { "test:0", "read-return-value", "SANE_STATUS_IO_ERROR",
                          "Fehler beim Scannen: Ein-/Ausgabefehler des Scanners" },
        GeraeteFehler {
            "test:0", "read-return-value", "SANE_STATUS_JAMMED", "Fehler beim Scannen: Papierstau im Einzug" },
        GeraeteFehler { "pnm:0", "status-coveropen", "ja", "Fehler beim Scannen: Scannerdeckel offen" },
        GeraeteFehler { "test:0", "source", "Automatic Document Feeder", "kein Fehler" }),
    [](const auto& info) {
        return std::string(info.param.geraet == "pnm:0" ? "Pnm" : "Test") + std::to_string(info.index);
    });

TEST(SaneScan, ShortFrameAndOtherDepthGiveNoPicture)
{
    SaneUmgebung umgebung;
    {
        // A card file cut off in the middle: pnm delivers fewer lines than it announced.
        const auto ganz = riq::test::readFile(karteAlsPpm(umgebung.ordner()));
        const auto halb = umgebung.ordner() / "halb.ppm";
        const std::string kopf = "P6\n2008 2008\n255\n";
        ASSERT_TRUE(ganz.starts_with(kopf));
        const size_t zeilen = 1000;
        riq::test::writeFile(halb, ganz.substr(0, kopf.size() + zeilen * 2008 * 3 + 100));
        Protokoll protokoll;
        EXPECT_EQ(fehlerVon(pnmAuftrag(halb), protokoll),
            "Der Scanner hat das Bild nicht vollständig geliefert (1000 von 2008 Zeilen).");
    }
    {
        // A black-and-white PBM comes through pnm with 1 bit per pixel.
        const auto pbm = umgebung.ordner() / "strich.pbm";
        riq::test::writeFile(pbm, "P4\n64 64\n" + std::string(8 * 64, '\x55'));
        Protokoll protokoll;
        EXPECT_EQ(fehlerVon(pnmAuftrag(pbm), protokoll),
            "Der Scanner liefert 1 Bit je Farbe; verarbeitet werden nur Bilder mit 8 Bit je Farbe.");
    }
}

TEST(SaneScan, SlowDeviceEndsAtTheTimeLimit)
{
    SaneUmgebung umgebung;
    Protokoll protokoll;
    ScanAuftrag auftrag;
    auftrag.scannerName = "test:0";
    // One byte per read and a pause after every block: this scan would take hours.
    auftrag.zusatzOptionen = { { "read-limit", "ja" }, { "read-limit-size", "1" }, { "read-delay", "ja" },
        { "read-delay-duration", "200000" } };
    auftrag.zeitlimit = 300ms;
    EXPECT_EQ(fehlerVon(auftrag, protokoll), "timeout while scanning !");
}

TEST(SaneScan, NonBlockingDeviceIsWaitedForUntilTheTimeLimit)
{
    SaneUmgebung umgebung;
    Protokoll protokoll;
    ScanAuftrag auftrag;
    auftrag.scannerName = "test:0";
    auftrag.zusatzOptionen = { { "non-blocking", "ja" }, { "select-fd", "ja" }, { "read-delay", "ja" },
        { "read-delay-duration", "200000" } };
    auftrag.zeitlimit = 300ms;
    EXPECT_EQ(fehlerVon(auftrag, protokoll), "timeout while scanning !");

    // The same device without the delay delivers its picture through the descriptor.
    auftrag.zusatzOptionen.resize(2);
    auftrag.zeitlimit.reset();
    Protokoll schnell;
    EXPECT_EQ(SaneScan(auftrag, schnell).bild.width(), 2007);
}

TEST(SaneScan, OperatorCanStopBetweenReads)
{
    SaneUmgebung umgebung;
    Protokoll protokoll;
    protokoll.erlaubteLesungen = 2;
    ScanAuftrag auftrag;
    auftrag.scannerName = "test:0";
    EXPECT_THROW(SaneScan(auftrag, protokoll), ScanAbbruch);
    // The device is free again for the next scan.
    Protokoll danach;
    EXPECT_EQ(SaneScan(auftrag, danach).bild.height(), 2007);
}

TEST(SaneScan, DeviceListAndSelection)
{
    SaneUmgebung umgebung;
    SaneSitzung sitzung;
    const auto geraete = sitzung.geraete();
    ASSERT_EQ(geraete.size(), 4u);
    EXPECT_EQ(geraete[0].name, "test:0");
    EXPECT_EQ(geraete[2].produktName(), pnmName);
    EXPECT_EQ(geraetIndex(geraete, "none"), 0);
    EXPECT_EQ(geraetIndex(geraete, pnmName), 3);
    EXPECT_EQ(geraetIndex(geraete, "pnm:0"), 2);
    EXPECT_EQ(geraetIndex(geraete, "Noname"), -1);
    EXPECT_EQ(geraetIndex({}, "none"), -1);
}

} // namespace
