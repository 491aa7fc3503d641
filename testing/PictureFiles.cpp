/*
 * Reads and writes binary PPM pictures and picks a writer from the file extension. writePpm
 * encodes into memory and writePpmFile passes the bytes to writeFileBytes. readPpmFile reads the
 * text header with headerNumber and unpacks the RGB triples into opaque 32-bit pixels. savePicture
 * chooses the BMP, PPM or JPEG writer from the lower-cased extension.
 */
#include "PictureFiles.h"

#include "BmpFormat.h"
#include "JpegFormat.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace riq::testgen {

namespace {

// Skips whitespace and '#' comments, then reads one decimal number of the header.
bool headerNumber(std::span<const std::byte> data, std::size_t& pos, int& value)
{
    // Every index passed here has been checked against data.size() first.
    const auto at = [&](std::size_t i) { return char(data[i]); };
    for (;;) {
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(at(pos))))
            ++pos;
        if (pos < data.size() && at(pos) == '#') {
            while (pos < data.size() && at(pos) != '\n')
                ++pos;
            continue;
        }
        break;
    }
    long v = 0;
    const std::size_t start = pos;
    // Reading stops once the value passes 1000000, and such a value then fails, so huge numbers
    // cannot overflow v.
    while (pos < data.size() && std::isdigit(static_cast<unsigned char>(at(pos))) && v <= 1000000)
        v = v * 10 + (at(pos++) - '0');
    value = int(v);
    // An empty run of digits fails too, such as at a letter or at the end of the data.
    return pos > start && v <= 1000000;
}

std::string lowerExtension(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    // The cast to unsigned char keeps bytes of non-ASCII names within tolower's domain; ".JPG"
    // becomes ".jpg".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

} // namespace

EncodeResult writePpm(const Bitmap32& picture)
{
    EncodeResult result;
    if (picture.empty()) {
        result.error = "Leeres Bild kann nicht als PPM geschrieben werden";
        return result;
    }
    const std::string header
        = "P6\n" + std::to_string(picture.width()) + " " + std::to_string(picture.height()) + "\n255\n";
    result.bytes.reserve(header.size() + picture.pixels().size() * 3);
    for (const char c : header)
        result.bytes.push_back(std::byte(c));
    for (const uint32_t p : picture.pixels()) {
        // Each pixel gives its red, green and blue bytes from bits 16, 8 and 0, and the alpha byte
        // is dropped.
        result.bytes.push_back(std::byte(p >> 16));
        result.bytes.push_back(std::byte(p >> 8));
        result.bytes.push_back(std::byte(p));
    }
    return result;
}

SaveResult writePpmFile(const Bitmap32& picture, const std::filesystem::path& file)
{
    const EncodeResult encoded = writePpm(picture);
    if (!encoded.ok())
        return { encoded.error };
    return writeFileBytes(file, encoded.bytes);
}

ImageResult readPpmFile(const std::filesystem::path& file)
{
    ImageResult result;
    std::vector<std::byte> data;
    if (!readFileBytes(file, data, result.error))
        return result;
    // The search for header numbers starts after the two magic bytes "P6".
    std::size_t pos = 2;
    int width = 0, height = 0, maxValue = 0;
    // The size test guards data[0] and data[1], and pos < data.size() makes sure the single
    // separator byte after the maximum value exists.
    if (data.size() < 2 || char(data[0]) != 'P' || char(data[1]) != '6' || !headerNumber(data, pos, width)
        || !headerNumber(data, pos, height) || !headerNumber(data, pos, maxValue) || pos >= data.size()) {
        result.error = "Keine binäre PPM-Datei (P6): " + file.string();
        return result;
    }
    // Only one byte is skipped, because the pixel data may itself begin with a byte that looks
    // like whitespace.
    ++pos; // the single whitespace byte that ends the header
    if (maxValue != 255 || width < 1 || height < 1 || !Bitmap32::isValidSize(width, height)
        || data.size() - pos < std::size_t(width) * std::size_t(height) * 3) {
        result.error = "PPM-Datei beschädigt oder nicht 8 Bit: " + file.string();
        return result;
    }
    result.bitmap.setSize(width, height);
    for (uint32_t& p : result.bitmap.pixels()) {
        // Alpha is always set to 255, since the file carries none.
        p = 0xFF000000u | uint32_t(data[pos]) << 16 | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]);
        pos += 3;
    }
    return result;
}

SaveResult savePicture(
    const Bitmap32& picture, const std::filesystem::path& file, std::span<const std::byte> jpegBytes, int jpegQuality)
{
    const std::string ext = lowerExtension(file);
    if (ext == ".bmp")
        return writeBmpFile(picture, file);
    if (ext == ".ppm")
        return writePpmFile(picture, file);
    if (ext == ".jpg" || ext == ".jpeg") {
        // Bytes already encoded are written as given, and the picture itself is then not used.
        if (!jpegBytes.empty())
            return writeFileBytes(file, jpegBytes);
        return writeJpegFile(picture, file, jpegQuality);
    }
    return { "Unbekanntes Bildformat \"" + ext + "\" (erlaubt: .bmp, .jpg, .ppm): " + file.string() };
}

} // namespace riq::testgen
