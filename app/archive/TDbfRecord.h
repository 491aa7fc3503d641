#pragma once

#include "DbfField.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace riq {

// A read-only view of one record: the bytes as they stand in the file (Windows-1252, deletion
// flag first) and the table's fields. Valid as long as the table is not changed.
class TDbfRecord {
public:
    TDbfRecord(std::span<const DbfFieldDef> fields, std::string_view bytes);

    // 1-based number of the field, 0 when there is no such field (case does not matter).
    int FieldNo(std::string_view name) const;
    bool Deleted() const;

    // The field as UTF-8 text. Character fields lose their trailing blanks, numbers their
    // padding; a date reads "DD.MM.YYYY" (empty when blank). Throws EDbfError for an unknown
    // field.
    std::string AsString(std::string_view name) const;
    // The whole field as UTF-8, padding included.
    std::string AsPaddedString(std::string_view name) const;
    // A numeric field's value; blank or unreadable digits read as 0, decimals are cut off.
    // Throws EDbfError "Type Mismatch: <field> is not a numeric field." for other types.
    std::int64_t AsInteger(std::string_view name) const;
    double AsFloat(std::string_view name) const;
    // A date field's value; nothing when it is blank or not a valid date. Throws EDbfError
    // "Type Mismatch: <field> is not a date field." for other types.
    std::optional<std::chrono::year_month_day> AsDate(std::string_view name) const;

    // The raw Windows-1252 bytes of one field.
    std::string_view Raw(const DbfFieldDef& field) const;
    const DbfFieldDef& Field(std::string_view name) const;
    std::string_view Bytes() const { return m_bytes; }

private:
    std::span<const DbfFieldDef> m_fields;
    std::string_view m_bytes;
};

} // namespace riq
