/*
 * Copies a Bitmap32 pixel by pixel into a new RGB32 QImage.
 */
#include "QtBild.h"

namespace riq::scanner {

QImage qtBild(const Bitmap32& bild)
{
    if (bild.empty())
        return {};
    QImage image(bild.width(), bild.height(), QImage::Format_RGB32);
    for (int y = 0; y < bild.height(); ++y) {
        const uint32_t* quelle = bild.scanLine(y);
        auto* ziel = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bild.width(); ++x)
            ziel[x] = quelle[x] | 0xFF000000u;
    }
    return image;
}

} // namespace riq::scanner
