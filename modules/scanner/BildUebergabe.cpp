#include "BildUebergabe.h"

#include "BmpFormat.h"
#include "Logger.h"

namespace riq::scanner {

bool genugBildDaten(size_t bytes)
{
    return bytes > 1000;
}

bool bildUebergeben(const Bitmap32& bild, RiqImage* image)
{
    if (!image || !image->loadFromBmp || bild.empty())
        return false;
    const EncodeResult bmp = writeBmp(bild, 32);
    if (!bmp.ok()) {
        doLog("Scan nicht übergeben: " + bmp.error);
        return false;
    }
    if (!genugBildDaten(bmp.bytes.size())) {
        doLog("Scan nicht übergeben: nur " + std::to_string(bmp.bytes.size()) + " Bytes");
        return false;
    }
    return image->loadFromBmp(image->handle, bmp.bytes.data(), bmp.bytes.size()) != 0;
}

} // namespace riq::scanner
