#pragma once

#include <cstdint>

namespace riq {

// A Windows colour value $00BBGGRR ($0000FF is red). The model computes with these; only the
// drawing layer turns them into Qt colours.
using TColor = std::uint32_t;

inline constexpr TColor clRot = 0x0000FF;
inline constexpr TColor clGelb = 0x00FFFF;
inline constexpr TColor clLimette = 0x00FF00;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clBlau = 0xFF0000;
inline constexpr TColor clWeiss = 0xFFFFFF;
inline constexpr TColor clGrau = 0x808080;
inline constexpr TColor clSilber = 0xC0C0C0;
// The background of a drawn target.
inline constexpr TColor clScheibenGrund = 0xC0F0F0;

} // namespace riq
