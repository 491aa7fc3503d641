// Feeds arbitrary bytes to the JPEG reader: it must answer with a picture or an error, never
// crash, exit or leak. Large pictures are skipped to keep the runs fast.
#include "JpegFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const riq::ImageResult read = riq::readJpeg(std::as_bytes(std::span(data, size)), 4 << 20);
    if (read.ok() == read.bitmap.empty())
        std::abort();
    return 0;
}
