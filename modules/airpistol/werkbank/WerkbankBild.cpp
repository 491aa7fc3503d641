#include "WerkbankBild.h"

namespace riq {

QImage werkbankBild(const Bitmap32& bitmap)
{
    if (bitmap.empty())
        return {};
    // A view on the bitmap's words, no copy yet; the conversion makes the deep copy, so the
    // image outlives the bitmap.
    const QImage view(reinterpret_cast<const uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(),
        qsizetype(bitmap.width()) * qsizetype(sizeof(uint32_t)), QImage::Format_ARGB32);
    return view.convertToFormat(QImage::Format_RGB32);
}

} // namespace riq
