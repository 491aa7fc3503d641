#pragma once

#include "DbfField.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

// The header of a dBASE III table: a 32-byte prefix, one 32-byte descriptor per field, the
// terminator 0x0D. Records follow at headerLength, each recordLength bytes (the deletion flag
// and the fields), and the file ends with 0x1A.
struct DbfHeader {
    std::uint8_t version = 0x03;
    std::chrono::year_month_day lastUpdate {};
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::vector<DbfFieldDef> fields;

    // Header and record length for the fields as dBASE III sets them; fills the fields'
    // offsets. Throws EDbfError when the record would be longer than 65535 bytes.
    void layOut();

    // The whole header as written to the file.
    std::string serialize() const;
    // The first 8 bytes: version, date of the last update and record count, rewritten as the
    // table changes.
    std::string prefix() const;

    // Reads the header of a file of fileSize bytes from its first bytes (at least the header
    // length, or the whole file when shorter), checking it against the file size. Throws
    // EDbfError "Tabelle beschädigt: <name>: ..." for a truncated file or a header that lies.
    static std::uint16_t headerLengthOf(std::string_view first32, std::uint64_t fileSize, const std::string& name);
    static DbfHeader parse(std::string_view headerBytes, std::uint64_t fileSize, const std::string& name);
};

// Today's date in local time, for the header.
std::chrono::year_month_day todayLocal();

} // namespace riq
