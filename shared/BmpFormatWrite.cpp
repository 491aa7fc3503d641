// Writing BMP files: the header, the rows, and the safe replacement of a file on disk that the
// other picture formats use too.
#include "BmpFormat.h"
#include "BmpFormatIntern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace riq {

using namespace bmp;

namespace {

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

std::string checkWritable(const Bitmap32& bitmap, int bitsPerPixel)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return "BMP mit " + std::to_string(bitsPerPixel) + " Bit kann nicht geschrieben werden";
    if (bitmap.empty())
        return "Ein leeres Bild kann nicht gespeichert werden";
    return {};
}

std::size_t bmpStride(int width, int bitsPerPixel)
{
    return (std::size_t(width) * std::size_t(bitsPerPixel) + 31) / 32 * 4;
}

// File header and BITMAPINFOHEADER of an uncompressed bottom-up file.
std::array<std::byte, FileHeaderSize + InfoHeaderSize> bmpHeader(int w, int h, int bitsPerPixel)
{
    const std::size_t offBits = FileHeaderSize + InfoHeaderSize;
    const std::size_t imageSize = bmpStride(w, bitsPerPixel) * std::size_t(h);
    std::array<std::byte, FileHeaderSize + InfoHeaderSize> header {};
    std::byte* p = header.data();
    p[0] = std::byte('B');
    p[1] = std::byte('M');
    put32(p + 2, uint32_t(offBits + imageSize));
    put32(p + 10, uint32_t(offBits));
    std::byte* info = p + FileHeaderSize;
    put32(info, InfoHeaderSize);
    put32(info + 4, uint32_t(w));
    put32(info + 8, uint32_t(h)); // positive: bottom-up, what every reader understands
    put16(info + 12, 1);
    put16(info + 14, uint32_t(bitsPerPixel));
    put32(info + 16, BI_RGB);
    put32(info + 20, uint32_t(imageSize));
    put32(info + 24, 11811); // 300 dpi in pixels per metre: the resolution of every scan
    put32(info + 28, 11811);
    return header;
}

// Writes the pieces one after the other, as few system calls as the kernel allows.
bool writePieces(int fd, std::span<const std::span<const std::byte>> pieces)
{
    constexpr std::size_t MaxPieces = 1024; // IOV_MAX on Linux
    std::vector<iovec> io;
    io.reserve(pieces.size());
    for (const auto& piece : pieces)
        if (!piece.empty())
            io.push_back({ const_cast<std::byte*>(piece.data()), piece.size() });
    std::size_t i = 0;
    while (i < io.size()) {
        const ssize_t written = ::writev(fd, &io[i], int(std::min(io.size() - i, MaxPieces)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        auto rest = std::size_t(written);
        for (; i < io.size() && rest >= io[i].iov_len; ++i)
            rest -= io[i].iov_len;
        if (rest > 0) { // a short write stopped inside piece i
            io[i].iov_base = static_cast<char*>(io[i].iov_base) + rest;
            io[i].iov_len -= rest;
        }
    }
    return true;
}

std::size_t totalSize(std::span<const std::span<const std::byte>> pieces)
{
    std::size_t n = 0;
    for (const auto& piece : pieces)
        n += piece.size();
    return n;
}

// Scratch, first choice: the old file is renamed to the temporary name and rewritten in place,
// so its disk blocks and cached pages are reused (a fifth of the cost of a new file of 16 MB),
// then renamed back. Only a plain file with no other name is rewritten; for anything else
// (a link, a folder) the answer is "not done" with the old file back in place. Done with
// failed: the old file is gone.
enum class Rewrite { Done, Failed, NotDone };
Rewrite rewriteInPlace(const std::filesystem::path& file, const std::filesystem::path& temp,
    std::span<const std::span<const std::byte>> pieces)
{
    if (::rename(file.c_str(), temp.c_str()) != 0)
        return Rewrite::NotDone;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st { };
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        if (fd >= 0)
            ::close(fd);
        return ::rename(temp.c_str(), file.c_str()) == 0 ? Rewrite::NotDone : Rewrite::Failed;
    }
    bool ok = writePieces(fd, pieces) && ::ftruncate(fd, off_t(totalSize(pieces))) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), file.c_str()) == 0)
        return Rewrite::Done;
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return Rewrite::Failed;
}

// Writes the pieces into a temporary file beside file and puts it in file's place.
SaveResult replaceFile(
    const std::filesystem::path& file, std::span<const std::span<const std::byte>> pieces, FileReplace replace)
{
    const std::string failed = "Bilddatei kann nicht geschrieben werden: " + file.string();
    const std::string pid = std::to_string(::getpid());
    std::filesystem::path temp = file;
    temp += ".tmp" + pid;
    std::error_code ec;
    if (replace == FileReplace::Scratch) {
        const Rewrite r = rewriteInPlace(file, temp, pieces);
        if (r != Rewrite::NotDone)
            return r == Rewrite::Done ? SaveResult {} : SaveResult { failed };
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return { failed };
    const bool written = writePieces(fd, pieces);
    if (::close(fd) != 0 || !written) {
        std::filesystem::remove(temp, ec);
        return { failed };
    }
    // Scratch without an old file to reuse: an old name that is not a plain file steps aside,
    // so the rename below replaces nothing and does not wait for the disk.
    std::filesystem::path aside;
    if (replace == FileReplace::Scratch && std::filesystem::is_regular_file(file, ec)) {
        aside = file;
        aside += ".alt" + pid;
        std::filesystem::rename(file, aside, ec);
        if (ec)
            aside.clear();
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        if (!aside.empty())
            std::filesystem::rename(aside, file, ec);
        return { failed };
    }
    if (!aside.empty())
        std::filesystem::remove(aside, ec);
    return {};
}

} // namespace

std::array<std::byte, 54> bmpFileHeader(int width, int height, int bitsPerPixel)
{
    return bmpHeader(width, height, bitsPerPixel);
}

EncodeResult writeBmp(const Bitmap32& bitmap, int bitsPerPixel)
{
    EncodeResult result;
    result.error = checkWritable(bitmap, bitsPerPixel);
    if (!result.ok())
        return result;
    const int w = bitmap.width(), h = bitmap.height();
    const std::size_t stride = bmpStride(w, bitsPerPixel);
    const auto header = bmpHeader(w, h, bitsPerPixel);
    try {
        // Appended row by row into exactly the room the file needs: no byte is set twice.
        std::vector<std::byte>& out = result.bytes;
        out.assign(header.begin(), header.end());
        out.reserve(header.size() + stride * std::size_t(h));
        std::vector<std::byte> row(stride, std::byte(0)); // the padding stays zero
        for (int y = h - 1; y >= 0; --y) {
            const uint32_t* src = bitmap.scanLine(y);
            if (bitsPerPixel == 32 && std::endian::native == std::endian::little) {
                const auto* bytes = reinterpret_cast<const std::byte*>(src);
                out.insert(out.end(), bytes, bytes + stride);
                continue;
            }
            std::byte* d = row.data();
            if (bitsPerPixel == 32) {
                for (int x = 0; x < w; ++x)
                    put32(d + 4 * x, src[x]);
            } else {
                for (int x = 0; x < w; ++x, d += 3) {
                    d[0] = std::byte(src[x] & 0xFF);
                    d[1] = std::byte((src[x] >> 8) & 0xFF);
                    d[2] = std::byte((src[x] >> 16) & 0xFF);
                }
            }
            out.insert(out.end(), row.begin(), row.end());
        }
    } catch (const std::bad_alloc&) {
        return { {}, "Nicht genügend Speicher für das Bild" };
    }
    return result;
}

SaveResult writeBmpFile(
    const Bitmap32& bitmap, const std::filesystem::path& file, int bitsPerPixel, FileReplace replace)
{
    if constexpr (std::endian::native == std::endian::little) {
        // A 32-bit file holds the picture's rows as they are: they go to the file straight
        // from the picture, bottom row first, without a copy of the whole file in memory.
        if (bitsPerPixel == 32 && checkWritable(bitmap, bitsPerPixel).empty()) {
            const auto header = bmpHeader(bitmap.width(), bitmap.height(), 32);
            const std::size_t rowBytes = std::size_t(bitmap.width()) * 4;
            std::vector<std::span<const std::byte>> pieces { header };
            pieces.reserve(std::size_t(bitmap.height()) + 1);
            for (int y = bitmap.height() - 1; y >= 0; --y)
                pieces.emplace_back(reinterpret_cast<const std::byte*>(bitmap.scanLine(y)), rowBytes);
            return replaceFile(file, pieces, replace);
        }
    }
    EncodeResult encoded = writeBmp(bitmap, bitsPerPixel);
    if (!encoded.ok())
        return { encoded.error };
    return writeFileBytes(file, encoded.bytes, replace);
}

SaveResult writeFileBytes(const std::filesystem::path& file, std::span<const std::byte> bytes, FileReplace replace)
{
    const std::span<const std::byte> pieces[] = { bytes };
    return replaceFile(file, pieces, replace);
}

} // namespace riq
