#include "JpegFormat.h"

#include "BmpFormat.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <jpeglib.h>

#include <jerror.h>

namespace riq {

namespace {

// libjpeg reports errors through error_exit, which must not return. Ours jumps back to the
// setjmp of the function that called into libjpeg. Those functions keep only plain C data
// in their frames (no destructors to skip) and every C++ object lives in their callers.
struct ErrorManager {
    jpeg_error_mgr pub; // first member: libjpeg sees only this part
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The reasons an operator meets with a damaged or mislabelled picture, in his language;
// libjpeg's own English text for the rare rest.
void formatMessage(j_common_ptr cinfo, char* message)
{
    const jpeg_error_mgr& e = *cinfo->err;
    switch (e.msg_code) {
    case JERR_NO_SOI:
        std::snprintf(message, JMSG_LENGTH_MAX, "keine JPEG-Datei, sie beginnt mit 0x%02x 0x%02x", e.msg_parm.i[0],
            e.msg_parm.i[1]);
        return;
    case JWRN_JPEG_EOF:
    case JERR_INPUT_EOF:
        std::snprintf(message, JMSG_LENGTH_MAX, "die Datei endet vorzeitig");
        return;
    case JERR_NO_IMAGE:
        std::snprintf(message, JMSG_LENGTH_MAX, "die Datei enthält kein Bild");
        return;
    default:
        (*e.format_message)(cinfo, message);
    }
}

void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    formatMessage(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (level −1) become errors, see the header; trace messages are dropped.
void emitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code != JWRN_EXTRANEOUS_DATA)
        errorExit(cinfo);
}

void outputMessage(j_common_ptr)
{
}

void initErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.pub.output_message = outputMessage;
    err.message[0] = '\0';
}

// Keeps libjpeg's allocations (a progressive picture holds all its coefficients) bounded.
constexpr long MaxLibraryMemory = 1L << 30;

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
};

bool readHeader(Decoder& d, const unsigned char* data, unsigned long size)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_create_decompress(&d.cinfo);
    d.cinfo.mem->max_memory_to_use = MaxLibraryMemory;
    jpeg_mem_src(&d.cinfo, data, size);
    jpeg_read_header(&d.cinfo, TRUE);
    if (d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK)
        return true; // refused by the caller, which can say why
    // BGRA bytes are the 0xAARRGGBB words of Bitmap32 on a little-endian machine.
    d.cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(&d.cinfo);
    return true;
}

bool readPixels(Decoder& d, uint32_t* pixels)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_start_decompress(&d.cinfo);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + std::size_t(d.cinfo.output_scanline) * d.cinfo.output_width);
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

std::string readError(const char* why)
{
    return std::string("Bilddatei ist beschädigt: JPEG-Daten nicht lesbar (") + why + ")";
}

// A growing malloc'd buffer as libjpeg's destination; freed by its owner on every path.
struct Destination {
    jpeg_destination_mgr pub; // first member
    unsigned char* buffer;
    std::size_t capacity;
    std::size_t size;
};

void initDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    dest->capacity = 1 << 16;
    dest->buffer = static_cast<unsigned char*>(std::malloc(dest->capacity));
    if (!dest->buffer)
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = dest->capacity;
}

boolean emptyDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    auto* grown = static_cast<unsigned char*>(std::realloc(dest->buffer, dest->capacity * 2));
    if (!grown)
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    dest->buffer = grown;
    dest->pub.next_output_byte = grown + dest->capacity;
    dest->pub.free_in_buffer = dest->capacity;
    dest->capacity *= 2;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    dest->size = dest->capacity - dest->pub.free_in_buffer;
}

struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    Destination dest;
};

bool compress(Encoder& e, const uint32_t* pixels, int width, int height, int quality)
{
    if (setjmp(e.err.jump))
        return false;
    jpeg_create_compress(&e.cinfo);
    e.dest.pub.init_destination = initDestination;
    e.dest.pub.empty_output_buffer = emptyDestination;
    e.dest.pub.term_destination = termDestination;
    e.cinfo.dest = &e.dest.pub;
    e.cinfo.image_width = JDIMENSION(width);
    e.cinfo.image_height = JDIMENSION(height);
    e.cinfo.input_components = 4;
    e.cinfo.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    jpeg_start_compress(&e.cinfo, TRUE);
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        // libjpeg takes non-const rows but only reads them.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            const_cast<uint32_t*>(pixels) + std::size_t(e.cinfo.next_scanline) * std::size_t(width));
        jpeg_write_scanlines(&e.cinfo, &row, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    return true;
}

} // namespace

ImageResult readJpeg(std::span<const std::byte> data, int64_t maxPixels)
{
    ImageResult result;
    if (data.empty())
        return { {}, readError("leere Datei") };
    Decoder d {};
    initErrors(d.err);
    d.cinfo.err = &d.err.pub;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const auto size = static_cast<unsigned long>(data.size());
    if (!readHeader(d, bytes, size)) {
        result.error = readError(d.err.message);
    } else if (d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK) {
        result.error = "JPEG-Bilder im CMYK-Farbraum werden nicht unterstützt";
    } else if (const int64_t w = d.cinfo.output_width, h = d.cinfo.output_height; !Bitmap32::isValidSize(w, h)) {
        result.error
            = "Bilddatei ist beschädigt: unzulässige Bildgröße " + std::to_string(w) + " x " + std::to_string(h);
    } else if (std::string zuGross = pictureSizeError(w, h, maxPixels); !zuGross.empty()) {
        result.error = std::move(zuGross);
    } else {
        try {
            // libjpeg writes every row before the picture is used, and a file that ends early
            // is refused: such a file touches only the rows it holds, not the size it claims.
            Bitmap32 bitmap = Bitmap32::forOverwrite(static_cast<int>(w), static_cast<int>(h));
            if (readPixels(d, bitmap.bits()))
                result.bitmap = std::move(bitmap);
            else
                result.error = readError(d.err.message);
        } catch (const std::bad_alloc&) {
            result.error = "Nicht genügend Speicher für das Bild";
        }
    }
    jpeg_destroy_decompress(&d.cinfo);
    return result;
}

ImageResult readJpegFile(const std::filesystem::path& file)
{
    std::vector<std::byte> bytes;
    std::string error;
    if (!readFileBytes(file, bytes, error))
        return { {}, error };
    ImageResult result = readJpeg(bytes);
    if (!result.ok())
        result.error += " (" + file.string() + ")";
    return result;
}

EncodeResult writeJpeg(const Bitmap32& bitmap, int quality)
{
    EncodeResult result;
    if (bitmap.empty())
        return { {}, "Ein leeres Bild kann nicht gespeichert werden" };
    Encoder e {};
    initErrors(e.err);
    e.cinfo.err = &e.err.pub;
    if (compress(e, bitmap.bits(), bitmap.width(), bitmap.height(), std::clamp(quality, 1, 100))) {
        try {
            const auto* begin = reinterpret_cast<const std::byte*>(e.dest.buffer);
            result.bytes.assign(begin, begin + e.dest.size);
        } catch (const std::bad_alloc&) {
            result.error = "Nicht genügend Speicher für das Bild";
        }
    } else {
        result.error = std::string("JPEG-Datei kann nicht erzeugt werden (") + e.err.message + ")";
    }
    jpeg_destroy_compress(&e.cinfo);
    std::free(e.dest.buffer);
    return result;
}

SaveResult writeJpegFile(const Bitmap32& bitmap, const std::filesystem::path& file, int quality)
{
    EncodeResult encoded = writeJpeg(bitmap, quality);
    if (!encoded.ok())
        return { encoded.error };
    return writeFileBytes(file, encoded.bytes);
}

} // namespace riq
