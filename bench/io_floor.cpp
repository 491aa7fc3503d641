// The floor a whole evaluation process is compared with: a plain program that does the least
// any evaluation of a scanned picture must do. It reads the BMP file into memory, thresholds
// its pixels in place (dark pixels black, paper white) and runs two 3 × 3
// majority passes, the first into a second picture of the same size and the second back. So it
// touches the file's bytes once and two pictures' worth of memory, and pays for the process
// start, the read and three passes over every pixel: what riqcli auswerten is measured against
// with /usr/bin/time -v (wall time, minor page faults, maximum resident set).
//
//   build/bench/io_floor BILD.bmp
//
// Only uncompressed 24- and 32-bit files are read; it prints the number of black pixels so
// that no pass can be left out by the compiler.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t Schwarz = 0xFF000000u, Weiss = 0xFFFFFFFFu;

int intensitaet(uint32_t p)
{
    return (61 * int((p >> 16) & 0xFF) + 174 * int((p >> 8) & 0xFF) + 21 * int(p & 0xFF)) >> 8;
}

// A pixel becomes black when at least five of its eight neighbours are black.
void mehrheit(const uint32_t* von, uint32_t* nach, std::size_t w, std::size_t h)
{
    std::memcpy(nach, von, w * 4); // the border rows stay as they are
    std::memcpy(nach + (h - 1) * w, von + (h - 1) * w, w * 4);
    for (std::size_t y = 1; y + 1 < h; ++y) {
        const uint32_t* o = von + (y - 1) * w;
        const uint32_t* m = o + w;
        const uint32_t* u = m + w;
        uint32_t* z = nach + y * w;
        z[0] = m[0];
        z[w - 1] = m[w - 1];
        for (std::size_t x = 1; x + 1 < w; ++x) {
            const int n = (o[x - 1] == Schwarz) + (o[x] == Schwarz) + (o[x + 1] == Schwarz) + (m[x - 1] == Schwarz)
                + (m[x + 1] == Schwarz) + (u[x - 1] == Schwarz) + (u[x] == Schwarz) + (u[x + 1] == Schwarz);
            z[x] = n >= 5 ? Schwarz : Weiss;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: io_floor BILD.bmp\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat st { };
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const std::size_t groesse = std::size_t(st.st_size);
    auto lesen = [fd](unsigned char* ziel, std::size_t n, std::size_t ab) {
        for (std::size_t gelesen = 0; gelesen < n;) {
            const ssize_t r = ::pread(fd, ziel + gelesen, n - gelesen, off_t(ab + gelesen));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            gelesen += std::size_t(r);
        }
        return true;
    };
    unsigned char d[54];
    if (groesse < 54 || !lesen(d, 54, 0) || d[0] != 'B' || d[1] != 'M') {
        std::fprintf(stderr, "%s: keine BMP-Datei\n", argv[1]);
        return 1;
    }
    const std::size_t start = le32(d + 10);
    const auto breite = std::size_t(int32_t(le32(d + 18)));
    const int32_t hoeheRoh = int32_t(le32(d + 22));
    const std::size_t hoehe = std::size_t(hoeheRoh < 0 ? -int64_t(hoeheRoh) : hoeheRoh);
    const int bits = d[28] | d[29] << 8;
    const std::size_t zeile = (breite * std::size_t(bits) + 31) / 32 * 4;
    if ((bits != 24 && bits != 32) || le32(d + 30) != 0 || breite < 3 || hoehe < 3 || start + zeile * hoehe > groesse) {
        std::fprintf(stderr, "%s: nur unkomprimierte 24- und 32-Bit-Bilder\n", argv[1]);
        return 1;
    }
    // The pixel bytes into memory of their own, left unset until read: the read is the first
    // touch of every page, as in any reader.
    std::unique_ptr<uint32_t[]> pixel(new uint32_t[(zeile * hoehe + 3) / 4]);
    auto* roh = reinterpret_cast<unsigned char*>(pixel.get());
    if (!lesen(roh, zeile * hoehe, start)) {
        std::fprintf(stderr, "%s: kann nicht gelesen werden\n", argv[1]);
        return 1;
    }
    ::close(fd);

    // Pass 1, threshold: 32-bit rows in place; 24-bit rows into a picture of their own. The
    // row order of the file does not matter for the count.
    std::vector<uint32_t> a, b;
    uint32_t* bild = pixel.get();
    if (bits == 24) {
        a.resize(breite * hoehe);
        bild = a.data();
    }
    for (std::size_t y = 0; y < hoehe; ++y) {
        const unsigned char* q = roh + y * zeile;
        uint32_t* z = bild + y * breite;
        for (std::size_t x = 0; x < breite; ++x) {
            const uint32_t p = bits == 32
                ? le32(q + 4 * x)
                : 0xFF000000u | uint32_t(q[3 * x + 2]) << 16 | uint32_t(q[3 * x + 1]) << 8 | q[3 * x];
            const int i = intensitaet(p);
            z[x] = i < 128 ? Schwarz : Weiss;
        }
    }
    // Passes 2 and 3, the neighbourhoods: into a second picture and back.
    b.resize(breite * hoehe);
    mehrheit(bild, b.data(), breite, hoehe);
    mehrheit(b.data(), bild, breite, hoehe);

    std::size_t schwarz = 0;
    for (std::size_t i = 0; i < breite * hoehe; ++i)
        schwarz += bild[i] == Schwarz;
    std::printf("%zu x %zu, %zu schwarz\n", breite, hoehe, schwarz);
    return 0;
}
