#pragma once

#include "Bitmap32.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace riq {

// Windows BMP files. Errors are return values, never exceptions: every function here answers
// with a result whose error text is empty on success and a German message otherwise, because
// the bytes come from scanners, disks and other programs and may be damaged in any way.
//
// Read: BITMAPCOREHEADER (OS/2), BITMAPINFOHEADER and its V2 to V5 extensions; 1, 4 and 8 bit
// with a palette, 16 and 32 bit (BI_RGB or BI_BITFIELDS), 24 bit; bottom-up and top-down.
// Compressed files (RLE, embedded JPEG or PNG) are refused. A 32-bit or bit-field file whose
// alpha is zero everywhere is read as opaque, since most writers leave that byte unused.
// Before any pixel memory is allocated the picture's size is checked against MaxPicturePixels
// and the pixel bytes the header asks for are compared with the bytes present, so a small
// damaged file never causes a large allocation.

// Decodes BMP file bytes (file header included).
ImageResult readBmp(std::span<const std::byte> data);
ImageResult readBmp(std::span<const uint8_t> data);
// Reads a BMP file straight into the picture, a piece at a time; a missing or unreadable file
// gives an error naming it.
ImageResult readBmpFile(const std::filesystem::path& file);

// Decodes BMP bytes that arrive in pieces of any size (an image handle's saveToBmp, a file read
// a piece at a time) straight into the picture: no copy of the whole file is kept, and a row
// that arrives whole is decoded where it lies. The answers are readBmp's for all the bytes fed.
// With total, the size of the whole stream known beforehand, the pixel bytes the header asks
// for are checked against it before any pixel memory is allocated; without it, the picture's
// memory is reserved once the header is complete and only the pages the rows reach are
// touched. Never throws.
class BmpStreamReader {
public:
    explicit BmpStreamReader(std::optional<uint64_t> total = std::nullopt);
    ~BmpStreamReader();
    BmpStreamReader(const BmpStreamReader&) = delete;
    BmpStreamReader& operator=(const BmpStreamReader&) = delete;

    // The next bytes of the stream.
    void feed(std::span<const std::byte> data) noexcept;
    // The picture, or why the bytes fed are none. Call once, after the last feed.
    ImageResult finish() noexcept;

private:
    struct State;
    std::unique_ptr<State> m;
};

// How a file that already exists is replaced by writeFileBytes and writeBmpFile.
enum class FileReplace {
    // The new bytes go to a temporary file beside the old one, which takes the old one's name
    // in one rename: a failed write leaves the old file as it was. On ext4 such a rename starts
    // writing the new file's data to disk before it returns (auto_da_alloc), so that after a
    // crash one of the two files is there, whole; for a 16 MB picture a wait of tens of
    // milliseconds.
    Durable,
    // For a working copy that every run writes afresh ("work.bmp"): the old file, when it is a
    // plain file of its own, is renamed to the temporary name, rewritten in place (its disk
    // blocks reused: a fifth of the cost of a new file) and renamed back; otherwise the new
    // file is written beside it and the old one moved aside first. No rename replaces a file,
    // so nothing waits for the disk. While writing, the name is missing; a failed write or a
    // crash may leave no file, or a short one.
    Scratch,
};

// Encodes a picture as an uncompressed bottom-up BMP with a BITMAPINFOHEADER: 32 bit (alpha
// kept in the fourth byte) or 24 bit. An empty picture or another depth gives an error.
EncodeResult writeBmp(const Bitmap32& bitmap, int bitsPerPixel = 32);
// The 54 bytes writeBmp puts before the rows: file header and BITMAPINFOHEADER of an
// uncompressed bottom-up file of that size and depth (24 or 32), for a writer that sends the
// rows on their own. The size is the caller's to check (a non-empty picture).
std::array<std::byte, 54> bmpFileHeader(int width, int height, int bitsPerPixel);
// Writes a BMP file. The file is written beside its final name and then renamed into place,
// so a failed write leaves a previous file of that name as it was.
SaveResult writeBmpFile(const Bitmap32& bitmap, const std::filesystem::path& file, int bitsPerPixel = 32,
    FileReplace replace = FileReplace::Durable);

// File helpers shared by the picture formats.
// The whole file; false with a German error naming the file when it cannot be read or is
// larger than maxSize bytes.
bool readFileBytes(const std::filesystem::path& file, std::vector<std::byte>& bytes, std::string& error,
    std::uintmax_t maxSize = std::uintmax_t(2) << 30);
// Replaces file with bytes through a temporary file in the same folder and a rename; a
// German error naming the file when it cannot be written, the old file then stays.
SaveResult writeFileBytes(
    const std::filesystem::path& file, std::span<const std::byte> bytes, FileReplace replace = FileReplace::Durable);

} // namespace riq
