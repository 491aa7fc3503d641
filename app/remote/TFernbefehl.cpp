// The command record: building it from UTF-8 and reading it back.

#include "TFernbefehl.h"

#include "Cp1252.h"

#include <algorithm>
#include <cstring>

namespace riq {

TFernbefehl FernbefehlBauen(std::uint8_t befehl, std::string_view textUtf8)
{
    TFernbefehl record;
    record.Befehl = befehl;
    const std::string ansi = utf8ToCp1252(textUtf8);
    const std::size_t laenge = std::min<std::size_t>(ansi.size(), 255);
    record.Text[0] = static_cast<std::uint8_t>(laenge);
    std::memcpy(record.Text + 1, ansi.data(), laenge);
    return record;
}

std::string FernbefehlText(const TFernbefehl& befehl)
{
    // 255 characters fit behind the length byte, so any length byte stays inside the record.
    const std::size_t laenge = std::min<std::size_t>(befehl.Text[0], sizeof befehl.Text - 1);
    return cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(befehl.Text + 1), laenge));
}

std::optional<TFernbefehl> FernbefehlAusBlock(std::span<const std::byte> block)
{
    if (block.size() != sizeof(TFernbefehl))
        return std::nullopt;
    TFernbefehl record;
    std::memcpy(&record, block.data(), sizeof record);
    return record;
}

} // namespace riq
