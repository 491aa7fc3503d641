#pragma once

#include <string>
#include <vector>

namespace riq {

// The declaration of one tag (one sort order of a table), made in code.
//
// The key is the concatenation of the named fields, as the dBASE expression "SName+SVorname"
// builds it: character and date fields with their padding, numeric fields as their
// right-aligned text. A key of a single numeric field ("OID") is numeric and sorts by value.
// String keys sort bytewise in Windows-1252, as dBASE compares them without a collating
// sequence: upper case before lower case, umlauts after 'z'.
struct DbfTagDef {
    std::string name; // "OID", "NAME", ...; found without regard to case
    std::vector<std::string> key; // field names, e.g. {"SName", "SVorname"}
    bool unique = false; // a second record with the same key is refused
    bool notDeleted = true; // the filter ".NOT. DELETED()": deleted records drop out
};

} // namespace riq
