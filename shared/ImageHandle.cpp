#include "ImageHandle.h"

#include "BmpFormat.h"
#include "JpegFormat.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <span>
#include <string>

namespace riq {

namespace {

// The callbacks run on behalf of another deliverable: no exception may leave them.
// The picture goes out as the 32-bit BMP writeBmp makes, but piece by piece: the header, then
// each row straight from the picture's memory, bottom row first. A copy of the whole file would
// be one more picture's worth of memory for every hand-over.
int bitmapToBmp(const Bitmap32& bitmap, RiqBmpSink sink, void* sinkContext)
{
    try {
        if (!sink)
            return 0;
        if constexpr (std::endian::native == std::endian::little) {
            if (bitmap.empty())
                return 0;
            const auto header = bmpFileHeader(bitmap.width(), bitmap.height(), 32);
            if (!sink(sinkContext, header.data(), header.size()))
                return 0;
            const std::size_t rowBytes = std::size_t(bitmap.width()) * 4;
            for (int y = bitmap.height() - 1; y >= 0; --y)
                if (!sink(sinkContext, bitmap.scanLine(y), rowBytes))
                    return 0;
            return 1;
        }
        const EncodeResult encoded = writeBmp(bitmap, 32);
        return encoded.ok() && sink(sinkContext, encoded.bytes.data(), encoded.bytes.size()) != 0;
    } catch (...) {
        return 0;
    }
}

int bitmapFromBmp(Bitmap32& bitmap, const void* data, size_t size)
{
    try {
        if (!data && size != 0)
            return 0;
        ImageResult read = readBmp(std::span(static_cast<const std::byte*>(data), size));
        if (!read.ok())
            return 0;
        bitmap = std::move(read.bitmap);
        return 1;
    } catch (...) {
        return 0;
    }
}

int saveBitmapToBmp(void* handle, RiqBmpSink sink, void* sinkContext)
{
    return handle ? bitmapToBmp(*static_cast<const Bitmap32*>(handle), sink, sinkContext) : 0;
}

int loadBitmapFromBmp(void* handle, const void* data, size_t size)
{
    return handle ? bitmapFromBmp(*static_cast<Bitmap32*>(handle), data, size) : 0;
}

int saveLeihbildToBmp(void* handle, RiqBmpSink sink, void* sinkContext)
{
    const auto* leih = static_cast<const TLeihbild*>(handle);
    if (!leih || (!leih->ersetzt && !leih->bild))
        return 0;
    return bitmapToBmp(leih->ersetzt ? leih->eigenes : *leih->bild, sink, sinkContext);
}

int loadLeihbildFromBmp(void* handle, const void* data, size_t size)
{
    auto* leih = static_cast<TLeihbild*>(handle);
    if (!leih || !bitmapFromBmp(leih->eigenes, data, size))
        return 0;
    leih->ersetzt = true;
    return 1;
}

// Decodes what saveToBmp hands over as it arrives; a picture the reader accepts is no larger
// than the 32-bit BMP of the largest picture, so anything beyond that is refused instead of
// filling the memory.
struct Empfang {
    BmpStreamReader reader;
    std::size_t received = 0;
    static constexpr std::size_t Limit = std::size_t(MaxPicturePixels) * 4 + 4096;
};

int receiveBytes(void* context, const void* data, size_t size)
{
    auto* empfang = static_cast<Empfang*>(context);
    if (!empfang || (!data && size != 0) || size > Empfang::Limit - empfang->received)
        return 0;
    empfang->received += size;
    empfang->reader.feed(std::span(static_cast<const std::byte*>(data), size));
    return 1;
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

RiqImage makeRiqImage(TLeihbild& leihbild)
{
    return RiqImage { &leihbild, saveLeihbildToBmp, loadLeihbildFromBmp };
}

ImageResult readRiqImage(const RiqImage* image)
{
    if (!image || !image->saveToBmp)
        return { {}, "Kein Bild übergeben" };
    try {
        Empfang empfang;
        if (!image->saveToBmp(image->handle, receiveBytes, &empfang))
            return { {}, "Das übergebene Bild kann nicht gelesen werden" };
        return empfang.reader.finish();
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
