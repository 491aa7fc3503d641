#include "SaneBildLeser.h"

#include "SaneSitzung.h"
#include "ScanFehler.h"

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace riq::scanner {

namespace {

using Uhr = std::chrono::steady_clock;

constexpr size_t lesePuffer = 256 * 1024;
// A three-pass scanner sends red, green and blue; nothing sends more.
constexpr int hoechstensFrames = 3;

struct Frame {
    SANE_Parameters parameter {};
    std::vector<uint8_t> daten;
    int zeilen = 0;
};

// Whatever way the acquisition ends, the device is told that this scan is over.
class Abschluss {
public:
    explicit Abschluss(ISaneQuelle& quelle)
        : m_quelle(quelle)
    {
    }
    ~Abschluss() { m_quelle.abbrechen(); }
    Abschluss(const Abschluss&) = delete;
    Abschluss& operator=(const Abschluss&) = delete;

private:
    ISaneQuelle& m_quelle;
};

// The frame kind as a plain number: a device may send a value outside SANE's enumeration,
// and such a value must not even be loaded as the enumeration type.
int frameArt(const SANE_Parameters& p)
{
    static_assert(sizeof(p.format) == sizeof(int));
    int art = 0;
    std::memcpy(&art, &p.format, sizeof art);
    return art;
}

int kanaele(int art)
{
    switch (art) {
    case SANE_FRAME_RGB:
        return 3;
    case SANE_FRAME_GRAY:
    case SANE_FRAME_RED:
    case SANE_FRAME_GREEN:
    case SANE_FRAME_BLUE:
        return 1;
    }
    return 0;
}

void parameterPruefen(const SANE_Parameters& p)
{
    const int k = kanaele(frameArt(p));
    if (k == 0)
        throw ScanFehler("Der Scanner liefert eine unbekannte Bildart (" + std::to_string(frameArt(p)) + ").");
    if (p.depth != 8)
        throw ScanFehler("Der Scanner liefert " + std::to_string(p.depth)
            + " Bit je Farbe; verarbeitet werden nur Bilder mit 8 Bit je Farbe.");
    if (p.pixels_per_line <= 0 || p.lines == 0 || p.lines < -1)
        throw ScanFehler("Der Scanner meldet eine ungültige Bildgröße (" + std::to_string(p.pixels_per_line) + " x "
            + std::to_string(p.lines) + ").");
    if (!Bitmap32::isValidSize(p.pixels_per_line, std::max(p.lines, 1)))
        throw ScanFehler(Bitmap32::sizeError(p.pixels_per_line, p.lines));
    const int64_t mindestens = int64_t(p.pixels_per_line) * k;
    // Devices may pad a line, but not by more than the line itself.
    if (p.bytes_per_line < mindestens || p.bytes_per_line > 2 * mindestens + 4096)
        throw ScanFehler("Der Scanner meldet eine ungültige Zeilenlänge (" + std::to_string(p.bytes_per_line)
            + " Bytes für " + std::to_string(p.pixels_per_line) + " Bildpunkte).");
}

void fristPruefen(const EinleseGrenzen& grenzen)
{
    if (Uhr::now() > grenzen.frist)
        throw ScanFehler("timeout while scanning !");
}

// Waits until the device's descriptor has data, for at most 100 ms and never past the
// deadline; false when nothing came.
bool datenAbwarten(int fd, const EinleseGrenzen& grenzen)
{
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(grenzen.frist - Uhr::now());
    pollfd p { fd, POLLIN, 0 };
    return ::poll(&p, 1, int(std::clamp<int64_t>(rest.count(), 0, 100))) > 0;
}

// A device that has no data yet: a short pause before asking again.
void kurzWarten()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

Frame frameLesen(ISaneQuelle& quelle, const SANE_Parameters& p, const EinleseGrenzen& grenzen)
{
    Frame frame;
    frame.parameter = p;
    const int64_t zeile = p.bytes_per_line;
    const int64_t erwartet = p.lines > 0 ? zeile * p.lines : -1;
    const int64_t obergrenze = erwartet >= 0 ? erwartet : zeile * Bitmap32::MaxSide;
    // Reserve no more than a large scan needs at first: the announced size is the device's word.
    if (erwartet > 0)
        frame.daten.reserve(size_t(std::min<int64_t>(erwartet, int64_t(64) << 20)));

    const std::optional<int> fd = quelle.nichtBlockierend() ? quelle.auswahlFd() : std::nullopt;
    std::vector<SANE_Byte> puffer(lesePuffer);
    for (;;) {
        fristPruefen(grenzen);
        if (grenzen.weiter && !grenzen.weiter(int64_t(frame.daten.size()), erwartet))
            throw ScanAbbruch();
        // With a descriptor, read only when it has data: some devices in non-blocking mode
        // take an empty pipe for the end of the picture.
        if (fd && !datenAbwarten(*fd, grenzen))
            continue;
        SANE_Int n = 0;
        const SANE_Status status = quelle.lesen(puffer.data(), SANE_Int(puffer.size()), &n);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD)
            throw ScanFehler("Fehler beim Scannen: " + saneStatusText(status));
        if (size_t(std::max(n, 0)) > puffer.size())
            throw ScanFehler("Der Scanner meldet eine ungültige Datenmenge (" + std::to_string(n) + " Bytes).");
        // Some devices in non-blocking mode pass their "try again" (-1) on as the length.
        if (n <= 0) {
            kurzWarten();
            continue;
        }
        const int64_t platz = obergrenze - int64_t(frame.daten.size());
        if (n > platz) {
            if (erwartet < 0)
                throw ScanFehler("Das Bild des Scanners ist zu groß.");
            n = SANE_Int(platz); // more than announced: the surplus is not part of the picture
        }
        frame.daten.insert(frame.daten.end(), puffer.begin(), puffer.begin() + n);
    }

    const int64_t gelesen = int64_t(frame.daten.size());
    if (erwartet >= 0) {
        if (gelesen < erwartet)
            throw ScanFehler("Der Scanner hat das Bild nicht vollständig geliefert (" + std::to_string(gelesen / zeile)
                + " von " + std::to_string(p.lines) + " Zeilen).");
        frame.zeilen = p.lines;
    } else {
        // A hand-held scanner learns the length as it goes; only whole lines make a picture.
        if (gelesen == 0 || gelesen % zeile != 0)
            throw ScanFehler("Der Scanner hat das Bild nicht vollständig geliefert (" + std::to_string(gelesen)
                + " Bytes, keine ganze Zahl von Zeilen).");
        frame.zeilen = int(gelesen / zeile);
    }
    return frame;
}

Bitmap32 zusammensetzen(const std::vector<Frame>& frames)
{
    const int breite = frames.front().parameter.pixels_per_line;
    const int hoehe = frames.front().zeilen;
    for (const Frame& f : frames)
        if (f.parameter.pixels_per_line != breite || f.zeilen != hoehe)
            throw ScanFehler("Die Farbauszüge des Scanners sind verschieden groß.");
    if (!Bitmap32::isValidSize(breite, hoehe))
        throw ScanFehler(Bitmap32::sizeError(breite, hoehe));

    Bitmap32 bild(breite, hoehe, 0xFF000000u);
    unsigned gesetzt = 0; // bit 0 blue, 1 green, 2 red
    for (const Frame& f : frames) {
        const int art = frameArt(f.parameter);
        const size_t zeile = size_t(f.parameter.bytes_per_line);
        for (int y = 0; y < hoehe; ++y) {
            const uint8_t* q = f.daten.data() + size_t(y) * zeile;
            uint32_t* z = bild.scanLine(y);
            for (int x = 0; x < breite; ++x) {
                switch (art) {
                case SANE_FRAME_RGB:
                    z[x] = 0xFF000000u | uint32_t(q[3 * x]) << 16 | uint32_t(q[3 * x + 1]) << 8 | q[3 * x + 2];
                    break;
                case SANE_FRAME_GRAY:
                    z[x] = 0xFF000000u | uint32_t(q[x]) * 0x010101u;
                    break;
                case SANE_FRAME_RED:
                    z[x] = (z[x] & 0xFF00FFFFu) | uint32_t(q[x]) << 16;
                    break;
                case SANE_FRAME_GREEN:
                    z[x] = (z[x] & 0xFFFF00FFu) | uint32_t(q[x]) << 8;
                    break;
                case SANE_FRAME_BLUE:
                    z[x] = (z[x] & 0xFFFFFF00u) | q[x];
                    break;
                }
            }
        }
        switch (art) {
        case SANE_FRAME_RGB:
        case SANE_FRAME_GRAY:
            gesetzt = 7;
            break;
        case SANE_FRAME_RED:
            gesetzt |= 4;
            break;
        case SANE_FRAME_GREEN:
            gesetzt |= 2;
            break;
        case SANE_FRAME_BLUE:
            gesetzt |= 1;
            break;
        }
    }
    if (gesetzt != 7)
        throw ScanFehler("Der Scanner hat nicht alle Farbauszüge geliefert.");
    return bild;
}

} // namespace

Bitmap32 bildEinlesen(ISaneQuelle& quelle, const EinleseGrenzen& grenzen)
{
    Abschluss abschluss(quelle);
    std::vector<Frame> frames;
    for (;;) {
        fristPruefen(grenzen);
        SANE_Status status = quelle.start();
        if (status != SANE_STATUS_GOOD)
            throw ScanFehler("Der Scanner kann nicht starten: " + saneStatusText(status));
        SANE_Parameters p {};
        status = quelle.parameter(p);
        if (status != SANE_STATUS_GOOD)
            throw ScanFehler("Der Scanner meldet keine Bildgröße: " + saneStatusText(status));
        parameterPruefen(p);
        frames.push_back(frameLesen(quelle, p, grenzen));
        if (p.last_frame)
            break;
        if (int(frames.size()) >= hoechstensFrames)
            throw ScanFehler("Der Scanner liefert mehr Teilbilder als erwartet.");
    }
    return zusammensetzen(frames);
}

} // namespace riq::scanner
