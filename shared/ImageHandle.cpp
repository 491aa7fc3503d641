#include "ImageHandle.h"

#include "BmpFormat.h"
#include "JpegFormat.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>

namespace riq {

namespace {

// The callbacks run on behalf of another deliverable: no exception may leave them.
int saveBitmapToBmp(void* handle, RiqBmpSink sink, void* sinkContext)
{
    try {
        if (!handle || !sink)
            return 0;
        const EncodeResult encoded = writeBmp(*static_cast<const Bitmap32*>(handle), 32);
        return encoded.ok() && sink(sinkContext, encoded.bytes.data(), encoded.bytes.size()) != 0;
    } catch (...) {
        return 0;
    }
}

int loadBitmapFromBmp(void* handle, const void* data, size_t size)
{
    try {
        if (!handle || (!data && size != 0))
            return 0;
        ImageResult read = readBmp(std::span(static_cast<const std::byte*>(data), size));
        if (!read.ok())
            return 0;
        *static_cast<Bitmap32*>(handle) = std::move(read.bitmap);
        return 1;
    } catch (...) {
        return 0;
    }
}

// Collects what saveToBmp hands over; a picture cannot be larger than the biggest BMP of the
// largest Bitmap32, so anything beyond that is refused instead of filling the memory.
struct ByteCollector {
    std::vector<std::byte> bytes;
    static constexpr std::size_t Limit = std::size_t(Bitmap32::MaxPixels) * 4 + 4096;
};

int collectBytes(void* context, const void* data, size_t size)
{
    try {
        auto* collector = static_cast<ByteCollector*>(context);
        if (!collector || (!data && size != 0) || size > ByteCollector::Limit - collector->bytes.size())
            return 0;
        const auto* begin = static_cast<const std::byte*>(data);
        collector->bytes.insert(collector->bytes.end(), begin, begin + size);
        return 1;
    } catch (...) {
        return 0;
    }
}

std::string lowerExtension(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::string unknownFormat(const std::filesystem::path& file)
{
    return "Bildformat wird nicht unterstützt (nur .bmp, .jpg, .jpeg): " + file.string();
}

} // namespace

RiqImage makeRiqImage(Bitmap32& bitmap)
{
    return RiqImage { &bitmap, saveBitmapToBmp, loadBitmapFromBmp };
}

ImageResult readRiqImage(const RiqImage* image)
{
    if (!image || !image->saveToBmp)
        return { {}, "Kein Bild übergeben" };
    try {
        ByteCollector collector;
        if (!image->saveToBmp(image->handle, collectBytes, &collector))
            return { {}, "Das übergebene Bild kann nicht gelesen werden" };
        return readBmp(collector.bytes);
    } catch (...) { // a host's callback misbehaving must not take the module down
        return { {}, "Das übergebene Bild kann nicht gelesen werden" };
    }
}

SaveResult writeRiqImage(RiqImage* image, const Bitmap32& bitmap)
{
    if (!image || !image->loadFromBmp)
        return { "Kein Bild übergeben" };
    try {
        const EncodeResult encoded = writeBmp(bitmap, 32);
        if (!encoded.ok())
            return { encoded.error };
        if (!image->loadFromBmp(image->handle, encoded.bytes.data(), encoded.bytes.size()))
            return { "Das Bild konnte nicht übergeben werden" };
        return {};
    } catch (...) {
        return { "Das Bild konnte nicht übergeben werden" };
    }
}

ImageResult loadPictureFile(const std::filesystem::path& file)
{
    const std::string ext = lowerExtension(file);
    if (ext == ".bmp")
        return readBmpFile(file);
    if (ext == ".jpg" || ext == ".jpeg")
        return readJpegFile(file);
    return { {}, unknownFormat(file) };
}

SaveResult savePictureFile(const Bitmap32& bitmap, const std::filesystem::path& file, int jpegQuality)
{
    const std::string ext = lowerExtension(file);
    if (ext == ".bmp")
        return writeBmpFile(bitmap, file, 32);
    if (ext == ".jpg" || ext == ".jpeg")
        return writeJpegFile(bitmap, file, jpegQuality);
    return { unknownFormat(file) };
}

} // namespace riq
