/*
 * Builds the one-bit black view from a picture's size and SchwarzBits.
 */
#include "TSchwarzSicht.h"

#include "DunkelBits.h"

namespace riq::lp {

TSchwarzSicht::TSchwarzSicht(const Bitmap32& bild)
    : m_width(bild.width())
    , m_height(bild.height())
    , m_bits(SchwarzBits(bild))
{
}

} // namespace riq::lp
