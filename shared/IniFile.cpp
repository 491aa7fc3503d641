#include "IniFile.h"

#include "NumberText.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace riq {

namespace {

std::string_view trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool sameText(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
    });
}

// The file as lines without their line ends, and which line end it used.
struct IniText {
    std::vector<std::string> lines;
    std::string lineEnd = "\n";
};

IniText load(const std::filesystem::path& file)
{
    IniText text;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return text;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            if (first)
                text.lineEnd = "\r\n";
        }
        first = false;
        text.lines.push_back(std::move(line));
    }
    return text;
}

std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    auto close = line.find(']');
    return trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

bool isComment(std::string_view line)
{
    line = trim(line);
    return !line.empty() && line.front() == ';';
}

// Splits "key = value" into its trimmed key and raw value; nothing for other lines.
std::optional<std::pair<std::string_view, std::string_view>> keyValue(std::string_view line)
{
    if (isComment(line))
        return std::nullopt;
    auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return std::make_pair(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
}

std::string unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Line range [begin, end) of the first section of that name: begin is the header line.
struct SectionRange {
    size_t begin = 0;
    size_t end = 0;
};

std::optional<SectionRange> findSection(const IniText& text, std::string_view section)
{
    for (size_t i = 0; i < text.lines.size(); ++i) {
        auto name = sectionName(text.lines[i]);
        if (!name || !sameText(*name, section))
            continue;
        size_t end = i + 1;
        while (end < text.lines.size() && !sectionName(text.lines[end]))
            ++end;
        return SectionRange { i, end };
    }
    return std::nullopt;
}

std::optional<size_t> findKey(const IniText& text, const SectionRange& range, std::string_view key)
{
    for (size_t i = range.begin + 1; i < range.end; ++i) {
        auto kv = keyValue(text.lines[i]);
        if (kv && sameText(kv->first, key))
            return i;
    }
    return std::nullopt;
}

// Writes next to the file and renames over it, so a failed write never leaves half a file.
void save(const std::filesystem::path& file, const IniText& text)
{
    auto temp = file;
    temp += ".~" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const auto& line : text.lines)
            out << line << text.lineEnd;
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            throw std::runtime_error("Die Einstellungsdatei " + file.string() + " kann nicht geschrieben werden.");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("Die Einstellungsdatei " + file.string() + " kann nicht geschrieben werden.");
    }
}

} // namespace

TIniFile::TIniFile(std::filesystem::path fileName)
    : m_fileName(std::move(fileName))
{
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    const auto text = load(m_fileName);
    auto range = findSection(text, section);
    if (!range)
        return std::string(def);
    auto line = findKey(text, *range, key);
    if (!line)
        return std::string(def);
    return unquote(keyValue(text.lines[*line])->second);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const
{
    return StrToInt(ReadString(section, key, "")).value_or(def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double def) const
{
    return StrToFloat(ReadString(section, key, "")).value_or(def);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    auto text = load(m_fileName);
    std::string line = std::string(key) + "=" + std::string(value);
    auto range = findSection(text, section);
    if (!range) {
        text.lines.push_back("[" + std::string(section) + "]");
        text.lines.push_back(std::move(line));
    } else if (auto existing = findKey(text, *range, key)) {
        text.lines[*existing] = std::move(line);
    } else {
        // After the section's last entry, before the blank lines that separate it from the next.
        size_t at = range->end;
        while (at > range->begin + 1 && trim(text.lines[at - 1]).empty())
            --at;
        text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    }
    save(m_fileName, text);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

bool TIniFile::SectionExists(std::string_view section) const
{
    return findSection(load(m_fileName), section).has_value();
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    const auto text = load(m_fileName);
    auto range = findSection(text, section);
    return range && findKey(text, *range, key);
}

std::vector<std::string> TIniFile::ReadSections() const
{
    std::vector<std::string> names;
    for (const auto& line : load(m_fileName).lines) {
        auto name = sectionName(line);
        if (name && std::none_of(names.begin(), names.end(), [&](const auto& n) { return sameText(n, *name); }))
            names.emplace_back(*name);
    }
    return names;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    for (const auto& line : ReadSectionValues(section))
        keys.push_back(line.substr(0, line.find('=')));
    return keys;
}

std::vector<std::string> TIniFile::ReadSectionValues(std::string_view section) const
{
    const auto text = load(m_fileName);
    std::vector<std::string> values;
    auto range = findSection(text, section);
    if (!range)
        return values;
    for (size_t i = range->begin + 1; i < range->end; ++i) {
        auto kv = keyValue(text.lines[i]);
        if (kv && !kv->first.empty())
            values.push_back(std::string(kv->first) + "=" + unquote(kv->second));
    }
    return values;
}

void TIniFile::EraseSection(std::string_view section)
{
    auto text = load(m_fileName);
    auto range = findSection(text, section);
    if (!range)
        return;
    text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(range->begin),
        text.lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    save(m_fileName, text);
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    auto text = load(m_fileName);
    auto range = findSection(text, section);
    if (!range)
        return;
    auto line = findKey(text, *range, key);
    if (!line)
        return;
    text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(*line));
    save(m_fileName, text);
}

} // namespace riq
