// files.so as the main program sees it: loaded with dlopen from a program folder of its own,
// called through its exports, answering with result texts.

#include "Befehl.h"
#include "BmpFormat.h"
#include "CommaText.h"
#include "HoleSets.h"
#include "IniFile.h"
#include "TargetGenerator.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace riq {
namespace {

namespace fs = std::filesystem;

struct Antwort {
    bool ok = false;
    std::string text;
};

// The path as one shell word.
std::string wort(const fs::path& datei) { return '"' + datei.string() + '"'; }

// A program folder with files.so and the probe that loads it.
class Modul : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(FILES_SO, ordner / "files.so");
        fs::copy_file(AIRPISTOL_PROBE, ordner / "airpistol_probe");
    }

    // Runs the probe with the arguments; one answer per call it made.
    std::vector<Antwort> probe(const std::string& argumente, const std::string& umgebung = "")
    {
        std::string befehl = umgebung;
        befehl.append(" ").append(wort(ordner / "airpistol_probe")).append(" ").append(argumente);
        std::vector<Antwort> antworten;
        const riq::test::BefehlsLauf lauf = riq::test::befehlAusfuehren(befehl);
        const std::string& ausgabe = lauf.ausgabe;
        EXPECT_EQ(0, lauf.status) << befehl << "\n" << ausgabe;
        std::size_t pos = 0;
        while (pos < ausgabe.size()) {
            const std::size_t ende = ausgabe.find('\n', pos);
            const std::string zeile = ausgabe.substr(pos, ende - pos);
            pos = ende == std::string::npos ? ausgabe.size() : ende + 1;
            const std::size_t tab = zeile.find('\t');
            if (tab == std::string::npos) {
                ADD_FAILURE() << "unexpected output: " << zeile;
                continue;
            }
            antworten.push_back({ zeile.substr(0, tab) == "1", zeile.substr(tab + 1) });
        }
        return antworten;
    }

    Antwort eine(const std::string& argumente, const std::string& umgebung = "")
    {
        const auto a = probe(argumente, umgebung);
        if (a.size() == 1)
            return a.front();
        std::string text = std::to_string(a.size());
        text.append(" Antworten");
        return { false, text };
    }

    std::string bild(const std::string& name, const Bitmap32& b)
    {
        const fs::path datei = ordner / name;
        EXPECT_TRUE(writeBmpFile(b, datei).ok());
        return wort(datei);
    }

    std::string roh(const std::string& name, const std::string& bytes)
    {
        test::writeFile(ordner / name, bytes);
        return wort(ordner / name);
    }

    std::string karte(int holes = 10)
    {
        testgen::GeneratorOptions o;
        o.seed = 5;
        const auto k = testgen::generateTarget(
            testgen::airPistolFace(), testgen::separateHoles(testgen::airPistolFace(), holes, 5), o);
        return bild("karte.bmp", k.picture);
    }

    test::TempDir ordner;
};

TEST_F(Modul, ExportsOnlyItsThreeEntries)
{
    const auto a = probe("--setup --setdebug --symbol auswertung --symbol setup --symbol setdebug "
                         "--symbol _ZN3riq2lp10theScalingE --symbol _ZN3riq20LoggerInitializationEv");
    ASSERT_EQ(7u, a.size());
    EXPECT_FALSE(a[0].ok); // setup answers false …
    EXPECT_EQ("unveraendert", a[0].text); // … and changes nothing
    EXPECT_TRUE(a[1].ok);
    EXPECT_TRUE(a[2].ok && a[3].ok && a[4].ok);
    EXPECT_FALSE(a[5].ok);
    EXPECT_FALSE(a[6].ok);
}

TEST_F(Modul, UnloadsCleanly)
{
    // LeakSanitizer watches the whole run, unloading included.
    const auto a = probe("--entladen --ohne-bild " + karte());
    ASSERT_EQ(2u, a.size());
    EXPECT_EQ("Error:Kein Bild übergeben", a[0].text);
    EXPECT_TRUE(a[1].ok) << a[1].text;
}

// A host without Qt never gets Qt from files.so: not for a plain run, and not when every
// switch asks for the developer window and its plug-in lies in the program folder.
TEST_F(Modul, NeverBringsQtIntoAHostWithoutIt)
{
    fs::copy_file(FILES_WERKBANK_SO, ordner / "files_werkbank.so");
    const std::string k = karte();
    auto qtNach = [&](const std::string& argumente) {
        const auto a = probe("--qt " + argumente);
        if (a.empty() || a.back().text != "libQt6") {
            ADD_FAILURE() << argumente;
            return true;
        }
        return a.back().ok;
    };
    EXPECT_FALSE(qtNach(k));
    EXPECT_FALSE(qtNach("--cmd . " + k));
    test::writeFile(ordner / "RIQ.ini", "[dll.debug]\nfiles.so=1\n");
    test::writeFile(ordner / "files.ini", "[Image]\ndebug_1=1\n");
    EXPECT_FALSE(qtNach(k));
    EXPECT_FALSE(qtNach("--cmd . " + k));
}

TEST_F(Modul, EvaluatesACardAndKeepsItsFilesInTheProgramFolder)
{
    const Antwort a = eine(karte());
    EXPECT_TRUE(a.ok) << a.text;
    const auto items = splitCommaText(a.text);
    ASSERT_EQ(26u, items.size()) << a.text;
    EXPECT_EQ("V 2.0", items.front());
    EXPECT_EQ("OK", items.back());

    TIniFile filesIni(ordner / "files.ini");
    EXPECT_TRUE(filesIni.ValueExists("Image", "debug_1"));
    EXPECT_FALSE(filesIni.ReadBool("Image", "debug_1", true));
    EXPECT_EQ(300, filesIni.ReadInteger("Image", "dpi", 0));
    EXPECT_TRUE(readBmpFile(ordner / "work.bmp").ok());
}

TEST_F(Modul, OnlyCenterCommandAnswersFourItems)
{
    const Antwort a = eine("--cmd \"cmd:only center\" " + karte());
    EXPECT_TRUE(a.ok);
    const auto items = splitCommaText(a.text);
    ASSERT_EQ(4u, items.size()) << a.text;
    EXPECT_EQ("dpi:300", items[0]);
    EXPECT_TRUE(items[1].starts_with("Center:"));
    EXPECT_TRUE(items[2].starts_with("Versatz:"));
    EXPECT_EQ("OK", items[3]);
}

TEST_F(Modul, CommaLocaleQuotesTheDecimalItems)
{
    const Antwort a = eine(karte(), "LC_ALL=de_DE.UTF-8");
    EXPECT_TRUE(a.ok);
    const auto items = splitCommaText(a.text);
    ASSERT_EQ(26u, items.size()) << a.text;
    EXPECT_NE(std::string::npos, a.text.find("\"NC:")) << a.text;
    EXPECT_TRUE(items[14].starts_with("NC:"));
    EXPECT_NE(std::string::npos, items[14].find(','));
}

TEST_F(Modul, NeverWritesPastTheBuffer)
{
    const std::string k = karte();
    const auto a = probe("--laenge 10 " + k);
    ASSERT_EQ(1u, a.size());
    EXPECT_EQ("\"V 2.0\",dp", a[0].text);
    EXPECT_FALSE(a[0].ok); // the text written back does not end with "OK"
    EXPECT_EQ("Error", eine("--laenge 5 --ohne-bild").text);
    const Antwort null = eine("--laenge 0 " + k);
    EXPECT_EQ("", null.text);
    EXPECT_FALSE(null.ok);
    EXPECT_FALSE(eine("--laenge -1 " + k).ok);
}

TEST_F(Modul, BadCallsAnswerWithAnError)
{
    std::mt19937 zufall(1);
    Bitmap32 rauschen(300, 300);
    for (uint32_t& p : rauschen.pixels())
        p = 0xFF000000u | (zufall() & 0xFFFFFFu);
    struct Fall {
        std::string argumente;
        std::string text;
    };
    const std::vector<Fall> faelle {
        { "--ohne-bild", "Error:Kein Bild übergeben" },
        { "--ohne-daten " + bild("weiss.bmp", Bitmap32(50, 50, 0xFFFFFFFF)), "Error:Keine Auswertungsdaten übergeben" },
        { "--typ 3 " + bild("weiss.bmp", Bitmap32(50, 50, 0xFFFFFFFF)), "Error:Scheibentyp 3 wird nicht unterstützt" },
        { "--cmd . " + bild("weiss.bmp", Bitmap32(50, 50, 0xFFFFFFFF)),
            "Error:Interaktive Auswertung nicht möglich: kein Fenster verfügbar" },
        { bild("schwarz.bmp", Bitmap32(2008, 2008, 0xFF000000)), "Error:Keine Scheibe erkannt !" },
        { bild("weiss.bmp", Bitmap32(2008, 2008, 0xFFFFFFFF)), "Error:Kein Zentrum gefunden !" },
        { bild("winzig.bmp", Bitmap32(10, 10, 0xFFFFFFFF)), "Error:Keine Scheibe erkannt !" },
        { bild("schmal.bmp", Bitmap32(2008, 90, 0xFFFFFFFF)), "Error:Keine Scheibe erkannt !" },
    };
    for (const Fall& f : faelle) {
        const Antwort a = eine(f.argumente);
        EXPECT_EQ(f.text, a.text) << f.argumente;
        EXPECT_FALSE(a.ok) << f.argumente;
    }
    // Noise: whatever the steps make of it, an answer.
    const Antwort n = eine(bild("rauschen.bmp", rauschen));
    EXPECT_TRUE(n.text.starts_with("Error:") || n.text.ends_with("OK")) << n.text;
}

// Pictures the steps were not made for: whatever they make of them, an answer and no crash.
TEST_F(Modul, OddPicturesGetAnAnswer)
{
    std::mt19937 zufall(2);
    Bitmap32 rauschen(2008, 2008);
    for (uint32_t& p : rauschen.pixels())
        p = 0xFF000000u | (zufall() & 0xFFFFFFu);
    testgen::GeneratorOptions o;
    o.seed = 9;
    const Bitmap32 k
        = testgen::generateTarget(testgen::airPistolFace(), testgen::separateHoles(testgen::airPistolFace(), 10, 9), o)
              .picture;
    Bitmap32 ausschnitt(1200, 1200), streifen(2008, 700), schmal(900, 2008);
    ausschnitt.Draw(0, 0, PixelRect { 404, 404, 1604, 1604 }, k); // smaller than the cut
    streifen.Draw(0, 0, PixelRect { 0, 700, 2008, 1400 }, k);
    schmal.Draw(0, 0, PixelRect { 554, 0, 1454, 2008 }, k);
    const std::string argumente = bild("rauschen.bmp", rauschen) + " " + bild("ausschnitt.bmp", ausschnitt) + " "
        + bild("streifen.bmp", streifen) + " " + bild("schmal.bmp", schmal);
    for (const Antwort& a : probe(argumente)) {
        EXPECT_TRUE(a.text.starts_with("Error:") || a.text.ends_with("OK")) << a.text;
        EXPECT_EQ(a.ok, a.text.ends_with("OK"));
    }
}

TEST_F(Modul, DamagedPictureBytesAnswerWithAnError)
{
    const EncodeResult gut = writeBmp(Bitmap32(400, 400, 0xFFFFFFFF));
    ASSERT_TRUE(gut.ok());
    const std::string bytes(reinterpret_cast<const char*>(gut.bytes.data()), gut.bytes.size());
    std::string luegt = bytes;
    luegt[18] = '\x7f'; // width 0x7F000190: far more pixels than bytes
    luegt[21] = '\x7f';
    const std::vector<std::string> dateien { roh("leer.bmp", ""), roh("kurz.bmp", bytes.substr(0, 1000)),
        roh("luegt.bmp", luegt), roh("text.jpg", "Das ist kein Bild.\n") };
    std::string argumente = "--roh";
    for (const std::string& d : dateien)
        argumente += " " + d;
    const auto antworten = probe(argumente);
    ASSERT_EQ(dateien.size(), antworten.size());
    for (std::size_t i = 0; i < antworten.size(); ++i) {
        EXPECT_TRUE(antworten[i].text.starts_with("Error:")) << dateien[i] << ": " << antworten[i].text;
        EXPECT_FALSE(antworten[i].ok);
    }
}

TEST_F(Modul, DebugSwitchesWithoutAWindowStillAnswer)
{
    test::writeFile(ordner / "RIQ.ini", "[dll.debug]\nfiles.so=1\n");
    test::writeFile(ordner / "files.ini", "[Image]\ndebug_1=1\n");
    const Antwort a = eine(karte());
    EXPECT_TRUE(a.ok) << a.text;
    EXPECT_EQ(26u, splitCommaText(a.text).size());
    EXPECT_TRUE(TIniFile(ordner / "files.ini").ReadBool("Image", "debug_1", false));
}

TEST_F(Modul, LogsErrors)
{
    eine(bild("schwarz.bmp", Bitmap32(400, 400, 0xFF000000)));
    bool gefunden = false;
    for (const auto& eintrag : fs::recursive_directory_iterator(ordner.path()))
        if (eintrag.is_regular_file()
            && test::readFile(eintrag.path()).find("Error:Keine Scheibe erkannt !") != std::string::npos)
            gefunden = true;
    EXPECT_TRUE(gefunden);
}

} // namespace
} // namespace riq
