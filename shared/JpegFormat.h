#pragma once

#include "Bitmap32.h"

#include <cstddef>
#include <filesystem>
#include <span>

namespace riq {

// JPEG through libjpeg-turbo. Errors are return values with German texts, never exceptions,
// and never the library's exit(): a damaged file must not end the program or a module.
//
// A picture that libjpeg can only patch up is refused: every libjpeg warning (a truncated
// file, a corrupt Huffman code, ...) counts as an error, because a card evaluated from a
// half-grey picture would get wrong hits without anyone noticing. The single exception is
// "extraneous bytes before marker", which some scanners write and which does not change a
// pixel. Grey pictures are read as grey ARGB pixels; CMYK pictures are refused.

// Decodes JPEG bytes into opaque pixels. A picture of more than maxPixels pixels is refused
// from its header ("Bild ist zu groß: ..."), before its pixels are allocated.
ImageResult readJpeg(std::span<const std::byte> data, int64_t maxPixels = MaxPicturePixels);
// Reads a JPEG file; a missing or unreadable file gives an error naming it.
ImageResult readJpegFile(const std::filesystem::path& file);

// Encodes a picture as a baseline colour JPEG of the given quality (1 … 100, clamped); the
// alpha byte is dropped. An empty picture gives an error.
EncodeResult writeJpeg(const Bitmap32& bitmap, int quality = 90);
// Writes a JPEG file through a temporary file and a rename, so a failed write leaves a
// previous file of that name as it was.
SaveResult writeJpegFile(const Bitmap32& bitmap, const std::filesystem::path& file, int quality = 90);

} // namespace riq
