#pragma once

// The few facts of the file layout that the BMP reader and writer share (they live in files of
// their own); not part of any interface.

#include <cstddef>
#include <cstdint>

namespace riq::bmp {

inline constexpr std::size_t FileHeaderSize = 14;
inline constexpr uint32_t CoreHeaderSize = 12, InfoHeaderSize = 40;
enum : uint32_t {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_JPEG = 4,
    BI_PNG = 5,
    BI_ALPHABITFIELDS = 6
};

} // namespace riq::bmp
