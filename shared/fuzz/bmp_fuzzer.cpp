// Feeds arbitrary bytes to the BMP reader. Whatever it accepts must be a consistent picture
// that our writer can write and the reader reads back unchanged.
#include "BmpFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const riq::ImageResult read = riq::readBmp(std::span(data, size));
    if (!read.ok()) {
        if (read.error.empty() || !read.bitmap.empty())
            std::abort();
        return 0;
    }
    const riq::Bitmap32& b = read.bitmap;
    if (b.empty() || b.pixels().size() != std::size_t(b.width()) * std::size_t(b.height()))
        std::abort();
    const riq::EncodeResult again = riq::writeBmp(b);
    if (!again.ok() || riq::readBmp(again.bytes).bitmap != b)
        std::abort();
    return 0;
}
