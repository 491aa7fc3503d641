#include "DbfTag.h"

#include "Cp1252.h"
#include "DbfValue.h"
#include "EDbfError.h"
#include "TDbfRecord.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace riq {

namespace {

bool isNumeric(DbfFieldType type)
{
    return type == DbfFieldType::Numeric || type == DbfFieldType::Float;
}

std::string encodeNumber(double value)
{
    if (value == 0.0)
        value = 0.0; // -0 sorts with 0
    auto bits = std::bit_cast<std::uint64_t>(value);
    // negative numbers: all bits flipped; positive: the sign bit set, so bytes sort as numbers
    bits = (bits & 0x8000000000000000ULL) ? ~bits : (bits | 0x8000000000000000ULL);
    std::string key(8, '\0');
    for (int i = 0; i < 8; ++i)
        key[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
    return key;
}

double decodeNumber(std::string_view key)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8 && static_cast<std::size_t>(i) < key.size(); ++i)
        bits = (bits << 8) | static_cast<unsigned char>(key[static_cast<std::size_t>(i)]);
    bits = (bits & 0x8000000000000000ULL) ? (bits & ~0x8000000000000000ULL) : ~bits;
    return std::bit_cast<double>(bits);
}

int compareBytes(std::string_view a, std::string_view b)
{
    const int c = a.compare(b); // char_traits<char>::compare is memcmp: unsigned bytes
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

DbfTag::DbfTag(DbfTagDef def, std::span<const DbfFieldDef> fields)
    : m_def(std::move(def))
{
    if (m_def.key.empty())
        throw EDbfError("Der Tag " + m_def.name + " hat keinen Schlüssel.");
    const TDbfRecord lookup(fields, {});
    for (const auto& name : m_def.key) {
        const int no = lookup.FieldNo(name);
        if (no == 0)
            throw EDbfError("Der Schlüssel des Tags " + m_def.name + " nennt das fehlende Feld " + name + ".");
        m_fields.push_back(fields[static_cast<std::size_t>(no - 1)]);
        m_keyLength += static_cast<std::size_t>(m_fields.back().width);
    }
    m_numeric = m_fields.size() == 1 && isNumeric(m_fields[0].type);
    if (m_numeric)
        m_keyLength = 8;
}

std::string DbfTag::keyOf(std::string_view record) const
{
    if (m_numeric) {
        const auto& f = m_fields[0];
        return encodeNumber(
            parseDbfNumber(record.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width)))
                .value_or(0.0));
    }
    std::string key;
    key.reserve(m_keyLength);
    for (const auto& f : m_fields) {
        const std::string_view raw
            = record.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width));
        if (isNumeric(f.type)) {
            // a number inside a text key reads as dBASE's STR(): right-aligned
            const std::string_view digits = trimDbf(raw);
            key.append(raw.size() - digits.size(), ' ');
            key.append(digits);
        } else {
            key.append(raw);
        }
    }
    return key;
}

bool DbfTag::holds(std::string_view record) const
{
    return !(m_def.notDeleted && !record.empty() && record[0] == '*');
}

std::optional<std::string> DbfTag::searchKey(std::string_view utf8) const
{
    if (m_numeric) {
        const auto value = parseDbfNumber(utf8);
        if (!value)
            return std::nullopt;
        return encodeNumber(*value);
    }
    std::string key = utf8ToCp1252(utf8);
    if (key.size() > m_keyLength)
        key.resize(m_keyLength);
    return key;
}

std::string DbfTag::numberKey(double value) const
{
    if (m_numeric)
        return encodeNumber(value);
    // a number sought on a text key: its shortest text
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return *searchKey(text);
}

bool DbfTag::matches(std::string_view key, std::string_view search) const
{
    if (m_numeric)
        return key == search;
    return key.substr(0, search.size()) == search;
}

int DbfTag::compareToBound(std::string_view key, std::string_view bound) const
{
    if (m_numeric)
        return compareBytes(key, bound);
    return compareBytes(key.substr(0, bound.size()), bound);
}

void DbfTag::build(std::string_view records, std::uint32_t count, std::size_t recordLength)
{
    std::vector<Entry> sorted;
    sorted.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view record = records.substr(i * recordLength, recordLength);
        if (holds(record))
            sorted.emplace_back(keyOf(record), i + 1);
    }
    std::sort(sorted.begin(), sorted.end());
    if (m_def.unique) {
        const auto dup = std::adjacent_find(
            sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.first == b.first; });
        if (dup != sorted.end())
            throw EDbfError(
                "Der eindeutige Schlüssel " + display(dup->first) + " steht im Tag " + m_def.name + " mehrmals.");
    }
    m_entries = std::set<Entry>(sorted.begin(), sorted.end());
}

bool DbfTag::conflicts(const std::string& key, std::uint32_t recno) const
{
    if (!m_def.unique)
        return false;
    for (auto it = m_entries.lower_bound(Entry(key, 0)); it != m_entries.end() && it->first == key; ++it)
        if (it->second != recno)
            return true;
    return false;
}

std::string DbfTag::display(std::string_view key) const
{
    if (m_numeric) {
        const double value = decodeNumber(key);
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", value);
        return text;
    }
    std::string_view text = key;
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return "'" + cp1252ToUtf8(text) + "'";
}

} // namespace riq
