#include "BmpFormat.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <new>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace riq {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12, InfoHeaderSize = 40;
enum : uint32_t {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_JPEG = 4,
    BI_PNG = 5,
    BI_ALPHABITFIELDS = 6
};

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
};

// Reads and checks everything before the pixels; an error text when the file cannot be read.
std::string readLayout(std::span<const std::byte> d, BmpLayout& l)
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
    const uint64_t needed = uint64_t(l.stride) * uint64_t(l.height - 1) + (rowBits + 7) / 8;
    const uint64_t present = d.size() - offBits;
    if (needed > present)
        return damaged(
            "Bilddaten unvollständig (" + std::to_string(present) + " von " + std::to_string(needed) + " Bytes)");
    l.pixelOffset = offBits;
    return {};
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
    case 24:
        for (int x = 0; x < l.width; ++x, src += 3)
            out[x] = 0xFF000000u | uint32_t(std::to_integer<uint8_t>(src[2])) << 16
                | uint32_t(std::to_integer<uint8_t>(src[1])) << 8 | std::to_integer<uint8_t>(src[0]);
        break;
    default: { // 16 or 32 bit through the channel masks
        const int step = l.bits / 8;
        for (int x = 0; x < l.width; ++x, src += step) {
            const uint32_t word = step == 2 ? u16(src) : u32(src);
            const uint32_t a = l.alpha.get(word);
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
    result.error = readLayout(data, l);
    if (!result.ok())
        return result;
    Bitmap32 bitmap(l.width, l.height);
    bool anyAlpha = false;
    for (int r = 0; r < l.height; ++r) {
        const int y = l.topDown ? r : l.height - 1 - r;
        result.error
            = decodeRow(l, data.data() + l.pixelOffset + std::size_t(r) * l.stride, bitmap.scanLine(y), anyAlpha);
        if (!result.ok())
            return result;
    }
    if (!anyAlpha)
        for (uint32_t& p : bitmap.pixels())
            p |= 0xFF000000u;
    result.bitmap = std::move(bitmap);
    return result;
}

void put16(std::byte* p, uint32_t v)
{
    p[0] = std::byte(v & 0xFF);
    p[1] = std::byte((v >> 8) & 0xFF);
}
void put32(std::byte* p, uint32_t v)
{
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

} // namespace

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
    std::vector<std::byte> bytes;
    std::string error;
    if (!readFileBytes(file, bytes, error))
        return { {}, error };
    ImageResult result = readBmp(bytes);
    if (!result.ok())
        result.error += " (" + file.string() + ")";
    return result;
}

EncodeResult writeBmp(const Bitmap32& bitmap, int bitsPerPixel)
{
    EncodeResult result;
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return { {}, "BMP mit " + std::to_string(bitsPerPixel) + " Bit kann nicht geschrieben werden" };
    if (bitmap.empty())
        return { {}, "Ein leeres Bild kann nicht gespeichert werden" };
    const int w = bitmap.width(), h = bitmap.height();
    const std::size_t stride = (std::size_t(w) * std::size_t(bitsPerPixel) + 31) / 32 * 4;
    const std::size_t offBits = FileHeaderSize + InfoHeaderSize;
    const std::size_t total = offBits + stride * std::size_t(h);
    try {
        result.bytes.assign(total, std::byte(0));
    } catch (const std::bad_alloc&) {
        return { {}, "Nicht genügend Speicher für das Bild" };
    }
    std::byte* p = result.bytes.data();
    p[0] = std::byte('B');
    p[1] = std::byte('M');
    put32(p + 2, uint32_t(total));
    put32(p + 10, uint32_t(offBits));
    std::byte* info = p + FileHeaderSize;
    put32(info, InfoHeaderSize);
    put32(info + 4, uint32_t(w));
    put32(info + 8, uint32_t(h)); // positive: bottom-up, what every reader understands
    put16(info + 12, 1);
    put16(info + 14, uint32_t(bitsPerPixel));
    put32(info + 16, BI_RGB);
    put32(info + 20, uint32_t(stride * std::size_t(h)));
    put32(info + 24, 11811); // 300 dpi in pixels per metre: the resolution of every scan
    put32(info + 28, 11811);
    for (int y = 0; y < h; ++y) {
        std::byte* row = p + offBits + std::size_t(h - 1 - y) * stride;
        const uint32_t* src = bitmap.scanLine(y);
        for (int x = 0; x < w; ++x) {
            if (bitsPerPixel == 32) {
                put32(row + 4 * x, src[x]);
            } else {
                put16(row + 3 * x, src[x] & 0xFFFF);
                row[3 * x + 2] = std::byte((src[x] >> 16) & 0xFF);
            }
        }
    }
    return result;
}

SaveResult writeBmpFile(const Bitmap32& bitmap, const std::filesystem::path& file, int bitsPerPixel)
{
    EncodeResult encoded = writeBmp(bitmap, bitsPerPixel);
    if (!encoded.ok())
        return { encoded.error };
    return writeFileBytes(file, encoded.bytes);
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

SaveResult writeFileBytes(const std::filesystem::path& file, std::span<const std::byte> bytes)
{
    const std::string failed = "Bilddatei kann nicht geschrieben werden: " + file.string();
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(::getpid());
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return { failed };
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return { failed };
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return { failed };
    }
    return {};
}

} // namespace riq
