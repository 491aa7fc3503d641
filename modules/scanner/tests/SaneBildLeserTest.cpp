// Reading frames from a stand-in device that can be told to fail after N bytes, end early or
// announce a picture the program cannot use.

#include "SaneBildLeser.h"
#include "ScanFehler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace riq;
using namespace riq::scanner;
using namespace std::chrono_literals;

namespace {

// One frame as the fake device hands it out: its SANE parameters and its raw bytes.
struct TestFrame {
    SANE_Parameters parameter {};
    std::vector<uint8_t> daten;
};

TestFrame frame(SANE_Frame art, int breite, int zeilen, int zeilenBytes, bool letzter = true, int tiefe = 8)
{
    TestFrame f;
    // SANE_Parameters in field order: format, last frame, bytes per line, pixels per line, lines,
    // depth.
    f.parameter = { art, letzter ? SANE_TRUE : SANE_FALSE, zeilenBytes, breite, zeilen, tiefe };
    // A negative line count, as a hand scanner reports, still gets 3 rows of data.
    const int n = zeilen > 0 ? zeilen : 3;
    for (int i = 0; i < zeilenBytes * n; ++i)
        f.daten.push_back(uint8_t(i * 7 + int(art) * 31));
    return f;
}

// A SANE device driven by the test. It hands out frames in order, and can cut them short, fail
// after a byte count or never deliver; it counts starts and cancels.
class FalscheQuelle : public ISaneQuelle {
public:
    SANE_Status start() override
    {
        // The n-th start serves the n-th frame, and a start after the last frame answers EOF. A
        // start error is returned before any frame is chosen.
        ++starts;
        if (startFehler != SANE_STATUS_GOOD)
            return startFehler;
        m_frame = size_t(starts - 1);
        m_pos = 0;
        return m_frame < frames.size() ? SANE_STATUS_GOOD : SANE_STATUS_EOF;
    }
    SANE_Status parameter(SANE_Parameters& p) override
    {
        p = frames[m_frame].parameter;
        return SANE_STATUS_GOOD;
    }
    SANE_Status lesen(SANE_Byte* daten, SANE_Int maxLaenge, SANE_Int* laenge) override
    {
        *laenge = 0;
        // Answers success with zero bytes forever, so only the reader's deadline ends the scan.
        if (nieDaten)
            return SANE_STATUS_GOOD;
        const auto& d = frames[m_frame].daten;
        // endeNachBytes cuts each frame at that many bytes; -1 leaves it whole.
        const size_t ende = endeNachBytes >= 0 ? std::min(d.size(), size_t(endeNachBytes)) : d.size();
        // The error count runs over all frames together and is checked before the end of the
        // frame.
        if (fehlerNachBytes >= 0 && m_gesamt >= size_t(fehlerNachBytes))
            return SANE_STATUS_IO_ERROR;
        if (m_pos >= ende)
            return SANE_STATUS_EOF;
        // Each read hands out at most stueck bytes, so the 15000-byte frame of the parametrised
        // tests takes 15 reads of 1000.
        const size_t n = std::min({ size_t(maxLaenge), stueck, ende - m_pos });
        std::copy_n(d.begin() + long(m_pos), n, daten);
        m_pos += n;
        m_gesamt += n;
        *laenge = SANE_Int(n);
        return SANE_STATUS_GOOD;
    }
    // Counted so the tests can check that the reader cancels exactly once.
    void abbrechen() override { ++abbrueche; }
    bool nichtBlockierend() override { return false; }
    std::optional<int> auswahlFd() override { return std::nullopt; }

    std::vector<TestFrame> frames;
    SANE_Status startFehler = SANE_STATUS_GOOD;
    long fehlerNachBytes = -1;
    long endeNachBytes = -1;
    size_t stueck = 1000;
    bool nieDaten = false;
    int starts = 0;
    int abbrueche = 0;

private:
    size_t m_frame = 0;
    size_t m_pos = 0;
    size_t m_gesamt = 0;
};

// Returns the ScanFehler message, or kein Fehler when the read succeeds.
std::string fehlerVon(FalscheQuelle& quelle, const EinleseGrenzen& grenzen = {})
{
    try {
        bildEinlesen(quelle, grenzen);
    } catch (const ScanFehler& e) {
        return e.what();
    }
    return "kein Fehler";
}

TEST(SaneBildLeser, RgbLinesWithPaddingBecomePixels)
{
    FalscheQuelle quelle;
    // Lines are 17 bytes: 15 for five RGB pixels and 2 of padding the reader must skip.
    quelle.frames = { frame(SANE_FRAME_RGB, 5, 4, 5 * 3 + 2) };
    const Bitmap32 bild = bildEinlesen(quelle, {});
    ASSERT_EQ(bild.width(), 5);
    ASSERT_EQ(bild.height(), 4);
    const auto& d = quelle.frames[0].daten;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // Pixel (x, y) starts at byte y × 17 + 3x, so (1, 2) starts at 37, read as red, green,
            // blue.
            const size_t i = size_t(y * 17 + 3 * x);
            EXPECT_EQ(bild.pixel(x, y), 0xFF000000u | uint32_t(d[i]) << 16 | uint32_t(d[i + 1]) << 8 | d[i + 2]);
        }
    EXPECT_EQ(quelle.abbrueche, 1); // sane_cancel after the last frame
}

TEST(SaneBildLeser, GreyAndThreePassFrames)
{
    FalscheQuelle grau;
    grau.frames = { frame(SANE_FRAME_GRAY, 3, 2, 3) };
    const Bitmap32 g = bildEinlesen(grau, {});
    // Pixel (1, 1) is byte 1 × 3 + 1 = 4, copied into red, green and blue.
    EXPECT_EQ(g.pixel(1, 1), 0xFF000000u | uint32_t(grau.frames[0].daten[4]) * 0x010101u);

    // pnm's three-pass order: green, blue, red.
    FalscheQuelle dreifach;
    dreifach.frames = { frame(SANE_FRAME_GREEN, 3, 2, 3, false), frame(SANE_FRAME_BLUE, 3, 2, 3, false),
        frame(SANE_FRAME_RED, 3, 2, 3, true) };
    const Bitmap32 f = bildEinlesen(dreifach, {});
    EXPECT_EQ(dreifach.starts, 3);
    // Each channel comes from byte 1 × 3 + 2 = 5 of its own frame: red from the third, green from
    // the first, blue from the second.
    const uint32_t erwartet = 0xFF000000u | uint32_t(dreifach.frames[2].daten[5]) << 16
        | uint32_t(dreifach.frames[0].daten[5]) << 8 | dreifach.frames[1].daten[5];
    EXPECT_EQ(f.pixel(2, 1), erwartet);
}

TEST(SaneBildLeser, HandScannerLengthFollowsTheData)
{
    FalscheQuelle quelle;
    quelle.frames = { frame(SANE_FRAME_RGB, 4, -1, 12) };
    // 36 bytes at 12 per line make 3 lines.
    EXPECT_EQ(bildEinlesen(quelle, {}).height(), 3);

    FalscheQuelle halb;
    halb.frames = { frame(SANE_FRAME_RGB, 4, -1, 12) };
    // 30 bytes are two and a half lines, which the reader rejects.
    halb.endeNachBytes = 30;
    EXPECT_EQ(fehlerVon(halb),
        "Der Scanner hat das Bild nicht vollständig geliefert (30 Bytes, keine ganze Zahl von Zeilen).");
}

// One kind of fault: a test name, the device setup and the expected message.
struct Stoerung {
    std::string name;
    std::function<void(FalscheQuelle&)> einrichten;
    std::string meldung;
};

class KaputteQuelle : public ::testing::TestWithParam<Stoerung> { };

TEST_P(KaputteQuelle, ClearMessageNoPictureAndTheDeviceCancelled)
{
    FalscheQuelle quelle;
    // 100 pixels × 50 lines at 300 bytes per line make 15000 bytes in all.
    quelle.frames = { frame(SANE_FRAME_RGB, 100, 50, 300) };
    GetParam().einrichten(quelle);
    EXPECT_EQ(fehlerVon(quelle), GetParam().meldung);
    EXPECT_EQ(quelle.abbrueche, 1);
}

// ErrorAfterNBytes fails on the fifth read, after 4 × 1000 bytes. ShortFrame's 6010 bytes hold 20
// whole lines of 300. LineTooShort gives 299 bytes where 100 RGB pixels need 300.
INSTANTIATE_TEST_SUITE_P(SaneBildLeser, KaputteQuelle,
    ::testing::Values(Stoerung { "ErrorAfterNBytes", [](FalscheQuelle& q) { q.fehlerNachBytes = 4000; },
                          "Fehler beim Scannen: Ein-/Ausgabefehler des Scanners" },
        Stoerung { "ShortFrame", [](FalscheQuelle& q) { q.endeNachBytes = 300 * 20 + 10; },
            "Der Scanner hat das Bild nicht vollständig geliefert (20 von 50 Zeilen)." },
        Stoerung { "SixteenBits", [](FalscheQuelle& q) { q.frames[0].parameter.depth = 16; },
            "Der Scanner liefert 16 Bit je Farbe; verarbeitet werden nur Bilder mit 8 Bit je Farbe." },
        Stoerung { "LineTooShort", [](FalscheQuelle& q) { q.frames[0].parameter.bytes_per_line = 299; },
            "Der Scanner meldet eine ungültige Zeilenlänge (299 Bytes für 100 Bildpunkte)." },
        Stoerung { "NoLines", [](FalscheQuelle& q) { q.frames[0].parameter.lines = 0; },
            "Der Scanner meldet eine ungültige Bildgröße (100 x 0)." },
        Stoerung { "HugeSize", [](FalscheQuelle& q) { q.frames[0].parameter.lines = 2000000; },
            "Bildgröße ungültig: 100 x 2000000 Pixel" },
        Stoerung { "UnknownKind",
            [](FalscheQuelle& q) {
                // memcpy writes 9 into the format field without converting it to the enum type.
                const int neun = 9;
                std::memcpy(&q.frames[0].parameter.format, &neun, sizeof neun);
            },
            "Der Scanner liefert eine unbekannte Bildart (9)." },
        Stoerung { "StartFails", [](FalscheQuelle& q) { q.startFehler = SANE_STATUS_NO_DOCS; },
            "Der Scanner kann nicht starten: keine Vorlage im Einzug" },
        Stoerung { "MissingColour",
            [](FalscheQuelle& q) {
                // Red and green are sent, with the green frame marked last, so blue never comes.
                q.frames = { frame(SANE_FRAME_RED, 10, 5, 10, false), frame(SANE_FRAME_GREEN, 10, 5, 10, true) };
            },
            "Der Scanner hat nicht alle Farbauszüge geliefert." },
        Stoerung { "ColoursOfDifferentSize",
            [](FalscheQuelle& q) {
                // The green frame has 6 lines against 5.
                q.frames = { frame(SANE_FRAME_RED, 10, 5, 10, false), frame(SANE_FRAME_GREEN, 10, 6, 10, false),
                    frame(SANE_FRAME_BLUE, 10, 5, 10, true) };
            },
            "Die Farbauszüge des Scanners sind verschieden groß." }),
    [](const auto& info) { return info.param.name; });

TEST(SaneBildLeser, SilentDeviceEndsAtTheDeadline)
{
    FalscheQuelle quelle;
    quelle.frames = { frame(SANE_FRAME_RGB, 10, 10, 30) };
    quelle.nieDaten = true;
    EinleseGrenzen grenzen;
    // The device never sends a byte, so the 50 ms deadline ends the read.
    grenzen.frist = std::chrono::steady_clock::now() + 50ms;
    EXPECT_EQ(fehlerVon(quelle, grenzen), "timeout while scanning !");
    EXPECT_EQ(quelle.abbrueche, 1);
}

TEST(SaneBildLeser, OperatorStopIsNotAnError)
{
    FalscheQuelle quelle;
    quelle.frames = { frame(SANE_FRAME_RGB, 100, 50, 300) };
    int aufrufe = 0;
    EinleseGrenzen grenzen;
    // Called with the bytes read so far and the expected 300 × 50 = 15000. Returning false on the
    // third call stops the scan.
    grenzen.weiter = [&](int64_t gelesen, int64_t erwartet) {
        EXPECT_EQ(erwartet, 15000);
        EXPECT_LE(gelesen, erwartet);
        return ++aufrufe < 3;
    };
    // The stop arrives as ScanAbbruch, and the device is still cancelled once.
    EXPECT_THROW(bildEinlesen(quelle, grenzen), ScanAbbruch);
    EXPECT_EQ(quelle.abbrueche, 1);
}

} // namespace
