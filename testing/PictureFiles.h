#pragma once

#include "Bitmap32.h"

#include <cstddef>
#include <filesystem>
#include <span>

namespace riq::testgen {

// Binary PPM (P6, 8 bit per channel): the format SANE's pnm device reads as a "scan".
EncodeResult writePpm(const Bitmap32& picture);
SaveResult writePpmFile(const Bitmap32& picture, const std::filesystem::path& file);
// Reads a binary P6 file with a maximum value of 255 (comments in the header allowed). Other
// PPM forms and damaged files give a German error.
ImageResult readPpmFile(const std::filesystem::path& file);

// Writes the picture in the format its file name ends with (case does not matter): ".bmp"
// (32 bit), ".jpg"/".jpeg" or ".ppm". For JPEG, jpegBytes (a file already encoded, e.g. by
// the generator) are written as they are when given, otherwise the picture is encoded at
// jpegQuality. Another ending gives an error; a failed write leaves a previous file intact.
SaveResult savePicture(const Bitmap32& picture, const std::filesystem::path& file,
    std::span<const std::byte> jpegBytes = {}, int jpegQuality = 95);

} // namespace riq::testgen
