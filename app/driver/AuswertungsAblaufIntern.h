#pragma once

// Helpers the files of the evaluation workflow share (the workflow is split along its parts);
// not part of any interface.

#include "BmpFormat.h"
#include "JpegFormat.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace riq {

namespace fs = std::filesystem;

namespace auswertungsablauf {

inline std::string KleineEndung(const std::string& datei)
{
    std::string endung = fs::path(datei).extension().string();
    if (!endung.empty())
        endung.erase(0, 1);
    std::transform(endung.begin(), endung.end(), endung.begin(), [](unsigned char c) { return std::tolower(c); });
    return endung;
}

// The picture of a file: ".jpg" and ".bmp" (any case) are read; another extension gives no
// picture, and the module says so itself. Throws when the picture cannot be read.
inline Bitmap32 BilddateiLesen(const std::string& datei)
{
    const std::string endung = KleineEndung(datei);
    ImageResult gelesen;
    if (endung == "jpg")
        gelesen = readJpegFile(fs::path(datei));
    else if (endung == "bmp")
        gelesen = readBmpFile(fs::path(datei));
    if (!gelesen.ok())
        throw std::runtime_error(gelesen.error);
    return std::move(gelesen.bitmap);
}

} // namespace auswertungsablauf

} // namespace riq
