// Feeds arbitrary bytes to the BMP reader. Whatever it accepts must be a consistent picture
// that our writer can write and the reader reads back unchanged. The stream reader, fed the
// same bytes in pieces (their size taken from the first byte), must answer exactly the same.
#include "BmpFormat.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const riq::ImageResult read = riq::readBmp(std::span(data, size));
    {
        riq::BmpStreamReader stream;
        const std::size_t piece = size == 0 ? 1 : std::size_t(data[0]) % 97 + 1;
        for (std::size_t at = 0; at < size; at += piece)
            stream.feed(std::as_bytes(std::span(data + at, std::min(piece, size - at))));
        const riq::ImageResult streamed = stream.finish();
        if (streamed.error != read.error || streamed.bitmap != read.bitmap)
            std::abort();
    }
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
