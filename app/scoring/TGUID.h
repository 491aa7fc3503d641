#pragma once

#include <array>
#include <cstdint>

namespace riq {

// A 16-byte identifier, as series are told apart by; all zero is the null GUID ("in no
// series").
struct TGUID {
    std::array<std::uint8_t, 16> Bytes {};

    bool IstNull() const
    {
        for (auto b : Bytes)
            if (b != 0)
                return false;
        return true;
    }
    friend bool operator==(const TGUID&, const TGUID&) = default;
};

inline constexpr TGUID NullGUID {};

} // namespace riq
