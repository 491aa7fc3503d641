// Reading BMP files: the header checks, the row decoding, the stream reader, and reading a
// file whole.
#include "BmpFormat.h"
#include "BmpFormatIntern.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace riq {

using namespace bmp;

namespace {

std::string damaged(std::string_view why)
{
    return "Bilddatei ist beschädigt: " + std::string(why);
}

std::string unsupported(std::string_view why)
{
    return "BMP-Format wird nicht unterstützt: " + std::string(why);
}

// Little-endian fields; offsets are checked by the caller against the data size.
uint16_t u16(const std::byte* p)
{
    return uint16_t(std::to_integer<uint16_t>(p[0]) | std::to_integer<uint16_t>(p[1]) << 8);
}
uint32_t u32(const std::byte* p)
{
    return uint32_t(u16(p)) | uint32_t(u16(p + 2)) << 16;
}

// One colour channel described by a bit mask of the pixel word, scaled to 0 … 255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    bool set(uint32_t m)
    {
        mask = m;
        shift = m ? std::countr_zero(m) : 0;
        bits = std::popcount(m);
        return m == 0 || (m >> shift) == (uint32_t(-1) >> (32 - bits)); // contiguous
    }
    uint32_t get(uint32_t word) const
    {
        if (bits == 0)
            return 0;
        const uint32_t v = (word & mask) >> shift;
        if (bits >= 8)
            return v >> (bits - 8);
        return (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
    }
};

struct BmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 0;
    Channel red, green, blue, alpha;
    std::vector<uint32_t> palette;
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;

    std::size_t rowBytes() const { return (std::size_t(width) * std::size_t(bits) + 7) / 8; }
    // The pixel bytes a file must hold: the last row may lack its padding.
    uint64_t needed() const { return uint64_t(stride) * uint64_t(height - 1) + rowBytes(); }
};

std::string incomplete(uint64_t present, uint64_t needed)
{
    return damaged(
        "Bilddaten unvollständig (" + std::to_string(present) + " von " + std::to_string(needed) + " Bytes)");
}

// Reads and checks everything before the pixels; an error text when the file cannot be read.
// d holds the file from its start at least up to the pixels; total is the size of the whole
// file when known, and then the pixel bytes the header asks for must all be there.
std::string readLayout(std::span<const std::byte> d, BmpLayout& l, std::optional<uint64_t> total)
{
    if (d.size() < 2 || d[0] != std::byte('B') || d[1] != std::byte('M'))
        return "Keine BMP-Datei: die Kennung \"BM\" fehlt";
    if (d.size() < FileHeaderSize + 4)
        return damaged("Dateikopf unvollständig");
    const uint32_t offBits = u32(&d[10]);
    const uint32_t dibSize = u32(&d[14]);
    if (dibSize < CoreHeaderSize || dibSize > d.size() - FileHeaderSize)
        return damaged("Bildkopf unvollständig oder mit ungültiger Größe " + std::to_string(dibSize));
    const std::byte* h = &d[FileHeaderSize];

    int64_t width = 0, height = 0;
    uint32_t compression = BI_RGB, colorsUsed = 0;
    std::size_t paletteEntry = 4;
    if (dibSize == CoreHeaderSize) {
        width = u16(h + 4);
        height = u16(h + 6);
        l.bits = u16(h + 10);
        paletteEntry = 3;
    } else if (dibSize == InfoHeaderSize || dibSize == 52 || dibSize == 56 || dibSize == 108 || dibSize == 124) {
        width = int32_t(u32(h + 4));
        height = int32_t(u32(h + 8));
        l.bits = u16(h + 14);
        compression = u32(h + 16);
        colorsUsed = u32(h + 32);
    } else {
        return unsupported("Bildkopf mit " + std::to_string(dibSize) + " Bytes");
    }

    if (compression == BI_RLE8 || compression == BI_RLE4 || compression == BI_JPEG || compression == BI_PNG)
        return unsupported("komprimierte Bilddaten");
    if (compression != BI_RGB && compression != BI_BITFIELDS && compression != BI_ALPHABITFIELDS)
        return damaged("unbekannte Kompression " + std::to_string(compression));
    const bool bitfields = compression != BI_RGB;
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 && l.bits != 32)
        return damaged("Farbtiefe " + std::to_string(l.bits) + " Bit");
    if (bitfields && l.bits != 16 && l.bits != 32)
        return damaged("Farbmasken bei " + std::to_string(l.bits) + " Bit");

    if (height < 0) {
        l.topDown = true;
        height = -height;
    }
    if (width <= 0 || height == 0)
        return damaged("Bildgröße " + std::to_string(width) + " x " + std::to_string(height));
    if (!Bitmap32::isValidSize(width, height))
        return damaged("unzulässige Bildgröße " + std::to_string(width) + " x " + std::to_string(height));
    // Before the bytes present are counted: a stream whose size is not known beforehand
    // reserves the picture as soon as its header is read.
    if (std::string zuGross = pictureSizeError(width, height); !zuGross.empty())
        return zuGross;
    l.width = int(width);
    l.height = int(height);

    // Colour masks: inside a V2 and later header, after a plain info header.
    std::size_t headerEnd = FileHeaderSize + dibSize;
    uint32_t masks[4] = { 0, 0, 0, 0 };
    if (bitfields) {
        const std::size_t count = compression == BI_ALPHABITFIELDS ? 4 : 3;
        const std::byte* m = h + InfoHeaderSize;
        if (dibSize == InfoHeaderSize) {
            if (d.size() - headerEnd < count * 4)
                return damaged("Farbmasken unvollständig");
            headerEnd += count * 4;
        }
        // A V2 header (52 bytes) holds three masks, V3 and later hold the alpha mask too.
        const std::size_t present = dibSize == InfoHeaderSize ? count : dibSize >= 56 ? 4 : 3;
        for (std::size_t i = 0; i < present; ++i)
            masks[i] = u32(m + 4 * i);
    } else if (l.bits == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (l.bits == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0xFF000000;
    }
    if (!l.red.set(masks[0]) || !l.green.set(masks[1]) || !l.blue.set(masks[2]) || !l.alpha.set(masks[3]))
        return damaged("ungültige Farbmaske");
    if (l.bits == 16 && ((masks[0] | masks[1] | masks[2] | masks[3]) >> 16) != 0)
        return damaged("Farbmaske breiter als 16 Bit");

    if (offBits < headerEnd)
        return damaged("Bilddaten beginnen im Dateikopf");
    if (offBits > d.size())
        return damaged("Bilddaten beginnen hinter dem Dateiende");

    if (l.bits <= 8) {
        // The palette lies between the header and the pixels; files that declare more
        // colours than fit there keep those that do.
        const std::size_t maxColors = std::size_t(1) << l.bits;
        std::size_t count = colorsUsed == 0 ? maxColors : std::min<std::size_t>(colorsUsed, maxColors);
        count = std::min(count, (offBits - headerEnd) / paletteEntry);
        if (count == 0)
            return damaged("Farbpalette fehlt");
        l.palette.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::byte* p = &d[headerEnd + i * paletteEntry];
            l.palette[i] = 0xFF000000u | uint32_t(std::to_integer<uint8_t>(p[2])) << 16
                | uint32_t(std::to_integer<uint8_t>(p[1])) << 8 | std::to_integer<uint8_t>(p[0]);
        }
    }

    const uint64_t rowBits = uint64_t(l.width) * uint64_t(l.bits);
    l.stride = std::size_t((rowBits + 31) / 32 * 4);
    l.pixelOffset = offBits;
    if (total && l.needed() > *total - offBits)
        return incomplete(*total - offBits, l.needed());
    return {};
}

// The common 32-bit layout (blue, green, red, alpha bytes; what our writer and most others
// produce): its words are already the picture's words on a little-endian machine.
bool plain32(const BmpLayout& l)
{
    return l.bits == 32 && l.red.mask == 0xFF0000u && l.green.mask == 0xFF00u && l.blue.mask == 0xFFu
        && (l.alpha.mask == 0xFF000000u || l.alpha.mask == 0);
}

std::string decodeRow(const BmpLayout& l, const std::byte* src, uint32_t* out, bool& anyAlpha)
{
    switch (l.bits) {
    case 1:
    case 4:
    case 8: {
        const int perByte = 8 / l.bits;
        const unsigned valueMask = (1u << l.bits) - 1;
        for (int x = 0; x < l.width; ++x) {
            const unsigned byte = std::to_integer<unsigned>(src[x / perByte]);
            const unsigned index = (byte >> ((perByte - 1 - x % perByte) * l.bits)) & valueMask;
            if (index >= l.palette.size())
                return damaged("Farbindex " + std::to_string(index) + " außerhalb der Palette mit "
                    + std::to_string(l.palette.size()) + " Farben");
            out[x] = l.palette[index];
        }
        break;
    }
    case 24: {
        const auto* b = reinterpret_cast<const uint8_t*>(src);
        int x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Four bytes at a time, the fourth belonging to the next pixel; the last pixel of
            // the row is read on its own so that no read passes the row's three bytes a pixel.
            for (; x + 1 < l.width; ++x) {
                uint32_t word;
                std::memcpy(&word, b + 3 * x, 4);
                out[x] = 0xFF000000u | (word & 0xFFFFFFu);
            }
        }
        for (; x < l.width; ++x)
            out[x] = 0xFF000000u | uint32_t(b[3 * x + 2]) << 16 | uint32_t(b[3 * x + 1]) << 8 | b[3 * x];
        break;
    }
    default: { // 16 or 32 bit through the channel masks
        if constexpr (std::endian::native == std::endian::little) {
            if (plain32(l)) {
                if (l.alpha.mask == 0) {
                    // Opaque at once: a pass over the whole picture afterwards would be one
                    // more read and write of every pixel.
                    anyAlpha = true;
                    const auto* w = reinterpret_cast<const unsigned char*>(src);
                    const int width = l.width; // out might alias l for all the compiler knows
                    for (int x = 0; x < width; ++x) {
                        uint32_t word;
                        std::memcpy(&word, w + 4 * x, 4);
                        out[x] = word | 0xFF000000u;
                    }
                } else {
                    const int width = l.width;
                    std::memcpy(out, src, std::size_t(width) * 4);
                    uint32_t alpha = 0;
                    for (int x = 0; x < width; ++x)
                        alpha |= out[x];
                    anyAlpha = anyAlpha || (alpha & 0xFF000000u) != 0;
                }
                break;
            }
        }
        const int step = l.bits / 8;
        for (int x = 0; x < l.width; ++x, src += step) {
            const uint32_t word = step == 2 ? u16(src) : u32(src);
            const uint32_t a = l.alpha.mask == 0 ? 0xFFu : l.alpha.get(word); // no mask: opaque
            anyAlpha = anyAlpha || a != 0;
            out[x] = a << 24 | l.red.get(word) << 16 | l.green.get(word) << 8 | l.blue.get(word);
        }
    }
    }
    return {};
}

ImageResult decode(std::span<const std::byte> data)
{
    ImageResult result;
    BmpLayout l;
    result.error = readLayout(data, l, data.size());
    if (!result.ok())
        return result;
    // Every row is decoded in full (or the picture is thrown away), so no pixel needs a value first.
    Bitmap32 bitmap = Bitmap32::forOverwrite(l.width, l.height);
    bool anyAlpha = false;
    for (int r = 0; r < l.height; ++r) {
        const int y = l.topDown ? r : l.height - 1 - r;
        result.error
            = decodeRow(l, data.data() + l.pixelOffset + std::size_t(r) * l.stride, bitmap.scanLine(y), anyAlpha);
        if (!result.ok())
            return result;
    }
    // Palette and 24-bit pixels are opaque already, and so are those without an alpha mask;
    // pixels whose alpha is 0 throughout had none that was meant.
    if (!anyAlpha && l.bits != 24 && l.bits > 8)
        for (uint32_t& p : bitmap.pixels())
            p |= 0xFF000000u;
    result.bitmap = std::move(bitmap);
    return result;
}

// Bytes of a stream's start that are kept to find the pixels; a header whose pixels begin
// later than this is read from the whole stream, as readBmp reads it.
constexpr std::size_t MaxStreamHeader = 64 * 1024;

} // namespace

struct BmpStreamReader::State {
    std::optional<uint64_t> total;
    std::vector<std::byte> head; // the bytes up to the pixels, or all when wholeStream
    bool wholeStream = false;
    bool parsed = false;
    BmpLayout l;
    Bitmap32 bitmap;
    std::vector<std::byte> row; // a row that arrives in pieces
    uint64_t pixelBytes = 0; // received after the header
    int rowsDone = 0;
    bool anyAlpha = false;
    std::string error; // final: no picture will come of the stream
    std::string rowError; // the first row that cannot be decoded

    void take(std::span<const std::byte> data);
    void parse();
    void pixels(std::span<const std::byte> data);
    void decodeNext(const std::byte* src);
};

void BmpStreamReader::State::take(std::span<const std::byte> data)
{
    if (!error.empty())
        return;
    if (parsed) {
        pixels(data);
        return;
    }
    head.insert(head.end(), data.begin(), data.end());
    if (!wholeStream)
        parse();
}

// The header is read once the bytes up to the pixels and room for the largest header with its
// colour masks are there; every check then sees what it would see in the whole file, except
// the number of pixel bytes, which only the end of the stream tells (unless total does).
void BmpStreamReader::State::parse()
{
    if (head.size() < FileHeaderSize + 4)
        return;
    const uint64_t offBits = u32(&head[10]), dibSize = u32(&head[14]);
    if (dibSize > 124 || offBits > MaxStreamHeader) {
        wholeStream = true; // damaged, or pixels far behind: readBmp at the end says which
        return;
    }
    const uint64_t need = std::max<uint64_t>(offBits, FileHeaderSize + dibSize + 16);
    if (head.size() < need)
        return;
    error = readLayout(head, l, total);
    if (!error.empty()) {
        head = {};
        return;
    }
    // Every row is decoded in full (or the picture is thrown away), so no pixel needs a value
    // first: pages no row reaches are never touched.
    bitmap = Bitmap32::forOverwrite(l.width, l.height);
    parsed = true;
    std::vector<std::byte> rest(head.begin() + std::ptrdiff_t(l.pixelOffset), head.end());
    head = {};
    pixels(rest);
}

void BmpStreamReader::State::decodeNext(const std::byte* src)
{
    const int y = l.topDown ? rowsDone : l.height - 1 - rowsDone;
    if (rowError.empty())
        rowError = decodeRow(l, src, bitmap.scanLine(y), anyAlpha);
    ++rowsDone;
}

void BmpStreamReader::State::pixels(std::span<const std::byte> data)
{
    const std::size_t rowBytes = l.rowBytes();
    while (!data.empty() && pixelBytes / l.stride < uint64_t(l.height)) {
        // Where the stream stands inside its row (or inside the padding after it); the rows
        // before it are decoded, so rowsDone is that row's number until it is complete.
        const uint64_t at = pixelBytes % l.stride;
        std::size_t n;
        if (at >= rowBytes) { // padding
            n = std::size_t(std::min<uint64_t>(l.stride - at, data.size()));
        } else if (at == 0 && data.size() >= rowBytes) { // a whole row in place
            n = rowBytes;
            decodeNext(data.data());
        } else {
            n = std::min(rowBytes - std::size_t(at), data.size());
            row.resize(rowBytes);
            std::memcpy(row.data() + at, data.data(), n);
            if (at + n == rowBytes)
                decodeNext(row.data());
        }
        pixelBytes += n;
        data = data.subspan(n);
    }
    pixelBytes += data.size(); // bytes after the last row
}

BmpStreamReader::BmpStreamReader(std::optional<uint64_t> total)
    : m(std::make_unique<State>())
{
    m->total = total;
}

BmpStreamReader::~BmpStreamReader() = default;

void BmpStreamReader::feed(std::span<const std::byte> data) noexcept
{
    try {
        m->take(data);
    } catch (const std::bad_alloc&) {
        m->error = "Nicht genügend Speicher für das Bild";
    } catch (const std::exception& e) {
        m->error = damaged(e.what());
    }
    if (!m->error.empty()) {
        m->head = {};
        m->bitmap = {};
    }
}

ImageResult BmpStreamReader::finish() noexcept
{
    try {
        if (!m->error.empty())
            return { {}, m->error };
        if (!m->parsed)
            return readBmp(m->head);
        const BmpLayout& l = m->l;
        if (m->rowsDone < l.height)
            return { {}, incomplete(m->pixelBytes, l.needed()) };
        if (!m->rowError.empty())
            return { {}, m->rowError };
        // Palette and 24-bit pixels are opaque already, and so are those without an alpha mask;
    // pixels whose alpha is 0 throughout had none that was meant.
        if (!m->anyAlpha && l.bits != 24 && l.bits > 8)
            for (uint32_t& p : m->bitmap.pixels())
                p |= 0xFF000000u;
        return { std::move(m->bitmap), {} };
    } catch (const std::bad_alloc&) {
        return { {}, "Nicht genügend Speicher für das Bild" };
    } catch (const std::exception& e) {
        return { {}, damaged(e.what()) };
    }
}

ImageResult readBmp(std::span<const std::byte> data)
{
    try {
        return decode(data);
    } catch (const std::bad_alloc&) {
        return { {}, "Nicht genügend Speicher für das Bild" };
    } catch (const std::exception& e) {
        return { {}, damaged(e.what()) };
    }
}

ImageResult readBmp(std::span<const uint8_t> data)
{
    return readBmp(std::as_bytes(data));
}

ImageResult readBmpFile(const std::filesystem::path& file)
{
    // Non-blocking, so that a pipe under the name does not hold the open; it is refused below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return { {},
            (errno == ENOENT || errno == ENOTDIR ? "Bilddatei nicht gefunden: "
                                                 : "Bilddatei kann nicht gelesen werden: ")
                + file.string() };
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return { {}, "Bilddatei nicht gefunden: " + file.string() };
    }
    struct Schliessen {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen { fd };
    const auto size = uint64_t(st.st_size);
    if (size > uint64_t(2) << 30)
        return { {}, "Bilddatei ist zu groß: " + file.string() };
    // A piece at a time through a buffer that stays in the cache, so the file's bytes are
    // never in memory whole: the picture is the only large block the read touches.
    BmpStreamReader reader(size);
    try {
        std::vector<std::byte> piece(std::size_t(std::min<uint64_t>(size, 256 * 1024)));
        for (uint64_t at = 0; at < size;) {
            const ssize_t n
                = ::pread(fd, piece.data(), std::size_t(std::min<uint64_t>(piece.size(), size - at)), off_t(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return { {}, "Bilddatei kann nicht gelesen werden: " + file.string() };
            reader.feed(std::span(piece.data(), std::size_t(n)));
            at += uint64_t(n);
        }
    } catch (const std::bad_alloc&) {
        return { {}, "Nicht genügend Speicher für die Bilddatei: " + file.string() };
    }
    ImageResult result = reader.finish();
    if (!result.ok())
        result.error += " (" + file.string() + ")";
    return result;
}

bool readFileBytes(
    const std::filesystem::path& file, std::vector<std::byte>& bytes, std::string& error, std::uintmax_t maxSize)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "Bilddatei nicht gefunden: " + file.string();
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "Bilddatei kann nicht gelesen werden: " + file.string();
        return false;
    }
    if (size > maxSize) {
        error = "Bilddatei ist zu groß: " + file.string();
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    try {
        bytes.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        error = "Nicht genügend Speicher für die Bilddatei: " + file.string();
        return false;
    }
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))
        || in.gcount() != std::streamsize(size)) {
        error = "Bilddatei kann nicht gelesen werden: " + file.string();
        return false;
    }
    return true;
}

} // namespace riq
