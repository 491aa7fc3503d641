#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"

#include <filesystem>

namespace riq {

// The C++ side of the picture handle RiqImage that crosses every module boundary. A picture
// crosses as BMP file bytes (32 bit), so neither side needs to know the other's classes.
// Nothing here throws: failures are return values with German texts, and the C callbacks
// catch everything before it could reach the other side of a boundary.

// Host side: wraps a bitmap the caller owns. The RiqImage refers to the bitmap and is valid as
// long as the bitmap lives; saveToBmp writes it as a 32-bit BMP, loadFromBmp replaces it
// (and leaves it untouched when the bytes are not a readable BMP).
RiqImage makeRiqImage(Bitmap32& bitmap);

// Lends a picture to a callee without a copy: the callee reads `bild` until it hands a
// picture back, which goes into `eigenes` and is what it reads from then on; `bild` itself
// never changes. Valid as long as both live.
struct TLeihbild {
    explicit TLeihbild(const Bitmap32* b = nullptr)
        : bild(b)
    {
    }
    const Bitmap32* bild;
    Bitmap32 eigenes;
    bool ersetzt = false;
};
RiqImage makeRiqImage(TLeihbild& leihbild);

// Module side: reads the picture out of the caller's image. A null image, an image without
// callbacks, a failing saveToBmp or unreadable bytes give an error.
ImageResult readRiqImage(const RiqImage* image);
// Module side: hands a picture back to the caller's image through its loadFromBmp. A null
// image, an empty picture or a refusal by the caller give an error.
SaveResult writeRiqImage(RiqImage* image, const Bitmap32& bitmap);

// Loads a picture file by its extension: ".bmp", ".jpg" or ".jpeg" (any case). Any other
// extension, a missing file or a damaged picture give an error.
ImageResult loadPictureFile(const std::filesystem::path& file);
// Saves a picture by its extension: ".bmp" as 32-bit BMP, ".jpg"/".jpeg" as JPEG of the given
// quality. Any other extension or a failed write give an error; an old file then stays.
SaveResult savePictureFile(const Bitmap32& bitmap, const std::filesystem::path& file, int jpegQuality = 90);

} // namespace riq
