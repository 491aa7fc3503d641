#include "WerkbankBild.h"

namespace riq::lp {

QImage werkbankBild(const uint32_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return {};
    // A view on the caller's words, no copy yet; the conversion makes the deep copy, so the
    // image outlives the words.
    const QImage view(reinterpret_cast<const uchar*>(pixels), width, height,
        qsizetype(width) * qsizetype(sizeof(uint32_t)), QImage::Format_ARGB32);
    return view.convertToFormat(QImage::Format_RGB32);
}

} // namespace riq::lp
