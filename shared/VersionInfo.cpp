#include "VersionInfo.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace riq {

namespace {

constexpr std::array<const char*, VersionIndexCount> versionKeys
    = { "CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright", "LegalTradeMarks",
          "OriginalFilename", "ProductName", "ProductVersion", "Comments", "email", "URL" };

constexpr std::uint64_t maxSectionSize = 64 * 1024;

template <typename T> T readAt(const std::string& bytes, std::uint64_t offset)
{
    T value {};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Reads [offset, offset + size) of the file; empty when the file is shorter.
std::string readRange(std::ifstream& in, std::uint64_t offset, std::uint64_t size)
{
    std::string bytes(size, '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return {};
    return bytes;
}

// The contents of the ".riq_version" section of a 64-bit little-endian ELF file.
std::string versionSection(const std::filesystem::path& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return {};
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    const std::string header = readRange(in, 0, 64);
    if (header.size() != 64
        || header.compare(0, 4,
               "\x7f"
               "ELF")
            != 0
        || header[4] != 2 || header[5] != 1)
        return {};
    const auto shoff = readAt<std::uint64_t>(header, 0x28);
    const auto shentsize = readAt<std::uint16_t>(header, 0x3A);
    const auto shnum = readAt<std::uint16_t>(header, 0x3C);
    const auto shstrndx = readAt<std::uint16_t>(header, 0x3E);
    if (shentsize < 64 || shnum == 0 || shstrndx >= shnum || shoff > fileSize
        || std::uint64_t(shentsize) * shnum > fileSize - shoff)
        return {};
    const std::string sections = readRange(in, shoff, std::uint64_t(shentsize) * shnum);
    if (sections.empty())
        return {};

    const auto sectionBytes = [&](std::uint64_t index) -> std::string {
        const std::uint64_t at = index * shentsize;
        const auto offset = readAt<std::uint64_t>(sections, at + 24);
        const auto size = readAt<std::uint64_t>(sections, at + 32);
        if (size > maxSectionSize * 16 || offset > fileSize || size > fileSize - offset)
            return {};
        return readRange(in, offset, size);
    };
    const std::string names = sectionBytes(shstrndx);
    for (std::uint64_t i = 0; i < shnum; ++i) {
        const auto nameOffset = readAt<std::uint32_t>(sections, i * shentsize);
        if (nameOffset >= names.size() || std::strcmp(names.c_str() + nameOffset, ".riq_version") != 0)
            continue;
        const auto size = readAt<std::uint64_t>(sections, i * shentsize + 32);
        return size <= maxSectionSize ? sectionBytes(i) : std::string();
    }
    return {};
}

} // namespace

std::string versionKey(int index)
{
    return index >= 0 && index < VersionIndexCount ? versionKeys[static_cast<size_t>(index)] : "";
}

std::optional<std::string> LeseVersionsString(const std::filesystem::path& fileName, int index)
{
    const std::string key = versionKey(index);
    if (key.empty())
        return std::nullopt;
    const std::string section = versionSection(fileName);
    // Entries "Key=Value", each ended by a zero character.
    for (size_t start = 0; start < section.size();) {
        size_t end = section.find('\0', start);
        if (end == std::string::npos)
            end = section.size();
        std::string_view entry(section.data() + start, end - start);
        if (entry.size() > key.size() && entry.starts_with(key) && entry[key.size()] == '=')
            return std::string(entry.substr(key.size() + 1));
        start = end + 1;
    }
    return std::nullopt;
}

std::vector<std::string> VersionStrings(const std::filesystem::path& fileName)
{
    std::vector<std::string> lines;
    for (int i = 0; i < VersionIndexCount; ++i) {
        auto value = LeseVersionsString(fileName, i);
        if (value && !value->empty())
            lines.push_back(std::to_string(i) + "=" + *value);
    }
    return lines;
}

std::string buildNumber()
{
    return RIQ_BUILD_NUMBER;
}

std::string buildDate()
{
    return RIQ_BUILD_DATE;
}

} // namespace riq
