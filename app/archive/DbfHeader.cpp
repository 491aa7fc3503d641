#include "DbfHeader.h"

#include "EDbfError.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace riq {

namespace {

constexpr std::size_t kPrefix = 32;
constexpr std::size_t kDescriptor = 32;
constexpr char kTerminator = 0x0D;

std::uint32_t le32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]))
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t le16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

void put32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put16(std::string& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

[[noreturn]] void damaged(const std::string& name, const std::string& why)
{
    throw EDbfError("Tabelle beschädigt: " + name + ": " + why);
}

} // namespace

std::chrono::year_month_day todayLocal()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    return std::chrono::year_month_day { std::chrono::year(tm.tm_year + 1900),
        std::chrono::month(static_cast<unsigned>(tm.tm_mon + 1)), std::chrono::day(static_cast<unsigned>(tm.tm_mday)) };
}

void DbfHeader::layOut()
{
    std::size_t offset = 1;
    for (auto& f : fields) {
        f.offset = static_cast<int>(offset);
        offset += static_cast<std::size_t>(f.width);
    }
    if (offset > 0xFFFF)
        throw EDbfError("Die Datensätze wären länger als 65535 Bytes.");
    recordLength = static_cast<std::uint16_t>(offset);
    headerLength = static_cast<std::uint16_t>(kPrefix + kDescriptor * fields.size() + 1);
}

std::string DbfHeader::prefix() const
{
    std::string b(8, '\0');
    b[0] = static_cast<char>(version);
    // dBASE counts the year from 1900
    const int year = std::clamp(static_cast<int>(lastUpdate.year()) - 1900, 0, 255);
    b[1] = static_cast<char>(year);
    b[2] = static_cast<char>(static_cast<unsigned>(lastUpdate.month()));
    b[3] = static_cast<char>(static_cast<unsigned>(lastUpdate.day()));
    put32(b, 4, recordCount);
    return b;
}

std::string DbfHeader::serialize() const
{
    std::string b(headerLength, '\0');
    const std::string p = prefix();
    std::copy(p.begin(), p.end(), b.begin());
    put16(b, 8, headerLength);
    put16(b, 10, recordLength);
    std::size_t at = kPrefix;
    for (const auto& f : fields) {
        std::copy_n(f.name.begin(), std::min<std::size_t>(f.name.size(), 10), b.begin() + at);
        b[at + 11] = static_cast<char>(f.type);
        b[at + 16] = static_cast<char>(f.width & 0xFF);
        // a character field wider than 255 (only ever read from other writers) keeps its
        // high byte where Clipper put it
        b[at + 17] = static_cast<char>(f.type == DbfFieldType::Character ? (f.width >> 8) : f.decimals);
        at += kDescriptor;
    }
    b[at] = kTerminator;
    return b;
}

std::uint16_t DbfHeader::headerLengthOf(std::string_view first32, std::uint64_t fileSize, const std::string& name)
{
    if (first32.size() < kPrefix || fileSize < kPrefix)
        damaged(name, "die Datei ist zu kurz für einen dBASE-Kopf (" + std::to_string(fileSize) + " Bytes).");
    const auto version = static_cast<unsigned char>(first32[0]);
    // 0x03 and the memo variants 0x83 / 0x8B share the layout; we never touch memo fields
    if ((version & 0x07) != 0x03) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", version);
        damaged(name, std::string("keine dBASE-III-Tabelle (Versionsbyte ") + hex + ").");
    }
    const std::uint16_t headerLength = le16(first32, 8);
    if (headerLength < kPrefix + kDescriptor + 1 || headerLength > fileSize)
        damaged(name,
            "die Kopflänge " + std::to_string(headerLength) + " passt nicht zur Dateigröße " + std::to_string(fileSize)
                + ".");
    return headerLength;
}

DbfHeader DbfHeader::parse(std::string_view bytes, std::uint64_t fileSize, const std::string& name)
{
    DbfHeader h;
    h.headerLength = headerLengthOf(bytes, fileSize, name);
    if (bytes.size() < h.headerLength)
        damaged(name, "der Kopf ist unvollständig.");
    h.version = static_cast<std::uint8_t>(bytes[0]);
    const unsigned yy = static_cast<unsigned char>(bytes[1]);
    h.lastUpdate = std::chrono::year_month_day { std::chrono::year(1900 + static_cast<int>(yy)),
        std::chrono::month(static_cast<unsigned char>(bytes[2])),
        std::chrono::day(static_cast<unsigned char>(bytes[3])) };
    h.recordCount = le32(bytes, 4);
    h.recordLength = le16(bytes, 10);

    std::size_t at = kPrefix;
    std::size_t offset = 1;
    for (;;) {
        if (at >= h.headerLength)
            damaged(name, "die Feldbeschreibungen enden nicht mit 0x0D innerhalb des Kopfes.");
        if (bytes[at] == kTerminator)
            break;
        if (at + kDescriptor > h.headerLength)
            damaged(name, "die Feldbeschreibungen enden nicht mit 0x0D innerhalb des Kopfes.");
        DbfFieldDef f;
        const std::string_view raw = bytes.substr(at, 11);
        f.name = std::string(raw.substr(0, std::min(raw.find('\0'), raw.size())));
        while (!f.name.empty() && f.name.back() == ' ')
            f.name.pop_back();
        f.type = static_cast<DbfFieldType>(bytes[at + 11]);
        f.width = static_cast<unsigned char>(bytes[at + 16]);
        f.decimals = static_cast<unsigned char>(bytes[at + 17]);
        if (f.type == DbfFieldType::Character && f.decimals != 0) {
            // Clipper and FoxPro keep the high byte of a long character field here
            f.width += 256 * f.decimals;
            f.decimals = 0;
        }
        if (f.name.empty())
            damaged(name, "ein Feld ohne Namen.");
        if (f.width == 0)
            damaged(name, "das Feld " + f.name + " hat die Breite 0.");
        f.offset = static_cast<int>(offset);
        offset += static_cast<std::size_t>(f.width);
        h.fields.push_back(std::move(f));
        at += kDescriptor;
    }
    if (h.fields.empty())
        damaged(name, "die Tabelle hat keine Felder.");
    if (offset != h.recordLength)
        damaged(name,
            "die Satzlänge " + std::to_string(h.recordLength) + " passt nicht zu den Feldern (" + std::to_string(offset)
                + ").");
    const std::uint64_t needed
        = static_cast<std::uint64_t>(h.headerLength) + static_cast<std::uint64_t>(h.recordCount) * h.recordLength;
    if (needed > fileSize)
        damaged(name,
            "die Datei ist kürzer, als der Kopf angibt (" + std::to_string(h.recordCount) + " Datensätze brauchen "
                + std::to_string(needed) + " Bytes, die Datei hat " + std::to_string(fileSize) + ").");
    return h;
}

} // namespace riq
