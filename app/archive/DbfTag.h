#pragma once

#include "DbfField.h"
#include "DbfTagDef.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace riq {

// One tag of an open table, held in memory: the sorted keys of the records it holds.
//
// Keys are byte strings compared bytewise. A numeric key is the number's double in an
// order-preserving 8-byte form, so one comparison serves both kinds.
class DbfTag {
public:
    using Entry = std::pair<std::string, std::uint32_t>; // key, record number (from 1)

    // Resolves the key fields. Throws EDbfError for an unknown field.
    DbfTag(DbfTagDef def, std::span<const DbfFieldDef> fields);

    const DbfTagDef& def() const { return m_def; }
    bool numeric() const { return m_numeric; }

    // The record's key, whether or not the record belongs to the tag.
    std::string keyOf(std::string_view record) const;
    // Whether the record belongs to the tag (the deleted filter).
    bool holds(std::string_view record) const;

    // The key to look for: a number for a numeric tag (nothing when the text is not one),
    // Windows-1252 text cut to the key length otherwise.
    std::optional<std::string> searchKey(std::string_view utf8) const;
    std::string numberKey(double value) const;
    // Whether key matches the search key: equal for numbers, beginning with it for text.
    bool matches(std::string_view key, std::string_view search) const;
    // -1, 0, 1: key against a scope bound, text compared over the bound's length.
    int compareToBound(std::string_view key, std::string_view bound) const;

    // Fills the tag from all records. Throws EDbfError naming the key when a unique tag finds
    // it twice.
    void build(std::string_view records, std::uint32_t count, std::size_t recordLength);
    // Whether a unique tag holds the key for another record.
    bool conflicts(const std::string& key, std::uint32_t recno) const;
    void insert(std::string key, std::uint32_t recno) { m_entries.emplace(std::move(key), recno); }
    void erase(const std::string& key, std::uint32_t recno) { m_entries.erase(Entry(key, recno)); }

    const std::set<Entry>& entries() const { return m_entries; }
    // The key as the operator would read it, for messages.
    std::string display(std::string_view key) const;

private:
    DbfTagDef m_def;
    std::vector<DbfFieldDef> m_fields;
    bool m_numeric = false;
    std::size_t m_keyLength = 0;
    std::set<Entry> m_entries;
};

} // namespace riq
