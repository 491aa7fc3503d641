#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace riq {

// The remote-control command record as the range's software has always sent it: a command
// byte and a length-prefixed Windows-1252 text, 257 bytes, no padding.
#pragma pack(push, 1)
struct TFernbefehl {
    std::uint8_t Befehl = 0;
    std::uint8_t Text[256] = {}; // Text[0] is the length, then up to 255 characters
};
#pragma pack(pop)

static_assert(sizeof(TFernbefehl) == 257);
static_assert(offsetof(TFernbefehl, Befehl) == 0);
static_assert(offsetof(TFernbefehl, Text) == 1);

// Command codes.
inline constexpr std::uint8_t FernbefehlBilddatei = 10; // evaluate the picture file named by Text
inline constexpr std::uint8_t FernbefehlScannen = 20; // scan and evaluate; Text is informational

// A record of the command with the text (UTF-8) in Windows-1252, cut to 255 characters.
TFernbefehl FernbefehlBauen(std::uint8_t befehl, std::string_view textUtf8);

// The record's text in UTF-8. The length byte never reaches past the record.
std::string FernbefehlText(const TFernbefehl& befehl);

// The record in a received block; nothing unless the block is exactly one record long.
std::optional<TFernbefehl> FernbefehlAusBlock(std::span<const std::byte> block);

} // namespace riq
