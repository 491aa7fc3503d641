#pragma once

#include "TScheibe.h"

#include <cstdint>

namespace riq {

// A combined target: the shots of several cards on one card. The combined card of a target list
// only borrows its shots from the member cards; it never frees them.
class TDurchschnittsScheibe : public TScheibe {
public:
    // What the card combines; the main window captions it accordingly.
    enum TArt : std::uint8_t {
        EinzelScheibe = 1,
        Serie = 2,
        Durchgang = 3,
        Erfassung = 4,
    };

    using TScheibe::TScheibe;

    std::uint8_t Art() const { return m_Art; }
    void SetArt(std::uint8_t art) { m_Art = art; }

private:
    std::uint8_t m_Art = 0;
};

} // namespace riq
