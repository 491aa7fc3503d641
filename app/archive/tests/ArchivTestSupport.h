#pragma once

#include "Befehl.h"
#include "TempDir.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace riq::test {

// Lists a table through python3-dbfread, an independent dBASE reader: one line "F name type
// length decimals" per field, then "L v1|v2|..." per live record and "D ..." per deleted
// record, blank values empty. Anything the reader rejects comes back as its error text.
inline std::string dbfreadListing(const TempDir& dir, const std::filesystem::path& table)
{
    const auto script = dir / "dbfread_listing.py";
    writeFile(script,
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')\n"
        "line = lambda r: '|'.join('' if v is None else str(v) for v in r.values())\n"
        "for f in t.fields: print('F', f.name, f.type, f.length, f.decimal_count)\n"
        "for r in t.records: print('L', line(r))\n"
        "for r in t.deleted: print('D', line(r))\n");
    // Debian's python sees Debian's python3-dbfread; another python on the PATH may not
    const std::string command
        = "PYTHONIOENCODING=utf-8 /usr/bin/python3 '" + script.string() + "' '" + table.string() + "' 2>&1";
    return befehlAusfuehren(command).ausgabe;
}

} // namespace riq::test
