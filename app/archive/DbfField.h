#pragma once

#include <cstdint>
#include <string>

namespace riq {

// Field types of a dBASE table. We create only N, C and D; the others may appear in tables
// written by other programs and are read as text.
enum class DbfFieldType : char {
    Character = 'C',
    Numeric = 'N',
    Date = 'D',
    Float = 'F',
    Logical = 'L',
    Memo = 'M',
};

// One field descriptor as it stands in the file header.
struct DbfFieldDef {
    std::string name; // up to 10 characters; stored in upper case, found without regard to case
    DbfFieldType type = DbfFieldType::Character;
    int width = 1;
    int decimals = 0;
    int offset = 0; // position in the record, after the deletion flag (filled by the engine)
};

} // namespace riq
