#include "TSerienScheibe.h"

#include <random>

namespace riq {

void TSerienScheibe::NeueSerienID()
{
    // A GUID identifies one copy for the life of the program only, so the system's random
    // source is all it needs; the version and variant bits keep it from ever being null.
    std::random_device zufall;
    TGUID id;
    for (size_t i = 0; i < id.Bytes.size(); i += 4) {
        const auto wort = zufall();
        for (size_t k = 0; k < 4; ++k)
            id.Bytes[i + k] = static_cast<std::uint8_t>(wort >> (8 * k));
    }
    id.Bytes[6] = static_cast<std::uint8_t>((id.Bytes[6] & 0x0F) | 0x40);
    id.Bytes[8] = static_cast<std::uint8_t>((id.Bytes[8] & 0x3F) | 0x80);
    SetSerienID(id);
}

} // namespace riq
